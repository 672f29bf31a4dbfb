// The level map's venues and levels chosen, Play, the banners screen and
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

TEST(FrontEnd, VenuesAndLevelsAreChosenOnTheMapAndTheBannersComeAndGo) {
  FrontEndRun run;
  // Beside the fifth level's third judge, the last level's last judge voted.
  run.Lua(std::string(kInSecondLocation) + "gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_9_4', 1)\n");
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, VenueSlot(1));
  run.Probe(3500);
  // The banners, through the fade, and back.
  TapAt(run, 3700, kMapBanners);
  run.Probe(5000);
  TapAt(run, 5200, Rect{40, 120, 190, 420});
  run.Probe(5600);
  TapAt(run, 5800, kBack);
  run.Probe(7000);
  // The map goes on: the second location's third level.
  TapAt(run, 7200, VenueSlot(2));
  TapAt(run, 7500, LevelButton(2));
  run.Probe(7800);
  TapAt(run, 8000, kMapPlay);
  const e2e::RunResult result = run.Play(700);
  ASSERT_EQ(result.status, 0) << result.output;

  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 13 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapLevel")), "110 Level 4") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Courtroom studio") << result.output;
  // The first venue, played through: its last level, its overview.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 3 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel9")), "111 10") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapScoreNumber")), "110 1450") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapVenueJudges")), "110 2 / 50") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapVenueName")), "110 Hospital studio") << result.output;
  // The banners over the map, which stands still.
  EXPECT_EQ(ProbeOf(result, 2, "metagame"), "selected 9 balloon 4 unlock 0 metagame 1 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpMetaGameBanner0")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpMetaGameBanner1")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpTooltip0")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0/lblTitle")), "110 Hospital studio") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0/txtScore")), "110 1450") << result.output;
  // Back on the map, which goes on, its balloon on the chosen level again.
  EXPECT_EQ(ProbeOf(result, 4, "metamap").substr(0, 30), "selected 9 balloon 1 unlock 0 ") << result.output;
  EXPECT_NE(ProbeOf(result, 4, "metamap").find("metagame 0"), std::string::npos) << result.output;
  EXPECT_EQ(ProbeOf(result, 5, "metamap"), "selected 12 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 12"}) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// A player in the fourth studio: the fourth venue's levels are chosen and
// played from the map; the fifth venue, not reached yet, stays locked; the
// first venue is chosen again, and then the fourth once more.
TEST(FrontEnd, TheFourthStudioIsChosenAndPlayedOnTheMapOnceReachedAndTheFifthStaysLocked) {
  FrontEndRun run;
  run.Lua("if gsw_getNumUsers() == 0 then\n"
          "  gsw_createNewUser('Ann')\n"
          "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 3)\n"
          "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
          "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n"
          "end\n"
          "gProbeNames = { 'lblMetamapVenueName', 'lblMetamapLevel' }\n");
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, VenueSlot(5));
  TapAt(run, 3500, VenueSlot(1));
  run.Probe(3800);
  TapAt(run, 4000, VenueSlot(4));
  TapAt(run, 4300, LevelButton(1));
  run.Probe(4600);
  TapAt(run, 4800, kMapPlay);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  // The map opens on the fourth studio's third level.
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 32 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Western studio") << result.output;
  // The fifth venue's tap did nothing; the first venue shows its last level.
  EXPECT_EQ(ProbeOf(result, 1, "metamap").substr(0, 11), "selected 9 ") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 31 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblMetamapLevel")), "110 Level 2") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 31"}) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// Each venue key's text, and "(cut)" after one that does not fit its key.
const char kVenueKeysSaid[] =
    "function gProbeLua()\n"
    "  local keys = {}\n"
    "  for slot = 1, 5 do\n"
    "    local key = game_probe.window('bmpMetagameVenue' .. slot .. 'H')\n"
    "    table.insert(keys, key.text .. (key.whole and '' or ' (cut)'))\n"
    "  end\n"
    "  return table.concat(keys, ' | ')\n"
    "end\n";

// A player who has played the game to its end: the map opens on the last
// studio, whose level buttons choose its levels and Play starts the one
// chosen. The venues' keys name their studios, as the balloon and every
// other screen do, each whole on its key.
TEST(FrontEnd, TheFinishedGamesMapOpensOnAStudioWhoseLevelsAnswer) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(std::string(kGameFinished) + "gProbeNames = { 'lblMetamapVenueName', 'lblMetamapLevel' }\n" +
          kVenueKeysSaid);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  Shoot(run, 3100, "map_game_finished");
  TapAt(run, 3300, LevelButton(3));
  run.Probe(3600);
  Shoot(run, 3700, "map_game_finished_level_chosen");
  TapAt(run, 3900, kMapPlay);
  const e2e::RunResult result = run.Play(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 49 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Gala studio") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "Hospital | Courtroom | Space | Western | Gala") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 43 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapLevel")), "110 Level 4") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 43"}) << result.output;
  EXPECT_FALSE(result.Has("outside the map")) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // The balloon's line naming the level names the one chosen.
  constexpr FrameBox kBalloonLevelLine = {606, 360, 936, 404};
  const auto opened = ReadShot(run, "map_game_finished");
  const auto chosen = ReadShot(run, "map_game_finished_level_chosen");
  ASSERT_TRUE(opened && chosen);
  EXPECT_GT(PixelsChanged(*opened, *chosen, kBalloonLevelLine), 100);
}

}  // namespace
