/*
 * Loads real files from a bundle written for each test and checks what gets queued, what gets
 * loaded and how progress is reported. The fixture writes the pictures, sounds, animation and Lua
 * preload list first, then SetUp brings up the GL context and the sound manager that loading them
 * needs. Names go into a loader through LoadSpec or AddFiles and wait as pending, options
 * included, until StartLoading turns them into assets. The tests then look those assets up by name
 * in the shared TAssetManager instance.
 */
#include "zv/asset_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/screenshot.h"
#include "iphone/render/gl_state_cache.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "zv/animated_texture.h"
#include "zv/asset_manager.h"
#include "zv/platform.h"
#include "zv/sound_manager.h"

using QL51::str;
using QL51::TAsset;
using QL51::TAssetLoader;
using QL51::TAssetManager;

namespace {

// The result is a sorted set, so comparisons do not depend on the order in which names were
// queued.
std::set<std::string> NameTexts(const std::set<str>& names) {
  std::set<std::string> out;
  for (const str& name : names) out.insert(name.get_utf8());
  return out;
}

// A picture of one colour, rows from the bottom as the writer takes them.
void WritePicture(const std::string& path, int width, int height) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<uint8_t> rgba(size_t(width) * height * 4, 0xC0);
  // A failed ASSERT_TRUE only leaves the function it stands in, which must therefore return void;
  // the caller carries on.
  ASSERT_TRUE(hostkit::Screenshot::WritePng(path, width, height, rgba.data()));
}

// A bundle with a preload list and real files of every kind it names,
// loaded by the engine's own asset kinds: pictures on a GL context, sounds
// with a sound manager, and the walking figure as an animated texture over
// its sheet "anim/walk0.png".
class AssetLoader : public testing::Test {
 protected:
  // The lambda fills the bundle while services is being constructed, so the files are there before
  // SetUp and the test bodies run.
  AssetLoader()
      : services(zvtest::EngineServices::kPlatformOnly, [](const std::string&, const std::string& bundle) {
          const std::string assets = bundle + "/assets/";
          for (const char* file : {"ui/button.png", "ui/sub/deep.png", "levels/a.png", "levels/old/b.png",
                                   "levels/old/c.png", "anim/walker.png", "icons/i.png"}) {
            WritePicture(assets + file, 8, 4);
          }
          int w = 0, h = 0;
          // The sheet gets the size the walk model's frames are laid out for, so that the frames
          // in walk.xml fit on it.
          zvanim::WalkSheet(&w, &h);
          WritePicture(assets + "anim/walk0.png", w, h);
          zvtest::WriteFile(assets + "anim/walk.xml", zvanim::WriteXml(zvanim::WalkModel("walk0.png")));
          std::filesystem::create_directories(assets + "sounds/music");
          zvtest::WriteFile(assets + "sounds/door.ogg", zvtest::ReadFile(zvtest::SoundSample("tone1500_1s.ogg")));
          zvtest::WriteFile(assets + "sounds/music/theme.ogg",
                            zvtest::ReadFile(zvtest::SoundSample("tone500_1500ms.ogg")));
          std::filesystem::create_directories(assets + "models");
          // No asset kind handles this extension, which gives the "broken" list a file that exists
          // but cannot be loaded.
          zvtest::WriteFile(assets + "models/m.mesh", "mesh");
          std::filesystem::create_directories(assets + "preload");
          // SetFlags and Add stand outside the tables, so they take effect each time the script
          // runs, whichever table is asked for. In a table a leading "-" takes files out again,
          // and a nested table is one more list.
          zvtest::WriteFile(assets + "preload/screens.lua", R"(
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
)");
        }) {}

  void SetUp() override {
    mContext = hostkit::GLContext::Create(1);
    ASSERT_TRUE(mContext);
    ASSERT_TRUE(hostkit::GLContext::SetCurrent(mContext.get()));
    // The cache is a singleton that outlives a context, so it is reset at both ends of a test;
    // otherwise state remembered from one context would be taken for the next one's.
    QL51::TGlStateCache::ResetInstance();
    mSounds.reset(new QL51::TSoundManager());
  }
  // Takes things down in the reverse order of SetUp, with the sounds going while the platform
  // services still exist.
  void TearDown() override {
    mSounds.reset();
    QL51::TGlStateCache::ResetInstance();
    hostkit::GLContext::SetCurrent(nullptr);
    mContext.reset();
    hostkit::Screen::Main().Close();
  }

  zvtest::EngineServices services;
  std::unique_ptr<hostkit::GLContext> mContext;
  std::unique_ptr<QL51::TSoundManager> mSounds;
};

