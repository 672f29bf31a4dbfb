// A new studio opening on the map, as the player meets it after winning the
// last level of a studio: the curtain closes over the map, rises on the new
// studio's opening (its evening sky with drifting clouds, the set growing to
// a fanfare, sparks, the title typed out and the studio's name, and a note
// that its floor and its money start afresh), and after
// Continue closes over it again and rises on the map, which then unlocks
// the new studio, and seconds later nothing of the opening shows over it.
// A player who leaves the map before the opening meets it, and the trophy
// that waited for it, on the next map, also after a restart.
// Frames are read back and kept; the fanfare is read from the
// audio output on the game's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e/coarse_frames.h"
#include "e2e/front_end_frames.h"
#include "e2e/services_sight.h"
#include "support/wave_output.h"

// A namespace of its own: the test programs compile in unity batches.
namespace new_studio {

using namespace e2e;

// A player who has just won the last level of the first studio: the map is
// to open the second.
const char kWonFirstStudio[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 0)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_9', 900)\n"
    "  gsw_setCurrentUserInt('SETTING_UNLOCK_NEXT_LEVEL', 1)\n"
    "end\n"
    "gProbeNames = { 'animNewStudio', 'lblMetamapVenueName', 'btnLevel0' }\n";

constexpr Rect kContinue{700, 630, 940, 710};
// The row the curtains are measured on: below the set of the opening and
// above its texts, through the map's road and Play.
constexpr int kRow = 600;
constexpr unsigned kMapGreen = 0x4B7F52, kTitleGold = 0xFFD860;
// The fanfare's tone (tools/bundle_sounds.txt).
constexpr double kFanfareHz = 1940;

// The curtains' red folds and their gold fringe.
bool Curtain(unsigned c) {
  const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
  const bool folds = r >= 45 && g <= 22 && b <= 36 && r > 2 * b;
  return folds || c == 0xE0B040 || c == 0xB08020;
}

// How far the curtains reach into the row from each side, in pixels.
struct Reach {
  int left = 0, right = 0;
};
Reach CurtainReach(const hostkit::Image& frame) {
  Reach reach;
  while (reach.left < frame.Width() && Curtain(PixelOf(frame, reach.left, kRow))) ++reach.left;
  while (reach.right < frame.Width() && Curtain(PixelOf(frame, frame.Width() - 1 - reach.right, kRow))) ++reach.right;
  return reach;
}

// How many pixels of the row between the curtains have the colour.
int BetweenTheCurtains(const hostkit::Image& frame, unsigned colour) {
  const Reach reach = CurtainReach(frame);
  int n = 0;
  for (int x = reach.left; x < frame.Width() - reach.right; ++x) n += PixelOf(frame, x, kRow) == colour;
  return n;
}

// The clouds along a row above the set: where the drawn clouds are light.
std::vector<bool> CloudRow(const hostkit::Image& frame, int y) {
  std::vector<bool> light(size_t(frame.Width()));
  for (int x = 0; x < frame.Width(); ++x) light[size_t(x)] = Brightness(PixelOf(frame, x, y)) > 3 * 160;
  return light;
}

// How far the clouds of `later` lie left of those of `earlier`: the shift
// that lays the one row best over the other.
int CloudDrift(const std::vector<bool>& earlier, const std::vector<bool>& later) {
  int best = -1, bestMatches = -1;
  for (int shift = 0; shift < 200; ++shift) {
    int matches = 0;
    for (size_t x = 0; x + size_t(shift) < earlier.size(); ++x) matches += later[x] == earlier[x + size_t(shift)];
    if (matches > bestMatches) {
      bestMatches = matches;
      best = shift;
    }
  }
  return best;
}

// The sparks' bright warm pixels around a corner of the set.
int Sparks(const hostkit::Image& frame, const Rect& around) {
  int n = 0;
  for (int y = around.top; y < around.bottom; ++y) {
    for (int x = around.left; x < around.right; ++x) {
      const unsigned c = PixelOf(frame, x, y);
      n += (c >> 16 & 0xFF) >= 240 && (c >> 8 & 0xFF) >= 180;
    }
  }
  return n;
}

int Width(const Rect& box) { return box.right - box.left; }

// The curtains and the opening are read at moments of their play, on the
// default clock's frames or on frames that play them alike; the menu before Play, and the map standing still
// after, on coarse ones (nobody reads the menu's frames, and what stands
// still shows the same on any frame). A run that reads the opening only once
// it stands whole, and the map only once its curtain is up, passes the
// curtains on frames of one key frame of their cutscenes (made at 30 frames
// a second): about half as many frames as the default clock's.
constexpr int kMenuUntil = 1400;
constexpr int kDefaultFrameMs = 16, kKeyFrameMs = 1000 / 30;
// The curtain moves on a task of 33 ms, which on the default clock's frames
// runs every third frame and moves it a key frame: on frames three times as
// long it runs every frame and moves it the same, so that the curtain closes
// and rises as on the default clock, on a third of the frames.
constexpr int kCurtainTickMs = 3 * kDefaultFrameMs;
std::string FrameStep(int ms, int step) { return std::to_string(ms) + " frame-step " + std::to_string(step) + "\n"; }
void CoarseMenu(FrontEndRun& run, int step = kDefaultFrameMs) {
  OnCoarseFrames(run);
  run.input += FrameStep(kMenuUntil, step);
}
// The frames to `ms`, on frames of `step` from kMenuUntil on.
int FramesTo(int ms, int step = kDefaultFrameMs) { return CoarseFrames(kMenuUntil) + (ms - kMenuUntil) / step; }

TEST(FrontEnd, ANewStudioOpensBetweenTheCurtainsAndTheMapShowsItAfter) {
  FrontEndRun run;
  run.DrawFrames();
  const std::string wave = run.dir.file("out.wav");
  run.env["HOSTKIT_WAVE_FILE"] = wave;
  run.Lua(kWonFirstStudio);
  // The words of the opening's note, as its window holds them.
  zvtest::WriteFile(run.Script("newstudio.lua"),
                    zvtest::ReadFile(run.Script("newstudio.lua")) +
                        "\nlocal note = game_probe.window('lblNewStudioFreshStart')\n"
                        "print('opening note: ' .. (note and note.text or 'missing'))\n");
  CoarseMenu(run, kCurtainTickMs);
  TapAt(run, 1500, kMenuPlay);
  // The map comes after the menu's clapper, at about 2.2 s, and its curtain
  // closes at once.
  Shoot(run, 2500, "new_studio_1_curtain_closes_over_the_map");
  Shoot(run, 3000, "new_studio_2_curtain_shut");
  // The opening plays on the default clock's frames.
  run.input += FrameStep(3000, kDefaultFrameMs);
  Shoot(run, 3500, "new_studio_3_curtain_rises_on_the_opening");
  Shoot(run, 4600, "new_studio_4_title_typed");
  Shoot(run, 4800, "new_studio_5_opening");
  Shoot(run, 5800, "new_studio_6_opening_later");
  TapAt(run, 6000, kContinue);
  run.input += FrameStep(6000, kCurtainTickMs);
  Shoot(run, 6500, "new_studio_7_curtain_closes_over_the_opening");
  Shoot(run, 7000, "new_studio_8_curtain_shut_again");
  Shoot(run, 7500, "new_studio_9_curtain_rises_on_the_map");
  // The curtain up, the map unlocks the new studio's first level; nothing is
  // read of the curtain's last rise.
  run.input += FrameStep(7600, kKeyFrameMs);
  Shoot(run, 9200, "new_studio_10_map_of_the_new_studio");
  run.Probe(9300);
  // Seconds later the map stands as it was: nothing of the opening comes
  // back over it.
  run.input += FrameStep(9400, 100);
  Shoot(run, 12200, "new_studio_11_map_5_seconds_after_continue");
  Shoot(run, 13200, "new_studio_12_map_6_seconds_after_continue");
  run.input += FrameStep(13300, kKeyFrameMs);
  // The map takes the first tap after the curtain: the first studio chosen.
  TapAt(run, 13500, VenueSlot(1));
  run.Probe(13700);
  const RunResult result = run.Play(FramesTo(3000, kCurtainTickMs) + (6000 - 3000) / kDefaultFrameMs + (7600 - 6000) / kCurtainTickMs + (9400 - 7600) / kKeyFrameMs + (13300 - 9400) / 100 +
                                    (13960 - 13300) / kKeyFrameMs);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("not found")) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The curtain closes over the map: the road between the curtains, then
  // nothing but curtain.
  if (auto closing = ReadShot(run, "new_studio_1_curtain_closes_over_the_map")) {
    const Reach reach = CurtainReach(*closing);
    EXPECT_GT(reach.left, 40);
    EXPECT_GT(reach.right, 40);
    EXPECT_GT(BetweenTheCurtains(*closing, kMapGreen), 100) << "the map shows between the curtains";
  }
  if (auto shut = ReadShot(run, "new_studio_2_curtain_shut")) {
    const Reach reach = CurtainReach(*shut);
    EXPECT_EQ(reach.left, shut->Width()) << "the row is curtain from side to side";
  }
  // It rises on the opening: its sky between the curtains, no map.
  if (auto rising = ReadShot(run, "new_studio_3_curtain_rises_on_the_opening")) {
    const Reach reach = CurtainReach(*rising);
    EXPECT_GT(reach.left, 40);
    EXPECT_LT(reach.left, 400);
    EXPECT_EQ(BetweenTheCurtains(*rising, kMapGreen), 0);
  }
  // The opening: the title being typed, then whole; the studio's name; the
  // set in the middle; sparks at its feet; clouds drifting left.
  std::shared_ptr<hostkit::Image> typing = ReadShot(run, "new_studio_4_title_typed");
  std::shared_ptr<hostkit::Image> opening = ReadShot(run, "new_studio_5_opening");
  std::shared_ptr<hostkit::Image> later = ReadShot(run, "new_studio_6_opening_later");
  ASSERT_TRUE(typing && opening && later);
  const Rect kTitle{0, 0, 960, 110}, kName{130, 610, 690, 690};
  auto gold = [](unsigned c) {
    return std::abs(int(c >> 16 & 0xFF) - int(kTitleGold >> 16 & 0xFF)) <= 24 &&
           std::abs(int(c >> 8 & 0xFF) - int(kTitleGold >> 8 & 0xFF)) <= 24 &&
           std::abs(int(c & 0xFF) - int(kTitleGold & 0xFF)) <= 40;
  };
  auto white = [](unsigned c) { return Brightness(c) > 3 * 235; };
  const Rect typed = InkBox(*typing, kTitle, gold), whole = InkBox(*later, kTitle, gold);
  EXPECT_GT(Width(typed), 40) << "part of the title is typed";
  EXPECT_LT(Width(typed), Width(whole) * 3 / 4) << "and only part";
  EXPECT_GT(Width(whole), 600) << "the whole title";
  EXPECT_GT(whole.left, 60);
  EXPECT_LT(whole.right, 900);
  const Rect name = InkBox(*later, kName, white);
  EXPECT_GT(Width(name), 250) << "the studio's name";
  EXPECT_EQ(CurtainReach(*later).left, 0) << "the curtain is up";
  EXPECT_NE(PixelOf(*later, 480, 400), PixelOf(*later, 480, 690)) << "the set stands in the middle of the sky";
  // The note in the corner says what the new studio starts without: the old
  // one's upgrades and its money.
  const std::vector<std::string> notes = result.Lines("opening note: ");
  const std::string note = notes.empty() ? std::string() : notes[0];
  EXPECT_NE(note.find("Upgrades stay in the studio that bought them"), std::string::npos) << result.output;
  EXPECT_NE(note.find("only what its own levels earn"), std::string::npos) << result.output;
  auto pale = [](unsigned c) { return (c >> 16 & 0xFF) >= 200 && (c >> 8 & 0xFF) >= 180 && (c & 0xFF) < 200; };
  EXPECT_GT(Width(InkBox(*later, Rect{10, 585, 295, 715}, pale)), 200) << "the note, drawn in the corner";
  EXPECT_GT(Sparks(*later, Rect{160, 420, 310, 590}), 200) << "sparks at the set's left foot";
  EXPECT_GT(Sparks(*later, Rect{650, 420, 800, 590}), 200) << "and at its right";
  EXPECT_EQ(Sparks(*later, Rect{400, 420, 550, 590}), 0) << "none in the middle of the set";
  // A second of a band that crosses its 960 pixels in 16 s: 60 pixels left.
  const std::vector<bool> before = CloudRow(*opening, 170), after = CloudRow(*later, 170);
  EXPECT_GT(std::count(before.begin(), before.end(), true), 150) << "clouds in the sky";
  EXPECT_NEAR(CloudDrift(before, after), 60, 6);

