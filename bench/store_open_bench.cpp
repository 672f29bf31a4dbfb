// Opening the upgrade store before the sample's second level to its first
// frame: the store level built in store mode from the location's data, the
// screen script "scripts/store.lua" run over it (the store starts, makes
// every offer and its tag), then one update and one draw of the stack,
// against opening a plain dialog of the same number of windows through the
// window library (text windows where the store's screen has texts, plain
// windows elsewhere) to its first frame. A second measure opens the screen
// over a store level made beforehand, outside the timing, as the game's
// level flow makes it before the screen. Each iteration closes what it
// opened. Headless on an offscreen GL context; prints the ratios of the
// medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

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

  void Open(const std::string& script, int* windows = nullptr, int* texts = nullptr) {
    zvbench::OpenToFirstFrame(manager, script, windows, texts);
  }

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
  std::string mPlain;

 private:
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

}  // namespace

int main(int argc, char** argv) {
  auto comparable = [](Scene& scene) {
    int windows = 0, texts = 0;
    scene.MakeStore();
    scene.Open(scene.mStore, &windows, &texts);
    const int offers = scene.Offers();
    scene.DeleteStore();
    std::printf("the store's screen holds %d windows, %d of them text windows; %d offers\n", windows, texts, offers);
    if (windows == 0 || offers <= 0) return zvbench::Expect(false, "the store did not open with its offers");
    scene.mPlain = zvbench::PlainDialog(windows, texts);
    int plain = 0, plainTexts = 0;
    scene.Open(scene.mPlain, &plain, &plainTexts);
    return plain == windows && plainTexts == texts;
  };
  return zvbench::Main(argc, argv, gScene, comparable, "the plain dialog does not hold as many windows",
                       {{"\nstore (level and screen) / plain dialog of as many windows, to the first frame",
                         "Open_Store", "Open_PlainDialog"},
                        {"store screen over a made store level / plain dialog of as many windows", "Open_StoreScreen",
                         "Open_PlainDialog"}});
}
