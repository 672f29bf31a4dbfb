// Every screen of the game opened in the real program and kept once as a
// drawn frame, each checked from the window tree: nothing shown is cut by
// the screen's edge and every dimmer covers the whole screen (see
// screen_sheet_run.h). The frames and their contact sheet are left in the
// build's "screens" folder.
#include <gtest/gtest.h>

#include <string>

#include "e2e/screen_sheet_run.h"
#include "support/file_bytes.h"

// A namespace of its own: the test programs compile in unity batches.
namespace screen_sheet {

using e2e::RunResult;
using e2e::ScreenSheetRun;

// Screen points (half the pixels) of the controls the runs press.
constexpr int kMenuSwitchX = 260, kMenuSwitchY = 30, kMenuPlayX = 240, kMenuPlayY = 232;
constexpr int kMenuScoresX = 90, kMenuTrophiesX = 240, kMenuRowY = 325;
constexpr int kDialogNewX = 137, kDialogNewY = 237, kDialogOkX = 240, kDialogOkY = 287;
constexpr int kNameFieldX = 240, kNameFieldY = 161, kNameCancelX = 292, kNameCancelY = 227;
constexpr int kBackX = 432, kBackY = 332, kBonusShopX = 80, kBonusShopY = 332, kTrophyX = 170, kTrophyY = 78;
constexpr int kMapPlayX = 400, kMapPlayY = 282, kBannersX = 442, kBannersY = 334;
constexpr int kPopupX = 240, kPopupY = 180, kBonusEntryX = 24, kBonusEntryY = 334;
constexpr int kComicSkipX = 240, kComicSkipY = 332, kSummaryOkX = 240, kSummaryOkY = 303;
constexpr int kPauseX = 457, kPauseY = 16, kPauseMenuX = 240, kResumeY = 122, kHelpY = 167;
constexpr int kHelpCloseX = 240, kHelpCloseY = 295;
constexpr int kStoreDoneX = 438, kStoreDoneY = 339, kCastingOkX = 435, kCastingOkY = 322;
constexpr int kJudgesOkX = 240, kJudgesOkY = 237, kCardContinueX = 410, kCardContinueY = 332;
constexpr int kMinigameDoneX = 240, kMinigameDoneY = 332;

// A player in the second location: the first location won at expert level
// (which earns a trophy the map announces), the second's first three
// levels played (won at expert level, won, lost) and its fourth reached,
// the judges' votes of the first location, the first bonus level bought,
// the first banner earned; and two more players with scores.
const char kFrontEnd[] = R"(
if gsw_getNumUsers() == 0 then
  gsw_createNewUser('Bo')
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 700)
  gsw_createNewUser('Cy')
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_3', 450)
  gsw_createNewUser('Ann')
  for level = 0, 9 do
    gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 2000)
    for judge = 0, 4 do gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 1) end
  end
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_1_0', 1000)
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_1_1', 700)
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_1_2', 500)
  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)
  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)
  gsw_setCurrentUserInt('SETTING_BONUSLEVEL_0_', 1)
  gsw_setCurrentUserInt('SETTING_SHOW_BANER_0', 1)
  gsw_setCurrentUserInt('SETTING_BONUSSHOP_ENABLE', 1)
end
)";

TEST(ScreenSheet, TheFrontEndsScreens) {
  ScreenSheetRun run(kFrontEnd);
  run.Shoot(1500, {"01_main_menu", "wndMainMenu", {}});
  run.TapAt(1800, kMenuSwitchX, kMenuSwitchY);
  run.Shoot(2600, {"02_player_dialog", "wndUserChange", {}});
  run.TapAt(2900, kDialogNewX, kDialogNewY);
  run.TapAt(3500, kNameFieldX, kNameFieldY);
  run.Type(3700, "Tessaly");
  run.Shoot(4000, {"03_name_entry", "txtPlayerName", {}});
  run.TapAt(4300, kNameCancelX, kNameCancelY);
  run.TapAt(4800, kDialogOkX, kDialogOkY);
  run.TapAt(5400, kMenuScoresX, kMenuRowY);
  run.Shoot(6200, {"04_high_scores", "wndHighScore", {}});
  run.TapAt(6500, kBackX, kBackY);
  run.TapAt(7100, kMenuTrophiesX, kMenuRowY);
  run.TapAt(7900, kTrophyX, kTrophyY);
  run.Shoot(8300, {"05_trophies", "wndTrophies", {}});
  run.TapAt(8600, kBonusShopX, kBonusShopY);
  run.Shoot(9800, {"06_bonus_store", "wndBonusStore", {}});
  run.TapAt(10100, kBackX, kBackY);
  run.TapAt(10900, kBackX, kBackY);
  run.TapAt(11500, kMenuPlayX, kMenuPlayY);
  run.Shoot(13300, {"07_map_new_trophy", "btnMetamapNewTrophie", {}});
  run.TapAt(13600, kPopupX, kPopupY);
  run.Shoot(14200, {"08_map", "wndMetaMap", {}});
  run.TapAt(14500, kBannersX, kBannersY);
  run.Shoot(15700, {"09_banners", "wndMetaGame", {}});
  const RunResult result = run.Play();
  ASSERT_EQ(result.status, 0) << result.output;
  e2e::CheckAndKeep(run, result);
}

