/*
 * Checks how asset names are cut up, registered and turned into assets of the right kind. The
 * first tests use a stub asset that counts its Process and Release calls, with a manager of their
 * own and no files. The later ones write a small bundle through the callback of EngineServices and
 * load from it through the shared manager instance, which picks a kind by file extension. The
 * registry holds weak references, so a test has to keep its own pointer for as long as it expects
 * a name to be found.
 */
#include "zv/asset_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "anim/anim_writers.h"
#include "hostkit/screenshot.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "zv/sound_manager.h"
#include "zv/texture.h"

using QL51::str;
using QL51::TAsset;
using QL51::TAssetManager;

namespace {

// A stand-alone asset whose Process succeeds or fails as told, which decides between kLoaded and
// kFailed. The counters show how often the manager or the base class called it.
class Loaded : public TAsset {
 public:
  explicit Loaded(bool ok) : mOk(ok) {}
  bool Process() override {
    ++processed;
    return mOk;
  }
  void Release() override { ++released; }
  int processed = 0;
  int released = 0;

 private:
  bool mOk;
};

TEST(Asset, OptionsAreCutAndRemovedInOrder) {
  EXPECT_EQ(TAsset::BaseName("a.png?x,c"), str("a.png"));
  EXPECT_EQ(TAsset::BaseName("a.png"), str("a.png"));
  // The options left over come back sorted: x,c,b without c becomes b,x.
  EXPECT_EQ(TAsset::RemoveFlags("a.png?x,c,b", "c"), str("a.png?b,x"));
  // When no option is left, the question mark goes as well.
  EXPECT_EQ(TAsset::RemoveFlags("a.png?c", "c"), str("a.png"));
  // Removing nothing still tidies the name: the second question mark counts as a separator, the
  // repeated b is merged and the rest is sorted.
  EXPECT_EQ(TAsset::RemoveFlags("a.png?b?a,b", ""), str("a.png?a,b"));
}

TEST(AssetManager, RegistersAliasesAndHoldsOnlyWeakReferences) {
  TAssetManager manager;
  boost::shared_ptr<TAsset> asset(new Loaded(true));
  // One call registers three names: the full one, the one without options and the one without
  // options and extension.
  manager.AddAsset("snd/door.ogg?group=2", asset, true);
  EXPECT_EQ(manager.GetAsset("snd/door.ogg?group=2"), asset);
  EXPECT_EQ(manager.GetAsset("snd/door.ogg"), asset);
  EXPECT_EQ(manager.GetAsset("snd/door"), asset);

  boost::shared_ptr<TAsset> tiles(new Loaded(true));
  manager.AddAsset("tiles.tal[3]", tiles, true);
  EXPECT_EQ(manager.GetAsset("tiles.tal[3]"), tiles);
  // Three names for the door and one for the tiles, as the indexed name gets no shorter forms.
  EXPECT_EQ(manager.GetRegistrySize(), 4u);

  // Removing a name takes out that alias only; the asset stays reachable under its other two.
  manager.RemoveAsset("snd/door");
  EXPECT_FALSE(manager.GetAsset("snd/door"));
  EXPECT_EQ(manager.GetAsset("snd/door.ogg"), asset);

  // Release reaches live assets, once per name they are registered under,
  // and prunes dead entries.
  tiles.reset();
  // The test held the only owning pointer, so the look-up fails at once, even before ReleaseAssets
  // prunes the entry.
  EXPECT_FALSE(manager.GetAsset("tiles.tal[3]"));
  manager.ReleaseAssets();
  // Two names are left for the door after the removal above, hence two calls on one object. An
  // asset's Release must therefore bear being called repeatedly.
  EXPECT_EQ(static_cast<Loaded*>(asset.get())->released, 2);
  EXPECT_EQ(manager.GetRegistrySize(), 2u);
}

TEST(AssetManager, QueueingProcessesAtOnce) {
  TAssetManager manager;
  boost::shared_ptr<Loaded> good(new Loaded(true));
  boost::shared_ptr<Loaded> bad(new Loaded(false));
  // Both calls run Process before they return, so the state can be read on the next line without
  // any update in between.
  good->QueueToLoad(false);
  bad->InternalLoadNow();
  EXPECT_EQ(good->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(bad->GetLoadState(), TAsset::kFailed);
  EXPECT_EQ(good->processed, 1);
}

// A small real picture, written where the resource scan finds it.
void WriteGreyPicture(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<uint8_t> rgba(4 * 4 * 4, 0x80);
  ASSERT_TRUE(hostkit::Screenshot::WritePng(path, 4, 4, rgba.data()));
}

TEST(AssetManager, LoadsByNameThroughTheKindOfTheExtension) {
  std::string title;
  // The callback runs within this constructor, so title is set by the next statement and can be
  // used to delete the file later.
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly,
                                  [&title](const std::string&, const std::string& bundle) {
                                    title = bundle + "/assets/title.png";
                                    WriteGreyPicture(title);
                                    std::ofstream(bundle + "/assets/model.mesh") << "mesh";
                                  });
  TAssetManager* manager = TAssetManager::GetInstance();
  // A slow texture keeps its pixels in memory: no GL is needed.
  boost::shared_ptr<TAsset> loaded = manager->LoadAsset("title?slow", true, false);
  ASSERT_TRUE(loaded);
  boost::shared_ptr<QL51::TTexture> texture = loaded->GetSharedCast<QL51::TTexture>();
  ASSERT_TRUE(texture);
  // The look-up finds the extension and puts it before the option: "title?slow" becomes
  // "title.png?slow".
  EXPECT_EQ(texture->GetName(), str("title.png?slow"));
  EXPECT_EQ(texture->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(texture->GetWidth(), 4u);
  // Registered under the name as given and its shorter forms: later loads
  // find it without the file.
  std::filesystem::remove(title);
  for (const char* name : {"title", "title?slow"}) EXPECT_EQ(manager->LoadAsset(name, false, false), loaded) << name;

  // An extension no kind handles: nothing, silently.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(manager->LoadAsset("model.mesh", true, false));
  EXPECT_EQ(capture.Text(), "");
  // A missing file: one line, unless quiet.
  capture.Clear();
  EXPECT_FALSE(manager->LoadAsset("missing", true, false));
  EXPECT_FALSE(manager->LoadAsset("missing", true, true));
  // Comparing the whole text shows that the two calls gave a single line, so the quiet one, with
  // true as its last argument, said nothing.
  EXPECT_EQ(capture.Text(),
            "TAssetManager::LoadAsset: Failed to find assetName missing with any standard extension "
            "(jpg/jp2/png/anm/ani/xml/ogg/mod/p3d/dae)\n");
}

// Each standard extension makes its kind of asset; one whose file cannot be
// read is still returned (and failed), as the look-up found its file. The
// sound kinds exist while a sound manager does.
TEST(AssetManager, EachExtensionMakesItsKindOfAsset) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly,
                                  [](const std::string&, const std::string& bundle) {
                                    const std::string assets = bundle + "/assets/";
                                    std::filesystem::create_directories(assets);
                                    const zvanim::AnimModel walk = zvanim::WalkModel("walk.png");
                                    zvtest::WriteFile(assets + "walk.xml", zvanim::WriteXml(walk));
                                    zvtest::WriteFile(assets + "walker.ani", zvanim::WriteAni(walk));
                                    zvtest::WriteFile(assets + "old.anm", zvanim::WriteAnm(walk, 2));
                                    zvtest::WriteFile(assets + "code.lua", "return 1");
                                    for (const char* junk : {"pic.png", "pic2.jpg", "tune.ogg", "voice.spx",
                                                             "beep.caf", "m.mesh"}) {
                                      zvtest::WriteFile(assets + junk, "not what its name says");
                                    }
                                  });
  // Declared after services, so it is destroyed before them, and it has to exist before the loop
  // for the three sound names to find their kind.
  QL51::TSoundManager sounds;
  TAssetManager* manager = TAssetManager::GetInstance();
  const struct {
    const char* name;
    const char* kind;  // null: nothing is made
  } cases[] = {
      {"pic", "TSurfaceTexture"},    {"pic2", "TSurfaceTexture"},  {"walk", "TAnimatedTexture"},
      {"walker", "TAnimatedTexture"}, {"tune", "TSound"},           {"voice", "TSound"},
      {"beep", "TSound"},            {"code", "TScriptCode"},      {"m.mesh", nullptr},
      // The animated-texture look-up finds only ".xml" and ".ani" forms.
      {"old", nullptr},
  };
  zvtest::DebugCapture capture;
  for (const auto& c : cases) {
    const boost::shared_ptr<TAsset> asset = manager->LoadAsset(c.name, true, false);
    if (!c.kind) {
      EXPECT_FALSE(asset) << c.name;
      continue;
    }
    ASSERT_TRUE(asset) << c.name << "\n" << capture.Text();
    EXPECT_EQ(asset->GetTypeName(), str(c.kind)) << c.name;
    // Accepts kLoaded as well as kFailed: the junk files cannot be decoded, and what matters is
    // that loading was tried.
    EXPECT_NE(asset->GetLoadState(), TAsset::kNotLoaded) << c.name;
    EXPECT_EQ(manager->GetAsset(c.name), asset) << c.name;
  }
  // The loop's pointer is gone by now and the registry does not own the asset, so this may make it
  // anew; a valid script has to end up loaded either way.
  EXPECT_EQ(manager->LoadAsset("code", false, false)->GetLoadState(), TAsset::kLoaded);
}

}  // namespace

