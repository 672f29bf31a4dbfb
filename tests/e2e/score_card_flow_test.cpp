// The end of a level on the real game, headless (score_card_run.h): the
// judges' intro of the first level, the rows of the result, the judges'
// votes never withdrawn, and the progress kept for the next run.
#include <gtest/gtest.h>

#include <string>

#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

TEST(ScoreCardFlow, TheFirstLevelPlaysTheIntroShowsTheResultAndKeepsTheProgressForTheNextRun) {
  ScoreCardRun run;
  run.Level(kWonResult);
  run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + Tap(19000, kContinueX, kButtonY));
  const RunResult result = run.Play(420);
  ASSERT_EQ(result.status, 0) << result.output;
  // The intro held the card disabled and still until its button was pressed.
  const std::string intro = Line(result, "intro: ");
  EXPECT_TRUE(Has(intro, "cardFrame=0 ") && Has(intro, "enabled=false") && Has(intro, "intro=true") &&
              Has(intro, "state=2"))
      << result.output;
  // The rows are the result block's, the gauge stops between the goals, on
  // the goal's caption.
  const std::string card = Line(result, "card: ");
  for (const char* row :
       {"txtCountScenesShots=2 ", "txtScoreScenesShots=420 ", "txtCountColorMatching=3 ", "txtScoreColorMatching=60 ",
        "txtScoreChaining=40 ", "txtScoreExtras=30 ", "txtCountUnhappyActors=0 ", "txtScoreUnhappyActors=0 ",
        "txtCountScenesLost=0 ", "txtScoreScenesLost=0 ", "txtTotalScore=550}", "lblScoreCardTitle=That's a wrap!",
        "lblScoreCardSubtitle=Hospital studio, level 1 ", "gaugeTarget=27 ", "gaugeFrame=27 ", "caption=goal ",
        "won=true", "expert=false", "judges=5 ", "bntScoreCardButton1=true", "bntScoreCardButton2=false"}) {
    EXPECT_TRUE(Has(card, row)) << row << "\n" << card;
  }
  EXPECT_TRUE(Has(Line(result, "manager: "), "judgesState=4")) << result.output;
  // Continue: the next level's way leads to the map once a level is open.
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;

  // The next run reads what the card kept when it opened.
  ScoreCardRun next(run.Home());
  next.AfterMain(std::string(kDump) + "print('kept: ' .. Progress(0))");
  const RunResult read = next.StartGame(5);
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(Line(read, "kept: "), "kept: last=550 high=550 max=0,1 votes=11010 banner0=0") << read.output;
}

TEST(ScoreCardFlow, VotesAreNeverWithdrawnAndTheHighScoreOnlyRises) {
  ScoreCardRun first;
  first.Level(kWonResult);
  first.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY));
  ASSERT_EQ(first.Play(200).status, 0);
  // Won again, lower, and failing every judge: the votes won stay.
  ScoreCardRun again(first.Home());
  again.Level("score = 450, unhappyActors = 2, scenesLost = 1, usedTrashCans = 9, goal = 400, expertGoal = 700", -1,
              "print('before: ' .. Progress(0))");
  again.Input(Tap(1500, kPlayX, kPlayY) + Tap(4000, kComicSkipX, kComicButtonY) +
              Tap(6000, kJudgesX, kJudgesY) + Tap(18000, kContinueX, kButtonY));
  // Play leads to the map now; the test's map opens the first level.
  zvtest::WriteFile(again.Script("metamap.lua"), "SWT_TRACE('metamap')\ngfn_createLevel(0, 0)\n");
  const RunResult result = again.Play(400);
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
  const RunResult kept = read.StartGame(5);
  EXPECT_EQ(Line(kept, "kept: "), "kept: last=450 high=550 max=0,1 votes=11010 banner0=0") << kept.output;
}

}  // namespace