  // Continue: the curtain closes over the opening and rises on the map, now
  // at the new studio.
  if (auto closing = ReadShot(run, "new_studio_7_curtain_closes_over_the_opening")) {
    EXPECT_GT(CurtainReach(*closing).left, 40);
    EXPECT_EQ(BetweenTheCurtains(*closing, kMapGreen), 0) << "the opening is still behind";
  }
  if (auto shut = ReadShot(run, "new_studio_8_curtain_shut_again")) {
    EXPECT_EQ(CurtainReach(*shut).left, shut->Width());
  }
  if (auto rising = ReadShot(run, "new_studio_9_curtain_rises_on_the_map")) {
    EXPECT_GT(CurtainReach(*rising).left, 40);
    EXPECT_GT(BetweenTheCurtains(*rising, kMapGreen), 100);
    // It rises on the new studio: its road between the curtains is the road
    // the map keeps (the new studio's first level open, the others locked),
    // not the old studio's for a moment; the first level's button, where
    // the new level's star plays, aside.
    if (auto settled = ReadShot(run, "new_studio_11_map_5_seconds_after_continue")) {
      const Reach reach = CurtainReach(*rising);
      const FrameBox road{std::max(reach.left, 120), 190, std::min(rising->Width() - reach.right, 600), 500};
      ASSERT_LT(road.left, road.right);
      EXPECT_EQ(PixelsChanged(*rising, *settled, road), 0) << "the old studio's road under the rising curtain";
    }
  }
  if (auto map = ReadShot(run, "new_studio_10_map_of_the_new_studio")) {
    EXPECT_EQ(CurtainReach(*map).left, 0);
    EXPECT_EQ(CurtainReach(*map).right, 0);
    for (const char* later : {"new_studio_11_map_5_seconds_after_continue", "new_studio_12_map_6_seconds_after_continue"}) {
      if (auto again = ReadShot(run, later)) {
        EXPECT_EQ(PixelsChanged(*map, *again, kWholeFrame), 0) << later;
      }
    }
  }
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 10 balloon 3 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "animNewStudio"), "missing") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Courtroom studio") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnLevel0")), "111 1") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 3 unlock 0 metagame 0 trophy 0") << result.output;

  // The fanfare sounds once, a second long, as the set grows: after the
  // curtain has shut over the map, before the title is typed.
  const std::vector<int> out = zvtest::ReadWaveLeftChannel(wave);
  const size_t rate = zvtest::kWaveRate, window = rate / 50;
  double strongest = 0;
  for (size_t at = 0; at + window <= out.size(); at += window) {
    strongest = std::max(strongest, zvtest::TonePower(out, at, window, kFanfareHz));
  }
  ASSERT_GT(strongest, 0) << "the fanfare was heard";
  size_t from = out.size(), to = 0;
  for (size_t at = 0; at + window <= out.size(); at += window) {
    if (zvtest::TonePower(out, at, window, kFanfareHz) < strongest / 100) continue;
    from = std::min(from, at);
    to = at + window;
  }
  EXPECT_GT(double(from) / rate, 3.0);
  EXPECT_LT(double(from) / rate, 4.0);
  EXPECT_NEAR(double(to - from) / rate, 1.0, 0.05);

  // The next visit to the map opens no studio again.
  FrontEndRun next(run.Home());
  OnCoarseFrames(next);
  next.Lua(kWonFirstStudio);
  TapAt(next, 1500, kMenuPlay);
  next.Probe(3500);
  const RunResult again = next.Play(CoarseFrames(3800));
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "metamap"), "selected 10 balloon 1 unlock 0 metagame 0 trophy 0") << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "animNewStudio"), "missing") << again.output;
}

