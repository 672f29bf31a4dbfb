// The first frame of each game screen against a steady frame of the same
// screen, measured in one run on the built sample bundle: score card, store,
// level map, climax scene, casting, the three mini-games, high scores,
// trophies, bonus store, comic and the level screen.
//
// A screen's first frame is what a player waits for once the game asks for
// the screen: its script run (the windows built) and the first update and
// drawing of the stack. Its steady frame is the median of 15 frames once it
// has run 40 frames. Before any screen, a level is played once, as a
// session has before it meets these screens. Each screen is opened five
// times cold (nothing kept from an earlier opening) and then five times
// again as it reopens in a session (what the game keeps is kept); the
// figures are the medians. The
// game has the first location's section loaded, as its loading screen
// leaves it for the screens of the level flow; the level itself is opened
// as the flow opens it: that section loaded again behind the loading screen
// (its CPU time is printed apart), the level built, then its screen.
//
// CPU time of the calling thread, on a 960 x 640 offscreen OpenGL ES 1.1
// context with Mesa's rasteriser on that thread (LP_NUM_THREADS=0, set
// here); a fixed platform clock moves 16 ms a frame and every frame waits
// for GL. Nothing is reported for a screen whose window was not made, whose
// frame lit no pixel, or whose run wrote an ERROR line.
//   <build>/bench/screen_first_frame_bench [screen name ...]
#include <GLES/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_store.h"
#include "game/pictures_kept.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/game_windows.h"
#include "gui/wnd_climax_scene.h"
#include "gui/wnd_comic.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;
const unsigned kFrameMs = 16;
const int kOpenings = 5;
const int kSettleFrames = 40;
const int kSteadyFrames = 15;

using zvbench::Median;
using zvbench::ThreadCpuMs;

// The ERROR lines written while it lives, counted.
class ErrorWatch {
 public:
  ErrorWatch() {
    mPrevious = QL51::zvSetDbgSink([this](const char* line) {
      if (std::strncmp(line, "ERROR", 5) == 0) {
        ++mErrors;
        if (mErrors <= 3) std::fprintf(stderr, "%s\n", line);
      }
    });
  }
  ~ErrorWatch() { QL51::zvSetDbgSink(mPrevious); }
  int Errors() const { return mErrors; }

 private:
  int mErrors = 0;
  QL51::DbgSink mPrevious;
};

// One screen: what the game has made before it opens (and takes down after
// it closes), its script and the window class that shows it is open.
struct ScreenCase {
  const char* label;
  const char* script;
  const char* windowClass;
  std::function<bool()> before;
  std::function<void()> after;
};

struct Figures {
  std::vector<double> first, steady;
};

class Bench : zvbench::SampleStage {
 public:
  Bench() : SampleStage(kWidth, kHeight, ZV_BUNDLE_DIR, true) {
    game = zvbench::StartSampleGame(3);
    // Every level of the first location played, so that the map and the
    // high scores show them all.
    swtSettings* settings = swtApplication::mInstance->getSettings();
    settings->setCurrentUserInt("SETTING_MAX_LEVEL", 9);
    for (int level = 0; level < 9; ++level) {
      settings->setCurrentUserInt(swtString::getFormatted("SETTING_HIGHSCORE_LEVEL_0_%i", level), 600 + level);
    }
    game->getPlayer()->setScoreLocationLevel(0, 0, 550);
    // The lesson a first mini-game would start is no part of its screen.
    game->getPlayer()->setTutorialMinigame(true);
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    manager->GetScript()->EnableStringTable(true);
    // As the game's start-up sets it.
    QL51::TAssetManager::GetInstance()->SetKeepBudget(kPicturesKeptBytes);
    LoadLocation();
    // A player meets these screens in a session that has played a level:
    // the process's heap has grown to a session's and the GL driver has
    // compiled the game's drawing states. A level played once here keeps
    // the first screen measured from paying what a process just started
    // pays once (start-up is measured apart).
    if (OpenLevelScreen()) {
      for (int f = 0; f < kSettleFrames; ++f) Frame();
    }
    CloseAll();
    DeleteLevel();
    LetPicturesGo();
  }

  ~Bench() {
    CloseAll();
    DeleteLevel();
  }

