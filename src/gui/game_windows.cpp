/*
 * Makes the game's screens creatable by class name from window scripts. Two tables work together:
 * the name list fixes the order of registration, and the table of built classes gives the id and
 * factory behind a name. Registration walks the name list, finds the row with the same text and
 * hands it on in two steps, first id to factory, then script name to id. A screen therefore needs
 * an entry in both tables, and the spelling must match exactly.
 */
#include "gui/game_windows.h"

#include <cstring>

#include "gui/wnd_casting.h"
#include "gui/wnd_climax_scene.h"
#include "gui/wnd_bonus_store.h"
#include "gui/wnd_comic.h"
#include "gui/wnd_credits.h"
#include "gui/wnd_game.h"
#include "gui/wnd_goal_summary.h"
#include "gui/wnd_help.h"
#include "gui/wnd_init.h"
#include "gui/wnd_high_score.h"
#include "gui/wnd_loading.h"
#include "gui/wnd_noise.h"
#include "gui/wnd_pause.h"
#include "gui/wnd_meta_goal.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_bonus.h"
#include "gui/wnd_score_card_manager.h"
#include "gui/wnd_store.h"
#include "gui/wnd_main_menu.h"
#include "gui/wnd_meta_game.h"
#include "gui/wnd_meta_map.h"
#include "gui/wnd_text_edit.h"
#include "gui/wnd_trophies.h"
#include "gui/wnd_user_change.h"
#include "gui/wnd_transition.h"
#include "gui/wnd_transition_fade.h"
#include "gui/wnd_transition_still.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "razu5/application/swt_application.h"

// The size is part of the contract with the header. A list shorter than 30 would still compile and
// leave null pointers at its end, which the strcmp in the registration must not be given; a longer
// one does not compile. The header's extern declaration also gives this const array external
// linkage, so its include has to stay.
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

// One row joins a script's class name to the two things the window library needs to create it.
struct BuiltClass {
  // Compared by content with the entries of kGameWindowClassNames; a row whose name is not in that
  // list is passed over without a word.
  const char* name;
  // A function rather than the id itself, so the table holds plain addresses and no id is asked
  // for before registration runs.
  QL51::TClassId (*classId)();
  // Makes a new window of the class; it is registered under the id that classId returns, so both
  // must belong to the same class.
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
    // ---- The level screen and the dialogs over it
    {"wndGame", &wndGame::ClassId, &wndGameDynamicCreate},
    {"wndGoalSummary", &wndGoalSummary::ClassId, &wndGoalSummaryDynamicCreate},
    {"wndPause", &wndPause::ClassId, &wndPauseDynamicCreate},
    {"wndHelp", &wndHelp::ClassId, &wndHelpDynamicCreate},
    {"wndNoise", &wndNoise::ClassId, &wndNoiseDynamicCreate},
    // ---- After the level: the score card, its manager and the meta goal
    {"wndScoreCard", &wndScoreCard::ClassId, &wndScoreCardDynamicCreate},
    {"wndMetaGoal", &wndMetaGoal::ClassId, &wndMetaGoalDynamicCreate},
    {"wndScoreCardManager", &wndScoreCardManager::ClassId, &wndScoreCardManagerDynamicCreate},
    // ---- The front end
    {"wndMainMenu", &wndMainMenu::ClassId, &wndMainMenuDynamicCreate},
    {"wndUserChange", &wndUserChange::ClassId, &wndUserChangeDynamicCreate},
    {"wndTextEdit", &wndTextEdit::ClassId, &wndTextEditDynamicCreate},
    {"wndMetaMap", &wndMetaMap::ClassId, &wndMetaMapDynamicCreate},
    {"wndMetaGame", &wndMetaGame::ClassId, &wndMetaGameDynamicCreate},
    {"wndHighScore", &wndHighScore::ClassId, &wndHighScoreDynamicCreate},
    {"wndTrophies", &wndTrophies::ClassId, &wndTrophiesDynamicCreate},
    // ---- The mini-games
    {"wndMinigameMale", &wndMinigameMale::ClassId, &wndMinigameMaleDynamicCreate},
    {"wndMinigameFemale", &wndMinigameFemale::ClassId, &wndMinigameFemaleDynamicCreate},
    {"wndMinigameWardrobe", &wndMinigameWardrobe::ClassId, &wndMinigameWardrobeDynamicCreate},
    // ---- Between the levels: the store, casting and the climax scene
    {"wndStore", &wndStore::ClassId, &wndStoreDynamicCreate},
    {"wndCasting", &wndCasting::ClassId, &wndCastingDynamicCreate},
    {"wndClimaxScene", &wndClimaxScene::ClassId, &wndClimaxSceneDynamicCreate},
    // ---- Bonus content and the end of the game
    {"wndScoreCardBonus", &wndScoreCardBonus::ClassId, &wndScoreCardBonusDynamicCreate},
    {"wndBonusStore", &wndBonusStore::ClassId, &wndBonusStoreDynamicCreate},
    {"wndCredits", &wndCredits::ClassId, &wndCreditsDynamicCreate},
};

}  // namespace

void wndRegisterGameWindowClasses(swtApplication& application) {
  // The outer loop runs over the names, so the order of the rows in kBuilt has no effect:
  // wndMainMenu is registered first although its row is the fifteenth.
  for (const char* name : kGameWindowClassNames) {
    for (const BuiltClass& built : kBuilt) {
      // A name without a row falls through the inner loop and is left unregistered. The search
      // does not stop at a match, so a name with two rows would be registered twice.
      if (std::strcmp(built.name, name) != 0) continue;
      QL51::TWindow::RegisterFactory(built.classId(), built.factory);
      application.registerWindowClass(name, built.classId());
    }
  }
}
