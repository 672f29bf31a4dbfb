// The map as a player reads it: each state of a level and of a venue has a
// look of its own, the chosen level's highlight sits on its button, and a
// locked venue does nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The first studio up to its sixth level: the first won at expert level,
// the second and fourth won, the third and fifth played and lost (the
// fifth with no point at all: its score card kept only its last score, 0),
// the sixth open and not yet played. The first and the fourth were played
// again and lost: their last scores fall short, their best ones stand.
const char kLevelsOfEveryKind[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)\n"
    "  for level, score in pairs({ [0] = 5000, 1000, 100, 1000 }) do\n"
    "    gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, score)\n"
    "    gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_' .. level, score)\n"
    "  end\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_4', 0)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 100)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_3', 100)\n"
    "end\n";

// A point inside a level button's disc, clear of its number and of the
// chosen level's highlight.
unsigned LevelLook(const hostkit::Image& frame, int level) {
  const Rect r = LevelButton(level);
  return PixelOf(frame, r.left + 8, (r.top + r.bottom) / 2);
}

// How far apart two colours are: their channels' differences added up.
int ColourDistance(unsigned a, unsigned b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return sum;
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
  // A lost level chosen, then the open one.
  TapAt(run, 5000, LevelButton(2));
  Shoot(run, 5300, "map_lost_level_chosen");
  TapAt(run, 5500, LevelButton(5));
  Shoot(run, 5800, "map_open_level_chosen");
  const e2e::RunResult result = run.Play(380);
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
  EXPECT_EQ(LevelLook(*chosen, 2), LevelLook(*chosen, 4)) << "the two lost levels, the second with 0 points";
  // A won level played again and lost still looks won, at its best grade.
  EXPECT_EQ(LevelLook(*opened, 3), LevelLook(*opened, 1)) << "won, then replayed and lost";
  EXPECT_NE(LevelLook(*chosen, 0), LevelLook(*chosen, 2)) << "won at expert level, then replayed and lost";
  // The venue reached and the banners look alike; the venues not reached
  // and the finale of a game not yet ended look locked.
  const Rect first = VenueSlot(1);
  EXPECT_EQ(PixelOf(*chosen, first.left + 10, first.top + 10), PixelOf(*chosen, kMapBanners.left + 10, kMapBanners.top + 10));
  EXPECT_NE(VenueLook(*chosen, 1), VenueLook(*chosen, 2));
  for (int slot = 3; slot <= 6; ++slot) EXPECT_EQ(VenueLook(*chosen, 2), VenueLook(*chosen, slot)) << slot;
  // The chosen level's highlight lies on its button's middle: it lights the
  // button as much above the number as below it, and nothing above the
  // button.
  const Rect sixth = LevelButton(5);
  const int x = (sixth.left + sixth.right) / 2 - 16, y = (sixth.top + sixth.bottom) / 2;
  EXPECT_EQ(PixelOf(*opened, x, y - 20), PixelOf(*opened, x, y + 20));
  EXPECT_EQ(PixelOf(*opened, x, sixth.top - 8), PixelOf(*chosen, x, sixth.top - 8));
  EXPECT_NE(PixelOf(*opened, x, y + 20), PixelOf(*chosen, x, y + 20)) << "the highlight shows";
  // Chosen, a lost level still reads apart from an open level, chosen or
  // not, and keeps its own hue.
  const auto lostChosen = ReadShot(run, "map_lost_level_chosen");
  const auto openChosen = ReadShot(run, "map_open_level_chosen");
  ASSERT_TRUE(lostChosen && openChosen);
  const unsigned lost = LevelLook(*lostChosen, 2);
  for (const unsigned open : {LevelLook(*lostChosen, 5), LevelLook(*openChosen, 5)}) {
    EXPECT_GT(ColourDistance(lost, open), 120) << std::hex << lost << " and " << open;
  }
  EXPECT_LT(ColourDistance(lost, LevelLook(*chosen, 2)), ColourDistance(lost, LevelLook(*lostChosen, 5)));
  // Which colours those are: a lost level is plum, its picture's colour;
  // chosen, the chosen level's glow lies over it as over any chosen level,
  // and it reads as a dusty rose (red well above green and blue, those two
  // alike) inside the glow's gold ring.
  constexpr unsigned kLostPlum = 0x9C4F8A;
  EXPECT_EQ(LevelLook(*chosen, 2), kLostPlum) << std::hex << LevelLook(*chosen, 2);
  const int red = int(lost >> 16 & 0xFF), green = int(lost >> 8 & 0xFF), blue = int(lost & 0xFF);
  EXPECT_TRUE(red > green + 40 && std::abs(green - blue) < 16) << std::hex << lost << " reads as no dusty rose";
  // The chosen level's number reads dark on its highlight.
  const Rect number{sixth.left + 20, sixth.top + 16, sixth.right - 20, sixth.bottom - 16};
  const Rect ink = InkBox(*opened, number, DarkInk);
  EXPECT_LT(ink.left, ink.right) << "no dark number on the chosen level";
}

