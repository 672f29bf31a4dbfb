// Writes the sample layered animation (the clapperboard) into a folder as
// clapper.ani with its texture-group files, as clapper.anibin, and the
// sheets both forms cut up (clapper_day.png, clapper_night.png).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "anim/layered_anim_writer.h"
#include "anim/texture_group_writer.h"
#include "hostkit/screenshot.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// The PNG writer takes RGBA bytes, rows from the bottom.
bool WriteSheet(const std::string& path, const zvanim::TextureGroupModel& model) {
  const std::vector<uint32_t> sheet = zvanim::TextureGroupSheet(model);
  const int w = model.sheetWidth, h = model.sheetHeight;
  std::vector<uint8_t> rgba(sheet.size() * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = sheet[size_t(y) * w + x];
      uint8_t* p = &rgba[(size_t(h - 1 - y) * w + x) * 4];
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = uint8_t(c >> 24);
    }
  }
  return hostkit::Screenshot::WritePng(path, w, h, rgba.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layered_anim_gen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  bool ok = WriteFile(dir + "/clapper.ani", zvanim::WriteLayeredAni(model)) &&
            WriteFile(dir + "/clapper.anibin", zvanim::WriteLayeredAnibin(model));
  for (const zvanim::LayeredAssetList& list : model.lists) {
    for (const zvanim::LayeredGroup& group : list.groups) {
      ok = ok && WriteFile(dir + "/" + group.file, zvanim::WriteTextureGroupXml(group.images)) &&
           WriteSheet(dir + "/" + group.images.texture + ".png", group.images);
    }
  }
  if (!ok) std::fprintf(stderr, "layered_anim_gen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
