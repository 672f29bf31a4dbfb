// The new-trophy popup on the map: once, and until Continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// Every level of the first location won at expert level: the trophies
// screen counts ten and the first expert trophy is won.
const char kTenExpertLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
    "  for level = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 2000) end\n"
    "end\n"
    "gProbeNames = { 'btnMetamapNewTrophie', 'lblMetamapNewTrophieTitle', 'lblMetamapNewTrophieDesc' }\n";

TEST(FrontEnd, ANewTrophyPopsUpOnTheMapOnceAndStaysTillContinued) {
  FrontEndRun run;
  run.Lua(kTenExpertLevels);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2300, kBack);
  TapAt(run, 2700, kMenuPlay);
  run.Probe(4200);
  run.Probe(4600);
  TapAt(run, 4800, kTrophyContinue);
  run.Probe(5200);
  TapAt(run, 5400, kMapBack);
  TapAt(run, 6000, kMenuPlay);
  run.Probe(7600);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapNewTrophieTitle")), "110 Rising star") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnMetamapNewTrophie")).substr(0, 2), "11") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblMetamapNewTrophieTitle")).substr(0, 1), "0") << result.output;
  // The map opened again: nothing to announce.
  EXPECT_EQ(ProbeOf(result, 3, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "btnMetamapNewTrophie")).substr(0, 1), "0") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

}  // namespace