// A new player: Play leads through the loading screen and the comic into
// the first level, whose goal summary opens first; then the floor with the
// tutorial's first lesson, the pause dialog and its help; the three
// mini-games, as the level opens them for an actor its station seats: the
// hair game for an actress, the hair and beard game for an actor, the
// wardrobe; then the level's end as the level books it (won above the goal)
// brings the score card. One run for all: they begin the same way.
const char kFirstLevel[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
local function Seat(kind) return function() SWT_TRACE('seated ' .. kind .. ' ' .. tostring(game_probe.seatForMinigame(kind))) end end
gScreenActions = {
  Seat('female'), Seat('male'), Seat('wardrobe'),
  function()
    score_card_probe.setResult { score = 550, scoreScenesShots = 420, scenesShots = 2, scoreColorMatch = 60,
                                 maxColorCombo = 3, scoreChaining = 40, scoreExtras = 30,
                                 scriptsDeliveredCorrectly = 3, usedTrashCans = 5, goal = 400, expertGoal = 700 }
    score_card_probe.showScorecard()
  end,
}
)";

TEST(ScreenSheet, TheFirstLevelsScreensAndItsMinigames) {
  ScreenSheetRun run(kFirstLevel);
  run.env["LD_PRELOAD"] += std::string(":") + ZV_SCORE_CARD_PROBE;
  run.TapAt(1500, kMenuPlayX, kMenuPlayY);
  run.Shoot(2400, {"10_loading", "wndLoading", {}});
  run.Shoot(3200, {"11_comic", "wndComic", {}});
  run.TapAt(3500, kComicSkipX, kComicSkipY);
  run.Shoot(5800, {"12_goal_summary", "wndGoalSummary", {"lblGoalSummaryBackground"}});
  run.TapAt(6100, kSummaryOkX, kSummaryOkY);
  run.Shoot(7000, {"13_level", "wndGame", {}});
  run.TapAt(7300, kPauseX, kPauseY);
  run.Shoot(7900, {"14_pause", "wndPause", {"bmpPauseBackground"}});
  run.TapAt(8200, kPauseMenuX, kHelpY);
  run.Shoot(8800, {"15_help", "wndHelp", {"bmpPauseBackground"}});
  run.TapAt(9100, kHelpCloseX, kHelpCloseY);
  run.TapAt(9500, kPauseMenuX, kResumeY);
  const char* const names[] = {"18_minigame_hair", "19_minigame_beard", "20_minigame_wardrobe"};
  const char* const shows[] = {"wndMinigameFemale", "wndMinigameMale", "wndMinigameWardrobe"};
  int t = 10000;
  for (int game = 0; game < 3; ++game, t += 2500) {
    run.Act(t);
    run.Shoot(t + 1500, {names[game], shows[game], {}});
    run.TapAt(t + 1800, kMinigameDoneX, kMinigameDoneY);
  }
  run.Act(t);
  run.Shoot(t + 1500, {"16_score_card_judges", "btnScoreCardMessageJudge", {}});
  run.TapAt(t + 1800, kJudgesOkX, kJudgesOkY);
  run.FrameStep(t + 2000, 500);
  run.FrameStep(t + 11500, 200);
  run.Shoot(t + 12000, {"17_score_card", "wndScoreCard", {}});
  const RunResult result = run.Play();
  ASSERT_EQ(result.status, 0) << result.output;
  e2e::CheckAndKeep(run, result);
}

