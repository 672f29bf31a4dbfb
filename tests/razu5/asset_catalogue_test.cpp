// The asset catalogue on the engine's asset registry, with catalogue files
// and assets in a scratch bundle: level names before game names, sections
// reaching exactly their assets through the engine, entry paths and groups,
// and damaged or lying catalogues.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "razu5/data/swt_asset_manager.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/sound.h"
#include "zv/texture.h"

namespace {

using zvtest::DebugCapture;

// Exercises the catalogue in the order the game uses it: loadXml appends entries to a flat list, a
// load call for a game or level prepares that section, an assign call makes its names known, and
// the getters turn a name into a path and ask the engine for the asset. Results are checked
// through the texture's name, which is its path, and through the engine's registry, which shows
// what is really in memory. In this catalogue "bg" stands in three sections with three different
// paths, so the path that comes back tells which section won.
const char kMain[] = R"(<?xml version="1.0"?>
<xmlData><assets>
  <game name="Test">
    <image name="bg" path="images/game_bg.png"/>
    <image name="logo" path="images/logo.png"/>
    <sound name="click" path="sounds/click.ogg"/>
    <music name="theme" path="sounds/theme.ogg"/>
    <level name="L1">
      <image name="bg" path="images/l1_bg.png"/>
      <image name="l1_prop" path="images/l1_prop.png"/>
    </level>
    <level name="L2">
      <image name="l2_prop" path="images/l2_prop.png"/>
    </level>
  </game>
  <game name="Other">
    <image name="bg" path="images/other.png"/>
  </game>
</assets></xmlData>)";

std::string Bundled(const std::string& bundle, const std::string& name) { return bundle + "/assets/" + name; }

// The bundle is written afresh for each test, and the catalogue is made after the services and
// destroyed before them, since it can still hold pictures that belong to the engine.
class AssetCatalogueTest : public testing::Test {
 protected:
  void SetUp() override {
    // One real picture is copied under all the image names. The contents are equal, so tests tell
    // textures apart by path and not by pixels.
    const std::string png = zvtest::ReadFile(zvtest::SourceDir() + "/tests/content/ui_dialog/assets/images/button_up.png");
    ASSERT_FALSE(png.empty());
    services.reset(new zvtest::EngineServices(
        zvtest::EngineServices::kPlatformOnly, [&](const std::string&, const std::string& bundle) {
          // Parents come before their subfolders, because mkdir makes a single level at a time.
          for (const char* folder : {"/assets", "/assets/images", "/assets/sounds", "/assets/levels"}) {
            mkdir((bundle + folder).c_str(), 0777);
          }
          zvtest::WriteFile(Bundled(bundle, "assets.xml"), kMain);
          // The two sounds named in the main catalogue get no file here. Tests may assign their
          // names, but asking for click or theme would fail to load.
          for (const char* image : {"game_bg", "logo", "l1_bg", "l1_prop", "l2_prop", "other"}) {
            zvtest::WriteFile(Bundled(bundle, std::string("images/") + image + ".png"), png);
          }
          bundleDir = bundle;
        }));
    catalogue.reset(new swtAssetManager());
  }
  void TearDown() override {
    catalogue.reset();
    services.reset();
  }

  // A catalogue file written into the bundle's assets and the resources
  // scanned again.
  void WriteCatalogue(const std::string& name, const std::string& text) {
    zvtest::WriteFile(Bundled(bundleDir, name), text);
    QL51::TFile::ScanFolderForResources("assets", "");
  }
  // The order matters: loadAssetForGame forgets all assigned names, so assigning has to follow it.
  void LoadMainAndAssignGame() {
    ASSERT_TRUE(catalogue->loadXml("assets.xml", false));
    catalogue->loadAssetForGame("Test", false);
    catalogue->assignAssetForGame("Test");
  }
  std::string TextureName(const char* name) {
    boost::shared_ptr<QL51::TTexture> texture = catalogue->getTexture(name);
    return texture ? texture->GetName().get_utf8() : "<none>";
  }
  // One line for each entry, as "type game/level name = path". An image in level Loc of game G
  // reads "0 G/Loc i = i.png"; an entry directly under the game has an empty level, as in "2 G/ s
  // = ...".
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const swtAssetManager::dtAsset& e : catalogue->getEntries()) {
      out.push_back(std::to_string(e.type) + " " + e.game.get_utf8() + "/" + e.level.get_utf8() + " " +
                    e.name.get_utf8() + " = " + e.path.get_utf8());
    }
    return out;
  }

  std::unique_ptr<zvtest::EngineServices> services;
  std::string bundleDir;
  std::unique_ptr<swtAssetManager> catalogue;
};

