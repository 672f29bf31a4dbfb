// What the layered-animation tests share: a description written in both
// forms (the XML one with its group files under "user:anim/", the binary
// one as a memory file under any virtual name), the sheets saved and
// catalogued under their texture names, and players drawn offscreen.
#pragma once

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "anim/layered_anim_writer.h"
#include "anim/texture_group_writer.h"
#include "engine/texture_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "support/memory_files.h"

namespace zvtest {

class LayeredAnimationTest : public TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    mkdir(UserPath("anim").c_str(), 0755);
    swtApplication::create(kScreen, kScreen);
    swtApplication::mInstance->init();
  }
  void TearDown() override {
    swtApplication::free();
    TextureTest::TearDown();
  }

  // "user:anim/<name>.ani" with its group files; the sheets catalogued.
  std::string WriteXmlForm(const zvanim::LayeredAnimModel& model, const std::string& name) {
    for (const zvanim::LayeredAssetList& list : model.lists) {
      for (const zvanim::LayeredGroup& group : list.groups) {
        Put("anim/" + group.file, zvanim::WriteTextureGroupXml(group.images));
      }
    }
    CatalogueSheets(model);
    return Put("anim/" + name + ".ani", zvanim::WriteLayeredAni(model));
  }

  // The binary form under the virtual name; the sheets catalogued.
  std::string WriteBinaryForm(const zvanim::LayeredAnimModel& model, const std::string& virtualName) {
    CatalogueSheets(model);
    mFiles.Add(virtualName, zvanim::WriteLayeredAnibin(model));
    return virtualName;
  }

  void CatalogueSheets(const zvanim::LayeredAnimModel& model) {
    bool added = false;
    for (const zvanim::LayeredAssetList& list : model.lists) {
      for (const zvanim::LayeredGroup& group : list.groups) {
        const zvanim::TextureGroupModel& sheet = group.images;
        if (!mCatalogued.insert(sheet.texture).second) continue;
        Save("anim/" + sheet.texture + ".png", sheet.sheetWidth, sheet.sheetHeight, zvanim::TextureGroupSheet(sheet));
        added = true;
      }
    }
    if (added) CatalogueAll();
  }

  // Every texture in mCatalogued (saved as "user:anim/<name>.png") catalogued
  // under its name.
  void CatalogueAll() {
    std::string entries;
    for (const std::string& texture : mCatalogued) {
      entries += "<image name='" + texture + "' path='user:anim/" + texture + ".png'/>";
    }
    const std::string file =
        Put("anim/assets.xml", "<xmlData><assets><game name='Test'>" + entries + "</game></assets></xmlData>");
    swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(catalogue->loadXml(file.c_str(), false));
    catalogue->assignAssetForGame("Test");
  }

  std::vector<uint32_t> Render(swtAnimation& player) {
    return DrawAndRead([&] { player.render(); });
  }

  // Pixels that are not black.
  static int Drawn(const std::vector<uint32_t>& screen) {
    int n = 0;
    for (uint32_t c : screen) n += (c & 0xFFFFFFu) != 0;
    return n;
  }

  MemoryFiles mFiles;
  std::set<std::string> mCatalogued;
};

}  // namespace zvtest