// The last studio, the season finale's stage, opens the same way after the
// fourth studio's last level: its own set and name between the curtains,
// and the map at the fifth venue after Continue.
TEST(FrontEnd, TheSeasonFinalesStageOpensWithItsOwnSetAndName) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua("if gsw_getNumUsers() == 0 then\n"
          "  gsw_createNewUser('Ann')\n"
          "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\n"
          "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 0)\n"
          "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_3_9', 900)\n"
          "  gsw_setCurrentUserInt('SETTING_UNLOCK_NEXT_LEVEL', 1)\n"
          "end\n"
          "gProbeNames = { 'animNewStudio', 'lblMetamapVenueName' }\n");
  CoarseMenu(run, kKeyFrameMs);
  TapAt(run, 1500, kMenuPlay);
  Shoot(run, 5800, "new_studio_finale_stage_opening");
  TapAt(run, 6000, kContinue);
  Shoot(run, 9200, "new_studio_finale_stage_map");
  run.Probe(9300);
  const RunResult result = run.Play(FramesTo(9640, kKeyFrameMs));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("not found")) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  std::shared_ptr<hostkit::Image> opening = ReadShot(run, "new_studio_finale_stage_opening");
  ASSERT_TRUE(opening);
  EXPECT_EQ(CurtainReach(*opening).left, 0) << "the curtain is up";
  // The stage's set: its dark velvet in the middle of the sky.
  int velvet = 0;
  for (int y = 300; y < 500; ++y) {
    for (int x = 330; x < 630; ++x) {
      const unsigned c = PixelOf(*opening, x, y);
      const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
      velvet += r > 2 * g && r > b && r < 160;
    }
  }
  EXPECT_GT(velvet, 5000) << "the stage's velvet stands on the set";
  EXPECT_GT(Sparks(*opening, Rect{160, 420, 310, 590}), 200) << "sparks at the set's feet";
  EXPECT_GT(Width(InkBox(*opening, Rect{0, 0, 960, 110}, [](unsigned c) { return c == kTitleGold; })), 400)
      << "the title";
  EXPECT_GT(Width(InkBox(*opening, Rect{130, 610, 690, 690}, [](unsigned c) { return Brightness(c) > 3 * 235; })),
            200)
      << "the studio's name";
  if (auto map = ReadShot(run, "new_studio_finale_stage_map")) {
    EXPECT_EQ(CurtainReach(*map).left, 0) << "the curtain is up on the map";
  }
  EXPECT_EQ(ProbeOf(result, 0, "animNewStudio"), "missing") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Gala studio") << result.output;
}

