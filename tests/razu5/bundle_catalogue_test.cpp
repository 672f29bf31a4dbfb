// The sample bundle's asset catalogue, read from the built bundle the way the
// game's start-up reads it: every name of the game section loads, and
// nothing is said while doing so.
#include <gtest/gtest.h>

#include <memory>

#include "razu5/data/swt_asset_manager.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/animated_texture.h"
#include "zv/sound.h"
#include "zv/texture.h"

namespace {

TEST(BundleCatalogue, EveryNameOfTheGameSectionLoads) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly, zvtest::EngineServices::TPrepare(),
                                  ZV_BUNDLE_DIR);
  zvtest::DebugCapture capture;
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  ASSERT_FALSE(catalogue.getEntries().empty());
  for (const swtAssetManager::dtAsset& entry : catalogue.getEntries()) {
    const char* name = entry.name.get_utf8();
    EXPECT_EQ(std::string(entry.game.get_utf8()), "Spindrell") << name;
    ASSERT_TRUE(catalogue.exists(entry.name)) << name;
    switch (catalogue.getAssetType(entry.name)) {
      case swtAssetManager::IMAGE:
        EXPECT_TRUE(catalogue.getTexture(entry.name)) << name;
        break;
      case swtAssetManager::ANIMATION: {
        boost::shared_ptr<QL51::TAnimatedTexture> animation = catalogue.getAnimatedTexture(entry.name);
        ASSERT_TRUE(animation) << name;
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

}  // namespace
