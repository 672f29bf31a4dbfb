// Damaged input between the levels on the real game, headless: a casting
// script without the role pictures and texts (a role it cannot show stays
// closed), a role cast with an actor the configuration lacks, and a buy
// asked for with nothing selected. Each is
// named in a line and the game goes on; nothing is lost from the profile.
#include <gtest/gtest.h>

#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

bool HasLine(const RunResult& result, const std::string& text) { return result.Has(text); }

TEST(CastingBadInput, AScriptWithoutItsPicturesAndARoleWithoutAnActorRecordAreNamedAndKept) {
  GameRun run;
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_ACTOR_ROL_0', 42)\n"
                           "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_1', 1)"));
  MapRuns(run, "gfn_showCasting()");
  // Only the screen and a button that stores the casting, where the store has its Done.
  zvtest::WriteFile(run.Script("casting.lua"),
                    "SWT_TRACE('casting')\n"
                    "MakeDialog { name = 'CastingScreen', wndCasting { name = 'wndCasting', x = 0, y = 0, w = 960, "
                    "h = 720, swtCustomButton { name = 'btnDone', x = 800, y = 648, w = 152, h = 60, "
                    "command = function() gfn_castingDone('extra', 99) "
                    "print('roles: ' .. gsw_getCurrentUserInt('SETTING_ACTOR_ROL_0', -1) .. ',' .. "
                    "gsw_getCurrentUserInt('SETTING_ACTOR_ROL_1', -1)) end } } }\n");
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3500, kStoreDoneX, kStoreDoneY));
  const RunResult result = run.StartGame(FramesUntil(4200));
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* line : {"wndCasting: the screen script has no \"bmpCastingTheLovers\"",
                           "wndCasting: the screen script has no \"btnCastingOk\"",
                           "wndCasting: the screen script has no \"lblCastingDorov\"",
                           "casting: role 0 (lover1) has no picture on the screen; it stays closed"}) {
    EXPECT_TRUE(HasLine(result, line)) << line << "\n" << result.output;
  }
  // Nothing was cast on the screen: the profile keeps what it held.
  EXPECT_EQ(LineOf(result, "roles: "), "roles: 42,1") << result.output;
  EXPECT_GE(TimeOf(Traces(result), "popped CastingScreen"), 3500) << result.output;
}

TEST(CastingBadInput, TheClimaxSceneLeavesOutARoleWithoutAnActorRecordAndTheStoreABuyWithoutAnOffer) {
  GameRun run;
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
                           "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_2', 42)"));
  MapRuns(run, "gfn_createLevel(0, 9)");
  Append(run, "store.lua", "gfn_BuyAskYes()");
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY));
  const RunResult result = run.StartGame(FramesUntil(4500));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(HasLine(result, "store: buy asked with no offer selected; nothing is bought")) << result.output;
  EXPECT_TRUE(HasLine(result, "climax scene: role 2 has no actor record (actor 42); the role is left out"))
      << result.output;
  EXPECT_GE(TimeOf(Traces(result), "climax scene"), 3000) << result.output;
}

}  // namespace
