// Casting on the real game, headless: the first casting's tutorial asks
// for the lovers, the competitor and the extra in turn and refuses drops
// elsewhere, OK shows only once every open role is cast, and the roles it
// stores are read back by the next run, whose casting opens cast and
// without the tutorial.
#include <gtest/gtest.h>

#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points: the portraits of the unlocked actors stand in a row from
// the left, 41 points apart; the role pictures and the buttons.
int PortraitX(int k) { return 108 + 41 * k; }
constexpr int kPortraitY = 268;
constexpr int kLoversX = 80, kLoversY = 90;
constexpr int kCompetitorX = 197, kCompetitorY = 90;
constexpr int kExtraX = 207, kExtraY = 190;
constexpr int kOkX = 435, kOkY = 322;

// The roles the profile holds, printed when OK is pressed and at start-up.
const char kRoles[] = R"(
function Roles()
  local out = {}
  for r = 0, 8 do table.insert(out, tostring(gsw_getCurrentUserInt('SETTING_ACTOR_ROL_' .. r, -1))) end
  return table.concat(out, ',')
end
)";
const char kDoneReport[] = R"(
local done = gfn_castingDone
function gfn_castingDone()
  done()
  print('roles: ' .. Roles())
end
)";

TEST(CastingFlow, TheTutorialCastsTheOpenRolesInTurnAndTheNextRunReadsThemBack) {
  GameRun run;
  run.AfterMain(PlayerWith(kRoles));
  MapRuns(run, "gfn_showCasting()");
  Append(run, "casting.lua", kDoneReport);
  // Lover 1, a refused drop on the competitor while lover 2 is asked for,
  // an early OK that does nothing, lover 2, the competitor, the extra, OK.
  const int t = 3000;
  run.Input(Tap(1500, kPlayX, kPlayY) + Drag(t, PortraitX(0), kPortraitY, kLoversX, kLoversY) +
            Drag(t + 600, PortraitX(1), kPortraitY, kCompetitorX, kCompetitorY) + Tap(t + 1200, kOkX, kOkY) +
            Drag(t + 1800, PortraitX(1), kPortraitY, kLoversX, kLoversY) +
            Drag(t + 2400, PortraitX(2), kPortraitY, kCompetitorX, kCompetitorY) +
            Drag(t + 3000, PortraitX(3), kPortraitY, kExtraX, kExtraY) + Tap(t + 3800, kOkX, kOkY));
  const RunResult result = run.StartGame(FramesUntil(t + 4500));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  EXPECT_EQ(result.Lines("roles: ").size(), 1u) << "OK closed the screen once, at the end\n" << result.output;
  EXPECT_GE(TimeOf(traces, "popped CastingScreen"), t + 3800) << result.output;
  // Lovers 0 and 1, the competitor 2, the extra 3; the other roles are not
  // open in the first location and stay empty.
  EXPECT_EQ(LineOf(result, "roles: "), "roles: 0,1,2,-1,-1,-1,-1,-1,3") << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;

  // The next run: the roles read back, the screen opens cast, without the
  // tutorial, and OK shows at once; also on a screen that cannot show the
  // extra's role (its picture gone), which stays closed and keeps its actor.
  GameRun next(run.Home());
  next.AfterMain(PlayerWith(std::string(kRoles) + "print('kept: ' .. Roles())"));
  MapRuns(next, "gfn_showCasting()");
  Append(next, "casting.lua", kDoneReport);
  std::string casting = zvtest::ReadFile(next.Script("casting.lua"));
  const std::string extra = "\"bmpCastingExtra1\"";
  ASSERT_NE(casting.find(extra), std::string::npos);
  casting.replace(casting.find(extra), extra.size(), "\"bmpCastingGone\"");
  zvtest::WriteFile(next.Script("casting.lua"), casting);
  next.Input(Tap(1500, kPlayX, kPlayY) + Tap(t, kOkX, kOkY));
  const RunResult again = next.StartGame(FramesUntil(t + 700));
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(LineOf(again, "kept: "), "kept: 0,1,2,-1,-1,-1,-1,-1,3") << again.output;
  EXPECT_EQ(LineOf(again, "roles: "), "roles: 0,1,2,-1,-1,-1,-1,-1,3") << again.output;
  EXPECT_TRUE(again.Has("casting: role 8 (extra1) has no picture on the screen; it stays closed")) << again.output;
  EXPECT_TRUE(Errors(again).empty()) << again.output;
}

TEST(CastingFlow, AfterTheTutorialEveryOpenRoleTakesADropSoOKCanShow) {
  // A player who reached the second location casts for the first time:
  // all nine roles are open. Once the tutorial's last role (the extra) is
  // cast, the other five must take their actors too, or OK never shows.
  GameRun run;
  run.AfterMain(PlayerWith(std::string(kRoles) + "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)"));
  MapRuns(run, "gfn_showCasting()");
  Append(run, "casting.lua", kDoneReport);
  struct Drop {
    int x, y;
  };
  const Drop drops[] = {{kLoversX, kLoversY}, {kLoversX, kLoversY}, {kCompetitorX, kCompetitorY}, {kExtraX, kExtraY},
                        {277, 90},           {357, 90},           {437, 90},                    {47, 190},
                        {127, 190}};
  std::string input = Tap(1500, kPlayX, kPlayY);
  int t = 3000;
  for (int k = 0; k < 9; ++k, t += 600) input += Drag(t, PortraitX(k), kPortraitY, drops[k].x, drops[k].y);
  input += Tap(t + 400, kOkX, kOkY);
  run.Input(input);
  const RunResult result = run.StartGame(FramesUntil(t + 1100));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(LineOf(result, "roles: "), "roles: 0,1,2,4,5,6,7,8,3") << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