// The same player, every level of the first studio won at expert level:
// the trophies screen awards the first expert trophy, whose popup waits on
// the map for the studio's unlock.
const char kWonFirstStudioAtExpert[] =
    "if gsw_getCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 0) == 0 then\n"
    "  for level = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 2000) end\n"
    "end\n"
    "table.insert(gProbeNames, 'lblMetamapNewTrophieTitle')\n";

// The studio's opening on screen: the curtain up, the title and the
// studio's name written.
void ExpectTheOpening(const hostkit::Image& frame, const std::string& when) {
  EXPECT_EQ(CurtainReach(frame).left, 0) << when << ": the curtain is up";
  EXPECT_GT(Width(InkBox(frame, Rect{0, 0, 960, 110}, [](unsigned c) { return c == kTitleGold; })), 400)
      << when << ": the opening's title";
  EXPECT_GT(Width(InkBox(frame, Rect{130, 610, 690, 690}, [](unsigned c) { return Brightness(c) > 3 * 235; })), 200)
      << when << ": the studio's name";
}

// The trophy's popup over the map.
constexpr unsigned kTrophyPopup = 0x202838;
int TrophyPopup(const hostkit::Image& frame) {
  return PixelsOf(frame, kTrophyPopup, FrameBox{kTrophyContinue.left, kTrophyContinue.top, kTrophyContinue.right,
                                               kTrophyContinue.bottom});
}

