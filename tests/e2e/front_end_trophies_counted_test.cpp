// The trophies screen shows each counting trophy for what it counts: the
// props trophy for 200 props placed, whatever the scenes filmed, and the
// scenes trophy for 100 scenes filmed, whatever the props placed; the look
// games' trophy from the 100th perfect look game on, the game whose end
// pops it up, and not at the 99th.
#include <gtest/gtest.h>

#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The places of trophies 7 (100 scenes filmed) and 8 (200 props placed),
// in pixels: the first column's last row and the second column's first.
constexpr FrameBox kScenesPlace = {300, 620, 380, 700}, kPropsPlace = {700, 116, 780, 196};

// The player's counts as the trophies screen opens: at the first visit 250
// scenes filmed and one prop short of 200, at the second no scene and the
// 200th prop placed.
const char kCounts[] =
    "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
    "gProbeNames = { 'bmpThropie7', 'bmpThropie8' }\n"
    "local counts = { { 250, 199 }, { 0, 200 } }\n"
    "local makeDialog = MakeDialog\n"
    "function MakeDialog(t)\n"
    "  if t.name == 'trophies' then\n"
    "    gVisits = (gVisits or 0) + 1\n"
    "    local c = counts[gVisits] or counts[2]\n"
    "    gsw_setCurrentUserInt('SETTING_TROPHIE_SHOOTING_SCENES', c[1])\n"
    "    gsw_setCurrentUserInt('SETTING_TROPHIE_PLACING_PROPS', c[2])\n"
    "  end\n"
    "  return makeDialog(t)\n"
    "end\n";

TEST(FrontEnd, ThePropsTrophyCountsPropsPlacedAndTheScenesTrophyScenesFilmed) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kCounts);
  TapAt(run, 1500, kTrophies);
  run.Probe(2300);
  Shoot(run, 2400, "trophies_scenes_counted");
  TapAt(run, 2600, kBack);
  TapAt(run, 3000, kTrophies);
  run.Probe(3700);
  Shoot(run, 3800, "trophies_props_counted");
  const e2e::RunResult result = run.Play(3900 / 16 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "bmpThropie7")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "bmpThropie8")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie7")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie8")).substr(0, 1), "1") << result.output;
  // What the player sees: a place with its trophy looks unlike the place
  // of one never earned (the season finale's, the last).
  auto shown = [](const hostkit::Image& frame, FrameBox place) {
    constexpr FrameBox kEmpty = {700, 620, 780, 700};
    return PixelsDiffering(frame, place, frame, kEmpty, 8) > 1000;
  };
  const auto scenes = ReadShot(run, "trophies_scenes_counted");
  const auto props = ReadShot(run, "trophies_props_counted");
  ASSERT_TRUE(scenes && props);
  EXPECT_TRUE(shown(*scenes, kScenesPlace));
  EXPECT_FALSE(shown(*scenes, kPropsPlace));
  EXPECT_FALSE(shown(*props, kScenesPlace));
  EXPECT_TRUE(shown(*props, kPropsPlace));
}

// The look games' trophy (the tenth place: the second column's third row).
constexpr FrameBox kLookGamesPlace = {700, 284, 780, 364};

TEST(FrontEnd, TheLookGamesTrophyShowsFromTheGameThatPopsItUp) {
  FrontEndRun run;
  run.DrawFrames();
  // Three visits: one game short of the trophy, the game that pops it up,
  // and a later look again.
  run.Lua(
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
      "gProbeNames = { 'bmpThropie10' }\n"
      "local counts = { 99, 100, 100 }\n"
      "local makeDialog = MakeDialog\n"
      "function MakeDialog(t)\n"
      "  if t.name == 'trophies' then\n"
      "    gVisits = (gVisits or 0) + 1\n"
      "    gsw_setCurrentUserInt('SETTING_TROPHIE_MAKEUP_HAIR', counts[gVisits] or 100)\n"
      "  end\n"
      "  return makeDialog(t)\n"
      "end\n");
  const int visits = 3;
  for (int visit = 0; visit < visits; ++visit) {
    const int at = 1500 + 1500 * visit;
    TapAt(run, at, kTrophies);
    run.Probe(at + 800);
    Shoot(run, at + 900, "trophies_look_games_" + std::to_string(visit));
    TapAt(run, at + 1100, kBack);
  }
  const e2e::RunResult result = run.Play((1500 + 1500 * visits) / 16 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  for (int visit = 0; visit < visits; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    const bool earned = visit > 0;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, visit, "bmpThropie10")).substr(0, 1), earned ? "1" : "0") << result.output;
    const auto frame = ReadShot(run, "trophies_look_games_" + std::to_string(visit));
    ASSERT_TRUE(frame);
    // What the player sees: the place with its trophy, or as empty as the
    // season finale's, the last, never earned here.
    constexpr FrameBox kEmpty = {700, 620, 780, 700};
    EXPECT_EQ(PixelsDiffering(*frame, kLookGamesPlace, *frame, kEmpty, 8) > 1000, earned);
  }
}

}  // namespace
