// The rest of the game's screens on the real program, headless, from
// scripted taps: the high scores, the trophies and the bonus store, the
// three mini-games, the map's meta goal and a bonus level; the upgrade
// store, the climax scene, the pause dialog and the help before and in the
// season's last level; the casting and the end game after the last level.
// Each screen is checked through the game probe's top modal. Screens the
// sample bundle opens from no button of its own (the mini-games, which the
// floor opens for a seated actress, the casting, and the flow after the
// last level) are opened by a test-only strip that calls what the game
// would call. Screenshots under the build's screenshots/screens/.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"
#include "e2e/store_run.h"

namespace {

using e2e::kGoalSummaryOkX;
using e2e::kGoalSummaryOkY;
using e2e::kHelpCloseX;
using e2e::kHelpCloseY;
using e2e::kHelpY;
using e2e::kPauseButtonX;
using e2e::kPauseButtonY;
using e2e::kPauseX;
using e2e::kResumeY;
using e2e::kStoreDoneX;
using e2e::kStoreDoneY;
using e2e::RunResult;
using e2e::Tap;

// Every dialog gets two strips along its left edge, where no screen has a
// button: the upper one prints the top modal, the level being played and
// the map's choice ("screen <n>: <modal> <location>,<index> <end game> map
// <selected>"), the lower one calls the next opener of gOpeners.
const char kScreensLua[] = R"(
local probes = 0
local function Probe()
  local level = game_probe.level()
  local where = level and (level.location .. ',' .. level.index) or 'none'
  local endGame = gfn_isEndGameLevel and gfn_isEndGameLevel() or false
  local map = game_probe.metaMap()
  print('screen ' .. probes .. ': ' .. tostring(game_probe.topModal()) .. ' ' .. where .. ' ' .. tostring(endGame) ..
        (map and ' map ' .. map.selected or ''))
  probes = probes + 1
end
gOpeners = {}
local function OpenNext()
  local open = table.remove(gOpeners, 1)
  if open then open() end
end
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name and not t.typename then
    table.insert(t, swtCustomButton { name = 'btnScreensProbe', x = 0, y = 200, w = 16, h = 200, command = Probe })
    table.insert(t, swtCustomButton { name = 'btnScreensOpen', x = 0, y = 420, w = 16, h = 200, command = OpenNext })
  end
  return makeDialog(t)
end
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
)";

// Screen points of the strips and of the buttons the taps press.
constexpr int kScreensProbeX = 4, kScreensProbeY = 150, kOpenX = 4, kOpenY = 260;
constexpr int kMenuPlayX = 240, kMenuPlayY = 232, kHighScoresX = 90, kTrophiesX = 240, kMenuRowY = 325;
constexpr int kBackX = 432, kBackY = 332, kBonusShopX = 80, kBonusShopY = 332;
constexpr int kMapPlayX = 400, kMapPlayY = 282, kBannersX = 442, kBannersY = 334, kBonusEntryX = 24, kBonusEntryY = 334;
constexpr int kMinigameDoneX = 240, kMinigameDoneY = 332;
constexpr int kCastingOkX = 435, kCastingOkY = 322;

class ScreensRun : public e2e::GameRun {
 public:
  // `profile` sets the player up and fills gOpeners.
  explicit ScreensRun(const std::string& profile) {
    PreloadGameProbe(*this);
    AfterMain(std::string(kScreensLua) + profile);
    // Frames of 100 ms: the screens' first frames are dear, and few keep
    // the runs short in real time.
    env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  }

  void At(int ms, int x, int y) { input += Tap(ms, x, y); }
  void ProbeAt(int ms) { At(ms, kScreensProbeX, kScreensProbeY); }
  void OpenAt(int ms) { At(ms, kOpenX, kOpenY); }
  void DragAt(int ms, int x0, int y0, int x1, int y1) { input += e2e::Drag(ms, x0, y0, x1, y1); }

  RunResult Play(int untilMs, const std::string& shot) {
    Input(input);
    const RunResult result = StartGame(untilMs / 100 + 20);
    e2e::KeepFrame(Screenshot(), std::string(ZV_E2E_SHOTS_DIR) + "/screens", shot);
    return result;
  }

  std::string input;
};

// What each probe said, in order, without its tag.
std::vector<std::string> Screens(const RunResult& result) {
  std::vector<std::string> screens;
  for (const std::string& line : result.Lines("screen ")) screens.push_back(line.substr(line.find(": ") + 2));
  return screens;
}

// The top modal of each probe, in order.
std::vector<std::string> Tops(const RunResult& result) {
  std::vector<std::string> tops;
  for (const std::string& screen : Screens(result)) tops.push_back(screen.substr(0, screen.find(' ')));
  return tops;
}

// A player with the first location's first five levels played, every
// judge's vote for the first four, the first bonus level bought, and the
// mini-games the floor would open for a seated actress.
const char kFrontEnd[] = R"(
for level = 0, 3 do
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 500 + level)
  for judge = 0, 4 do gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 1) end
end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)
gsw_setCurrentUserInt('SETTING_BONUSLEVEL_0_', 1)
local function Minigame(script, mode)
  return function()
    minigame = mode
    DoModal(script)
  end
end
gOpeners = { Minigame('scripts/minigame_female.lua', 1), Minigame('scripts/minigame_male.lua', 0),
             Minigame('scripts/minigame_wardrobe.lua', 0) }
)";

