// The end of a level on the real game, headless: the score card, its
// manager's judges' intro, the judges' votes, the progress kept for the next
// run, Continue and Retry, and the meta goal after the last level of a
// location. No level can be won by play yet, so the test fills the game
// object's level-result block and asks for the card as a level's end does,
// through a Lua module preloaded into the game for tests only
// (score_card_probe/). The level screen is a test one that does just that;
// the card's buttons are pressed by scripted touches, and wrappers of the
// screen script's functions print what the card shows when they are pressed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

// Screen points of the card's buttons and of the judges' button.
constexpr int kContinueX = 410, kButtonY = 300, kRetryX = 70, kMapX = 240;
constexpr int kJudgesX = 240, kJudgesY = 212;

// Prints a table as "key=value" pairs in key order, nested tables in braces.
const char kDump[] = R"(
probe = score_card_probe
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
function Dump(t)
  local keys = {}
  for k in pairs(t) do table.insert(keys, k) end
  table.sort(keys)
  local out = {}
  for _, k in ipairs(keys) do
    local v = t[k]
    table.insert(out, k .. '=' .. (type(v) == 'table' and '{' .. Dump(v) .. '}' or tostring(v)))
  end
  return table.concat(out, ' ')
end
function Votes(level)
  local votes = ''
  for judge = 0, 4 do
    votes = votes .. gsw_getCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 0)
  end
  return votes
end
function Progress(level)
  return 'last=' .. gsw_getCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_' .. level, -1) ..
         ' high=' .. gsw_getCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, -1) ..
         ' max=' .. gsw_getCurrentUserInt('SETTING_MAX_LOCATION', -1) .. ',' ..
         gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1) .. ' votes=' .. Votes(level) ..
         ' banner0=' .. gsw_getCurrentUserInt('SETTING_SHOW_BANER_0', 0)
end
)";

// The level screen of the test: the level's end as the level would book it.
const char kLevelScreen[] = R"(
SWT_TRACE('game ' .. gfn_getCurrentLocationLevel())
if gLevelIndex then probe.setLevel(gLevelIndex) end
probe.setResult(gResult)
probe.showScorecard()
MakeDialog { name = "game", Bitmap { name = "bmpGame", image = "gpx/art/screen_game", x = 0, y = 0, w = 960, h = 640 } }
)";

// Appended to the card's script: what the card shows when a button is pressed.
const char kCardWrappers[] = R"(
SWT_TRACE('score card')
local continue, judge, resume = gfn_onScoreCardContinue, gfn_onMessageJudgeContinue, gfn_onScoreCardResume
gProbeCardResume = resume
function gfn_onScoreCardContinue()
  print('card: ' .. Dump(probe.card()))
  print('manager: ' .. Dump(probe.manager()))
  continue()
  print('after continue: ' .. Dump(probe.card()) .. ' metagoal ' .. Dump(probe.metaGoal()))
end
function gfn_onMessageJudgeContinue()
  print('intro: ' .. Dump(probe.card()) .. ' state=' .. probe.manager().judgesState)
  judge()
end
function gfn_onScoreCardResume()
  print('resume: ' .. Dump(probe.metaGoal()) .. ' ' .. Progress(gfn_getCurrentLocationLevel() % 10))
  resume()
end
)";

class ScoreCardRun : public e2e::GameRun {
 public:
  explicit ScoreCardRun(const std::string& home = std::string()) : GameRun(home) {
    env["LD_PRELOAD"] = ZV_SCORE_CARD_PROBE;
    // The sanitizer's runtime need not come first among the libraries.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    // The cards' animations run at 8 frames a second: larger steps keep the
    // runs short.
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    zvtest::WriteFile(Script("game.lua"), kLevelScreen);
    zvtest::WriteFile(Script("metamap.lua"), "SWT_TRACE('metamap')\nMakeDialog { name = 'metamap' }\n");
    zvtest::WriteFile(Script("score_card.lua"), zvtest::ReadFile(Script("score_card.lua")) + kCardWrappers);
  }

  // The level's result (a Lua table's fields), the level index, and Lua run
  // at start-up.
  void Level(const std::string& result, int levelIndex = -1, const std::string& lua = std::string()) {
    AfterMain(std::string(kDump) + "gResult = {" + result + "}\n" +
              (levelIndex >= 0 ? "gLevelIndex = " + std::to_string(levelIndex) + "\n" : std::string()) + lua);
  }
};

// Play on the menu, then Skip on the comic: the level screen follows.
std::string IntoTheFirstLevel() {
  return e2e::Tap(1500, e2e::kPlayX, e2e::kPlayY) + e2e::Tap(4000, e2e::kComicSkipX, e2e::kComicButtonY);
}