TEST_F(AssetLoader, APreloadSpecificationLoadsExactlyTheFilesItNames) {
  zvtest::DebugCapture capture;
  TAssetLoader loader;
  // With nothing queued the loader counts as finished, so a progress bar would start full rather
  // than divide 0 by 0.
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);
  ASSERT_TRUE(loader.LoadSpec("preload/screens.lua", "screens")) << capture.Text();
  EXPECT_EQ(NameTexts(loader.GetPending()),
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
  // Seven names were pending and five are left: walk0.png and walker.png both begin with the
  // "walk" of walk.xml and are dropped in its favour.
  EXPECT_EQ(NameTexts(loader.GetLoaded()), loaded);
  EXPECT_TRUE(loader.GetPending().empty());
  TAssetManager* manager = TAssetManager::GetInstance();
  const struct {
    const char* name;
    const char* kind;
  } kinds[] = {{"ui/button.png", "TSurfaceTexture"},
               {"levels/a.png", "TSurfaceTexture"},
               {"sounds/door.ogg?group=2", "TSound"},
               {"sounds/music/theme.ogg?stream,group=2", "TSound"},
               {"anim/walk.xml", "TAnimatedTexture"}};
  for (const auto& k : kinds) {
    const boost::shared_ptr<TAsset> asset = manager->GetAsset(k.name);
    ASSERT_TRUE(asset) << k.name;
    EXPECT_EQ(asset->GetTypeName(), str(k.kind)) << k.name;
    EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded) << k.name << "\n" << capture.Text();
  }
  // The animated texture loaded the image it stands for and made its frames.
  const boost::shared_ptr<QL51::TAnimatedTexture> walk =
      manager->GetAsset("anim/walk.xml")->GetSharedCast<QL51::TAnimatedTexture>();
  ASSERT_TRUE(walk && walk->GetData().mSourceTexture);
  EXPECT_EQ(walk->GetData().mSourceTexture->GetWidth(), 128u);
  EXPECT_EQ(walk->GetNumFrames(), 4);
  // Frames are registered under the sheet's name with an index from 0, so [3] is the last of the
  // four.
  EXPECT_TRUE(manager->GetAsset("anim/walk.xml[3]"));
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);

  // Weighted by size: one asset queued again leaves its bytes out.
  int total = 0;
  // GetSize is given the bare file name, so the options are cut off first.
  for (const std::string& name : loaded) total += TAssetLoader::GetSize(TAsset::BaseName(name.c_str()));
  QL51::TPlatform::SetConfig("assetloaderdelay", "0");
  manager->GetAsset("sounds/door.ogg?group=2")->SetLoadState(TAsset::kNotLoaded);
  // If the files came to 1000 bytes and door.ogg to 200, the result would be 0.8. The casts keep
  // the division from being done in integers, which would give 0.
  EXPECT_FLOAT_EQ(loader.AmountLoaded(), float(total - TAssetLoader::GetSize("sounds/door.ogg")) / float(total));
}

TEST_F(AssetLoader, FailuresAreReportedAndLeaveTheRestLoaded) {
  zvtest::DebugCapture capture;
  TAssetLoader loader;
  EXPECT_FALSE(loader.LoadSpec("preload/missing.lua", ""));
  EXPECT_FALSE(loader.LoadSpec("preload/screens.lua", "nosuchtable"));
  // This succeeds because the table exists; the unusable mesh shows up only when loading starts.
  ASSERT_TRUE(loader.LoadSpec("preload/screens.lua", "broken"));
  loader.StartLoading();
  EXPECT_EQ(capture.Count("TAssetLoader Failed to load models/m.mesh"), 1u) << capture.Text();
  // Only Add("ui/*") of the two earlier runs and this one's list were kept.
  EXPECT_EQ(NameTexts(loader.GetLoaded()), (std::set<std::string>{"ui/button.png"}));
  // A failed asset does not hold progress below 1, so waiting for 1 still ends.
  EXPECT_EQ(loader.AmountLoaded(), 1.0f);
}

TEST_F(AssetLoader, OptionsOfNestedFoldersAreAppendedMostSpecificFirst) {
  TAssetLoader loader;
  loader.SetFlags("sounds/", "group=2");
  loader.SetFlags("sounds/music/", "stream");
  loader.AddFiles("sounds/", false, true);
  // theme.ogg lies in both folders and gets the deeper one's option first; door.ogg lies only in
  // the outer one.
  EXPECT_EQ(NameTexts(loader.GetPending()),
            (std::set<std::string>{"sounds/door.ogg?group=2", "sounds/music/theme.ogg?stream,group=2"}));
  // The pending name carries its options, so excluding the bare name keeps it.
  loader.AddFiles("sounds/door.ogg", true, false);
  EXPECT_EQ(loader.GetPending().size(), 2u);
}

TEST_F(AssetLoader, LoadingABareNameFindsTheFileAndRegistersItsAliases) {
  TAssetManager* manager = TAssetManager::GetInstance();
  boost::shared_ptr<TAsset> button = manager->LoadAsset("ui/button", true, false);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->GetTypeName(), str("TSurfaceTexture"));
  EXPECT_EQ(button->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(manager->GetAsset("ui/button"), button);
  EXPECT_EQ(manager->GetAsset("ui/button.png"), button);
  // The same object comes back, not a second copy; button keeps it alive in between.
  EXPECT_EQ(manager->LoadAsset("ui/button", false, false), button);
}

}  // namespace
