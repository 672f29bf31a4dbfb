// The other ends of a level on the real game, headless (score_card_run.h):
// a lost level's card and its Continue restarting the level; the meta
// goal's banner, tooltips and Continue after level index 9; the caption the
// gauge stops on; a goal of 0 and a layout missing its labels.
#include <gtest/gtest.h>

#include <string>

#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

TEST(ScoreCardOutcomes, ALostLevelShowsRetryAndMapStillOpensTheNextLevelAndContinueRestartsIt) {
  ScoreCardRun run;
  run.Level("score = 100, scoreScenesShots = 100, scenesShots = 1, goal = 400, expertGoal = 700");
  // Continue once the gauge has stopped; the restarted level shows its comic
  // again, skipped.
  run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + Tap(15000, kContinueX, kButtonY) +
            Tap(18000, kComicSkipX, kComicButtonY));
  const RunResult result = run.Play(400);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string card = Line(result, "card: ");
  for (const char* part : {"won=false", "caption=none ", "lblScoreCardTitle=The episode fell short", "gaugeTarget=4 ",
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
  const RunResult read = next.StartGame(5);
  // No vote on a lost card; the next level opens all the same.
  EXPECT_EQ(Line(read, "kept: "), "kept: last=100 high=100 max=0,1 votes=00000 banner0=0") << read.output;
}

TEST(ScoreCardOutcomes, AfterTheLastLevelOfALocationTheMetaGoalShowsItsBannerAndItsContinue) {
  ScoreCardRun run;
  run.Level("score = 700, goal = 400, expertGoal = 700", 9);
  // No intro away from the first level: Continue on the card, then the meta
  // goal's Continue once its banner has played.
  run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY) + Tap(25000, kMetaGoalContinueX, kButtonY));
  const RunResult result = run.Play(560);
  ASSERT_EQ(result.status, 0) << result.output;
  // At the expert goal: the gauge full, on the expert's caption.
  const std::string card = Line(result, "card: ");
  EXPECT_TRUE(Has(card, "expert=true") && Has(card, "gaugeFrame=64 ") && Has(card, "caption=expert ")) << result.output;
  EXPECT_TRUE(Has(Line(result, "manager: "), "judgesState=0")) << result.output;
  // The card takes no more input once the meta goal plays.
  const std::string after = Line(result, "after continue: ");
  EXPECT_TRUE(Has(after, "enabled=false")) << after;
  // Its panel's picture is taken once the meta goal begins, not with the card.
  EXPECT_TRUE(Has(after, "panelHeld=false")) << after;
  // The banner of location 0 is earned; its tooltip is filled; Continue shows.
  const std::string resume = Line(result, "resume: ");
  for (const char* part : {"state=5 ", "continueShown=true", "panelHeld=true", "tooltipsEnabled=true", "tooltips=1 ", "banner0=1",
                           "max=1,0"}) {
    EXPECT_TRUE(Has(resume, part)) << part << "\n" << result.output;
  }
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A layout whose goal captions stand in a frame of their own, apart from
// the card's rows: the card does not reveal them with the rows, so the
// gauge's stop alone shows one, and it is the one on the screen.
TEST(ScoreCardOutcomes, TheGaugeStopsOnTheCaptionOfTheGoalReached) {
  struct Case {
    const char* result;
    const char* caption;
  };
  for (const Case& c : {Case{"score = 550, goal = 400, expertGoal = 700", "goal"},
                        Case{"score = 700, goal = 400, expertGoal = 700", "expert"}}) {
    SCOPED_TRACE(c.result);
    ScoreCardRun run;
    std::string layout = zvtest::ReadFile(run.Script("score_card.lua"));
    const size_t from = layout.find("  swtCustomText { name = \"lblScoreCardGoal\"");
    const size_t to = layout.find("  swtCustomButton {", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    layout.insert(to, "  },\n");
    layout.insert(from, "  Window { name = \"wndGoalCaptions\", x = 0, y = 0, w = 960, h = 470,\n");
    zvtest::WriteFile(run.Script("score_card.lua"), layout);
    // Away from the first level: no judges' intro.
    run.Level(c.result, 1);
    run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY));
    const RunResult result = run.Play(420);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string card = Line(result, "card: ");
    EXPECT_TRUE(Has(card, "gaugePlaying=false") && Has(card, std::string("caption=") + c.caption + " ")) << card;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
}

TEST(ScoreCardOutcomes, AGoalOfZeroAndALayoutWithoutItsLabelsGiveLinesAndTheCardStillEnds) {
  ScoreCardRun run;
  // The layout loses its goal labels and two rows.
  std::string layout = zvtest::ReadFile(run.Script("score_card.lua"));
  for (const std::string gone : {"lblScoreCardGoal", "lblScoreCardExpert", "txtScoreChaining"}) {
    size_t at;
    while ((at = layout.find("\"" + gone + "\"")) != std::string::npos) layout.replace(at, gone.size() + 2, "\"x\"");
  }
  zvtest::WriteFile(run.Script("score_card.lua"), layout);
  run.Level("score = 0, goal = 0, expertGoal = 0", 1);
  run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY));
  const RunResult result = run.Play(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "expert=true") && Has(Line(result, "card: "), "gaugeTarget=64 "))
      << result.output;
  EXPECT_TRUE(result.Has("txtScoreChaining")) << result.output;
  EXPECT_TRUE(result.Has("\"lblScoreCardGoal\"")) << result.output;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
}

}  // namespace