TEST_F(AssetCatalogueTest, ALevelEntryIsFoundBeforeTheGameEntryOfTheSameName) {
  LoadMainAndAssignGame();
  EXPECT_EQ(TextureName("bg"), "images/game_bg.png");
  EXPECT_FALSE(catalogue->exists("l1_prop"));

  catalogue->loadAssetForLevel("Test", "L1", false);
  catalogue->assignAssetForLevel("Test", "L1");
  // Both entries called "bg" are assigned by now, and the level's one is found first. "logo" has
  // no level entry, so the lookup falls through to the game's.
  EXPECT_EQ(TextureName("bg"), "images/l1_bg.png");
  EXPECT_EQ(TextureName("logo"), "images/logo.png") << "game names stay";

  // A later level adds its names; the earlier level's stay until the game
  // section is loaded again.
  catalogue->loadAssetForLevel("Test", "L2", false);
  catalogue->assignAssetForLevel("Test", "L2");
  EXPECT_TRUE(catalogue->exists("l2_prop"));
  EXPECT_EQ(TextureName("l1_prop"), "images/l1_prop.png");
  // Loading the game section drops level and game names alike, so even "bg" is unknown until
  // assignAssetForGame is called again.
  catalogue->loadAssetForGame("Test", false);
  EXPECT_FALSE(catalogue->exists("l1_prop"));
  EXPECT_FALSE(catalogue->exists("bg"));
  EXPECT_EQ(TextureName("bg"), "<none>");
}

TEST_F(AssetCatalogueTest, ASectionReachesExactlyItsAssetsAndUnloadingFreesThem) {
  LoadMainAndAssignGame();
  // Assigned without loadAssetForLevel, which would read the level's pictures ahead and spoil the
  // check that nothing is loaded before its first use.
  catalogue->assignAssetForLevel("Test", "L1");
  QL51::TAssetManager* registry = QL51::TAssetManager::GetInstance();
  ASSERT_TRUE(registry);
  EXPECT_EQ(registry->GetAsset("images/l1_prop.png"), nullptr) << "nothing is loaded ahead of use";

  // The strong pointers play the part of the users; the weak ones tell later whether anyone else
  // kept the textures alive.
  std::vector<boost::shared_ptr<QL51::TTexture>> held;
  std::vector<boost::weak_ptr<QL51::TTexture>> watched;
  for (const char* name : {"bg", "logo", "l1_prop"}) {
    held.push_back(catalogue->getTexture(name));
    ASSERT_TRUE(held.back()) << name;
    EXPECT_EQ(held.back()->GetLoadState(), QL51::TAsset::kLoaded) << name;
    watched.push_back(held.back());
  }
  // Counted after the wanted textures are in. The failed lookups below must leave the number
  // unchanged, which shows that they stop inside the catalogue.
  const size_t registered = registry->GetRegistrySize();
  for (const char* outside : {"l2_prop", "missing"}) {
    EXPECT_FALSE(catalogue->getTexture(outside)) << outside;
    EXPECT_FALSE(catalogue->getSound(outside)) << outside;
  }
  EXPECT_EQ(registry->GetRegistrySize(), registered) << "names outside the section never reach the engine";
  EXPECT_EQ(registry->GetAsset("images/l2_prop.png"), nullptr);
  EXPECT_EQ(registry->GetAsset("images/game_bg.png"), nullptr) << "the level's bg replaced the game's";

  // Unloading forgets the names; the catalogue held none of the assets, so
  // they go as soon as their users let go.
  catalogue->loadAssetForGame("Test", false);
  EXPECT_FALSE(catalogue->getTexture("l1_prop"));
  // The last strong references go here. Had the catalogue kept one of its own, a weak pointer
  // below would not have expired.
  held.clear();
  for (const auto& texture : watched) EXPECT_TRUE(texture.expired());
  EXPECT_EQ(registry->GetAsset("images/l1_prop.png"), nullptr);
}