// The chosen level's balloon shows each judge's verdict as one mark: yes
// (green) where the judge voted, no (red) where not, never both or
// neither. Where the marks lie the probe says.
TEST(FrontEnd, TheLevelBalloonShowsEachJudgeEitherYesOrNo) {
  FrontEndRun run;
  run.DrawFrames();
  std::string probe = "gProbeNames = {";
  for (int j = 0; j < 5; ++j) probe += " 'bmpMetamapJudge" + std::to_string(j) + "Yes',";
  probe += " }\n";
  run.Lua(std::string(kLevelsOfEveryKind) +
          "gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_1_1', 1)\ngsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_1_3', 1)\n" +
          probe);
  TapAt(run, 1500, kMenuPlay);
  TapAt(run, 3600, LevelButton(1));
  Shoot(run, 4600, "map_balloon_judges");
  run.Probe(4700);
  const e2e::RunResult result = run.Play(320);
  ASSERT_EQ(result.status, 0) << result.output;
  const auto frame = ReadShot(run, "map_balloon_judges");
  ASSERT_TRUE(frame);
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE("judge " + std::to_string(j));
    // "flags left,top,right,bottom": where the judge's marks lie.
    const std::string mark = ProbeOf(result, 0, "bmpMetamapJudge" + std::to_string(j) + "Yes");
    Rect r{};
    ASSERT_EQ(std::sscanf(mark.c_str(), "%*s %d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom), 4) << mark;
    int green = 0, red = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const unsigned c = PixelOf(*frame, x, y);
        const int cr = int(c >> 16) & 255, cg = int(c >> 8) & 255, cb = int(c) & 255;
        green += cg > cr + 60 && cg > cb + 60;
        red += cr > cg + 80 && cr > cb + 80;
      }
    }
    const bool yes = j == 1 || j == 3;
    EXPECT_GT(yes ? green : red, 300) << "the judge's own mark";
    EXPECT_EQ(yes ? red : green, 0) << "the other mark shows too";
  }
}

// The venue indicator glows behind the studio of the venue whose levels the
// road shows, where each venue's studio is drawn on the map: the first
// venue's, then the second's once its button is pressed.
TEST(FrontEnd, TheVenueIndicatorMarksTheShownVenuesStudio) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kInSecondLocation);
  TapAt(run, 1500, kMenuPlay);
  TapAt(run, 3300, VenueSlot(1));
  Shoot(run, 3700, "map_first_venue");
  TapAt(run, 3900, VenueSlot(2));
  Shoot(run, 4300, "map_second_venue");
  const e2e::RunResult result = run.Play(300);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  const auto first = ReadShot(run, "map_first_venue");
  const auto second = ReadShot(run, "map_second_venue");
  ASSERT_TRUE(first && second);
  // The studios' places (the indicator's, in pixels) and the map's ground.
  const Rect studios[] = {{178, 334, 234, 378}, {420, 214, 476, 258}};
  const unsigned ground = PixelOf(*first, 600, 150);
  for (const Rect& studio : studios) {
    const int cx = (studio.left + studio.right) / 2, cy = (studio.top + studio.bottom) / 2;
    EXPECT_NE(PixelOf(*first, cx, cy), ground) << "a studio is drawn at " << cx << "," << cy;
    EXPECT_EQ(PixelOf(*first, cx, cy), PixelOf(*second, cx, cy)) << "the studio itself stays";
  }
  // The glow: just inside the place's edge, beside the studio's banner, the
  // shown venue's place lights and the other's shows the ground.
  auto glow = [](const hostkit::Image& frame, const Rect& r) { return PixelOf(frame, r.left + 6, (r.top + r.bottom) / 2); };
  EXPECT_NE(glow(*first, studios[0]), ground);
  EXPECT_EQ(glow(*first, studios[1]), ground);
  EXPECT_EQ(glow(*second, studios[0]), ground);
  EXPECT_NE(glow(*second, studios[1]), ground);
}

// The studios reached are on the map, and a tap on one chooses it as its
// key does, each time; a studio not reached yet is not on the map, and a
// tap on its place is one on the map's ground (the balloon goes back to
// the chosen level).
TEST(FrontEnd, ATapOnAStudioReachedOnTheMapChoosesItAndOneNotReachedIsNotThere) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(std::string(kInSecondLocation) + "gProbeNames = { 'lblMetamapVenueName' }\n");
  // The studios' places (the indicator's, in pixels): the first, the
  // second and the third; their banners' middles.
  const Rect studios[] = {{178, 334, 234, 378}, {420, 214, 476, 258}, {780, 164, 836, 208}};
  auto middle = [](const Rect& r) { return Rect{r.left + 20, r.top + 14, r.left + 40, r.top + 30}; };
  TapAt(run, 1500, kMenuPlay);
  Shoot(run, 3200, "map_studios_reached");
  TapAt(run, 3300, middle(studios[0]));
  run.Probe(3600);
  TapAt(run, 3800, middle(studios[1]));
  run.Probe(4100);
  TapAt(run, 4300, middle(studios[0]));
  run.Probe(4600);
  TapAt(run, 4800, middle(studios[2]));
  run.Probe(5100);
  const e2e::RunResult result = run.Play(340);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(result.Lines("Warning").size(), result.Lines("Warning: HTTP request").size()) << result.output;
  const std::string first = "selected 9 balloon 3 unlock 0 metagame 0 trophy 0";
  const std::string second = "selected 13 balloon 3 unlock 0 metagame 0 trophy 0";
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), first) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Hospital studio") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), second) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapVenueName")), "110 Courtroom studio") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), first) << result.output;
  // The third studio's place: the map's ground.
  EXPECT_EQ(ProbeOf(result, 3, "metamap"), "selected 9 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  const auto map = ReadShot(run, "map_studios_reached");
  ASSERT_TRUE(map);
  const unsigned ground = PixelOf(*map, 600, 150);
  for (int i = 0; i < 2; ++i) {
    const Rect m = middle(studios[i]);
    EXPECT_NE(PixelOf(*map, (m.left + m.right) / 2, (m.top + m.bottom) / 2), ground) << "studio " << i + 1;
  }
  const Rect third = middle(studios[2]);
  EXPECT_EQ(PixelOf(*map, (third.left + third.right) / 2, (third.top + third.bottom) / 2), ground)
      << "the third studio is on the map";
}

}  // namespace