// The one line that begins with `prefix`; empty unless there is exactly one.
std::string Line(const e2e::RunResult& result, const std::string& prefix) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return lines.size() == 1 ? lines[0] : std::string();
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// Level (0,0) won above the goal: scripts, unhappy actors and scenes lost
// please three of its five judges; chaining and the trash cans do not.
const char kWonResult[] =
    "score = 550, scoreScenesShots = 420, scenesShots = 2, scoreColorMatch = 60, maxColorCombo = 3,"
    "scoreChaining = 40, scoreExtras = 30, scriptsDeliveredCorrectly = 3, usedTrashCans = 5, chainCount = 0,"
    "goal = 400, expertGoal = 700";

TEST(ScoreCardFlow, TheFirstLevelPlaysTheIntroShowsTheResultAndKeepsTheProgressForTheNextRun) {
  ScoreCardRun run;
  run.Level(kWonResult);
  run.Input(IntoTheFirstLevel() + e2e::Tap(6000, kJudgesX, kJudgesY) + e2e::Tap(19000, kContinueX, kButtonY));
  const e2e::RunResult result = run.StartGame(420);
  ASSERT_EQ(result.status, 0) << result.output;
  // The intro held the card disabled and still until its button was pressed.
  const std::string intro = Line(result, "intro: ");
  EXPECT_TRUE(Has(intro, "cardFrame=0 ") && Has(intro, "enabled=false") && Has(intro, "intro=true") &&
              Has(intro, "state=2"))
      << result.output;
  // The rows are the result block's, the gauge stops between the goals.
  const std::string card = Line(result, "card: ");
  for (const char* row :
       {"txtCountScenesShots=2 ", "txtScoreScenesShots=420 ", "txtCountColorMatching=3 ", "txtScoreColorMatching=60 ",
        "txtScoreChaining=40 ", "txtScoreExtras=30 ", "txtCountUnhappyActors=0 ", "txtScoreUnhappyActors=0 ",
        "txtCountScenesLost=0 ", "txtScoreScenesLost=0 ", "txtTotalScore=550}", "lblScoreCardTitle=That's a wrap!",
        "lblScoreCardSubtitle=Location 1, episode 1 ", "gaugeTarget=27 ", "gaugeFrame=27 ", "won=true",
        "expert=false", "judges=5 ", "bntScoreCardButton1=true", "bntScoreCardButton2=false"}) {
    EXPECT_TRUE(Has(card, row)) << row << "\n" << card;
  }
  EXPECT_TRUE(Has(Line(result, "manager: "), "judgesState=4")) << result.output;
  // Continue: the next level's way leads to the map once a level is open.
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The next run reads what the card kept when it opened.
  ScoreCardRun next(run.Home());
  next.AfterMain(std::string(kDump) + "print('kept: ' .. Progress(0))");
  const e2e::RunResult read = next.StartGame(5);
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(Line(read, "kept: "), "kept: last=550 high=550 max=0,1 votes=11010 banner0=0") << read.output;
}

TEST(ScoreCardFlow, VotesAreNeverWithdrawnAndTheHighScoreOnlyRises) {
  ScoreCardRun first;
  first.Level(kWonResult);
  first.Input(IntoTheFirstLevel() + e2e::Tap(6000, kJudgesX, kJudgesY));
  ASSERT_EQ(first.StartGame(200).status, 0);
  // Won again, lower, and failing every judge: the votes won stay.
  ScoreCardRun again(first.Home());
  again.Level("score = 450, unhappyActors = 2, scenesLost = 1, usedTrashCans = 9, goal = 400, expertGoal = 700", -1,
              "print('before: ' .. Progress(0))");
  again.Input(e2e::Tap(1500, e2e::kPlayX, e2e::kPlayY) + e2e::Tap(4000, e2e::kComicSkipX, e2e::kComicButtonY) +
              e2e::Tap(6000, kJudgesX, kJudgesY) + e2e::Tap(18000, kContinueX, kButtonY));
  // Play leads to the map now; the test's map opens the first level.
  zvtest::WriteFile(again.Script("metamap.lua"), "SWT_TRACE('metamap')\ngfn_createLevel(0, 0)\n");
  const e2e::RunResult result = again.StartGame(400);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Line(result, "before: "), "before: last=550 high=550 max=0,1 votes=11010 banner0=0") << result.output;
  const std::string card = Line(result, "card: ");
  // Unhappy actors and scenes lost keep the layout's colours; the rows still
  // show the block.
  EXPECT_TRUE(Has(card, "txtCountUnhappyActors=2 ") && Has(card, "txtCountScenesLost=1 ") &&
              Has(card, "txtTotalScore=450}") && Has(card, "gaugeTarget=21 "))
      << card;
  ScoreCardRun read(first.Home());
  read.AfterMain(std::string(kDump) + "print('kept: ' .. Progress(0))");
  const e2e::RunResult kept = read.StartGame(5);
  EXPECT_EQ(Line(kept, "kept: "), "kept: last=450 high=550 max=0,1 votes=11010 banner0=0") << kept.output;
}