// Loading a level's section (the loading screen's step) reads its pictures
// ahead and keeps them, nobody else holding them, until the next level's
// section or the game's section is loaded; a missing one is said once.
TEST_F(AssetCatalogueTest, LoadingALevelSectionReadsItsPicturesAheadAndKeepsThemUntilTheNext) {
  // The missing picture stands first, so the test also shows that a failure does not stop the rest
  // of the section from being read. l3_bg reuses a file of L1 under another name.
  WriteCatalogue("assets_l3.xml", R"(<xmlData><assets><game name="Test"><level name="L3">
    <image name="l3_ghost" path="images/ghost.png"/>
    <image name="l3_bg" path="images/l1_bg.png"/>
  </level></game></assets></xmlData>)");
  LoadMainAndAssignGame();
  // A second catalogue file adds to the first: its level joins the same game "Test" without
  // replacing the entries already read.
  ASSERT_TRUE(catalogue->loadXml("assets_l3.xml", false));
  QL51::TAssetManager* registry = QL51::TAssetManager::GetInstance();
  ASSERT_TRUE(registry);
  // The result becomes a plain bool at once, so the check itself keeps no picture alive.
  auto loaded = [&](const char* path) { return bool(registry->GetAsset(path)); };

  catalogue->loadAssetForLevel("Test", "L1", false);
  EXPECT_TRUE(loaded("images/l1_bg.png"));
  EXPECT_TRUE(loaded("images/l1_prop.png"));
  EXPECT_FALSE(loaded("images/l2_prop.png"));
  EXPECT_FALSE(loaded("images/game_bg.png")) << "the game's section still loads on use";
  catalogue->assignAssetForLevel("Test", "L1");
  // The getter hands out the very object that was read ahead, not a second copy.
  EXPECT_EQ(catalogue->getTexture("l1_prop"), registry->GetAsset("images/l1_prop.png"));

  // L2's section takes the place of L1's, so the catalogue lets go of L1's pictures, and with no
  // other holder they leave the registry.
  catalogue->loadAssetForLevel("Test", "L2", false);
  EXPECT_FALSE(loaded("images/l1_prop.png"));
  EXPECT_TRUE(loaded("images/l2_prop.png"));

  DebugCapture capture;
  // Loaded twice on purpose: the missing picture fails both times, but its warning is expected
  // once.
  for (int i = 0; i < 2; ++i) catalogue->loadAssetForLevel("Test", "L3", false);
  EXPECT_TRUE(loaded("images/l1_bg.png"));
  EXPECT_EQ(capture.Count("Warning: swtAssetManager: asset l3_ghost (images/ghost.png) cannot be loaded"), 1u)
      << capture.Text();
  catalogue->loadAssetForGame("Test", false);
  EXPECT_FALSE(loaded("images/l1_bg.png"));
}

TEST_F(AssetCatalogueTest, EntriesTakeTheirKindGroupAndFolderAndAnEntryWithoutAPathIsDropped) {
  // Four of these entries survive. The images with no path or an empty one, the video, the image
  // in the nested level and the image outside any game are all dropped.
  WriteCatalogue("levels/assets_loc.xml", R"(<xmlData><assets><game name="G">
    <sound name="s" path="s.ogg"/>
    <music name="m" path="m.ogg"/>
    <animation name="a" path="walk"/>
    <image name="no_path"/>
    <image name="empty_path" path=""/>
    <video name="v" path="v.mp4"/>
    <level name="Loc"><image name="i" path="i.png"/><level name="deeper"><image name="x" path="x"/></level></level>
  </game><image name="outside" path="o.png"/></assets></xmlData>)");
  ASSERT_TRUE(catalogue->loadXml("levels/assets_loc.xml", false));
  // In document order. Sounds get "?group=0" and music "?group=1" added to the path; animations
  // and images keep theirs as written.
  const std::vector<std::string> flat = {
      "2 G/ s = s.ogg?group=0", "3 G/ m = m.ogg?group=1", "1 G/ a = walk", "0 G/Loc i = i.png"};
  EXPECT_EQ(Entries(), flat);
  EXPECT_TRUE(catalogue->isLevelLoaded("G", "Loc"));
  EXPECT_FALSE(catalogue->isLevelLoaded("G", "deeper"));

  // Relative to the catalogue's folder; an entry without a path keeps no
  // folder path either.
  swtAssetManager relative;
  ASSERT_TRUE(relative.loadXml("levels/assets_loc.xml", true));
  ASSERT_EQ(relative.getEntries().size(), 4u);
  // The catalogue's folder goes in front and the group stays at the end: "levels/" + "s.ogg" +
  // "?group=0".
  EXPECT_EQ(std::string(relative.getEntries()[0].path.get_utf8()), "levels/s.ogg?group=0");
  EXPECT_EQ(std::string(relative.getEntries()[3].path.get_utf8()), "levels/i.png");

  // Read twice, the list doubles and assigning gives the same names.
  ASSERT_TRUE(catalogue->loadXml("levels/assets_loc.xml", false));
  // Nothing is merged on a second reading: 4 + 4 = 8 entries.
  EXPECT_EQ(catalogue->getEntries().size(), 8u);
  catalogue->assignAssetForGame("G");
  EXPECT_EQ(catalogue->getAssetType("m"), swtAssetManager::MUSIC);
  EXPECT_EQ(catalogue->getAssetType("a"), swtAssetManager::ANIMATION);
  // An unknown name is answered with IMAGE, so the type alone does not show that a name is known;
  // exists does.
  EXPECT_EQ(catalogue->getAssetType("unknown"), swtAssetManager::IMAGE);
  EXPECT_FALSE(catalogue->exists("no_path"));
  EXPECT_FLOAT_EQ(catalogue->getAmountLoaded(), -1.0f);
}

