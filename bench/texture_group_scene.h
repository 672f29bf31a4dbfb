// What the benchmarks of the framework's texture groups share: a group's
// sheet saved and catalogued for the application object, files written into
// the user folder, and a display object that draws one image of a group
// with its own draw record.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/texture_group_writer.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_display_object_container.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/file.h"
#include "zv/image_codecs.h"

namespace zvbench {

// Writes the text into the virtual file; exits when it cannot.
inline void WriteUserFile(const char* name, const std::string& text) {
  QL51::TFile file;
  if (!file.Open(name, QL51::eFileModeWrite)) std::exit(1);
  file.Write(text.data(), unsigned(text.size()));
  file.Close();
}

// Saves the sheet as "user:bench/<texture>.png", makes the application
// object for a `width` x `height` screen and catalogues the sheet under its
// texture name in the game section "Bench"; exits when it cannot.
inline void CatalogueSheet(const zvanim::TextureGroupModel& model, int width, int height) {
  mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
  const std::vector<uint32_t> sheet = zvanim::TextureGroupSheet(model);
  const std::string png = "user:bench/" + model.texture + ".png";
  QL51::EzPngSaveImage(png.c_str(), 1.0f, model.sheetWidth, model.sheetHeight, model.sheetWidth * 4,
                       reinterpret_cast<const unsigned char*>(sheet.data()));
  WriteUserFile("user:bench/assets.xml", "<xmlData><assets><game name='Bench'><image name='" + model.texture +
                                             "' path='" + png + "'/></game></assets></xmlData>");
  swtApplication::create(width, height);
  swtApplication::mInstance->init();
  swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
  if (!catalogue->loadXml("user:bench/assets.xml", false) || !catalogue->assignAssetForGame("Bench")) {
    std::fprintf(stderr, "the catalogue did not load\n");
    std::exit(1);
  }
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
