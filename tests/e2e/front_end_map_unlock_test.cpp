// The level map after a win: the unlock of the next level, and Play only
// once the animation is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// A player who has won the first level with an expert score and two
// judges' votes; the map is to open the second level.
const char kWonFirstLevel[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 800)\n"
    "  gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_0_0', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_0_3', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_UNLOCK_NEXT_LEVEL', 1)\n"
    "end\n"
    "gProbeNames = { 'btnLevel0', 'btnLevel1', 'btnLevel2', 'lblMetamapLevel', 'lblMetamapScoreNumber',\n"
    "                'lblMetamapGoalNumber', 'lblMetamapExpertNumber', 'lblUserName' }\n"
    "gProbeLua = function()\n"
    "  return tostring(gfn_metamMapCanHitPlay and gfn_metamMapCanHitPlay()) .. ' ' ..\n"
    "         gfn_probeGameState('EpisodePickScreenTime')\n"
    "end\n";

TEST(FrontEnd, TheMapOpensTheNextLevelAfterAWinAndPlayStartsItOnlyThen) {
  FrontEndRun run;
  run.Lua(kWonFirstLevel);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(2900);
  // Refused while the next level is being opened.
  TapAt(run, 3000, kMapPlay);
  run.Probe(4500);
  TapAt(run, 4700, kMapPlay);
  const e2e::RunResult result = run.Play(560);
  ASSERT_EQ(result.status, 0) << result.output;

  // First the level just won, with its high score and the judges' votes.
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 0 balloon 2 unlock 1 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "false 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapLevel")), "110 Level 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapScoreNumber")), "110 800") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnLevel0")), "111 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnLevel1")), "100 2") << result.output;
  // Then the next level, open, chosen, with its goals.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "lua"), "true 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel0")), "110 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel1")), "111 2") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel2")), "100 3") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapGoalNumber")), "110 700") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapExpertNumber")), "110 1100") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapScoreNumber")), "000 0") << result.output;
  // Play started the second level of the first location, once.
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 1"}) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The next run: the name, and the map as it was left.
  FrontEndRun next(run.Home());
  next.Lua(kWonFirstLevel);
  next.Probe(1000);
  TapAt(next, 1500, kMenuPlay);
  next.Probe(2900);
  const e2e::RunResult again = next.Play(200);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 0, "lblUserName")), "110 Ann") << again.output;
  EXPECT_EQ(ProbeOf(again, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnLevel1")), "111 2") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnLevel2")), "100 3") << again.output;
  next.KeepScreenshot("level_map");
}

}  // namespace
