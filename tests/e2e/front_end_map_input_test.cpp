// The map's functions called with bad arguments or numbers its buttons would
// refuse, and on a script that lacks children or its fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The map's functions called with indices past its bounds, a venue not
// reached yet and values of every type, each through pcall: "true" where
// the call returned.
const char kBadCalls[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
    "end\n"
    "gProbeLua = function()\n"
    "  local out = {}\n"
    "  local calls = { { gfn_onMapSelectLevel, 50 }, { gfn_onMapSelectLevel, -11 },\n"
    "    { gfn_onMapSelectLevel, 1e12 }, { gfn_onMapSelectLevel, 'x' }, { gfn_onMapSelectLevel },\n"
    "    { gfn_onMapSelectLevel, {} }, { gfn_onMapSelectLevel, 0 / 0 }, { gfn_onMapSelectVenue, 3 },\n"
    "    { gfn_onMapSelectVenue, 7 }, { gfn_onMapSelectVenue, -1 }, { gfn_onMapSelectVenue, 'x' },\n"
    "    { gfn_onNewTrophieContinue, 3 }, { gfn_onMapSelectLevel, 1.5 } }\n"
    "  for _, call in ipairs(calls) do table.insert(out, tostring((pcall(call[1], call[2])))) end\n"
    "  return table.concat(out, ' ')\n"
    "end\n";

TEST(FrontEnd, TheMapRefusesIndicesPastItsBoundsAndArgumentsOfTheWrongType) {
  FrontEndRun run;
  run.Lua(kBadCalls);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  run.Probe(3400);
  const e2e::RunResult result = run.Play(240);
  ASSERT_EQ(result.status, 0) << result.output;
  // Numbers that fit no integer are refused by the conversion; anything
  // else reads as a number (0 for what is none) and what lies past the
  // map's bounds is refused by the map.
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "true true false true true true false true true true true true true")
      << result.output;
  // The last call, 1.5 read as level 1, chose it.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  for (const char* index : {"level index 50", "level index -11", "venue 3", "venue 7", "venue -1"}) {
    EXPECT_TRUE(result.Has(std::string("Warning: wndMetaMap: ") + index + " ")) << index << "\n" << result.output;
  }
}

TEST(FrontEnd, AMapScriptWithoutSomeChildrenIsWarnedAboutAndStillPlays) {
  FrontEndRun run;
  run.Lua(kBadCalls);
  std::string script = zvtest::ReadFile(run.Script("metamap.lua"));
  const std::string levels = "for level = 0, 9 do table.insert(map, Level(level)) end";
  const std::string goal = "  Text { name = \"lblMetamapGoal\",";
  ASSERT_NE(script.find(levels), std::string::npos);
  ASSERT_NE(script.find(goal), std::string::npos);
  script.replace(script.find(levels), levels.size(),
                 "for level = 0, 9 do if level ~= 1 then table.insert(map, Level(level)) end end");
  script.replace(script.find(goal), goal.size(), "  Text { name = \"lblNoGoal\",");
  zvtest::WriteFile(run.Script("metamap.lua"), script);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, VenueSlot(1));
  TapAt(run, 3500, LevelButton(2));
  TapAt(run, 3800, kMapPlay);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Has("Warning: wndMetaMap: the screen script has no \"btnLevel1\"")) << result.output;
  EXPECT_TRUE(result.Has("Warning: wndMetaMap: the screen script has no \"lblMetamapGoal\"")) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 2 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 2"}) << result.output;
}

// A player at the first venue's third level, who bought no bonus level, on a
// map whose script lost its fade: a script that asks for a locked level or a
// bonus level not bought is refused as the buttons would refuse it, and the
// banners' venue, which would open through the fade, leaves the map going.
TEST(FrontEnd, TheMapRefusesWhatItsButtonsWouldAndGoesOnWithoutItsFade) {
  FrontEndRun run;
  run.Lua(
      "if gsw_getNumUsers() == 0 then\n"
      "  gsw_createNewUser('Ann')\n"
      "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
      "end\n"
      "gProbeLua = function()\n"
      "  if not gAsked then gAsked = true gfn_onMapSelectLevel(25) gfn_onMapSelectLevel(-1) end\n"
      "  return 'asked'\n"
      "end\n");
  std::string script = zvtest::ReadFile(run.Script("metamap.lua"));
  const size_t fade = script.find("  wndTransitionFade {");
  ASSERT_NE(fade, std::string::npos);
  script.erase(fade, script.find("  },\n", fade) + 5 - fade);
  zvtest::WriteFile(run.Script("metamap.lua"), script);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, kMapBanners);
  TapAt(run, 3500, kMapBanners);
  run.Probe(3800);
  TapAt(run, 4000, kMapPlay);
  const e2e::RunResult result = run.Play(400);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("Warning: wndMetaMap: level index 25 is locked; ignored").size(), 1u) << result.output;
  EXPECT_EQ(result.Lines("Warning: wndMetaMap: level index -1 is a bonus level not bought; ignored").size(), 1u)
      << result.output;
  EXPECT_EQ(result.Lines("Warning: wndMetaMap: the map's script has no fade transition").size(), 1u)
      << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 2 balloon 4 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 2"}) << result.output;
}

}  // namespace
