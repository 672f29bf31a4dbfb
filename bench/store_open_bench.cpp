// Opening the upgrade store before the sample's second level to its first
// frame: the store level built in store mode from the location's data, the
// screen script "scripts/store.lua" run over it (the store starts, makes
// every offer and its tag), then one update and one draw of the stack,
// against opening a plain dialog through the window library to its first
// frame that loads and draws the same pictures: as many windows, text
// windows where the store's screen has them showing its texts in its fonts
// and places, its picture windows with their pictures, and every other
// picture the opening loads (the offers' and the floor's pictures among
// them) in a picture window of its own. A second measure opens the screen
// over a store level made beforehand, outside the timing, as the game's
// level flow makes it before the screen. Each iteration closes what it
// opened. Headless on an offscreen GL context; prints the ratios of the
// medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dialog_open.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_store.h"
#include "game/profile/cls_player.h"
#include "gui/game_windows.h"
#include "hostkit/settings.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/math/units.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight, {ZV_BUNDLE_DIR, true, false}) {
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    manager->GetScript()->EnableStringTable(true);
    swtApplication::create(TGameUnit(800), TGameUnit(600));
    swtApplication* application = swtApplication::mInstance;
    application->init();
    wndRegisterGameWindowClasses(*application);
    swtAssetManager* catalogue = application->getAssetManager();
    catalogue->loadXml("assets.xml", false);
    catalogue->loadAssetForGame("Spindrell", false);
    catalogue->assignAssetForGame("Spindrell");
    application->getSettings()->createNewUser("Bench");
    game = new gmSpindrell();
    application->setGame(game);
    game->loadGameSettings("config.xml");
    game->loadLocationSettings(0);
    game->levelIndex = 1;
    // Earnings enough for every tag to show as affordable or not.
    game->getPlayer()->setScoreLocationLevel(0, 0, 550);
    const std::string text = zvbench::ReadBundleText("scripts/store.lua");
    if (!text.empty()) {
      // A modal of its own for each opening, as DoModal makes one; the
      // trace points print nothing here.
      mStore = "function SWT_TRACE() end PushModal('store') " + text;
    }
  }
  ~Scene() {
    swtApplication::free();
    manager->BeginShutdown();
  }

  void Open(const std::string& script) { zvbench::OpenToFirstFrame(manager, script); }

  // The store level the game's flow makes before the screen.
  void MakeStore() { game->level = new clsStore(game, 1); }
  // Its offers once the screen has started it.
  int Offers() const {
    const clsStore* store = dynamic_cast<const clsStore*>(game->level);
    return store ? int(store->getStoreItems().size()) : -1;
  }
  void DeleteStore() {
    swtGameLevel* store = game->level;
    game->level = nullptr;
    delete store;
  }

  QL51::TWindowManager* manager = nullptr;
  gmSpindrell* game = nullptr;
  std::string mStore;
  // The plain dialogs of the screen's pictures and of the level's and the
  // screen's.
  std::string mPlain;
  std::string mPlainWithLevel;
};

Scene* gScene = nullptr;

void Open_Store(benchmark::State& state) {
  for (auto _ : state) {
    gScene->MakeStore();
    gScene->Open(gScene->mStore);
    gScene->DeleteStore();
  }
}
BENCHMARK(Open_Store)->Unit(benchmark::kMillisecond)->Repetitions(9);

void Open_StoreScreen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    gScene->MakeStore();
    state.ResumeTiming();
    gScene->Open(gScene->mStore);
    state.PauseTiming();
    gScene->DeleteStore();
    state.ResumeTiming();
  }
}
BENCHMARK(Open_StoreScreen)->Unit(benchmark::kMillisecond)->Repetitions(9);

void Open_PlainDialog(benchmark::State& state) {
  for (auto _ : state) gScene->Open(gScene->mPlain);
}
BENCHMARK(Open_PlainDialog)->Unit(benchmark::kMillisecond)->Repetitions(9);

void Open_PlainDialogWithLevelPictures(benchmark::State& state) {
  for (auto _ : state) gScene->Open(gScene->mPlainWithLevel);
}
BENCHMARK(Open_PlainDialogWithLevelPictures)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  auto comparable = [](Scene& scene) {
    zvbench::StartRecordingLoads();
    scene.MakeStore();
    const std::vector<zvbench::Load> levelLoads = zvbench::StopRecordingLoads();
    const zvbench::DialogLook store = zvbench::LookAtDialog(scene.manager, scene.mStore);
    const int offers = scene.Offers();
    scene.DeleteStore();
    std::printf("the store made %d offers\n", offers);
    if (store.windows.empty() || offers <= 0) return zvbench::Expect(false, "the store did not open with its offers");
    scene.mPlain = zvbench::PlainDialog(store);
    const zvbench::DialogLook plain = zvbench::LookAtDialog(scene.manager, scene.mPlain);
    // The level's pictures first, as the level loads them before the screen.
    zvbench::DialogLook withLevel = store;
    withLevel.pictures.clear();
    withLevel.others.clear();
    zvbench::AddLoads(withLevel, levelLoads);
    for (const std::string& picture : store.pictures) {
      if (std::find(withLevel.pictures.begin(), withLevel.pictures.end(), picture) == withLevel.pictures.end()) {
        withLevel.pictures.push_back(picture);
      }
    }
    withLevel.others.insert(withLevel.others.end(), store.others.begin(), store.others.end());
    scene.mPlainWithLevel = zvbench::PlainDialog(withLevel);
    const zvbench::DialogLook plainWithLevel = zvbench::LookAtDialog(scene.manager, scene.mPlainWithLevel);
    return zvbench::SamePictures("store's screen", store, plain) &&
           zvbench::SamePictures("store's level and screen", withLevel, plainWithLevel) && !zvbench::Refused();
  };
  return zvbench::Main(argc, argv, gScene, comparable, "the plain dialogs do not load the store's pictures",
                       {{"\nstore (level and screen) / plain dialog of as many windows and the level's and the "
                         "screen's pictures, to the first frame",
                         "Open_Store", "Open_PlainDialogWithLevelPictures"},
                        {"store screen over a made store level / plain dialog of as many windows and the screen's "
                         "pictures",
                         "Open_StoreScreen", "Open_PlainDialog"}});
}
