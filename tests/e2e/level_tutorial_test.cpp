// The first level's tutorial in the real game: once the goal summary is
// closed its panel fades in over the level and holds the floor until its
// button is pressed; the level screen's Skip button ends it and the level
// plays on; taps the current step does not wait for are refused and
// counted; a first-time lesson is given once per player, not again after a
// restart or a new launch. Screenshots of the panel are kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// The tutorial's panel (tools/placeholder_art.txt "tutorial_panel") where
// the script puts it, in pixels; the panel's Next button, in screen points.
constexpr unsigned kTutorialPanel = 0xF4E6C8;
constexpr int kPanelX = 30, kPanelY = 90;
// The panel's Next button (tools/placeholder_art.txt "medium_n"), in pixels:
// a point of it, and points of the panel just right of it and just below.
constexpr unsigned kNextButton = 0x4A7BD0;
constexpr int kNextLeftX = 192, kNextMiddleY = 270, kPastNextX = 342, kBelowNextX = 252, kBelowNextY = 299;
// A first-time lesson's panel (the same art), in pixels, beside its text.
constexpr int kLessonX = 365, kLessonY = 285;

TEST(LevelTutorial, ThePanelFadesInOverTheLevelAndSkipEndsTheTutorial) {
  const int ok = kSummaryOpens + 600;
  {
    GameRun run;
    run.DrawFrames();
    run.AfterMain(kTimedTraces);
    run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
    const RunResult result = run.StartGame(FramesUntil(ok + 1500));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(run.Pixel(kPanelX, kPanelY), kTutorialPanel) << result.output;
    // Next lies wholly on the panel: the panel goes on right of it and below.
    EXPECT_EQ(run.Pixel(kNextLeftX, kNextMiddleY), kNextButton) << result.output;
    EXPECT_EQ(run.Pixel(kPastNextX, kNextMiddleY), kTutorialPanel) << result.output;
    EXPECT_EQ(run.Pixel(kBelowNextX, kBelowNextY), kTutorialPanel) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
    KeepScreenshot(run, "tutorial_panel");
  }
  GameRun run;
  run.DrawFrames();
  run.AfterMain(kTimedTraces);
  const int quit = ok + 6000;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok + 1000, kLevelSkipX, kLevelSkipY) +
            Tap(quit, kPauseButtonX, kPauseButtonY) + Tap(quit + 400, kPauseX, kMapY));
  const RunResult result = run.StartGame(FramesUntil(quit + 900));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(run.Pixel(kPanelX, kPanelY), kTutorialPanel) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The floor's two scripts and its drinks maker; the tutorial's Next button
// and the lessons' Got it, where their scripts put them.
const int kScript1X = Point(610), kScript2X = Point(660), kScriptsY = Point(150);
const int kDrinksX = Point(560), kDrinksY = Point(390);
constexpr int kNextX = 126, kNextY = 135;
constexpr int kGotItX = 288, kGotItY = 171;
// The probe strip on the level screen's left edge, where the floor has
// nothing to tap.
constexpr int kTutorialProbeX = 4, kTutorialProbeY = 150;

// A player, and a strip along the level screen's left edge: a tap on it
// prints the refused taps counted, the hands-full lesson's profile flag,
// the level's play time, how often the heroine had both hands full and the
// actions she has queued.
const char kTutorialProbe[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
local probes = 0
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    table.insert(t, swtCustomButton { name = 'btnTutorialProbe', x = 0, y = 200, w = 16, h = 200, command = function()
      local level = game_probe.level()
      print('probe ' .. probes .. ': invalid ' .. tostring(GetState('NumInvalidClick')) .. ' lesson ' ..
            gsw_getCurrentUserInt('SETTING_TUTORIAL_HANDSFULL', 0) .. ' time ' .. (level and level.playTime or -1) ..
            ' twohand ' .. tostring(GetState('TwoHand')) .. ' queue ' .. (level and level.queue or -1))
      probes = probes + 1
    end })
  end
  return makeDialog(t)
end
)";

struct Probe {
  int invalid = -1, lesson = -1, time = -1, twoHand = -1, queue = -1;
};

std::vector<Probe> Probes(const RunResult& result) {
  std::vector<Probe> probes;
  for (const std::string& line : result.Lines("probe ")) {
    Probe p;
    if (std::sscanf(line.c_str(), "probe %*d: invalid %d lesson %d time %d twohand %d queue %d", &p.invalid,
                    &p.lesson, &p.time, &p.twoHand, &p.queue) == 5) {
      probes.push_back(p);
    }
  }
  return probes;
}

// Frames of 100 ms keep the long runs short in real time.
class TutorialRun : public GameRun {
 public:
  explicit TutorialRun(const std::string& home = std::string()) : GameRun(home) {
    PreloadGameProbe(*this);
    AfterMain(std::string(kTimedTraces) + kTutorialProbe);
    env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  }

  RunResult PlayUntil(int ms) { return StartGame(ms / 100 + 20); }
};

std::string ProbeAt(int ms) { return Tap(ms, kTutorialProbeX, kTutorialProbeY); }

TEST(LevelTutorial, TapsTheStepDoesNotWaitForAreRefusedAndCounted) {
  const int ok = kSummaryOpens + 600, next = ok + 1500;
  TutorialRun run;
  // The scripts tapped while the first step waits for Next; Next lets the
  // actors in and waits for one to ask for a script.
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + ProbeAt(ok + 700) +
            Tap(ok + 900, kScript1X, kScriptsY) + Tap(ok + 1100, kScript2X, kScriptsY) + Tap(next, kNextX, kNextY) +
            ProbeAt(next + 6000));
  const RunResult result = run.PlayUntil(next + 6300);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Probe> probes = Probes(result);
  ASSERT_EQ(probes.size(), 2u) << result.output;
  EXPECT_EQ(probes[0].invalid, 0) << result.output;
  EXPECT_EQ(probes[1].invalid, 2) << result.output;
  // Refused, the heroine never fetched them.
  EXPECT_EQ(probes[1].twoHand, 0) << result.output;
  EXPECT_GT(probes[1].time, probes[0].time) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The tutorial skipped; a juice asked of the drinks maker, both scripts