TEST(PlaythroughScreens, TheMenusOpenTheScoresTrophiesBonusStoreMinigamesMetaGoalAndABonusLevel) {
  ScreensRun run(kFrontEnd);
  run.At(1500, kHighScoresX, kMenuRowY);
  run.ProbeAt(2500);
  run.At(2700, kBackX, kBackY);
  run.At(3700, kTrophiesX, kMenuRowY);
  run.ProbeAt(4700);
  run.At(4900, kBonusShopX, kBonusShopY);
  run.ProbeAt(6100);
  run.At(6300, kBackX, kBackY);
  run.ProbeAt(7300);
  int t = 7500;
  for (int game = 0; game < 3; ++game, t += 1600) {
    run.OpenAt(t);
    run.ProbeAt(t + 800);
    run.At(t + 1000, kMinigameDoneX, kMinigameDoneY);
  }
  run.At(t, kBackX, kBackY);
  run.At(t + 800, kMenuPlayX, kMenuPlayY);
  run.ProbeAt(t + 2300);
  run.At(t + 2500, kBannersX, kBannersY);
  run.ProbeAt(t + 3800);
  run.At(t + 4000, kBackX, kBackY);
  run.ProbeAt(t + 5200);
  run.At(t + 5400, kBonusEntryX, kBonusEntryY);
  run.ProbeAt(t + 5600);
  run.At(t + 5800, kMapPlayX, kMapPlayY);
  run.ProbeAt(t + 9600);
  const RunResult result = run.Play(t + 9800, "menus");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Tops(result), (std::vector<std::string>{"highscore", "trophies", "bonusstore", "trophies", "minigame_female",
                                                     "minigame_male", "minigame_wardrobe", "metamap", "metagame",
                                                     "metamap", "metamap", "goal_summary"}))
      << result.output;
  // The map's first bonus entry chosen (-1), and Play starts that level:
  // its goal summary is up.
  const std::vector<std::string> screens = Screens(result);
  ASSERT_EQ(screens.size(), 12u);
  EXPECT_NE(screens[10].find(" map -1"), std::string::npos) << screens[10];
  EXPECT_EQ(screens[11].find("goal_summary none"), std::string::npos) << screens[11];
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// A player at the season's last level, which the climax scene comes
// before, with the earnings of the levels before it.
const char kSeasonEnd[] = R"(
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
for level = 0, 8 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 900) end
)";

// Screen points of the climax scene: the first two actors of the row, the
// two slots, the ring among the gifts.
constexpr int kClimaxActor1X = 168, kClimaxActor2X = 216, kClimaxActorsY = 161;
constexpr int kClimaxSlot1X = 190, kClimaxSlot2X = 305, kClimaxSlotY = 95;
constexpr int kClimaxRingX = 288, kClimaxGiftsY = 171;

TEST(PlaythroughScreens, TheSeasonsLastLevelOpensTheStoreTheClimaxScenePauseAndHelp) {
  ScreensRun run(kSeasonEnd);
  run.At(1500, kMenuPlayX, kMenuPlayY);
  run.ProbeAt(2800);
  run.At(3000, kMapPlayX, kMapPlayY);
  run.ProbeAt(4500);
  run.At(5000, kStoreDoneX, kStoreDoneY);
  run.ProbeAt(6500);
  // Two actors to the slots and the ring: the scene is filmed and closes.
  run.DragAt(7000, kClimaxActor1X, kClimaxActorsY, kClimaxSlot1X, kClimaxSlotY);
  run.DragAt(7600, kClimaxActor2X, kClimaxActorsY, kClimaxSlot2X, kClimaxSlotY);
  run.At(8400, kClimaxRingX, kClimaxGiftsY);
  run.ProbeAt(12500);
  run.At(14000, kGoalSummaryOkX, kGoalSummaryOkY);
  run.At(15000, kPauseButtonX, kPauseButtonY);
  run.ProbeAt(15500);
  run.At(15800, kPauseX, kHelpY);
  run.ProbeAt(16800);
  run.At(17000, kHelpCloseX, kHelpCloseY);
  run.ProbeAt(17500);
  run.At(17700, kPauseX, kResumeY);
  run.ProbeAt(18500);
  const RunResult result = run.Play(18700, "season_end");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Tops(result), (std::vector<std::string>{"metamap", "store", "ClimaxScene", "game", "pause", "help", "pause",
                                                     "game"}))
      << result.output;
  // All of it before and in the season's last level.
  for (const std::string& screen : Screens(result)) {
    if (screen.compare(0, 7, "metamap") != 0) {
      EXPECT_NE(screen.find(" 0,9 "), std::string::npos) << screen;
    }
  }
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// A player past the last level and its end game, with every role cast: the
// casting opens cast and OK closes it; the map's finale leads to the end
// game again.
const char kAfterTheLastLevel[] = R"(
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
gsw_setCurrentUserInt('SETTING_TROPHIE_END_GAME', 1)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
gOpeners = { function() gfn_showCasting() end, function() gfn_showMetamap() end }
)";

// The map's season finale button, beside the venues, in screen points.
constexpr int kFinaleX = 337, kFinaleY = 22;

TEST(PlaythroughScreens, TheCastingAndTheEndGameAfterTheLastLevel) {
  ScreensRun run(kAfterTheLastLevel);
  run.OpenAt(1500);
  run.ProbeAt(3000);
  run.At(3200, kCastingOkX, kCastingOkY);
  run.ProbeAt(4200);
  run.OpenAt(4400);
  run.ProbeAt(5400);
  run.At(5600, kFinaleX, kFinaleY);
  run.ProbeAt(8200);
  const RunResult result = run.Play(8400, "end_game");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Tops(result), (std::vector<std::string>{"CastingScreen", "mainmenu", "metamap", "game"})) << result.output;
  // The level on screen is the end game.
  const std::vector<std::string> screens = Screens(result);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_NE(screens[3].find(" true"), std::string::npos) << screens[3];
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

}  // namespace