TEST(ScoreCardFlow, ALostLevelShowsRetryAndMapStillOpensTheNextLevelAndContinueRestartsIt) {
  ScoreCardRun run;
  run.Level("score = 100, scoreScenesShots = 100, scenesShots = 1, goal = 400, expertGoal = 700");
  // Continue once the gauge has stopped; the restarted level shows its comic
  // again, skipped.
  run.Input(IntoTheFirstLevel() + e2e::Tap(6000, kJudgesX, kJudgesY) + e2e::Tap(15000, kContinueX, kButtonY) +
            e2e::Tap(18000, e2e::kComicSkipX, e2e::kComicButtonY));
  const e2e::RunResult result = run.StartGame(400);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string card = Line(result, "card: ");
  for (const char* part : {"won=false", "lblScoreCardTitle=The episode was cancelled", "gaugeTarget=4 ",
                           "gaugeFrame=4 ", "bntScoreCardButton1=true", "bntScoreCardButton2=true",
                           "bntScoreCardButton3=true", "txtTotalScore=100}"}) {
    EXPECT_TRUE(Has(card, part)) << part << "\n" << card;
  }
  // Restarted: the same level is made again.
  EXPECT_EQ(result.Lines("trace: game 0").size(), 2u) << result.output;
  const std::string reports = zvtest::ReadFile(run.Home() + "/Documents/metrics.txt");
  EXPECT_NE(reports.find("LevelLost"), std::string::npos) << reports;

  ScoreCardRun next(run.Home());
  next.AfterMain(std::string(kDump) + "print('kept: ' .. Progress(0))");
  const e2e::RunResult read = next.StartGame(5);
  // No vote on a lost card; the next level opens all the same.
  EXPECT_EQ(Line(read, "kept: "), "kept: last=100 high=100 max=0,1 votes=00000 banner0=0") << read.output;
}

TEST(ScoreCardFlow, AfterTheLastLevelOfALocationTheMetaGoalShowsItsBannerAndItsContinue) {
  ScoreCardRun run;
  run.Level("score = 700, goal = 400, expertGoal = 700", 9);
  // No intro away from the first level: Continue on the card, then the meta
  // goal's Continue once its banner has played.
  run.Input(IntoTheFirstLevel() + e2e::Tap(19000, kContinueX, kButtonY) + e2e::Tap(25000, kMapX, kButtonY));
  const e2e::RunResult result = run.StartGame(560);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "expert=true") && Has(Line(result, "card: "), "gaugeFrame=64 "))
      << result.output;
  EXPECT_TRUE(Has(Line(result, "manager: "), "judgesState=0")) << result.output;
  // The card takes no more input once the meta goal plays.
  const std::string after = Line(result, "after continue: ");
  EXPECT_TRUE(Has(after, "enabled=false")) << after;
  // The banner of location 0 is earned; its tooltip is filled; Continue shows.
  const std::string resume = Line(result, "resume: ");
  for (const char* part : {"state=5 ", "continueShown=true", "tooltipsEnabled=true", "tooltips=1 ", "banner0=1",
                           "max=1,0"}) {
    EXPECT_TRUE(Has(resume, part)) << part << "\n" << result.output;
  }
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

TEST(ScoreCardFlow, AGoalOfZeroAndALayoutWithoutItsLabelsGiveLinesAndTheCardStillEnds) {
  ScoreCardRun run;
  // The layout loses its goal labels and two rows.
  std::string layout = zvtest::ReadFile(run.Script("score_card.lua"));
  for (const std::string gone : {"lblScoreCardGoal", "lblScoreCardExpert", "txtScoreChaining"}) {
    size_t at;
    while ((at = layout.find("\"" + gone + "\"")) != std::string::npos) layout.replace(at, gone.size() + 2, "\"x\"");
  }
  zvtest::WriteFile(run.Script("score_card.lua"), layout);
  run.Level("score = 0, goal = 0, expertGoal = 0", 1);
  run.Input(IntoTheFirstLevel() + e2e::Tap(19000, kContinueX, kButtonY));
  const e2e::RunResult result = run.StartGame(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "expert=true") && Has(Line(result, "card: "), "gaugeTarget=64 "))
      << result.output;
  EXPECT_TRUE(result.Has("txtScoreChaining")) << result.output;
  EXPECT_TRUE(result.Has("\"lblScoreCardGoal\"")) << result.output;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
}

}  // namespace
