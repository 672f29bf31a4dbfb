// The end of a location's last level and a damaged end of level on the real
// game, headless (score_card_run.h): the meta goal's banner, tooltips and
// Continue after level index 9; a goal of 0 and a layout missing its labels.
#include <gtest/gtest.h>

#include <string>

#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

TEST(ScoreCardMetaGoal, AfterTheLastLevelOfALocationTheMetaGoalShowsItsBannerAndItsContinue) {
  ScoreCardRun run;
  run.Level("score = 700, goal = 400, expertGoal = 700", 9);
  // No intro away from the first level: Continue on the card, then the meta
  // goal's Continue once its banner has played.
  run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY) + Tap(25000, kMetaGoalContinueX, kButtonY));
  const RunResult result = run.StartGame(560);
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
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

TEST(ScoreCardMetaGoal, AGoalOfZeroAndALayoutWithoutItsLabelsGiveLinesAndTheCardStillEnds) {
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
  const RunResult result = run.StartGame(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "expert=true") && Has(Line(result, "card: "), "gaugeTarget=64 "))
      << result.output;
  EXPECT_TRUE(result.Has("txtScoreChaining")) << result.output;
  EXPECT_TRUE(result.Has("\"lblScoreCardGoal\"")) << result.output;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
}

}  // namespace