// fetched, and then the juice fetched: the heroine's hands are full. A
// probe at `probe`.
std::string HandsFullFrom(int skip, int probe) {
  return Tap(skip, kLevelSkipX, kLevelSkipY) + Tap(skip + 600, kDrinksX, kDrinksY) +
         Tap(skip + 900, kScript1X, kScriptsY) + Tap(skip + 1200, kScript2X, kScriptsY) +
         Tap(skip + 1500, kDrinksX, kDrinksY) + ProbeAt(probe);
}

TEST(LevelTutorial, AFirstTimeLessonIsGivenOncePerPlayerNotAfterARestartOrANewLaunch) {
  const int ok = kSummaryOpens + 600, skip = ok + 1000, probe = skip + 9000;
  const std::string firstLife = IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + HandsFullFrom(skip, probe);
  // Full hands the first time: the lesson's panel is up and the profile
  // remembers it.
  TutorialRun run;
  run.DrawFrames();
  run.Input(firstLife);
  const RunResult result = run.PlayUntil(probe + 300);
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<Probe> probes = Probes(result);
  ASSERT_EQ(probes.size(), 1u) << result.output;
  EXPECT_EQ(probes[0].twoHand, 1) << result.output;
  EXPECT_EQ(probes[0].lesson, 1) << result.output;
  EXPECT_EQ(run.Pixel(kLessonX, kLessonY), kTutorialPanel) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  KeepScreenshot(run, "tutorial_lesson");

  // A new launch for the same player: full hands again, no lesson.
  TutorialRun next(run.Home());
  next.DrawFrames();
  next.Input(firstLife);
  const RunResult launched = next.PlayUntil(probe + 300);
  ASSERT_EQ(launched.status, 0) << launched.output;
  probes = Probes(launched);
  ASSERT_EQ(probes.size(), 1u) << launched.output;
  EXPECT_EQ(probes[0].twoHand, 1) << launched.output;
  EXPECT_NE(next.Pixel(kLessonX, kLessonY), kTutorialPanel) << launched.output;
  EXPECT_TRUE(Errors(launched).empty()) << launched.output;

  // A new player: the lesson, Got it, and the level restarted from the
  // pause dialog (the comic, the summary and the tutorial again): full
  // hands again, no lesson.
  TutorialRun restarted;
  restarted.DrawFrames();
  const int restart = probe + 2000, again = restart + 5000;
  restarted.Input(firstLife + Tap(probe + 500, kGotItX, kGotItY) + Tap(restart, kPauseButtonX, kPauseButtonY) +
                  Tap(restart + 400, kPauseX, kRestartY) + Tap(restart + 2400, kComicSkipX, kComicButtonY) +
                  Tap(restart + 4000, kGoalSummaryOkX, kGoalSummaryOkY) + HandsFullFrom(again, again + 9000));
  const RunResult second = restarted.PlayUntil(again + 9300);
  ASSERT_EQ(second.status, 0) << second.output;
  probes = Probes(second);
  ASSERT_EQ(probes.size(), 2u) << second.output;
  EXPECT_EQ(probes[0].lesson, 1) << second.output;
  EXPECT_EQ(probes[1].twoHand, 1) << second.output;
  EXPECT_NE(restarted.Pixel(kLessonX, kLessonY), kTutorialPanel) << second.output;
}

// The floor's garbage can moved right under the hands-full lesson's Got it:
// the tap on Got it ends the lesson and is the button's alone. The floor
// under it takes nothing: the heroine is not sent to the can (she queues
// nothing), and no refused tap is counted.
TEST(LevelTutorial, ALessonsGotItTakesItsTapAloneNotTheFloorUnderIt) {
  const int ok = kSummaryOpens + 600, skip = ok + 1000, probe = skip + 9000;
  TutorialRun run;
  run.DrawFrames();
  const std::string path = run.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(path);
  // The can's place in the scenery; screen points to the location's game
  // units: 1.2 pixels a unit, two pixels a point.
  const std::string can = "<item name=\"garbage\" x=";
  const size_t at = location.find(can);
  ASSERT_NE(at, std::string::npos);
  location.replace(at, location.find(" offsetDepth", at) - at,
                   "<item name=\"garbage\" x=\"" + std::to_string(kGotItX * 10 / 6) + "\" y=\"" +
                       std::to_string(kGotItY * 10 / 6) + "\"");
  zvtest::WriteFile(path, location);
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + HandsFullFrom(skip, probe) +
            Tap(probe + 500, kGotItX, kGotItY) + ProbeAt(probe + 1500));
  const RunResult result = run.PlayUntil(probe + 1800);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Probe> probes = Probes(result);
  ASSERT_EQ(probes.size(), 2u) << result.output;
  EXPECT_EQ(probes[0].lesson, 1) << result.output;
  EXPECT_EQ(probes[1].queue, probes[0].queue) << "the heroine was sent to the can\n" << result.output;
  EXPECT_EQ(probes[1].invalid, probes[0].invalid) << result.output;
  EXPECT_NE(run.Pixel(kLessonX, kLessonY), kTutorialPanel) << "the lesson is over\n" << result.output;
}

}  // namespace