  void Frame() {
    zvbench::AdvanceClock(kFrameMs);
    manager->Update();
    manager->DrawStack();
    glFinish();
    if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) assets->EndFrame();
  }

  // Opens the screen (script and first frame), then its steady frames;
  // false, with the reason said, when it cannot be measured.
  bool Measure(const ScreenCase& screen, Figures* figures) {
    ErrorWatch errors;
    const std::string open = std::string("DoModal('scripts/") + screen.script + "')";
    double start = ThreadCpuMs();
    const int failed = manager->GetScript()->DoLuaString(open.c_str());
    Frame();
    const double first = ThreadCpuMs() - start;
    if (failed != 0) return Refuse(screen, "its script failed");
    QL51::TModalWindow* modal = manager->GetTopModalWindow();
    if (!modal || !FindByClass(modal, screen.windowClass)) return Refuse(screen, "its window was not made");
    for (int f = 0; f < kSettleFrames; ++f) Frame();
    std::vector<double> steady;
    for (int f = 0; f < kSteadyFrames; ++f) {
      start = ThreadCpuMs();
      Frame();
      steady.push_back(ThreadCpuMs() - start);
    }
    if (zvbench::LitPixels(kWidth, kHeight) == 0) return Refuse(screen, "its frame lit no pixel");
    if (errors.Errors() > 0) return Refuse(screen, "an ERROR line was written");
    figures->first.push_back(first);
    figures->steady.push_back(Median(steady));
    return true;
  }

  void CloseAll() {
    while (manager->GetTopModalWindow()) {
      manager->_PopModal();
      manager->ClearDestroyedWindows();
    }
    if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) assets->EndFrame();
  }

  // What the game keeps for screens that open again, let go, so that the
  // next opening is cold.
  void LetPicturesGo() {
    if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) {
      assets->EndFrame();
      assets->ReleaseKept();
    }
  }

  // The location's section of the catalogue, as the loading screen loads
  // and assigns it; answers its CPU time.
  double LoadLocation() {
    swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
    const double start = ThreadCpuMs();
    if (!catalogue->isLevelLoaded("Spindrell", "location1")) catalogue->loadXml("assets_location1.xml", false);
    catalogue->loadAssetForLevel("Spindrell", "location1", false);
    catalogue->assignAssetForLevel("Spindrell", "location1");
    return ThreadCpuMs() - start;
  }

  bool MakeLevel(int index) {
    DeleteLevel();
    std::srand(3);
    wndClimaxScene::setIndex = -1;
    game->levelIndex = index;
    mLevel = new clsLevel(game, index, false);
    game->level = mLevel;
    return !mLevel->isRefused();
  }

  // The level screen over a built level, past its goal summary, with its
  // actors on the floor; the mini-games open over it.
  bool OpenLevelScreen() {
    if (!MakeLevel(2)) return false;
    manager->GetScript()->DoLuaString("DoModal('scripts/game.lua')");
    QL51::TModalWindow* screen = manager->GetTopModalWindow();
    mLevel->skipTutorialButton();
    for (int i = 0; i < 70; ++i) Frame();
    while (manager->GetTopModalWindow() && manager->GetTopModalWindow() != screen) {
      manager->PopModal(manager->GetTopModalWindow()->GetName());
      manager->ClearDestroyedWindows();
    }
    return screen && manager->GetTopModalWindow() == screen && !mLevel->getActors().empty();
  }

  clsSceneActor* Actor(int genre) {
    if (!mLevel) return nullptr;
    for (clsSceneActor* actor : mLevel->getActors()) {
      if (actor->getDataActor() && actor->getDataActor()->genre == genre) return actor;
    }
    return nullptr;
  }

  void DeleteLevel() {
    if (game && game->level) {
      swtGameLevel* level = game->level;
      game->level = nullptr;
      delete level;
    }
    mLevel = nullptr;
  }

  gmSpindrell* game = nullptr;
  QL51::TWindowManager* manager = nullptr;

 private:
  static bool Refuse(const ScreenCase& screen, const char* reason) {
    std::printf("%s: not measured: %s\n", screen.label, reason);
    return false;
  }

  static bool FindByClass(const QL51::TWindow* window, const char* type) {
    for (const QL51::TWindow* child : window->GetChildren()) {
      if (child->GetTypeName() == type || FindByClass(child, type)) return true;
    }
    return false;
  }

  clsLevel* mLevel = nullptr;
};

