#include "support/debug_capture.h"
#include "zv/asset_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/debug_capture.h"
#include "support/engine_services.h"

using QL51::str;
using QL51::TAsset;
using QL51::TAssetManager;

namespace {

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
  EXPECT_EQ(TAsset::RemoveFlags("a.png?x,c,b", "c"), str("a.png?b,x"));
  EXPECT_EQ(TAsset::RemoveFlags("a.png?c", "c"), str("a.png"));
  EXPECT_EQ(TAsset::RemoveFlags("a.png?b?a,b", ""), str("a.png?a,b"));
}

TEST(AssetManager, RegistersAliasesAndHoldsOnlyWeakReferences) {
  TAssetManager manager;
  boost::shared_ptr<TAsset> asset(new Loaded(true));
  manager.AddAsset("snd/door.ogg?group=2", asset, true);
  EXPECT_EQ(manager.GetAsset("snd/door.ogg?group=2"), asset);
  EXPECT_EQ(manager.GetAsset("snd/door.ogg"), asset);
  EXPECT_EQ(manager.GetAsset("snd/door"), asset);

  boost::shared_ptr<TAsset> tiles(new Loaded(true));
  manager.AddAsset("tiles.tal[3]", tiles, true);
  EXPECT_EQ(manager.GetAsset("tiles.tal[3]"), tiles);
  EXPECT_EQ(manager.GetRegistrySize(), 4u);

  manager.RemoveAsset("snd/door");
  EXPECT_FALSE(manager.GetAsset("snd/door"));
  EXPECT_EQ(manager.GetAsset("snd/door.ogg"), asset);

  // Release reaches live assets, once per name they are registered under,
  // and prunes dead entries.
  tiles.reset();
  EXPECT_FALSE(manager.GetAsset("tiles.tal[3]"));
  manager.ReleaseAssets();
  EXPECT_EQ(static_cast<Loaded*>(asset.get())->released, 2);
  EXPECT_EQ(manager.GetRegistrySize(), 2u);
}

TEST(AssetManager, QueueingProcessesAtOnce) {
  TAssetManager manager;
  boost::shared_ptr<Loaded> good(new Loaded(true));
  boost::shared_ptr<Loaded> bad(new Loaded(false));
  good->QueueToLoad(false);
  bad->InternalLoadNow();
  EXPECT_EQ(good->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(bad->GetLoadState(), TAsset::kFailed);
  EXPECT_EQ(good->processed, 1);
}

TEST(AssetManager, LoadsByNameThroughTheKindOfTheExtension) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly,
                                  [](const std::string&, const std::string& bundle) {
                                    std::filesystem::create_directories(bundle + "/assets");
                                    std::ofstream(bundle + "/assets/title.png") << "png";
                                    std::ofstream(bundle + "/assets/model.mesh") << "mesh";
                                  });
  TAssetManager* manager = TAssetManager::GetInstance();
  std::vector<std::string> asked;
  TAssetManager::RegisterKind("png", [&asked](const str& name, bool) {
    asked.push_back(name.get_utf8());
    return boost::shared_ptr<TAsset>(new Loaded(true));
  });
  boost::shared_ptr<TAsset> title = manager->LoadAsset("title?nomip", true, false);
  ASSERT_TRUE(title);
  EXPECT_EQ(asked, std::vector<std::string>{"title.png?nomip"});
  EXPECT_EQ(title->GetLoadState(), TAsset::kLoaded);
  // Registered under the name as given and its shorter forms; the second
  // load asks nobody.
  EXPECT_EQ(manager->LoadAsset("title", false, false), title);
  EXPECT_EQ(manager->LoadAsset("title?nomip", false, false), title);
  EXPECT_EQ(asked.size(), 1u);

  // An extension no kind handles: nothing, silently.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(manager->LoadAsset("model.mesh", true, false));
  EXPECT_EQ(capture.Text(), "");
  // A missing file: one line, unless quiet.
  capture.Clear();
  EXPECT_FALSE(manager->LoadAsset("missing", true, false));
  EXPECT_FALSE(manager->LoadAsset("missing", true, true));
  EXPECT_EQ(capture.Text(),
            "TAssetManager::LoadAsset: Failed to find assetName missing with any standard extension "
            "(jpg/jp2/png/anm/ani/xml/ogg/mod/p3d/dae)\n");
  TAssetManager::UnregisterKind("png");
}

}  // namespace

namespace {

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
  TAssetManager::RegisterKind("p3d", [hero](const str&, bool) { return hero; });
  TAssetManager::RegisterKind("png", [](const str&, bool) { return boost::shared_ptr<TAsset>(new Loaded(true)); });

  EXPECT_EQ(manager->LoadAsset("hero<Body>", true, false), hero->body);
  EXPECT_EQ(hero->asked, std::vector<std::string>{"<Body>"});

  // A picture has no members: refused with a warning, not taken for a
  // container.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(manager->LoadAsset("flat.png<Body>", true, false));
  EXPECT_EQ(capture.Count("Warning: TAssetManager::LoadAsset: flat.png is not a container file"), 1u)
      << capture.Text();
  TAssetManager::UnregisterKind("p3d");
  TAssetManager::UnregisterKind("png");
}

}  // namespace