// The trophy won on the trophies screen, then Play: the curtain closes over
// the map for the opening, and a tap on the map and its Back within half a
// second lead to the menu, which probe 0 looks at. Returns when the menu
// takes taps again.
int LeaveTheMapAtTheCurtain(FrontEndRun& run) {
  OnCoarseFrames(run);
  run.Lua(std::string(kWonFirstStudio) + kWonFirstStudioAtExpert);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2300, kBack);
  TapAt(run, 2700, kMenuPlay);
  Shoot(run, 3500, "new_studio_left_curtain_closing");
  TapAt(run, 3600, Rect{400, 300, 440, 340});
  TapAt(run, 3900, kMapBack);
  run.Probe(4600);
  return 5000;
}

// What the run saw of the leaving: the curtain closing over the map, then
// the menu.
void ExpectTheMapLeftAtTheCurtain(const FrontEndRun& run, const RunResult& result) {
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "mainmenu"), "missing") << "not on the menu\n" << result.output;
  if (auto closing = ReadShot(run, "new_studio_left_curtain_closing")) {
    EXPECT_GT(CurtainReach(*closing).left, 40);
    EXPECT_GT(BetweenTheCurtains(*closing, kMapGreen), 100) << "the map shows between the curtains";
  }
}

// The opening, then the map's unlock of the new studio, then the trophy's
// popup and its Continue, from `ms` (the map's Play on the menu), with a
// probe of the popup and one after it. Returns when all is done.
int MeetTheOpeningAndTheTrophy(FrontEndRun& run, int ms, const std::string& when) {
  TapAt(run, ms, kMenuPlay);
  Shoot(run, ms + 4800, "new_studio_owed_opening_" + when);
  TapAt(run, ms + 5000, kContinue);
  Shoot(run, ms + 8600, "new_studio_owed_trophy_" + when);
  run.Probe(ms + 8700);
  TapAt(run, ms + 8900, kTrophyContinue);
  run.Probe(ms + 9300);
  return ms + 9600;
}

