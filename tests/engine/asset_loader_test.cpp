#include "zv/asset_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/asset_manager.h"
#include "zv/platform.h"

using QL51::str;
using QL51::TAsset;
using QL51::TAssetLoader;
using QL51::TAssetManager;

namespace {

class Plain : public TAsset {
 public:
  bool Process() override { return true; }
};

std::set<std::string> Texts(const std::set<str>& names) {
  std::set<std::string> out;
  for (const str& name : names) out.insert(name.get_utf8());
  return out;
}

// A bundle with a preload list and the files it names, and kinds
// for the extensions it uses that record every load name.
class AssetLoader : public testing::Test {
 protected:
  AssetLoader()
      : services(zvtest::EngineServices::kPlatformOnly, [](const std::string&, const std::string& bundle) {
          const std::string assets = bundle + "/assets/";
          for (const char* file : {"ui/button.png", "ui/sub/deep.png", "levels/a.png", "levels/old/b.png",
                                   "levels/old/c.png", "sounds/door.ogg", "sounds/music/theme.ogg", "anim/walk.xml",
                                   "anim/walk0.png", "anim/walker.png", "icons/i.png", "models/m.mesh"}) {
            std::filesystem::create_directories(std::filesystem::path(assets + file).parent_path());
            std::ofstream(assets + file) << std::string(100, 'x');
          }
          std::filesystem::create_directories(assets + "preload");
          std::ofstream(assets + "preload/screens.lua") << R"(
SetFlags("sounds/", "group=2")
SetFlags("sounds/music/", "stream")
Add("ui/*")
screens = {
  "levels/*",
  "-levels/old/*",
  { "sounds/*", "anim/*" },
  AsAtlas { name = "icons", "icons/*" },
}
broken = { "models/*" }
)";
        }) {
    for (const char* extension : {"png", "ogg", "xml"}) {
      // As every kind does, the new asset is queued, which processes it.
      TAssetManager::RegisterKind(extension, [this](const str& name, bool now) {
        asked.push_back(name.get_utf8());
        boost::shared_ptr<TAsset> asset(new Plain());
        asset->QueueToLoad(now);
        made.push_back(asset);
        return asset;
      });
    }
  }
  ~AssetLoader() override {
    for (const char* extension : {"png", "ogg", "xml"}) TAssetManager::UnregisterKind(extension);
  }

  zvtest::EngineServices services;
  std::vector<std::string> asked;
  std::vector<boost::shared_ptr<TAsset>> made;
};

TEST_F(AssetLoader, APreloadSpecificationLoadsExactlyTheFilesItNames) {
  zvtest::DebugCapture capture;
  TAssetLoader loader;
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);
  ASSERT_TRUE(loader.LoadSpec("preload/screens.lua", "screens")) << capture.Text();
  EXPECT_EQ(Texts(loader.GetPending()),
            (std::set<std::string>{"ui/button.png", "levels/a.png", "sounds/door.ogg?group=2",
                                   "sounds/music/theme.ogg?stream,group=2", "anim/walk.xml", "anim/walk0.png",
                                   "anim/walker.png"}));
  // The atlas entry is refused with a warning, and the rest still loads.
  EXPECT_EQ(capture.Count("Warning: TAssetLoader: AsAtlas is not supported; atlas 'icons' is not loaded"), 1u)
      << capture.Text();

  loader.StartLoading();
  // The XML file stands for the images named after it.
  const std::set<std::string> loaded = {"ui/button.png", "levels/a.png", "sounds/door.ogg?group=2",
                                        "sounds/music/theme.ogg?stream,group=2", "anim/walk.xml"};
  EXPECT_EQ(Texts(loader.GetLoaded()), loaded);
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), loaded);
  EXPECT_TRUE(loader.GetPending().empty());
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);

  // Weighted by size: one of five equal files queued again.
  QL51::TPlatform::SetConfig("assetloaderdelay", "0");
  made[0]->SetLoadState(TAsset::kNotLoaded);
  EXPECT_FLOAT_EQ(loader.AmountLoaded(), 0.8f);
}

TEST_F(AssetLoader, FailuresAreReportedAndLeaveTheRestLoaded) {
  zvtest::DebugCapture capture;
  TAssetLoader loader;
  EXPECT_FALSE(loader.LoadSpec("preload/missing.lua", ""));
  EXPECT_FALSE(loader.LoadSpec("preload/screens.lua", "nosuchtable"));
  ASSERT_TRUE(loader.LoadSpec("preload/screens.lua", "broken"));
  loader.StartLoading();
  EXPECT_EQ(capture.Count("TAssetLoader Failed to load models/m.mesh"), 1u) << capture.Text();
  // Only Add("ui/*") of the two earlier runs and this one's list were kept.
  EXPECT_EQ(Texts(loader.GetLoaded()), (std::set<std::string>{"ui/button.png"}));
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);
}

TEST_F(AssetLoader, OptionsOfNestedFoldersAreAppendedMostSpecificFirst) {
  TAssetLoader loader;
  loader.SetFlags("sounds/", "group=2");
  loader.SetFlags("sounds/music/", "stream");
  loader.AddFiles("sounds/", false, true);
  EXPECT_EQ(Texts(loader.GetPending()),
            (std::set<std::string>{"sounds/door.ogg?group=2", "sounds/music/theme.ogg?stream,group=2"}));
  // The pending name carries its options, so excluding the bare name keeps it.
  loader.AddFiles("sounds/door.ogg", true, false);
  EXPECT_EQ(loader.GetPending().size(), 2u);
}

TEST_F(AssetLoader, LoadingABareNameFindsTheFileAndRegistersItsAliases) {
  TAssetManager* manager = TAssetManager::GetInstance();
  boost::shared_ptr<TAsset> button = manager->LoadAsset("ui/button", true, false);
  ASSERT_TRUE(button);
  EXPECT_EQ(asked, std::vector<std::string>{"ui/button.png"});
  EXPECT_EQ(manager->GetAsset("ui/button"), button);
  EXPECT_EQ(manager->LoadAsset("ui/button", false, false), button);
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
