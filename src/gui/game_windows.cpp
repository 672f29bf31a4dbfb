#include "gui/game_windows.h"

#include <cstring>

#include "gui/wnd_comic.h"
#include "gui/wnd_init.h"
#include "gui/wnd_loading.h"
#include "gui/wnd_transition.h"
#include "gui/wnd_transition_fade.h"
#include "gui/wnd_transition_still.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "razu5/application/swt_application.h"

const char* const kGameWindowClassNames[30] = {
    "wndMainMenu",         "wndMetaMap",          "wndMetaGame",       "wndGame",
    "wndStore",            "wndGoalSummary",      "wndScoreCard",      "wndLoading",
    "wndInit",             "wndUserChange",       "wndMinigameMale",   "wndMinigameFemale",
    "wndMinigameWardrobe", "wndCredits",          "wndComic",          "wndNoise",
    "wndHighScore",        "wndTrophies",         "wndHelp",           "wndCasting",
    "wndClimaxScene",      "wndTextEdit",         "wndTransition",     "wndTransitionStill",
    "wndTransitionFade",   "wndMetaGoal",         "wndScoreCardManager", "wndPause",
    "wndBonusStore",       "wndScoreCardBonus",
};

namespace {

struct BuiltClass {
  const char* name;
  QL51::TClassId (*classId)();
  QL51::TWindow::TFactory factory;
};

// The classes built so far; each screen adds its line as it lands.
const BuiltClass kBuilt[] = {
    {"wndLoading", &wndLoading::ClassId, &wndLoadingDynamicCreate},
    {"wndInit", &wndInit::ClassId, &wndInitDynamicCreate},
    {"wndComic", &wndComic::ClassId, &wndComicDynamicCreate},
    {"wndTransition", &wndTransition::ClassId, &wndTransitionDynamicCreate},
    {"wndTransitionStill", &wndTransitionStill::ClassId, &wndTransitionStillDynamicCreate},
    {"wndTransitionFade", &wndTransitionFade::ClassId, &wndTransitionFadeDynamicCreate},
    // ---- The mini-games
    {"wndMinigameMale", &wndMinigameMale::ClassId, &wndMinigameMaleDynamicCreate},
    {"wndMinigameFemale", &wndMinigameFemale::ClassId, &wndMinigameFemaleDynamicCreate},
    {"wndMinigameWardrobe", &wndMinigameWardrobe::ClassId, &wndMinigameWardrobeDynamicCreate},
};

}  // namespace

void wndRegisterGameWindowClasses(swtApplication& application) {
  for (const char* name : kGameWindowClassNames) {
    for (const BuiltClass& built : kBuilt) {
      if (std::strcmp(built.name, name) != 0) continue;
      QL51::TWindow::RegisterFactory(built.classId(), built.factory);
      application.registerWindowClass(name, built.classId());
    }
  }
}
