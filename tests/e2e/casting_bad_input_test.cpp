// Damaged input between the levels on the real game, headless: a casting
// script without the role pictures and texts (a role it cannot show stays
// closed), a role cast with an actor the configuration lacks, a profile
// that casts one actor twice and an actor not met yet, and a buy asked for
// with nothing selected. Each is named in a line and the game goes on;
// nothing is lost from the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/casting_sight.h"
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

// The cards of the lovers (one double card) and the competitor, and the
// padlock a place not met yet shows.
constexpr FrameBox kLoversCard = {20, 60, 310, 260}, kCompetitorCard = {320, 60, 470, 260};
constexpr unsigned kPadlock = 0x505050;

// The map's stand-in opens the casting: Mara on the lovers' card, once; no
// padlock on any card; no OK. The first two actors of the row go onto the
// free lover's seat and the competitor's card; then OK shows and is tapped.
void CastTheRolesTheProfileLeftUncast(CastingSight& eye) {
  eye.Look(1500, "menu");
  const FrameRegion play = eye.Find(0xF2A541, kWholeFrame, 2000);
  ASSERT_TRUE(play.Found()) << eye.Where();
  eye.Tap(play);
  eye.Look(1500, "damaged_casting");
  EXPECT_TRUE(eye.PortraitOf(kCastMara, kLoversCard).Found()) << eye.Where();
  for (const FrameBox& card : {kLoversCard, kCompetitorCard}) {
    EXPECT_FALSE(eye.Find(kPadlock, card, 1500).Found()) << "a padlock is cast " << eye.Where();
  }
  EXPECT_FALSE(eye.Ok().Found()) << "OK with two roles uncast " << eye.Where();
  for (const FrameBox& card : {kLoversCard, kCompetitorCard}) {
    const std::vector<FrameRegion> row = eye.RowPortraits();
    ASSERT_FALSE(row.empty()) << eye.Where();
    eye.Drag(row.front(), FrameRegion{card.right - 80, card.top + 80, card.right - 40, card.bottom - 40, 1});
    eye.Look(700, card.left == kLoversCard.left ? "damaged_lover_cast" : "damaged_competitor_cast");
  }
  const FrameRegion ok = eye.Ok();
  ASSERT_TRUE(ok.Found()) << eye.Where();
  eye.Tap(ok);
  eye.Look(700, "damaged_casting_done");
}

// A profile that casts Mara (actor 0) as both lovers, and Nika (actor 6,
// met only in the second studio) as the competitor: the casting seats Mara
// once and leaves the second lover and the competitor free, each with a
// line, for the player to cast; OK then stores them.
TEST(CastingBadInput, AnActorCastTwiceOrNotMetYetLeavesTheRoleUncastForThePlayerToFill) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_ACTOR_ROL_0', 0)\n"
                            "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_1', 0)\n"
                            "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_2', 6)\n"
                            "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_8', 8)\n"));
  MapRuns(game, "gfn_showCasting()");
  Append(game, "casting.lua",
         "local done = gfn_castingDone\n"
         "function gfn_castingDone()\n"
         "  done()\n"
         "  local roles = {}\n"
         "  for r = 0, 8 do table.insert(roles, tostring(gsw_getCurrentUserInt('SETTING_ACTOR_ROL_' .. r, -1))) end\n"
         "  print('roles: ' .. table.concat(roles, ','))\n"
         "end\n");
  game.Begin();
  CastingSight eye(game);
  const RunResult result =
      game.PlayAndFinish("casting_damaged_profile", [&] { CastTheRolesTheProfileLeftUncast(eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line : {"casting: role 1 holds actor 0, who already plays role 0; the role is left uncast",
                           "casting: role 2 holds actor 6, who is not met yet; the role is left uncast"}) {
    EXPECT_TRUE(HasLine(result, line)) << line << "\n" << result.output;
  }
  // Jorek and Vela, the first two in the row, now play the second lover
  // and the competitor.
  EXPECT_EQ(LineOf(result, "roles: "), "roles: 0,1,2,-1,-1,-1,-1,-1,8") << result.output;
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