TEST_F(AssetCatalogueTest, DamagedCataloguesAddNothingWithALineAndNeverCrash) {
  // Two kinds of failure are kept apart. A file that is absent or not well-formed gives false and
  // a line; a well-formed one with another structure gives true, no entries and no line. In
  // bad_utf8.xml the byte C3 opens a two-byte character, but "<" follows, which cannot continue
  // it.
  const struct {
    const char* name;
    const char* text;  // null: no such file
    bool loaded;
    const char* line;  // expected diagnostic, null for none
  } cases[] = {
      {"absent.xml", nullptr, false, "Warning: swtAssetManager: catalogue absent.xml cannot be read"},
      {"cut.xml", "<xmlData><assets><game name=\"G\"><image name=\"a\" path=\"a.png\"", false, "ERROR: "},
      {"bad_utf8.xml", "<xmlData>\xC3</xmlData>", false, "ERROR: "},
      {"comment_only.xml", "<!-- nothing -->", false, "ERROR: "},
      {"other_root.xml", "<catalogue><assets><game name=\"G\"><image name=\"a\" path=\"a.png\"/></game></assets></catalogue>",
       true, nullptr},
      {"no_assets.xml", "<xmlData><game name=\"G\"><image name=\"a\" path=\"a.png\"/></game></xmlData>", true, nullptr},
  };
  for (const auto& c : cases) {
    if (c.text) WriteCatalogue(c.name, c.text);
    DebugCapture capture;
    EXPECT_EQ(catalogue->loadXml(c.name, false), c.loaded) << c.name;
    // The same catalogue object serves all the cases, so an entry left behind by an earlier one
    // would show up here too.
    EXPECT_TRUE(catalogue->getEntries().empty()) << c.name;
    if (c.line) {
      EXPECT_TRUE(capture.Contains(c.line)) << c.name << ": " << capture.Text();
    } else {
      EXPECT_TRUE(capture.Lines().empty()) << c.name << ": " << capture.Text();
    }
  }
}

TEST_F(AssetCatalogueTest, ACatalogueNamingMissingFilesGivesNothingAndOneLinePerName) {
  WriteCatalogue("lying.xml", R"(<xmlData><assets><game name="G">
    <image name="ghost" path="images/ghost.png"/>
    <sound name="hush" path="sounds/hush.ogg"/>
    <animation name="walk" path="anims/walk"/>
  </game></assets></xmlData>)");
  // Reading a catalogue does not look for the files it names; their absence comes out at the first
  // request.
  ASSERT_TRUE(catalogue->loadXml("lying.xml", false));
  catalogue->assignAssetForGame("G");
  DebugCapture capture;
  // Asked three times, each name fails each time, yet it is reported once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(catalogue->getTexture("ghost"));
    EXPECT_FALSE(catalogue->getSound("hush"));
    EXPECT_FALSE(catalogue->getAnimatedTexture("walk"));
  }
  EXPECT_EQ(capture.Count("Warning: swtAssetManager: asset ghost (images/ghost.png) cannot be loaded"), 1u)
      << capture.Text();
  // The path in the line is the entry's full one, with the group suffix added for sounds.
  EXPECT_EQ(capture.Count("Warning: swtAssetManager: asset hush (sounds/hush.ogg?group=0) cannot be loaded"), 1u);
  EXPECT_EQ(capture.Count("Warning: swtAssetManager: asset walk (anims/walk) cannot be loaded"), 1u);
}

}  // namespace
