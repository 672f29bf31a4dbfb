// The score card's rules that need no window: won and expert from the
// level's result, the gauge's stopping frame (goals of 0 or equal goals
// divide by nothing), and the judges' vote by mode.
#include <gtest/gtest.h>

#include "game/data/dt_location_records.h"
#include "game/gm_level_result.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_manager.h"

namespace {

// One table row: the three numbers go into the result and the two flags are the expected decision.
// Rows are filled by position, so swapping goal and expert would still compile.
struct DecisionCase {
  const char* name;
  int score, goal, expert;
  bool won, isExpert;
};

TEST(ScoreCardRules, WonAndExpertAreInclusiveAndNeverExpertBelowTheGoal) {
  // The row 300, 400, 200 reaches the expert goal but not the goal, so expert has to depend on won
  // as well. The all-zero row passes only if both comparisons accept equality.
  const DecisionCase cases[] = {
      {"below the goal", 399, 400, 700, false, false},
      {"at the goal", 400, 400, 700, true, false},
      {"between the goals", 699, 400, 700, true, false},
      {"at the expert goal", 700, 400, 700, true, true},
      {"below the goal, expert goal lower than the score", 300, 400, 200, false, false},
      {"goal 0, score 0", 0, 0, 0, true, true},
  };
  for (const DecisionCase& c : cases) {
    // A fresh result for each row keeps values from carrying over to the next.
    gmLevelResult result;
    result.score = c.score;
    result.goal = c.goal;
    result.expertGoal = c.expert;
    const wndScoreCardDecision decision = wndDecideScoreCard(result);
    EXPECT_EQ(decision.won, c.won) << c.name;
    EXPECT_EQ(decision.expert, c.isExpert) << c.name;
  }
}

struct GaugeCase {
  const char* name;
  int score, goal, expert;
  // Inputs here, not expectations as in DecisionCase, so a row can pair flags with scores that
  // wndDecideScoreCard would not produce.
  bool won, isExpert;
  int frame;
};

TEST(ScoreCardRules, TheGaugeStopsByTheScoreAndNeverDividesByZero) {
  // The goal sits at frame 18. A score of 550 is halfway from 400 to 700 and expects 27. Rounding
  // matters: 399/400 of 18 is 17.955 and expects 18, while 100/400 is 4.5 and expects 4.
  const GaugeCase cases[] = {
      {"lost with 0", 0, 400, 700, false, false, 0},
      {"lost just below the goal", 399, 400, 700, false, false, 18},
      {"lost at a quarter", 100, 400, 700, false, false, 4},
      {"won at the goal", 400, 400, 700, true, false, 18},
      {"won between the goals", 550, 400, 700, true, false, 27},
      {"expert", 900, 400, 700, true, true, 64},
      // Results the rules cannot make, from a damaged block: no division by
      // zero, the frame within the gauge.
      {"lost with a goal of 0", -5, 0, 0, false, false, 0},
      {"won, expert goal equal to the goal", 400, 400, 400, true, false, 18},
      {"won, expert goal below the goal", 450, 400, 300, true, false, 18},
      {"lost, negative score", -50, 400, 700, false, false, 0},
      {"won far above a near expert goal", 100000, 0, 1, true, false, 64},
  };
  for (const GaugeCase& c : cases) {
    EXPECT_EQ(wndScoreCard::gaugeTarget(c.score, c.goal, c.expert, c.won, c.isExpert), c.frame) << c.name;
  }
}

TEST(ScoreCardRules, EachModeComparesTheValueWithTheThreshold) {
  struct VoteCase {
    int mode, value, threshold;
    // Modes 5 and -1 must give no vote, although 100 > 0 and 0 == 0 would satisfy some of the real
    // comparisons.
    bool vote;
  } const cases[] = {
      {kJudgeGreater, 3, 2, true},        {kJudgeGreater, 2, 2, false},
      {kJudgeEqual, 2, 2, true},          {kJudgeEqual, 3, 2, false},
      {kJudgeLess, 1, 2, true},           {kJudgeLess, 2, 2, false},
      {kJudgeLessOrEqual, 2, 2, true},    {kJudgeLessOrEqual, 3, 2, false},
      {kJudgeGreaterOrEqual, 2, 2, true}, {kJudgeGreaterOrEqual, 1, 2, false},
      {5, 100, 0, false},                 {-1, 0, 0, false},
  };
  for (const VoteCase& c : cases) {
    // These rows have no name, so the message identifies the failing one by its inputs.
    EXPECT_EQ(wndScoreCard::judgeVotes(c.mode, c.value, c.threshold), c.vote)
        << "mode " << c.mode << ", value " << c.value << ", threshold " << c.threshold;
  }
}

}  // namespace