// What the run saw of that; `probe` is the number of its first probe.
void ExpectTheOpeningAndTheTrophy(const FrontEndRun& run, const RunResult& result, int probe,
                                  const std::string& when) {
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  if (auto opening = ReadShot(run, "new_studio_owed_opening_" + when)) ExpectTheOpening(*opening, when);
  if (auto popup = ReadShot(run, "new_studio_owed_trophy_" + when)) {
    EXPECT_GT(TrophyPopup(*popup), 50000) << when << ": no trophy popup";
    EXPECT_EQ(CurtainReach(*popup).left, 0) << when;
  }
  // The map unlocked the new studio, and announces the trophy until it is
  // continued past.
  EXPECT_EQ(ProbeOf(result, probe, "metamap"), "selected 10 balloon 3 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapNewTrophieTitle")), "110 Rising star") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapVenueName")), "110 Courtroom studio") << result.output;
  EXPECT_EQ(ProbeOf(result, probe + 1, "metamap"), "selected 10 balloon 3 unlock 0 metagame 0 trophy 0")
      << result.output;
}

// A player who leaves the map as the curtain closes for a new studio's
// opening meets the opening, and then the trophy won before it, on the map
// the menu's Play opens next; the map after that has neither.
TEST(FrontEnd, ANewStudiosOpeningLeftAtItsCurtainComesOnTheNextMapWithTheTrophy) {
  FrontEndRun run;
  run.DrawFrames();
  const int menu = LeaveTheMapAtTheCurtain(run);
  const int done = MeetTheOpeningAndTheTrophy(run, menu, "after_play");
  const RunResult result = run.Play(CoarseFrames(done));
  ExpectTheMapLeftAtTheCurtain(run, result);
  ExpectTheOpeningAndTheTrophy(run, result, 1, "after_play");

  // The next map: the new studio, no curtain, no popup.
  FrontEndRun next(run.Home());
  next.DrawFrames();
  OnCoarseFrames(next);
  next.Lua(std::string(kWonFirstStudio) + kWonFirstStudioAtExpert);
  TapAt(next, 1500, kMenuPlay);
  Shoot(next, 3500, "new_studio_owed_nothing_again");
  next.Probe(3600);
  const RunResult again = next.Play(CoarseFrames(3900));
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "metamap"), "selected 10 balloon 1 unlock 0 metagame 0 trophy 0") << again.output;
  if (auto map = ReadShot(next, "new_studio_owed_nothing_again")) {
    EXPECT_EQ(CurtainReach(*map).left, 0);
    EXPECT_EQ(TrophyPopup(*map), 0);
  }
}

