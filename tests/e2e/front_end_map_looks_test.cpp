// The map as a player reads it: each state of a level and of a venue has a
// look of its own, the chosen level's highlight sits on its button, and a
// locked venue does nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The first studio up to its sixth level: the first won at expert level,
// the second and fourth won, the third and fifth played and lost, the sixth
// open and not yet played.
const char kLevelsOfEveryKind[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)\n"
    "  for level, score in pairs({ [0] = 5000, 1000, 100, 1000, 120 }) do\n"
    "    gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, score)\n"
    "  end\n"
    "end\n";

// A point inside a level button's disc, clear of its number and of the
// chosen level's highlight.
unsigned LevelLook(const hostkit::Image& frame, int level) {
  const Rect r = LevelButton(level);
  return PixelOf(frame, r.left + 8, (r.top + r.bottom) / 2);
}

unsigned VenueLook(const hostkit::Image& frame, int slot) {
  const Rect r = VenueSlot(slot);
  return PixelOf(frame, r.left + 10, (r.top + r.bottom) / 2);
}

TEST(FrontEnd, EachLevelAndVenueStateHasItsLookAndALockedVenueDoesNothing) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kLevelsOfEveryKind);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3300);
  Shoot(run, 3400, "map_levels");
  // The second level chosen: the sixth shows as open, not chosen.
  TapAt(run, 3600, LevelButton(1));
  Shoot(run, 4000, "map_level_chosen");
  TapAt(run, 4200, VenueSlot(2));
  TapAt(run, 4500, VenueSlot(5));
  run.Probe(4800);
  const e2e::RunResult result = run.Play(320);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 5 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  // The locked venues' taps changed nothing.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 1 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;

  const auto opened = ReadShot(run, "map_levels");
  const auto chosen = ReadShot(run, "map_level_chosen");
  ASSERT_TRUE(opened && chosen);
  // Won at expert level, won, played and lost, open, locked: five looks.
  const std::set<unsigned> looks{LevelLook(*chosen, 0), LevelLook(*chosen, 3), LevelLook(*chosen, 2),
                                 LevelLook(*chosen, 5), LevelLook(*chosen, 7)};
  EXPECT_EQ(looks.size(), 5u);
  EXPECT_EQ(LevelLook(*chosen, 2), LevelLook(*chosen, 4)) << "the two lost levels";
  // The venues reached and the banners look alike; the venues not reached
  // and the finale of a game not yet ended look locked.
  EXPECT_EQ(VenueLook(*chosen, 1), VenueLook(*chosen, 4));
  EXPECT_NE(VenueLook(*chosen, 1), VenueLook(*chosen, 2));
  EXPECT_EQ(VenueLook(*chosen, 2), VenueLook(*chosen, 3));
  EXPECT_EQ(VenueLook(*chosen, 2), VenueLook(*chosen, 5));
  // The chosen level's highlight lies on its button's middle: it lights the
  // button as much above the number as below it, and nothing above the
  // button.
  const Rect sixth = LevelButton(5);
  const int x = (sixth.left + sixth.right) / 2 - 16, y = (sixth.top + sixth.bottom) / 2;
  EXPECT_EQ(PixelOf(*opened, x, y - 20), PixelOf(*opened, x, y + 20));
  EXPECT_EQ(PixelOf(*opened, x, sixth.top - 8), PixelOf(*chosen, x, sixth.top - 8));
  EXPECT_NE(PixelOf(*opened, x, y + 20), PixelOf(*chosen, x, y + 20)) << "the highlight shows";
}

}  // namespace
