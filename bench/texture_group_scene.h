// What the benchmarks of the framework's texture groups share: a group's
// sheet saved and catalogued for the application object, and a display
// object that draws one image of a group with its own draw record.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/texture_group_writer.h"
#include "bench_support.h"
#include "razu5/display/swt_display_object_container.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/file.h"
#include "zv/image_codecs.h"

namespace zvbench {

// Saves the sheet as "user:bench/<texture>.png", makes the application
// object for a `width` x `height` screen and catalogues the sheet under its
// texture name in the game section "Bench"; exits when it cannot.
inline void CatalogueSheet(const zvanim::TextureGroupModel& model, int width, int height) {
  mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
  const std::vector<uint32_t> sheet = zvanim::TextureGroupSheet(model);
  const std::string png = "user:bench/" + model.texture + ".png";
  QL51::EzPngSaveImage(png.c_str(), 1.0f, model.sheetWidth, model.sheetHeight, model.sheetWidth * 4,
                       reinterpret_cast<const unsigned char*>(sheet.data()));
  StartBenchApplication(width, height, "<image name='" + model.texture + "' path='" + png + "'/>");
}

// One image of a group, placed by the display object's own record.
class GroupPicture : public swtDisplayObjectContainer {
 public:
  GroupPicture(swtTextureGroup* group, int index) : mGroup(group), mIndex(index), mNode(QL51::TSprite::Create(0)) {}
  boost::shared_ptr<QL51::TSprite> getReference() override { return mNode; }
  void render() override {
    QL51::TDrawSpec record = mNode->GetDrawSpec();
    mGroup->renderTexture(mIndex, record, 255);
  }

 private:
  swtTextureGroup* mGroup;
  int mIndex;
  boost::shared_ptr<QL51::TSprite> mNode;
};

}  // namespace zvbench