// A player at the season's last level: the store before it, the climax
// scene (two actors and a gift chosen, the scene filmed), the level with
// the season finale on the set; and the casting.
const char kSeasonEnd[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
for level = 0, 8 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 900) end
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
gScreenActions = {
  function() gfn_showCasting() end,
  function()
    score_card_probe.setResult { score = 1900, scoreScenesShots = 1500, scenesShots = 4, scoreColorMatch = 200,
                                 maxColorCombo = 4, scoreChaining = 100, scoreExtras = 100,
                                 scriptsDeliveredCorrectly = 6, usedTrashCans = 1, goal = 1250, expertGoal = 1820 }
    score_card_probe.showScorecard()
  end,
}
)";

TEST(ScreenSheet, TheSeasonsEnd) {
  ScreenSheetRun run(kSeasonEnd);
  run.env["LD_PRELOAD"] += std::string(":") + ZV_SCORE_CARD_PROBE;
  e2e::ClimaxSceneFirst(run);
  run.Act(1500);
  run.Shoot(2800, {"21_casting", "wndCasting", {}});
  run.TapAt(3100, kCastingOkX, kCastingOkY);
  run.TapAt(3600, kMenuPlayX, kMenuPlayY);
  run.TapAt(5300, kMapPlayX, kMapPlayY);
  run.Shoot(7000, {"22_store", "wndStore", {}});
  run.TapAt(7300, kStoreDoneX, kStoreDoneY);
  run.Shoot(8500, {"23_climax_scene", "wndClimaxScene", {}});
  run.DragAt(8800, 168, 161, 190, 95);
  run.DragAt(9400, 216, 161, 305, 95);
  run.TapAt(10200, 288, 171);
  run.Shoot(12000, {"24_climax_filming", "wndClimaxScene", {}});
  run.TapAt(16600, kSummaryOkX, kSummaryOkY);
  run.Shoot(19000, {"25_season_finale", "wndGame", {}});
  run.Act(19300);
  run.FrameStep(20000, 500);
  run.FrameStep(34500, 200);
  run.Shoot(35000, {"26_score_card_finale", "bntScoreCardButton1", {}});
  run.TapAt(35300, kCardContinueX, kCardContinueY);
  run.FrameStep(35500, 500);
  run.FrameStep(40500, 200);
  run.Shoot(41000, {"27_meta_goal", "wndMetaGoal", {"bmpPanelAlpha"}});
  const RunResult result = run.Play();
  ASSERT_EQ(result.status, 0) << result.output;
  e2e::CheckAndKeep(run, result);
}

// A player with the first bonus level bought: the map's bonus entry and
// Play open the bonus level (a round of eight seconds here), its goal
// summary, its floor and its card.
const char kBonusLevel[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)
for level = 0, 4 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 600) end
gsw_setCurrentUserInt('SETTING_BONUSLEVEL_0_', 1)
)";

TEST(ScreenSheet, ABonusLevel) {
  ScreenSheetRun run(kBonusLevel);
  const std::string path = run.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(path);
  const std::string round = "time=\"90000\"";
  ASSERT_NE(location.find(round), std::string::npos);
  location.replace(location.find(round), round.size(), "time=\"8000\"");
  zvtest::WriteFile(path, location);
  run.TapAt(1500, kMenuPlayX, kMenuPlayY);
  run.TapAt(3300, kBonusEntryX, kBonusEntryY);
  run.TapAt(3700, kMapPlayX, kMapPlayY);
  run.Shoot(7000, {"28_bonus_goal_summary", "wndGoalSummary", {"lblGoalSummaryBackground"}});
  run.TapAt(7300, kSummaryOkX, kSummaryOkY);
  run.Shoot(9000, {"29_bonus_level", "wndGame", {}});
  run.FrameStep(9300, 500);
  run.FrameStep(21500, 200);
  run.Shoot(22000, {"30_bonus_score_card", "wndScoreCardBonus", {}});
  const RunResult result = run.Play();
  ASSERT_EQ(result.status, 0) << result.output;
  e2e::CheckAndKeep(run, result);
}

// The end of the game after the last studio, asked for from the menu as the
// last card's Continue asks for it: the studio's closing comic, then the
// end-of-game level with its credits over the floor.
const char kEndGame[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
gScreenActions = { function() gfn_onNextLevel() end }
)";

TEST(ScreenSheet, TheEndOfTheGame) {
  ScreenSheetRun run(kEndGame);
  run.Act(1500);
  run.Shoot(4000, {"31_closing_comic", "wndComic", {}});
  run.TapAt(4300, kComicSkipX, kComicSkipY);
  run.Shoot(9000, {"32_end_game", "wndCreditsWindow", {}});
  const RunResult result = run.Play();
  ASSERT_EQ(result.status, 0) << result.output;
  e2e::CheckAndKeep(run, result);
}

}  // namespace screen_sheet
