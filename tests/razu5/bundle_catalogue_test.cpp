// The sample bundle's asset catalogue, read from the built bundle the way the
// game's start-up reads it: every name of the game section loads, and
// nothing is said while doing so; so does every location's section, read
// ahead as the loading screen reads it.
#include <gtest/gtest.h>

#include <memory>

#include "razu5/data/swt_asset_manager.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/animated_texture.h"
#include "zv/sound.h"
#include "zv/texture.h"

namespace {

// Checks the shipped catalogues against the shipped files, so a wrong path or a missing file in
// the bundle fails here by name. The first test asks the catalogue for each entry through the
// getter that fits its type. The second loads one location after another into a single catalogue
// and looks in the engine's registry for the pictures read ahead.
TEST(BundleCatalogue, EveryNameOfTheGameSectionLoads) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly, zvtest::EngineServices::TPrepare(),
                                  ZV_BUNDLE_DIR);
  // Starts after the services, so lines from their start-up are not counted.
  zvtest::DebugCapture capture;
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  ASSERT_FALSE(catalogue.getEntries().empty());
  for (const swtAssetManager::dtAsset& entry : catalogue.getEntries()) {
    const char* name = entry.name.get_utf8();
    EXPECT_EQ(std::string(entry.game.get_utf8()), "Spindrell") << name;
    // Checked before the type, because getAssetType answers IMAGE for names it does not know.
    ASSERT_TRUE(catalogue.exists(entry.name)) << name;
    switch (catalogue.getAssetType(entry.name)) {
      case swtAssetManager::IMAGE:
        EXPECT_TRUE(catalogue.getTexture(entry.name)) << name;
        break;
      case swtAssetManager::ANIMATION: {
        boost::shared_ptr<QL51::TAnimatedTexture> animation = catalogue.getAnimatedTexture(entry.name);
        ASSERT_TRUE(animation) << name;
        // An animation object without frames would pass the pointer check alone.
        EXPECT_GT(animation->GetNumFrames(), 0) << name;
        break;
      }
      case swtAssetManager::SOUND:
      case swtAssetManager::MUSIC:
        EXPECT_TRUE(catalogue.getSound(entry.name)) << name;
        break;
    }
  }
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST(BundleCatalogue, EveryLocationSectionLoadsAhead) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly, zvtest::EngineServices::TPrepare(),
                                  ZV_BUNDLE_DIR);
  zvtest::DebugCapture capture;
  swtAssetManager catalogue;
  QL51::TAssetManager* registry = QL51::TAssetManager::GetInstance();
  ASSERT_TRUE(registry);
  for (const char* location : {"location1", "location2", "location5"}) {
    ASSERT_TRUE(catalogue.loadXml((std::string("assets_") + location + ".xml").c_str(), false)) << location;
    catalogue.loadAssetForLevel("Spindrell", location, false);
    int pictures = 0;
    for (const swtAssetManager::dtAsset& entry : catalogue.getEntries()) {
      // Entries of earlier locations remain in the list, so they are passed over.
      if (entry.level != location) continue;
      EXPECT_EQ(entry.type, swtAssetManager::IMAGE) << entry.name.get_utf8();
      // Asks the registry and not getTexture, which would load the picture itself and hide a
      // failed read-ahead.
      EXPECT_TRUE(registry->GetAsset(entry.path)) << entry.name.get_utf8();
      ++pictures;
    }
    // Also fails when no entry matched the location and the loop checked nothing.
    EXPECT_GT(pictures, 1) << location;
  }
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

}  // namespace
