// Opening the score card of a won level to its first frame (the screen
// script "scripts/score_card.lua" run on the built sample bundle, the card
// filling its rows, its judges deciding and storing their votes, the
// player's progress written, then one update and one draw of the stack),
// against opening a plain dialog through the window library to its first
// frame that loads and draws the same pictures: as many windows, text
// windows where the card has them showing the card's texts in its fonts and
// places, the card's picture windows with their pictures, and every other
// picture the card loads (its animations' sheets, its buttons' looks) in a
// picture window of its own. Each iteration closes what it opened; every
// opening reads its pictures again, as no picture is kept for a screen that
// opens again here. Headless on an offscreen GL context; prints the ratio
// of the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench_support.h"
#include "dialog_open.h"
#include "hostkit/settings.h"
#include "game/gm_spindrell.h"
#include "gui/game_windows.h"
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
    // A won level with judges, past the first one (no judges' intro).
    game->levelIndex = 1;
    gmLevelResult& result = game->getLevelResult();
    result.score = 1000;
    result.goal = 700;
    result.expertGoal = 1100;
    result.scenesShots = 3;
    result.scoreScenesShots = 800;
    result.scriptsDeliveredCorrectly = 5;
    const std::string text = zvbench::ReadBundleText("scripts/score_card.lua");
    if (!text.empty()) {
      // A modal of its own for each opening, as DoModal makes one.
      mCard = "PushModal('scorecard') " + text;
    }
  }
  ~Scene() {
    swtApplication::free();
    manager->BeginShutdown();
  }

  void Open(const std::string& script) { zvbench::OpenToFirstFrame(manager, script); }

  QL51::TWindowManager* manager = nullptr;
  gmSpindrell* game = nullptr;
  std::string mCard;
  std::string mPlain;

 private:
};

Scene* gScene = nullptr;

void Open_ScoreCard(benchmark::State& state) {
  for (auto _ : state) gScene->Open(gScene->mCard);
}
BENCHMARK(Open_ScoreCard)->Unit(benchmark::kMillisecond)->Repetitions(9);

void Open_PlainDialog(benchmark::State& state) {
  for (auto _ : state) gScene->Open(gScene->mPlain);
}
BENCHMARK(Open_PlainDialog)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  auto comparable = [](Scene& scene) {
    const zvbench::DialogLook card = zvbench::LookAtDialog(scene.manager, scene.mCard);
    if (card.windows.empty()) return zvbench::Expect(false, "the score card did not open");
    scene.mPlain = zvbench::PlainDialog(card);
    const zvbench::DialogLook plain = zvbench::LookAtDialog(scene.manager, scene.mPlain);
    return zvbench::SamePictures("score card", card, plain) && !zvbench::Refused();
  };
  return zvbench::Main(argc, argv, gScene, comparable, "the plain dialog does not load the card's pictures",
                       {{"\nscore card / plain dialog of as many windows and the same pictures, opened to the first "
                         "frame (median)",
                         "Open_ScoreCard", "Open_PlainDialog"}});
}