std::vector<ScreenCase> Screens(Bench& bench) {
  gmSpindrell* game = bench.game;
  auto none = [] { return true; };
  auto nothing = [] {};
  auto wonLevel = [game] {
    game->levelIndex = 1;
    gmLevelResult& result = game->getLevelResult();
    result.score = 1000;
    result.goal = 700;
    result.expertGoal = 1100;
    result.scenesShots = 3;
    result.scoreScenesShots = 800;
    result.scriptsDeliveredCorrectly = 5;
    return true;
  };
  auto store = [game] {
    game->levelIndex = 1;
    game->level = new clsStore(game, 1);
    return true;
  };
  auto level = [&bench] { return bench.MakeLevel(1); };
  auto deleteLevel = [&bench] { bench.DeleteLevel(); };
  auto levelScreen = [&bench] { return bench.OpenLevelScreen(); };
  auto closeLevelScreen = [&bench] {
    bench.CloseAll();
    bench.DeleteLevel();
  };
  return {
      {"score card", "score_card.lua", "wndScoreCard", wonLevel, nothing},
      {"store", "store.lua", "wndStore", store, deleteLevel},
      {"level map", "metamap.lua", "wndMetaMap", none, nothing},
      {"climax scene", "climax_scene.lua", "wndClimaxScene", level, deleteLevel},
      {"casting", "casting.lua", "wndCasting", none, nothing},
      {"hair and make-up game", "minigame_female.lua", "wndMinigameFemale",
       [&bench, levelScreen] {
         if (!levelScreen()) return false;
         wndMinigameFemale::currentActor = bench.Actor(0);
         wndMinigameFemale::hairStationMode = true;
         return wndMinigameFemale::currentActor != nullptr;
       },
       closeLevelScreen},
      {"barber game", "minigame_male.lua", "wndMinigameMale",
       [&bench, levelScreen] {
         if (!levelScreen()) return false;
         wndMinigameMale::currentActor = bench.Actor(1);
         return wndMinigameMale::currentActor != nullptr;
       },
       closeLevelScreen},
      {"wardrobe game", "minigame_wardrobe.lua", "wndMinigameWardrobe",
       [&bench, levelScreen] {
         if (!levelScreen()) return false;
         wndMinigameWardrobe::currentActor = bench.Actor(0);
         return wndMinigameWardrobe::currentActor != nullptr;
       },
       closeLevelScreen},
      {"high scores", "highscore.lua", "wndHighScore", none, nothing},
      {"trophies", "trophies.lua", "wndTrophies", none, nothing},
      {"bonus store", "bonusstore.lua", "wndBonusStore", none, nothing},
      {"comic", "intro_comic.lua", "wndComic",
       [] {
         wndComic::currentComic = 1;
         return true;
       },
       nothing},
      {"level", "game.lua", "wndGame", level, deleteLevel},
  };
}

bool Chosen(int argc, char** argv, const char* label) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], label) == 0) return true;
  }
  return false;
}

// Opens the screen `kOpenings` times; cold ones let every picture go first.
bool Run(Bench& bench, const ScreenCase& screen, bool cold, Figures* figures, std::vector<double>* loading) {
  for (int i = 0; i < kOpenings; ++i) {
    bench.CloseAll();
    if (cold) bench.LetPicturesGo();
    if (std::strcmp(screen.script, "game.lua") == 0) {
      const double ms = bench.LoadLocation();
      if (loading) loading->push_back(ms);
    }
    if (!screen.before()) {
      std::printf("%s: not measured: the game could not be made ready for it\n", screen.label);
      screen.after();
      return false;
    }
    const bool measured = bench.Measure(screen, figures);
    bench.CloseAll();
    screen.after();
    if (!measured) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 1);
  Bench bench;
  std::printf("CPU of the thread, medians of %d openings; first frame = script + first update and drawing\n",
              kOpenings);
  std::printf("%-22s %10s %10s %8s %12s %8s\n", "screen", "first ms", "steady ms", "ratio", "reopened ms", "ratio");
  int failures = 0;
  for (const ScreenCase& screen : Screens(bench)) {
    if (!Chosen(argc, argv, screen.label)) continue;
    Figures cold, warm;
    std::vector<double> loading;
    if (!Run(bench, screen, true, &cold, &loading) || !Run(bench, screen, false, &warm, nullptr)) {
      ++failures;
      continue;
    }
    const double steady = Median(cold.steady);
    std::printf("%-22s %10.2f %10.2f %8.2f %12.2f %8.2f\n", screen.label, Median(cold.first), steady,
                Median(cold.first) / steady, Median(warm.first), Median(warm.first) / Median(warm.steady));
    if (!loading.empty()) {
      std::printf("%-22s %10.2f (the location's section loaded behind the loading screen)\n", "", Median(loading));
    }
  }
  return failures == 0 ? 0 : 1;
}
