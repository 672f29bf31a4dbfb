// Screens the real game cannot open: a screen script that raises an error
// at its top, or is missing. A screen the player only passes through on the
// way into a level (the store, the intro comic, the goal summary) is left
// out with a line naming it, and the level is played. Any other gives way,
// with the level and its flow, to the map (or to the main menu for a player
// who has no map yet), and the screen that comes answers taps; nothing is
// left waiting for a screen that never came.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/score_card_run.h"
#include "e2e/store_run.h"

namespace screen_failure {

using namespace e2e;

// Where the main menu's High scores button is, in screen points.
constexpr int kHighScoresX = 90, kHighScoresY = 325;

enum class Damage { kRaises, kMissing };

void DamageScreen(GameRun& run, const std::string& screen, Damage damage) {
  const std::string path = run.Script(screen);
  if (damage == Damage::kMissing) {
    std::filesystem::remove(path);
  } else {
    zvtest::WriteFile(path, "error('" + screen + " fails')\n" + zvtest::ReadFile(path));
  }
}

std::string FallbackLine(const std::string& screen, const char* where) {
  return "Warning: the screen scripts/" + screen + " cannot be opened; the " + where + " opens";
}

// The run said once where it went instead, and each error line it wrote is
// about the failed screen.
void ExpectOneLine(const RunResult& result, const std::string& screen, const std::string& line) {
  EXPECT_EQ(result.Lines("Warning: the screen "), std::vector<std::string>{line}) << result.output;
  for (const std::string& error : Errors(result)) EXPECT_NE(error.find(screen), std::string::npos) << error;
}

void ExpectOneFallback(const RunResult& result, const std::string& screen, const char* where) {
  ExpectOneLine(result, screen, FallbackLine(screen, where));
}

void ExpectLeftOut(const RunResult& result, const std::string& screen) {
  ExpectOneLine(result, screen,
                "Warning: the screen scripts/" + screen + " cannot be opened; the game goes on without it");
}

// The runs play on frames of 50 ms: what they check is which screens came,
// in what order, never a frame's timing, and a third of the frames is a
// third of the sanitizer build's time.
class FailureRun : public GameRun {
 public:
  FailureRun() { env["HOSTKIT_VIRTUAL_CLOCK"] = "50"; }
  // Plays until `ms` on the virtual clock.
  RunResult Until(int ms) { return StartGame((ms + 1400) / 50 + 20); }
};

int Count(const RunResult& result, const std::string& line) {
  int n = 0;
  for (const std::string& l : result.Lines(line)) n += l == line;
  return n;
}

// The store before the second level, for a player with the map: the map,
// which the test replaces, starts that level the first time it opens. The
// level starts without the store, and its pause button answers.
TEST(ScreenFailure, AStoreThatCannotBeOpenedIsLeftOutAndTheLevelIsPlayed) {
  for (Damage damage : {Damage::kRaises, Damage::kMissing}) {
    SCOPED_TRACE(damage == Damage::kRaises ? "raises" : "missing");
    FailureRun run;
    run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 1000)"));
    MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(0, 1) end");
    DamageScreen(run, "store.lua", damage);
    run.Input(PlayAsANewPlayer(1500) + Tap(5000, kGoalSummaryOkX, kGoalSummaryOkY) +
              Tap(6000, kPauseButtonX, kPauseButtonY));
    const RunResult result = run.Until(6500);
    ASSERT_EQ(result.status, 0) << result.output;
    ExpectLeftOut(result, "store.lua");
    const std::vector<Trace> traces = Traces(result);
    EXPECT_GE(TimeOf(traces, "game 1"), 0) << result.output;
    EXPECT_EQ(TimeOf(traces, "metamap", 1), -1) << "the map opened again\n" << result.output;
    EXPECT_GE(TimeOf(traces, "pause"), 6000) << result.output;
  }
}

// The level screen fails for a player with the map, twice in one run of the
// game: each time the level is left (the game holds none when the map
// opens) and the map opens; the second failure, two seconds after the
// first, is not taken for the map failing again at once, which would send
// the player to the main menu.
TEST(ScreenFailure, ALevelScreenThatFailsTwiceGivesWayToTheMapBothTimes) {
  FailureRun run;
  PreloadGameProbe(run);
  run.AfterMain(PlayerWith("local readFile = ReadFile\n"
                           "function ReadFile(file) SWT_TRACE('read ' .. file) return readFile(file) end"));
  MapRuns(run, "SWT_TRACE('level ' .. (game_probe.level() and 'kept' or 'left'))\n"
               "gMapOpens = (gMapOpens or 0) + 1\n"
               "if gMapOpens <= 2 then gfn_createLevel(0, 0) end");
  DamageScreen(run, "game.lua", Damage::kRaises);
  // Play on the menu; Skip on each level's comic.
  run.Input(PlayAsANewPlayer(1500) + Tap(3000, kComicSkipX, kComicButtonY) + Tap(5000, kComicSkipX, kComicButtonY));
  const RunResult result = run.Until(6000);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("Warning: the screen "), std::vector<std::string>(2, FallbackLine("game.lua", "map")))
      << result.output;
  const std::vector<Trace> traces = Traces(result);
  EXPECT_GT(TimeOf(traces, "metamap", 2), TimeOf(traces, "read scripts/game.lua", 1)) << result.output;
  EXPECT_EQ(TimeOf(traces, "level kept"), -1) << "the level ran on under the map\n" << result.output;
  EXPECT_EQ(TimeOf(traces, "read scripts/mainmenu.lua", 1), -1) << "the main menu came back\n" << result.output;
}

