// Writes the sample layered animation (the clapperboard) into a folder as
// clapper.ani with its texture-group files, as clapper.anibin, and the
// sheets both forms cut up (clapper_day.png, clapper_night.png).
#include <cstdio>
#include <string>

#include "anim/layered_anim_writer.h"
#include "anim/output_files.h"
#include "anim/texture_group_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layered_anim_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  bool ok = zvanim::WriteBytes(dir + "/clapper.ani", zvanim::WriteLayeredAni(model)) &&
            zvanim::WriteBytes(dir + "/clapper.anibin", zvanim::WriteLayeredAnibin(model));
  for (const zvanim::LayeredAssetList& list : model.lists) {
    for (const zvanim::LayeredGroup& group : list.groups) {
      const zvanim::TextureGroupModel& sheet = group.images;
      ok = ok && zvanim::WriteBytes(dir + "/" + group.file, zvanim::WriteTextureGroupXml(sheet)) &&
           zvanim::WriteArgbPng(dir + "/" + sheet.texture + ".png", sheet.sheetWidth, sheet.sheetHeight,
                                zvanim::TextureGroupSheet(sheet));
    }
  }
  if (!ok) std::fprintf(stderr, "layered_anim_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