namespace {

// Stands for a file with named parts. It has one, "<Body>", answers null for others and notes each
// name it is asked for.
class Container : public Loaded {
 public:
  Container() : Loaded(true) {}
  bool IsContainer() const override { return true; }
  boost::shared_ptr<TAsset> GetMemberAsset(const str& member) override {
    asked.push_back(member.get_utf8());
    return member == str("<Body>") ? body : boost::shared_ptr<TAsset>();
  }
  boost::shared_ptr<TAsset> body{new Loaded(true)};
  std::vector<std::string> asked;
};

TEST(AssetManager, MemberPartsAreAnsweredOnlyByContainers) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly,
                                  [](const std::string&, const std::string& bundle) {
                                    std::filesystem::create_directories(bundle + "/assets");
                                    std::ofstream(bundle + "/assets/hero.p3d") << "model";
                                    std::ofstream(bundle + "/assets/flat.png") << "png";
                                  });
  TAssetManager* manager = TAssetManager::GetInstance();
  boost::shared_ptr<Container> hero(new Container());
  // The factory returns the same hero each time, so the test can inspect the very object the
  // manager used. The lambda owns a copy of the pointer and keeps hero alive while the kind is
  // registered.
  TAssetManager::RegisterKind("p3d", [hero](const str&, bool) { return hero; });

  // The name is split at the bracket: "hero" finds hero.p3d, and the part is passed on with its
  // brackets. The caller gets the part, not the container.
  EXPECT_EQ(manager->LoadAsset("hero<Body>", true, false), hero->body);
  EXPECT_EQ(hero->asked, std::vector<std::string>{"<Body>"});

  // A picture has no members: refused with a warning, not taken for a
  // container.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(manager->LoadAsset("flat.png<Body>", true, false));
  EXPECT_EQ(capture.Count("Warning: TAssetManager::LoadAsset: flat.png is not a container file"), 1u)
      << capture.Text();
  // Kinds are registered statically, so this one would otherwise stay for later tests. The checks
  // above are EXPECTs, which do not return on failure, so this line is still reached.
  TAssetManager::UnregisterKind("p3d");
}

}  // namespace