// The goal summary a second into the first level: the level goes on under
// no summary, and its pause button answers.
TEST(ScreenFailure, AGoalSummaryThatCannotBeOpenedIsLeftOutAndTheLevelGoesOn) {
  for (Damage damage : {Damage::kRaises, Damage::kMissing}) {
    SCOPED_TRACE(damage == Damage::kRaises ? "raises" : "missing");
    FailureRun run;
    run.AfterMain(kTimedTraces);
    DamageScreen(run, "goal_summary.lua", damage);
    run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(kSummaryOpens + 1000, kPauseButtonX, kPauseButtonY));
    const RunResult result = run.Until(kSummaryOpens + 1500);
    ASSERT_EQ(result.status, 0) << result.output;
    ExpectLeftOut(result, "goal_summary.lua");
    const std::vector<Trace> traces = Traces(result);
    EXPECT_EQ(TimeOf(traces, "game 0", 1), -1) << result.output;
    EXPECT_GE(TimeOf(traces, "pause"), kSummaryOpens + 1000) << result.output;
  }
}

// The climax scene before the season's last level, after its store: the
// level starts without a climax chosen.
TEST(ScreenFailure, AClimaxSceneThatRaisesIsLeftOutAndTheLevelStarts) {
  FailureRun run;
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(0, 9) end");
  DamageScreen(run, "climax_scene.lua", Damage::kRaises);
  run.Input(PlayAsANewPlayer(1500) + Tap(3000, kStoreDoneX, kStoreDoneY));
  const RunResult result = run.Until(4500);
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectLeftOut(result, "climax_scene.lua");
  const std::vector<Trace> traces = Traces(result);
  EXPECT_GE(TimeOf(traces, "game 9"), TimeOf(traces, "store closed")) << result.output;
  EXPECT_EQ(TimeOf(traces, "metamap", 1), -1) << result.output;
}

// The intro comic before the first level of a new player: the level starts
// without it.
TEST(ScreenFailure, AnIntroComicThatRaisesIsLeftOutAndTheLevelStarts) {
  FailureRun run;
  run.AfterMain(kTimedTraces);
  DamageScreen(run, "intro_comic.lua", Damage::kRaises);
  run.Input(PlayAsANewPlayer(1500));
  const RunResult result = run.Until(kLevelOpens + 500);
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectLeftOut(result, "intro_comic.lua");
  EXPECT_GE(TimeOf(Traces(result), "game 0"), 0) << result.output;
}

// Every other way the game opens a screen by script text, on the new
// player's way into the first level: the flow's screens swapped in
// (transition_still, game), its dialog (loading), and the level's modal
// from a button (pause). The main menu comes and answers a tap on High
// scores.
TEST(ScreenFailure, EachScreenOfTheWayIntoALevelGivesWayToTheMainMenu) {
  struct Case {
    const char* screen;
    Damage damage;
    // The taps up to the screen.
    std::string input;
  };
  const int ok = kSummaryOpens + 600;
  const std::string play = PlayAsANewPlayer(1500);
  const Case cases[] = {
      {"transition_still.lua", Damage::kRaises, play},
      {"loading.lua", Damage::kRaises, play},
      {"loading.lua", Damage::kMissing, play},
      {"game.lua", Damage::kRaises, IntoTheFirstLevelAsANewPlayer()},
      {"game.lua", Damage::kMissing, IntoTheFirstLevelAsANewPlayer()},
      {"pause.lua", Damage::kRaises,
       IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok + 400, kPauseButtonX, kPauseButtonY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + (c.damage == Damage::kRaises ? " raises" : " is missing"));
    FailureRun run;
    Append(run, "highscore.lua", "SWT_TRACE('high scores')");
    DamageScreen(run, c.screen, c.damage);
    run.Input(c.input + Tap(9000, kHighScoresX, kHighScoresY));
    const RunResult result = run.Until(9500);
    ASSERT_EQ(result.status, 0) << result.output;
    ExpectOneFallback(result, c.screen, "main menu");
    EXPECT_EQ(Count(result, "trace: high scores"), 1) << result.output;
  }
}

// A dialog of the menu whose script raises: the error ended the UI's
// coroutine, and with it what the menu's scripts were waiting for; the
// menu is made again and its buttons answer.
TEST(ScreenFailure, AMenuDialogThatRaisesBringsTheMenuBackAndItAnswers) {
  constexpr int kTrophiesX = 240;
  FailureRun run;
  Append(run, "trophies.lua", "SWT_TRACE('trophies')");
  DamageScreen(run, "highscore.lua", Damage::kRaises);
  run.Input(Tap(1500, kHighScoresX, kHighScoresY) + Tap(3000, kTrophiesX, kHighScoresY));
  const RunResult result = run.Until(3500);
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectOneFallback(result, "highscore.lua", "main menu");
  EXPECT_EQ(Count(result, "trace: trophies"), 1) << result.output;
}

// The score card the level asks for at its end, opened by the game's own
// update.
TEST(ScreenFailure, AScoreCardThatRaisesGivesWayToTheMainMenu) {
  ScoreCardRun run;
  run.Level(kWonResult);
  Append(run, "highscore.lua", "SWT_TRACE('high scores')");
  DamageScreen(run, "score_card.lua", Damage::kRaises);
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(9000, kHighScoresX, kHighScoresY));
  const RunResult result = run.Play(9500 / 50 + 40);
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectOneFallback(result, "score_card.lua", "main menu");
  EXPECT_EQ(Count(result, "trace: game 0"), 1) << result.output;
  EXPECT_EQ(Count(result, "trace: high scores"), 1) << result.output;
}

}  // namespace screen_failure