// The same, with the game ended at the menu and started again: the opening
// and the trophy are still owed.
TEST(FrontEnd, ANewStudiosOpeningLeftAtItsCurtainComesAfterARestartWithTheTrophy) {
  FrontEndRun run;
  run.DrawFrames();
  const int menu = LeaveTheMapAtTheCurtain(run);
  const RunResult result = run.Play(CoarseFrames(menu));
  ExpectTheMapLeftAtTheCurtain(run, result);

  FrontEndRun restarted(run.Home());
  restarted.DrawFrames();
  OnCoarseFrames(restarted);
  restarted.Lua(std::string(kWonFirstStudio) + kWonFirstStudioAtExpert);
  const int done = MeetTheOpeningAndTheTrophy(restarted, 1500, "after_restart");
  const RunResult again = restarted.Play(CoarseFrames(done));
  ExpectTheOpeningAndTheTrophy(restarted, again, 0, "after_restart");
}

// A full-screen ad that covers the map as it opens keeps the opening
// waiting: the curtain closes over the map only once the player has closed
// the ad, and the opening plays after it whole.
TEST(FrontEnd, ANewStudiosOpeningWaitsForTheAdOverTheMap) {
  FrontEndRun run;
  run.DrawFrames();
  OnCoarseFrames(run);
  run.env["HOSTKIT_AD_FILL"] = "1";
  run.Lua(kWonFirstStudio);
  TapAt(run, 1500, kMenuPlay);
  Shoot(run, 3800, "new_studio_ad_over_the_map");
  TapAt(run, 4000, Rect{440, 320, 520, 400});
  Shoot(run, 4400, "new_studio_curtain_after_the_ad");
  Shoot(run, 8800, "new_studio_opening_after_the_ad");
  const RunResult result = run.Play(CoarseFrames(8900));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(result.Lines("ad network: interstitial shown").size(), 1u) << result.output;
  EXPECT_EQ(result.Lines("trace: interstitial closed").size(), 1u) << result.output;
  const auto ad = ReadShot(run, "new_studio_ad_over_the_map");
  const auto curtain = ReadShot(run, "new_studio_curtain_after_the_ad");
  const auto opening = ReadShot(run, "new_studio_opening_after_the_ad");
  ASSERT_TRUE(ad && curtain && opening);
  // Under the ad nothing of the curtain or the opening; after it the
  // curtain closing over the map, then the opening.
  EXPECT_GT(PixelsOf(*ad, kAdBackdrop, kWholeFrame), 100000) << "no ad over the map";
  EXPECT_EQ(PixelsOf(*curtain, kAdBackdrop, kWholeFrame), 0) << "the ad is still up";
  EXPECT_GT(CurtainReach(*curtain).left, 40);
  EXPECT_GT(BetweenTheCurtains(*curtain, kMapGreen), 100) << "the map shows between the curtains";
  ExpectTheOpening(*opening, "after the ad");
}

