// The first level's tutorial in the real game: once the goal summary is
// closed its panel fades in over the level and holds the floor until its
// button is pressed, which moves the lesson on; the level screen's Skip
// button ends it and the level plays on; followed step by step, its panel
// never covers what the step names nor Aunt Dodir and her bubble, and its
// pointer bobs where it last moved to; taps the current step does not
// wait for are refused and counted; a first-time lesson is given once per
// player, not again after a restart or a new launch. Frames of the panel
// are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/floor_sight.h"
#include "e2e/frame_regions.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "e2e/look_game_sight.h"
#include "hostkit/image.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// The tutorial's panel (tools/sample_art.txt "tutorial_panel").
constexpr unsigned kTutorialPanel = 0xF4E6C8;
// A first-time lesson's panel (the same art), in pixels, left of its Got
// it: the hands-full lesson's, in the middle of the floor below the set.
constexpr int kLessonX = 185, kLessonY = 500;
// The first step's Next, in screen points, as the first case finds it drawn.
constexpr int kNextX = 90, kNextY = 229;

// The lesson's first panel fades in over the level once the goal summary is
// closed, its Next wholly on it; the panel holds until Next, which moves
// the lesson on (Next goes, the pointer shows what the next text talks
// about); the level screen's Skip ends the lesson and the level plays on.
TEST(LevelTutorial, ThePanelFadesInOverTheLevelNextMovesItOnAndSkipEndsIt) {
  const int ok = kSummaryOpens + 600;
  LiveGame game;
  // Frames of 100 ms: the frames looked at are seconds apart.
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  game.Begin();
  game.Send(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight eye(game);
  try {
    eye.Look(ok + 1500, "tutorial_panel");
    const FrameRegion panel = eye.Panel();
    ASSERT_TRUE(panel.Found()) << eye.Where();
    const FrameRegion next = eye.Find(kSightLessonButton, FloorSight::Around(panel, 0), 2000);
    ASSERT_TRUE(next.Found()) << eye.Where();
    // Next lies wholly on the panel: the panel goes on right of it and
    // below it, and the other cases tap it where it is drawn.
    EXPECT_TRUE(next.left > panel.left && next.right < panel.right && next.bottom < panel.bottom)
        << next.Describe() << " on " << panel.Describe() << " " << eye.Where();
    EXPECT_EQ(PixelOf(eye.Frame(), next.right + 6, next.MiddleY()), kTutorialPanel) << eye.Where();
    EXPECT_EQ(PixelOf(eye.Frame(), next.MiddleX(), next.bottom + 4), kTutorialPanel) << eye.Where();
    EXPECT_TRUE(kNextX * 2 > next.left && kNextX * 2 < next.right && kNextY * 2 > next.top && kNextY * 2 < next.bottom)
        << next.Describe() << " " << eye.Where();
    // Its caption: dark ink on the key.
    EXPECT_GT(eye.Find(0x000000, FloorSight::Around(next, 0), 20, 60).count, 0) << eye.Where();
    // The panel holds while nothing is pressed.
    eye.Look(3000, "tutorial_panel_held");
    EXPECT_TRUE(eye.Panel().Found()) << eye.Where();
    EXPECT_TRUE(eye.LessonButton().Found()) << eye.Where();

    // Next: the lesson moves on to its next words, on a panel of their own
    // over the floor still held, with their own Next, and the pointer shows
    // what they speak of.
    eye.Tap(next);
    eye.Look(1500, "tutorial_next_step");
    const FrameRegion words = eye.Panel();
    EXPECT_TRUE(words.Found()) << eye.Where();
    EXPECT_FALSE(Overlap(words, panel)) << "the welcome stays " << words.Describe() << " " << eye.Where();
    EXPECT_TRUE(eye.LessonButton().Found()) << eye.Where();
    const FrameRegion pointer = eye.Pointer();
    EXPECT_TRUE(pointer.Found()) << eye.Where();

    // Skip (the orange key at the foot of the level screen) ends it: panel
    // and pointer go, and the level plays on.
    const FrameRegion skip = eye.Find(kSightSkip, FrameBox{480, 600, 960, 720}, 2000);
    ASSERT_TRUE(skip.Found()) << eye.Where();
    eye.Tap(skip);
    eye.Look(3000, "tutorial_skipped");
    EXPECT_FALSE(eye.Panel().Found()) << eye.Where();
    EXPECT_FALSE(eye.Pointer().Found()) << eye.Where();
    EXPECT_FALSE(eye.Find(kSightSkip, FrameBox{480, 600, 960, 720}, 2000).Found()) << eye.Where();
    // The seated actors ask for their scripts.
    EXPECT_TRUE(eye.Find(kSightBubble, FrameBox{0, 480, 960, 720}, 800, 2).Found()) << eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("tutorial_panel");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
}

// Aunt Dodir's dress, and her "Props!" bubble beside her.
constexpr unsigned kAuntDodir = 0x632A8D;

// The tops of the lesson's pointer over a second of frames: where it bobs.
std::vector<int> PointerTops(FloorSight& eye, const std::string& name) {
  std::vector<int> tops;
  for (int i = 0; i < 10; ++i) {
    eye.Look(100, name + "_" + std::to_string(i));
    const FrameRegion pointer = eye.Pointer();
    if (pointer.Found()) tops.push_back(pointer.top);
  }
  return tops;
}

// The lesson followed by sight up to its hair station step: what each
// step's pointer shows is tapped or dragged, and the panel leaves it in
// view, as the welcome's and the props' leave Aunt Dodir and her bubble
// (found whole in a frame where nothing lies over them). The hair station
// the pointer shows, and the first actor seated, who is to go there.
struct HairStep {
  FrameRegion hair, actor;
};
HairStep FollowTheFirstLessonToTheHairStation(FloorSight& eye, int ok) {
  eye.Look(ok + 1500, "lesson_welcome");
  const FrameRegion welcome = eye.Panel();
  if (!welcome.Found()) throw std::runtime_error("no welcome " + eye.Where());
  const FrameRegion next = eye.LessonButton();
  if (!next.Found()) throw std::runtime_error("no next " + eye.Where());
  eye.Tap(next);
  // The pointer shows the chairs the actors come to; then a script, then
  // the actor who asks for it; twice; then Aunt Dodir.
  eye.Look(1000, "lesson_actors");
  FrameRegion arrow = eye.Pointer(), actors[2];
  if (!arrow.Found()) throw std::runtime_error("no arrow " + eye.Where());
  for (int actor = 0; actor < 2; ++actor) {
    const FrameRegion script = eye.NextPointed(arrow, "lesson_script_" + std::to_string(actor + 1));
    EXPECT_FALSE(Overlap(eye.Panel(), script)) << eye.Where();
    eye.Tap(script);
    actors[actor] = eye.NextPointed(arrow, "lesson_actor_" + std::to_string(actor + 1));
    EXPECT_FALSE(Overlap(eye.Panel(), actors[actor])) << eye.Where();
    eye.Tap(actors[actor]);
  }
  // Aunt Dodir, pointed at, and her bubble, as a frame shows them whole:
  // neither this step's panel nor the welcome's lies over them.
  const FrameRegion dodir = eye.NextPointed(arrow, "lesson_props");
  const FrameRegion aunt = eye.Find(kAuntDodir, kFloorArea, 100);
  if (!aunt.Found()) throw std::runtime_error("no aunt " + eye.Where());
  const FrameRegion props = eye.Find(kSightBubble, FloorSight::Around(aunt, 120), 800, 2);
  if (!props.Found()) throw std::runtime_error("no props " + eye.Where());
  FrameRegion panel = eye.Panel();
  for (const FrameRegion& over : {panel, welcome}) {
    EXPECT_FALSE(Overlap(over, aunt) || Overlap(over, props) || Overlap(over, dodir)) << over.Describe() << " " << eye.Where();
  }
  eye.Tap(dodir);
  const FrameRegion hair = eye.NextPointed(arrow, "lesson_hair");
  EXPECT_FALSE(Overlap(eye.Panel(), hair)) << eye.Where();
  return HairStep{hair, actors[0]};
}

// The lesson followed by sight up to the free play at the stations: at the
// hair station the pointer bobs over it; the actor dragged there, the
// pointer moves up over the actor's head and bobs there, wholly above where
// it bobbed before.
void FollowTheFirstLessonToTheStations(FloorSight& eye, int ok) {
  const HairStep step = FollowTheFirstLessonToTheHairStation(eye, ok);
  if (::testing::Test::HasFatalFailure()) return;
  const FrameRegion hair = step.hair;
  const FrameRegion actors[1] = {step.actor};
  const std::vector<int> before = PointerTops(eye, "lesson_hair_pointer");
  eye.Drag(actors[0], hair);
  eye.Look(1000, "lesson_serve");
  const std::vector<int> after = PointerTops(eye, "lesson_serve_pointer");
  ASSERT_EQ(before.size(), 10u) << eye.Where();
  ASSERT_EQ(after.size(), 10u) << eye.Where();
  EXPECT_LT(*std::max_element(after.begin(), after.end()), *std::min_element(before.begin(), before.end()))
      << "the pointer bobs at its old height " << eye.Where();
  // Its words over the floor held: Next, and the floor runs.
  const FrameRegion serveNext = eye.LessonButton();
  ASSERT_TRUE(serveNext.Found()) << eye.Where();
  eye.Tap(serveNext);
  eye.Look(500, "lesson_serve_next");
  EXPECT_FALSE(eye.Panel().Found()) << eye.Where();
  const FrameRegion atHair = eye.PointedAt();
  ASSERT_TRUE(atHair.Found()) << eye.Where();
  eye.Tap(atHair);
  // Once Dorov has served the actor and her bubble shows the next station,
  // the words on the stations come over the floor held, off the stations
  // they name, the camera man, the set, the props' shelf and the scene
  // board; its Next lets the floor run again, with no panel over it.
  ASSERT_TRUE(eye.WaitForNextWish(hair, "lesson_stations")) << eye.Where();
  eye.Look(500, "lesson_stations_words");
  const FrameRegion panel = eye.Panel();
  ASSERT_TRUE(panel.Found()) << eye.Where();
  EXPECT_EQ(eye.BoardsUnder(panel), "") << eye.Where();
  const FrameRegion cameraMan = eye.Find(kSightCameraManSweater, kFloorArea, 300);
  const FrameRegion wardrobe = eye.Whole(eye.Find(kSightWardrobeInside, kFloorArea, 400));
  const FrameRegion makeup = eye.Whole(eye.Find(kSightMakeupTable, kFloorArea, 300));
  ASSERT_TRUE(cameraMan.Found() && wardrobe.Found() && makeup.Found()) << eye.Where();
  for (const FrameRegion& thing : {cameraMan, wardrobe, makeup, hair}) {
    EXPECT_FALSE(Overlap(panel, thing)) << thing.Describe() << " " << eye.Where();
  }
  const FrameRegion next = eye.LessonButton();
  ASSERT_TRUE(next.Found()) << eye.Where();
  eye.Tap(next);
  for (int waited = 0; waited < 6000; waited += 1000) {
    eye.Look(1000, "lesson_free_play");
    EXPECT_FALSE(eye.Panel().Found()) << "a panel over the free play " << eye.Where();
  }
}

TEST(LevelTutorial, FollowedStepByStepItsPanelLeavesInViewWhatEachStepNames) {
  const int ok = kSummaryOpens + 600;
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.Begin();
  game.Send(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight eye(game);
  const RunResult result = game.PlayAndFinish("tutorial_followed", [&] { FollowTheFirstLessonToTheStations(eye, ok); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
}

// An actor dragged to the hair station on a copy of the bundle where every
// hair visit offers the look game: the first-time lesson on the special look
// comes up alone over the floor while the level's lesson waits (its panel
// and pointer gone, never two panels at once, each asking for its own tap);
// its Got it gives the floor back to the level's lesson: its next words,
// their own Next, and the pointer on the actor to serve. Looked at every
// quarter second.
TEST(LevelTutorial, AFirstTimeLessonComesUpAloneAndTheLevelsLessonWaitsForItsGotIt) {
  const int ok = kSummaryOpens + 600;
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.ReplaceInAsset("locations/location1.xml", "<minigame_hair value=\"2\" time=\"10000\"/>",
                      "<minigame_hair value=\"1\" time=\"10000\"/>");
  game.Begin();
  game.Send(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight eye(game);
  try {
    const HairStep step = FollowTheFirstLessonToTheHairStation(eye, ok);
    eye.Drag(step.actor, step.hair);
    FrameRegion gotIt;
    for (int waited = 0; waited < 3000 && !gotIt.Found(); waited += 250) {
      eye.Look(250, "lesson_alone");
      const size_t panels = ColourPieces(eye.Frame(), kTutorialPanel, kFloorArea, 20000, 4).size();
      EXPECT_LE(panels, 1u) << "two panels at once " << eye.Where();
      gotIt = eye.LessonButton();
    }
    if (!gotIt.Found()) throw std::runtime_error("no first-time lesson " + eye.Where());
    EXPECT_FALSE(eye.Pointer().Found()) << "the level's lesson points on " << eye.Where();
    const FrameRegion lessonPanel = eye.Panel();
    eye.Tap(gotIt);
    eye.Look(1000, "lesson_back");
    const FrameRegion back = eye.Panel();
    EXPECT_TRUE(back.Found()) << "the level's lesson is gone " << eye.Where();
    EXPECT_NE(back.left, lessonPanel.left) << "the first-time lesson stays " << eye.Where();
    EXPECT_TRUE(eye.LessonButton().Found()) << eye.Where();
    const FrameRegion pointed = eye.PointedAt();
    const FrameRegion atTheStation = {step.hair.left - 40, step.hair.top - 120, step.hair.right + 40, step.hair.bottom, 1};
    EXPECT_TRUE(pointed.Found() && Overlap(pointed, atTheStation)) << pointed.Describe() << " " << eye.Where();
    EXPECT_EQ(ColourPieces(eye.Frame(), kTutorialPanel, kFloorArea, 20000, 4).size(), 1u) << eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("tutorial_lesson_alone");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The three look games, opened for an actor the floor seats (a strip on
// the level screen's left edge seats the next one), each with its own
// first-time lesson: its note stands clear of the look being made (the
// face, or the whole actor at the wardrobe), the wanted look in the bubble,
// the choices and Done; the game sent to the background and back (the
// pause dialog over it, then its Resume), twice, still shows the note.
// Positions are the screens' own (the mini-game scripts), in pixels.
const std::string kSeatForLookGames = "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n" +
                                      SeatStrip({{"female", ""}, {"male", ""}, {"wardrobe", ""}});

// The look games' title: its white letters along the top of the screen,
// from row `from` down to the title's foot (above the choices' tops), but
// for the columns from `left` to `right` (a note's).
FrameRegion TitleInk(const hostkit::Image& frame, int from, int left, int right) {
  constexpr int kTitleFoot = 40;
  FrameRegion ink{frame.Width(), kTitleFoot, -1, -1, 0};
  for (int y = std::max(from, 0); y < kTitleFoot; ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      if (x >= left && x <= right) continue;
      const unsigned c = PixelOf(frame, x, y);
      if ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) <= 3 * 235) continue;
      ink = FrameRegion{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y),
                        ink.count + 1};
    }
  }
  return ink;
}

TEST(LevelTutorial, TheLookGamesLessonsLeaveTheLookTheWantedLookAndTheChoicesInView) {
  struct Game {
    const char* name;
    FrameBox look;
  };
  const Game games[] = {{"hair", kLookFace}, {"beard", kLookFace}, {"wardrobe", {400, 230, 560, 490}}};
  constexpr FrameBox kBubble = {580, 55, 840, 295}, kLeftChoices = {40, 40, 140, 580}, kRightChoices = {820, 40, 920, 580};
  constexpr FrameBox kDone = {390, 630, 570, 700}, kArrows[] = {{150, 300, 260, 410}, {700, 300, 810, 410}};
  auto region = [](FrameBox b) { return FrameRegion{b.left, b.top, b.right - 1, b.bottom - 1, 1}; };
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  PreloadGameProbe(game);
  game.AfterMain(kSeatForLookGames);
  game.Begin();
  game.Send(IntoTheFirstLevel() + Tap(kSummaryOpens + 600, kGoalSummaryOkX, kGoalSummaryOkY));
  FloorSight eye(game);
  try {
    eye.Look(kSummaryOpens + 1600, "look_games_floor");
    for (const Game& g : games) {
      game.TapAt(game.Now() + 100, kSeatStripX, kSeatStripY);
      eye.Look(1500, std::string("look_game_") + g.name);
      const FrameRegion note = eye.Find(kSightPanel, kWholeFrame, 20000);
      ASSERT_TRUE(note.Found()) << eye.Where();
      // The look as drawn: all that stands off the screen's backdrop around
      // the middle of where the screen puts it.
      const unsigned backdrop = PixelOf(eye.Frame(), 250, 560);
      const FrameRegion look = DrawnAround(eye.Frame(), (g.look.left + g.look.right) / 2,
                                           (g.look.top + g.look.bottom) / 2, backdrop, g.look);
      ASSERT_TRUE(look.Found()) << eye.Where();
      EXPECT_FALSE(Overlap(note, look)) << look.Describe() << " " << eye.Where();
      for (FrameBox clear : {kBubble, kLeftChoices, kRightChoices, kDone, kArrows[0], kArrows[1]}) {
        EXPECT_FALSE(Overlap(note, region(clear))) << note.Describe() << " " << eye.Where();
      }
      // The title shows whole or not at all: none of it beside a note that
      // stands across its line.
      EXPECT_EQ(TitleInk(eye.Frame(), note.top, note.left, note.right).count, 0)
          << "the note covers part of the title " << eye.Where();
      for (int away = 1; away <= 2; ++away) {
        const std::string frames = std::string("look_game_") + g.name + "_back_" + std::to_string(away);
        game.Send(std::to_string(game.Now() + 100) + " resign-active\n" + std::to_string(game.Now() + 1600) +
                  " become-active\n");
        eye.Look(2000, frames + "_paused");
        game.TapAt(game.Now() + 100, kPauseX * 2, kResumeY * 2);
        eye.Look(300, frames);
        EXPECT_TRUE(eye.Find(kSightPanel, kWholeFrame, 20000).Found()) << "the note is gone " << eye.Where();
      }
      // Got it: the note goes and the whole title is there.
      const FrameRegion gotIt = eye.Find(kSightLessonButton, kWholeFrame, 2000);
      ASSERT_TRUE(gotIt.Found()) << eye.Where();
      eye.Tap(gotIt);
      eye.Look(500, std::string("look_game_") + g.name + "_got_it");
      EXPECT_FALSE(eye.Find(kSightPanel, kWholeFrame, 20000).Found()) << "the note stays " << eye.Where();
      const FrameRegion title = TitleInk(eye.Frame(), 0, 0, 0);
      EXPECT_GT(title.right - title.left, 400) << "no whole title " << eye.Where();
      EXPECT_LT(title.left, 300) << eye.Where();
      const FrameRegion done = eye.Find(kSightGreenButton, kDone, 2000);
      ASSERT_TRUE(done.Found()) << eye.Where();
      eye.Tap(done);
      eye.Look(1000, std::string("look_game_") + g.name + "_done");
      EXPECT_TRUE(eye.Find(kSightFloor, kFloorArea, 20000).Found()) << "the game stays " << eye.Where();
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("look_game_lessons");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("seated ").size(), 3u) << result.output;
}

// The floor's two scripts and its drinks maker, the first two actors'
// chairs; the lessons' Got it, where its script puts it.
const int kScript1X = Point(610), kScript2X = Point(660), kScriptsY = Point(150);
const int kDrinksX = Point(560), kDrinksY = Point(390);
constexpr int kChair1X = 180, kChair2X = 222, kChairsY = 312;
constexpr int kGotItX = 203, kGotItY = 250;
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

// The Next of the lesson's later words, where its script puts their panel,
// in screen points.
constexpr int kWordsNextX = 360, kWordsNextY = 315;

// The scripts tapped while the welcome holds the floor: the floor takes
// nothing, nothing is queued nor counted. The welcome's Next, then the
// actors' words' Next: the floor runs and the step waits for an actor to ask
// for a script; the scripts tapped then are refused and counted, and the
// heroine fetches neither.
TEST(LevelTutorial, TapsTheStepDoesNotWaitForAreRefusedAndCounted) {
  const int ok = kSummaryOpens + 600, next = ok + 1500, words = next + 800;
  TutorialRun run;
  run.Input(IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + ProbeAt(ok + 700) +
            Tap(ok + 900, kScript1X, kScriptsY) + Tap(ok + 1100, kScript2X, kScriptsY) + ProbeAt(ok + 1300) +
            Tap(next, kNextX, kNextY) + Tap(words, kWordsNextX, kWordsNextY) + Tap(words + 300, kScript1X, kScriptsY) +
            Tap(words + 600, kScript2X, kScriptsY) + ProbeAt(words + 6000));
  const RunResult result = run.PlayUntil(words + 6300);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Probe> probes = Probes(result);
  ASSERT_EQ(probes.size(), 3u) << result.output;
  EXPECT_EQ(probes[0].invalid, 0) << result.output;
  EXPECT_EQ(probes[1].invalid, 0) << result.output;
  EXPECT_EQ(probes[1].queue, 0) << "taps under the welcome queued errands\n" << result.output;
  EXPECT_EQ(probes[2].invalid, 2) << result.output;
  // Refused, the heroine never fetched them.
  EXPECT_EQ(probes[2].twoHand, 0) << result.output;
  EXPECT_GT(probes[2].time, probes[0].time) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The tutorial skipped; a juice asked of the drinks maker, both scripts
// fetched, and once the heroine holds them the juice fetched: her hands are
// full (a juice tapped while they are only going to be full is refused
// without the lesson). A probe at `probe`.
std::string HandsFullFrom(int skip, int probe) {
  return Tap(skip, kLevelSkipX, kLevelSkipY) + Tap(skip + 600, kDrinksX, kDrinksY) +
         Tap(skip + 900, kScript1X, kScriptsY) + Tap(skip + 1200, kScript2X, kScriptsY) +
         Tap(skip + 7500, kDrinksX, kDrinksY) + ProbeAt(probe);
}

// A first-time lesson is given once per player, not after a restart or a
// new launch; while it holds the floor, the actors tapped on their chairs
// (each asking for a script she carries) get no errand, no queue marker
// shows; and the garbage can of the floor, moved right under the
// hands-full lesson's Got it, takes nothing of the tap on Got it: that tap
// ends the lesson and is the button's alone, so the heroine is not sent to
// the can (she queues nothing) and no refused tap is counted.
TEST(LevelTutorial, AFirstTimeLessonIsGivenOncePerPlayerAndItsGotItTakesItsTapAlone) {
  const int ok = kSummaryOpens + 600, skip = ok + 1000, probe = skip + 9000;
  const std::string firstLife = IntoTheFirstLevel() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + HandsFullFrom(skip, probe);
  // A new player, the can under Got it: full hands the first time, and the
  // lesson's panel is up and the profile remembers it; Got it, and the level
  // restarted from the pause dialog (the comic, the summary and the
  // tutorial again): full hands again, no lesson.
  TutorialRun restarted;
  restarted.DrawFrames();
  const std::string path = restarted.bundle + "/assets/locations/location1.xml";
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
  const int restart = probe + 2000, again = restart + 5000;
  restarted.Input(firstLife + Tap(probe + 150, kChair1X, kChairsY) + Tap(probe + 350, kChair2X, kChairsY) +
                  std::to_string(probe + 450) + " screenshot lesson_up\n" + Tap(probe + 600, kGotItX, kGotItY) +
                  ProbeAt(probe + 1500) + std::to_string(probe + 1800) + " screenshot lesson_over\n" +
                  Tap(restart, kPauseButtonX, kPauseButtonY) + Tap(restart + 400, kPauseX, kRestartY) +
                  Tap(restart + 2400, kComicSkipX, kComicButtonY) + Tap(restart + 4000, kGoalSummaryOkX, kGoalSummaryOkY) +
                  HandsFullFrom(again, again + 9000));
  const RunResult second = restarted.PlayUntil(again + 9300);
  ASSERT_EQ(second.status, 0) << second.output;
  std::vector<Probe> probes = Probes(second);
  ASSERT_EQ(probes.size(), 3u) << second.output;
  EXPECT_EQ(probes[0].twoHand, 1) << second.output;
  EXPECT_EQ(probes[0].lesson, 1) << second.output;
  EXPECT_EQ(restarted.Pixel(kLessonX, kLessonY, "lesson_up"), kTutorialPanel) << second.output;
  KeepScreenshot(restarted, "tutorial_lesson", "lesson_up");
  if (const std::shared_ptr<hostkit::Image> up = DrawnFrame(restarted.Frame("lesson_up"))) {
    EXPECT_EQ(PixelsOf(*up, kSightMarker, kFloorArea, 6), 0) << "queue markers under the lesson " << restarted.Frame("lesson_up");
  }
  EXPECT_EQ(probes[1].queue, probes[0].queue) << "the heroine was sent to the can\n" << second.output;
  EXPECT_EQ(probes[1].invalid, probes[0].invalid) << second.output;
  EXPECT_NE(restarted.Pixel(kLessonX, kLessonY, "lesson_over"), kTutorialPanel) << "the lesson is over\n" << second.output;
  EXPECT_EQ(probes[2].twoHand, 1) << second.output;
  EXPECT_NE(restarted.Pixel(kLessonX, kLessonY), kTutorialPanel) << second.output;
  EXPECT_TRUE(Errors(second).empty()) << second.output;

  // A new launch for the same player: full hands again, no lesson.
  TutorialRun next(restarted.Home());
  next.DrawFrames();
  next.Input(firstLife);
  const RunResult launched = next.PlayUntil(probe + 300);
  ASSERT_EQ(launched.status, 0) << launched.output;
  probes = Probes(launched);
  ASSERT_EQ(probes.size(), 1u) << launched.output;
  EXPECT_EQ(probes[0].twoHand, 1) << launched.output;
  EXPECT_NE(next.Pixel(kLessonX, kLessonY), kTutorialPanel) << launched.output;
  EXPECT_TRUE(Errors(launched).empty()) << launched.output;
}

}  // namespace