// What a frame draws while a studio's opening plays: its sky hides the map
// under it, so the map is not drawn behind it; back on the map, the map is
// drawn again. A tap on the strip at the opening's left edge prints what a
// frame draws; the map's probe does too and, after the first opening, opens
// the studio's opening again, which draws alone as the first did.
const char kDrawnProbe[] = R"lua(
local openings = 0
local makeDialogOf = MakeDialog
function MakeDialog(t)
  if t.name == 'newstudio' then
    openings = openings + 1
    table.insert(t, swtCustomButton { name = 'btnDrawnProbe', x = 0, y = 200, w = 16, h = 200, command = function()
      print('opening ' .. openings .. ' draws: ' .. game_probe.drawnModals())
    end })
  end
  return makeDialogOf(t)
end
function gProbeLua()
  if openings == 1 then
    table.insert(gCommandQueue, function() CloseCurtain_Metamap("DoModal('scripts/newstudio.lua')") end)
  end
  return 'draws ' .. game_probe.drawnModals()
end
)lua";

TEST(FrontEnd, ANewStudioOpeningDrawsNothingOfTheMapUnderIt) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(std::string(kWonFirstStudio) + kDrawnProbe);
  OnCoarseFrames(run);
  TapAt(run, 1500, kMenuPlay);
  // On coarse frames throughout: the opening is read once its curtain is up,
  // the map once its own is.
  // The first opening, its curtain up; Continue; the map, whose probe opens
  // the second; its curtain up; Continue; the map again.
  const int kOpenings[] = {5000, 11000};
  for (int i = 0; i < 2; ++i) {
    const int at = kOpenings[i];
    Shoot(run, at, "new_studio_drawn_" + std::to_string(i + 1) + "_opening");
    run.Probe(at + 50);
    TapAt(run, at + 600, kContinue);
    run.Probe(at + 3300);
  }
  const RunResult result = run.Play(CoarseFrames(14400));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  for (int i = 0; i < 2; ++i) {
    const std::string opening = "opening " + std::to_string(i + 1) + " draws: ";
    EXPECT_EQ(result.Lines(opening), std::vector<std::string>{opening + "newstudio"}) << result.output;
    EXPECT_EQ(ProbeOf(result, i, "lua"), "draws metamap") << result.output;
    // What the frame shows is the opening, the curtain up, nothing of the
    // map through it.
    if (auto shot = ReadShot(run, "new_studio_drawn_" + std::to_string(i + 1) + "_opening")) {
      EXPECT_EQ(CurtainReach(*shot).left, 0);
      EXPECT_EQ(BetweenTheCurtains(*shot, kMapGreen), 0);
      const std::vector<bool> clouds = CloudRow(*shot, 170);
      EXPECT_GT(std::count(clouds.begin(), clouds.end(), true), 150) << "clouds in the sky";
    }
  }
}

}  // namespace new_studio
