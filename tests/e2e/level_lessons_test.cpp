// The lessons of the later levels in the real game, each from the level
// (or store) where its kind first comes on. A level's lesson says each of
// its words on a panel over the floor held still, with the pointer already
// on the thing they speak of (which the panel leaves in view, and which is
// on the floor by then); Next takes the panel away and the floor runs with
// the pointer alone while the lesson waits for the one thing it asked.
// Once the player has done it (each thing found in the frame and tapped or
// dragged where it is drawn) the lesson takes it: the pointer goes and a
// last panel says what came of it, over the floor held still; its Next ends
// the lesson, the panel and the level's Skip gone. Every frame of the floor
// looked at is checked: a panel over the floor either holds it still or
// leaves in view what the player must tap or read. The writer and the
// juice maker (level 2), the first star and the first fan (3), the first
// critic (4), the waiting chairs and the hourglass (5), a breakdown and its
// repair (6), and helpers for hire in the store before level 7. Frames of
// each lesson are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/game_screen_run.h"
#include "e2e/lesson_panel_sight.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace lessons {

using namespace e2e;

// Colours of the sample's art: the scripts' paper, the waiting chairs'
// frames, a stylist's yellow top, the cook's white coat, the critic's suit
// (the store's price tags: store_run.h).
constexpr unsigned kScriptPaper = 0xF7F2DE, kWaitChairFrame = 0x505860;
constexpr unsigned kStylistTop = 0xFBBD00, kCookCoat = 0xF4F4F4, kCriticSuit = 0x262626;

// The store's note, at the floor's top left, where the store shows nothing.
constexpr FrameBox kStoreNoteCorner = {0, 64, 420, 300};

// The real game on a player who has played the levels before `level` of the
// first studio with good scores (money for the store), the map replaced by
// a start of that level; frames of 100 ms keep the drawn runs short.
class LessonGame {
 public:
  // How often a wait looks again: what it waits for (a key, a note, the
  // pointer on its next thing, an actor seated) stays until the player acts,
  // and each look is a frame drawn, written and searched.
  static constexpr int kLookEveryMs = 1000;

  explicit LessonGame(int level) : eye(game) {
    game.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    std::string scores;
    for (int i = 0; i < level; ++i) {
      scores += "gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_" + std::to_string(i) + "', 1500)\n";
    }
    game.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', " + std::to_string(level) + ")\n" + scores));
    MapRuns(game, "gfn_createLevel(0, " + std::to_string(level) + ")");
    game.Begin();
  }

  // Play from the main menu to the map, which starts the level.
  void Play() {
    eye.Look(1200, "menu");
    game.TapAt(game.Now() + 100, kPlayX * 2, kPlayY * 2);
  }
  // A green key (the store's Done, the goal summary's OK) tapped as soon as
  // it shows, looking every second for at most `maxMs`.
  void TapGreen(const std::string& name, int maxMs = 6000) {
    for (int waited = 0; waited <= maxMs; waited += kLookEveryMs) {
      eye.Look(kLookEveryMs, name);
      const FrameRegion key = eye.Find(kSightGreenButton, kWholeFrame, 2000);
      if (key.Found()) {
        eye.Tap(key);
        return;
      }
    }
    throw std::runtime_error("no green key " + eye.Where());
  }
  // From the menu to the level's floor: the store's Done (when the store
  // opens), the goal summary's OK.
  void IntoTheLevel(bool store) {
    Play();
    if (store) TapGreen("store");
    WatchTheFloor();
    TapGreen("goal_summary");
  }
  // From now on every frame of the floor looked at is checked: a lesson's
  // panel over it holds it still or leaves in view what the player needs.
  void WatchTheFloor() {
    eye.AfterEachLook([this]() { ExpectNoPanelOverWhatTheFloorNeeds(eye, &panelsOverTheFloor); });
  }
  // The frames looked at with a lesson's panel over the floor.
  int panelsOverTheFloor = 0;

  FrameRegion Note() const { return eye.Panel(); }
  // Looks every second until the lesson's panel shows (or goes).
  bool WaitForNote(bool shown, const std::string& name, int maxMs = 20000) {
    for (int waited = 0; waited <= maxMs; waited += kLookEveryMs) {
      eye.Look(kLookEveryMs, name);
      if (Note().Found() == shown) return true;
    }
    return false;
  }
  // What the lesson's pointer shows, which its panel leaves in view; fails
  // when there is no pointer.
  FrameRegion Pointed() {
    const FrameRegion thing = eye.PointedAt();
    if (!thing.Found()) throw std::runtime_error("no pointer " + eye.Where());
    EXPECT_FALSE(Overlap(Note(), thing)) << "the panel covers " << thing.Describe() << " " << eye.Where();
    return thing;
  }
  // The panel's words read: its Next tapped once it shows (looking every
  // half second for at most three); the panel goes and the floor runs on.
  void Next(const std::string& name) {
    for (int waited = 0; !eye.ReadOn(); waited += 500) {
      if (waited >= 3000) throw std::runtime_error("no Next on the panel " + eye.Where());
      eye.Look(500, name + "_words");
    }
    eye.Look(600, name);
    EXPECT_FALSE(Note().Found()) << "the panel stays after Next " << eye.Where();
  }
  // The words read, and the pointer left alone on what they spoke of.
  void NextWithThePointer(const std::string& name) {
    Next(name);
    EXPECT_TRUE(eye.Pointer().Found()) << "the pointer goes with the panel " << eye.Where();
  }
  // The lesson took what was done: its pointer goes and a panel says what
  // came of it. Looks every second for at most `maxMs` (the heroine walks
  // there first).
  bool Accepted(const std::string& name, int maxMs = 8000) {
    for (int waited = 0; waited <= maxMs; waited += 1000) {
      eye.Look(1000, name);
      if (!eye.Pointer().Found() && Note().Found()) return true;
    }
    return false;
  }
  // Next on the lesson's last words ends it: its panel, its pointer and the
  // level's Skip go.
  void ExpectTheLessonEnds(const std::string& name) {
    Next(name);
    EXPECT_FALSE(eye.Find(kSightPanel, kFloorArea, 2000).Found()) << "the panel stays " << eye.Where();
    EXPECT_FALSE(eye.Pointer().Found()) << "the pointer stays " << eye.Where();
    EXPECT_FALSE(eye.Find(kSightSkip, FrameBox{480, 600, 960, 720}, 2000).Found()) << "Skip stays " << eye.Where();
  }

  // The seated actors' wish bubbles along the chairs, left to right.
  std::vector<FrameRegion> SeatedBubbles() const {
    std::vector<FrameRegion> bubbles = ColourPieces(eye.Frame(), kSightBubble, FrameBox{300, 480, 700, 640}, 800, 2);
    std::sort(bubbles.begin(), bubbles.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    return bubbles;
  }
  // The actor a bubble belongs to: below its left edge.
  static FrameRegion ActorOf(const FrameRegion& bubble) {
    return FrameRegion{bubble.left - 30, bubble.bottom + 20, bubble.left + 10, bubble.bottom + 90, 1};
  }
  // Looks every second until `n` actors sit in the chairs.
  bool WaitForSeated(size_t n, const std::string& name, int maxMs = 15000) {
    for (int waited = 0; waited <= maxMs; waited += kLookEveryMs) {
      eye.Look(kLookEveryMs, name);
      if (SeatedBubbles().size() >= n) return true;
    }
    return false;
  }
  // The scripts on the shelf at the top right, left to right.
  std::vector<FrameRegion> Scripts() const {
    std::vector<FrameRegion> sheets = ColourPieces(eye.Frame(), kScriptPaper, FrameBox{680, 130, 840, 230}, 200, 8);
    std::sort(sheets.begin(), sheets.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    return sheets;
  }

  LiveGame game;
  FloorSight eye;
};

// A step the rest of a lesson's test stands on: without it the test stops
// there (its frames are still kept).
void Require(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error(what);
}

void ExpectACleanRun(const RunResult& result) {
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: tutorial").empty()) << result.output;
}

// Level 2: the writer, once an actor asks for a script (a script taken to
// her), then the juice maker (a juice handed to an actor).
TEST(LevelLessons, TheWriterAndTheJuiceMakerAreTaughtOnLevelTwo) {
  LessonGame run(1);
  try {
    run.IntoTheLevel(true);
    Require(run.WaitForNote(true, "writer_note"), "the lesson's panel shows " + run.eye.Where());
    // The side pointer shows the writer at his laptop; an actor asks.
    const FrameRegion writer = run.Pointed();
    EXPECT_GT(writer.left, 840) << writer.Describe() << " " << run.eye.Where();
    Require(!run.SeatedBubbles().empty(), "an actor asks for a script " + run.eye.Where());
    run.NextWithThePointer("writer_next");
    // A script to the first actor.
    std::vector<FrameRegion> scripts = run.Scripts();
    Require(!scripts.empty(), "scripts on the shelf " + run.eye.Where());
    const FrameRegion actor = LessonGame::ActorOf(run.SeatedBubbles().front());
    run.eye.Tap(scripts.front());
    run.eye.Tap(actor, 300);
    // Handed over: the pointer on the juice maker.
    Require(run.WaitForNote(true, "juice_note", 10000), "the juice's panel shows " + run.eye.Where());
    const FrameRegion maker = run.Pointed();
    EXPECT_GT(maker.top, 380) << "the pointer shows the juice maker: " << maker.Describe() << " " << run.eye.Where();
    run.NextWithThePointer("juice_next");
    // A juice made, taken, and handed over.
    run.eye.Tap(maker);
    run.eye.Look(5000, "juice_made");
    run.eye.Tap(maker);
    run.eye.Look(2500, "juice_taken");
    run.eye.Tap(actor);
    EXPECT_TRUE(run.Accepted("juice_given")) << run.eye.Where();
    run.ExpectTheLessonEnds("juice_lesson_over");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // The lesson's panels were among the frames checked.
  EXPECT_GT(run.panelsOverTheFloor, 0);
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_writer_juice"));
}

// Level 3: an ordinary actor comes in first and the star second: while the
// first sits and asks for her script, no panel and no pointer; as the star
// takes the star chair and asks for hers the panel shows with the pointer
// over her, and a script handed to her ends that part. Then a fan comes;
// with him on the floor showing whom he wants, his panel; dragged onto the
// actor his bubble shows (tried on each seated actor, as a player unsure of
// the face would), he gets his autograph.
TEST(LevelLessons, TheFirstStarAndTheFirstFanAreTaughtOnLevelThree) {
  // The star chair's place along the chairs: bubbles of actors seated left
  // of it are ordinary actors'.
  constexpr int kStarChairLeft = 580;
  LessonGame run(2);
  try {
    run.IntoTheLevel(true);
    EXPECT_FALSE(run.Note().Found()) << "a panel before the star " << run.eye.Where();
    Require(run.WaitForSeated(1, "first_seated"), "the first actor sits " + run.eye.Where());
    run.eye.Look(1000, "first_seated_later");
    for (const FrameRegion& bubble : run.SeatedBubbles()) {
      EXPECT_LT(bubble.left, kStarChairLeft) << "the star is already seated " << run.eye.Where();
    }
    EXPECT_FALSE(run.Note().Found()) << "the star's panel before the star " << run.eye.Where();
    EXPECT_FALSE(run.eye.Pointer().Found()) << "the star's pointer before the star " << run.eye.Where();
    Require(run.WaitForNote(true, "star_note"), "the star's panel shows " + run.eye.Where());
    const FrameRegion star = run.Pointed();
    EXPECT_GT(star.left, 560) << "the pointer shows the star chair: " << star.Describe() << " " << run.eye.Where();
    EXPECT_TRUE(run.eye.BubbleBeside(star)) << "the star asks for her script " << run.eye.Where();
    run.NextWithThePointer("star_next");
    std::vector<FrameRegion> scripts = run.Scripts();
    Require(!scripts.empty(), "scripts on the shelf " + run.eye.Where());
    run.eye.Tap(scripts.front());
    run.eye.Tap(star, 300);
    EXPECT_TRUE(run.Accepted("star_served")) << run.eye.Where();
    run.Next("star_done_read");
    Require(run.WaitForNote(true, "fan_note"), "the fan's panel shows " + run.eye.Where());
    const FrameRegion fan = run.Pointed();
    EXPECT_TRUE(run.eye.BubbleBeside(fan)) << "the fan shows whom he wants " << run.eye.Where();
    run.NextWithThePointer("fan_next");
    Require(run.WaitForSeated(2, "fan_seated"), "seated actors " + run.eye.Where());
    bool accepted = false;
    for (const FrameRegion& bubble : run.SeatedBubbles()) {
      if (bubble.left < fan.right + 40) continue;  // the fan's own
      run.eye.Drag(fan, LessonGame::ActorOf(bubble));
      if ((accepted = run.Accepted("fan_dropped", 1000))) break;
    }
    EXPECT_TRUE(accepted) << "no seated actor took the fan " << run.eye.Where();
    run.ExpectTheLessonEnds("fan_lesson_over");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_GT(run.panelsOverTheFloor, 0);
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_star_fan"));
}

// Level 4: the critic, once he stands asking for a chair, dragged onto a
// waiting chair, then fed a sandwich from the counter when he asks for it.
TEST(LevelLessons, TheFirstCriticComesOnLevelFourIsSeatedAndFed) {
  LessonGame run(3);
  try {
    run.IntoTheLevel(true);
    Require(run.WaitForNote(true, "critic_note"), "the lesson's panel shows " + run.eye.Where());
    const FrameRegion critic = run.Pointed();
    EXPECT_TRUE(run.eye.BubbleBeside(critic)) << "he asks for a chair " << run.eye.Where();
    run.NextWithThePointer("critic_next");
    // The right-hand waiting chair.
    std::vector<FrameRegion> chairs = ColourPieces(run.eye.Frame(), kWaitChairFrame, FrameBox{680, 560, 960, 700}, 150, 4);
    Require(!chairs.empty(), "the waiting chairs " + run.eye.Where());
    const FrameRegion chair = *std::max_element(chairs.begin(), chairs.end(), [](const FrameRegion& a, const FrameRegion& b) {
      return a.left < b.left;
    });
    run.eye.Drag(critic, chair);
    // Seated: the pointer on the sandwich counter.
    Require(run.WaitForNote(true, "critic_seated", 5000), "the sandwich's panel shows " + run.eye.Where());
    const FrameRegion counter = run.Pointed();
    EXPECT_LT(counter.right, 200) << counter.Describe() << " " << run.eye.Where();
    run.NextWithThePointer("critic_food_next");
    run.eye.Tap(counter);
    run.eye.Look(5500, "critic_sandwich_made");
    run.eye.Tap(counter);
    // He asks for it two to ten seconds after he sat down.
    Require(run.eye.WaitForBubble(chair, true, "critic_asks", 12000), "the critic asks for his sandwich " + run.eye.Where());
    const FrameRegion seated = run.eye.Find(kCriticSuit, FloorSight::Around(chair, 80), 200, 6);
    Require(seated.Found(), "the critic on the chair " + run.eye.Where());
    run.eye.Tap(seated);
    EXPECT_TRUE(run.Accepted("critic_fed", 12000)) << run.eye.Where();
    run.ExpectTheLessonEnds("critic_lesson_over");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_GT(run.panelsOverTheFloor, 0);
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_critic"));
}

// Level 5: the extra needs nothing but his script before the set, and his
// scene comes second: given a script he shows the hourglass, and then the
// panel asks for him to go onto a waiting chair, where he is taken.
TEST(LevelLessons, TheHourglassOnLevelFiveSendsTheWaitingActorToAWaitingChair) {
  LessonGame run(4);
  try {
    run.IntoTheLevel(true);
    Require(run.WaitForSeated(3, "hourglass_seated"), "seated actors " + run.eye.Where());
    EXPECT_FALSE(run.Note().Found()) << "no panel before an hourglass " << run.eye.Where();
    // A script for the third actor, the extra.
    const FrameRegion extra = LessonGame::ActorOf(run.SeatedBubbles().back());
    run.eye.Tap(run.Scripts().front());
    run.eye.Tap(extra, 300);
    Require(run.WaitForNote(true, "hourglass_note", 10000), "the lesson's panel shows " + run.eye.Where());
    const FrameRegion chair = run.Pointed();
    EXPECT_GT(chair.left, 680) << "the pointer shows a waiting chair: " << chair.Describe() << " " << run.eye.Where();
    EXPECT_TRUE(run.eye.BubbleBeside(extra)) << "his hourglass " << run.eye.Where();
    run.NextWithThePointer("hourglass_next");
    run.eye.Drag(extra, chair);
    EXPECT_TRUE(run.Accepted("hourglass_seated_to_wait")) << run.eye.Where();
    run.ExpectTheLessonEnds("hourglass_lesson_over");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_GT(run.panelsOverTheFloor, 0);
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_hourglass"));
}

// Whether a bubble beside the figure shows a sandwich: the camera man
// asleep.
bool AsksForASandwich(const FloorSight& eye, const FrameRegion& figure) {
  constexpr unsigned kSandwich = 0xE3C16F;
  for (const FrameRegion& bubble : ColourPieces(eye.Frame(), kSightBubble, FloorSight::Around(figure, 80), 800, 2)) {
    if (eye.Find(kSandwich, FloorSight::Around(bubble, 0), 40, 8).Found()) return true;
  }
  return false;
}

// Level 6: the hair station breaks as the level begins; while the lesson
// asks for the camera man he stays awake past the time he would fall
// asleep (his sleep comes at 16 seconds), so he can still be dragged onto
// it and repair it; once the lesson has let go, he falls asleep as ever and
// asks for a sandwich.
TEST(LevelLessons, TheFirstBreakdownOnLevelSixIsRepairedByTheCameraMan) {
  LessonGame run(5);
  try {
    run.IntoTheLevel(true);
    Require(run.WaitForNote(true, "repair_note"), "the lesson's panel shows " + run.eye.Where());
    const FrameRegion station = run.Pointed();
    EXPECT_LT(station.right, 260) << station.Describe() << " " << run.eye.Where();
    run.NextWithThePointer("repair_next");
    run.eye.Look(20000, "repair_note_later");
    EXPECT_TRUE(run.eye.Pointer().Found()) << "the lesson still asks " << run.eye.Where();
    const FrameRegion cameraMan = run.eye.Find(kSightCameraManSweater, kFloorArea, 400, 6);
    Require(cameraMan.Found(), "the camera man " + run.eye.Where());
    EXPECT_FALSE(AsksForASandwich(run.eye, cameraMan)) << "asleep while asked for " << run.eye.Where();
    run.eye.Drag(cameraMan, station);
    EXPECT_TRUE(run.Accepted("repair_started")) << run.eye.Where();
    run.ExpectTheLessonEnds("repair_lesson_over");
    // His repair, his glide home, then his sleep.
    FrameRegion asleep;
    for (int waited = 0; waited < 30000 && !asleep.Found(); waited += 1000) {
      run.eye.Look(1000, "repair_after_lesson");
      const FrameRegion man = run.eye.Find(kSightCameraManSweater, kFloorArea, 400, 6);
      if (man.Found() && AsksForASandwich(run.eye, man)) asleep = man;
    }
    EXPECT_TRUE(asleep.Found()) << "he never falls asleep after the lesson " << run.eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_GT(run.panelsOverTheFloor, 0);
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_repair"));
}

// The store before level 7: the cook comes free, and the stylist is hired
// through her price tag and the buy window's Buy; both then work on the
// floor.
TEST(LevelLessons, HelpersForHireAreTaughtInTheStoreBeforeLevelSeven) {
  LessonGame run(6);
  try {
    run.Play();
    Require(run.WaitForNote(true, "helpers_note"), "the lesson's note shows " + run.eye.Where());
    // The price tag under the pointer's tip.
    const FrameRegion pointer = run.eye.Pointer();
    Require(pointer.Found(), "the pointer " + run.eye.Where());
    const FrameRegion tag =
        run.eye.Find(kTagNormal, FrameBox{pointer.left - 30, pointer.bottom, pointer.right + 30, pointer.bottom + 80}, 300);
    Require(tag.Found(), "the stylist's price tag under the pointer " + run.eye.Where());
    run.eye.Tap(tag);
    run.eye.Look(1200, "helpers_buy_window");
    const FrameRegion buy = run.eye.Find(kSightGreenButton, FrameBox{160, 280, 480, 380}, 2000);
    Require(buy.Found(), "the buy window's Buy " + run.eye.Where());
    EXPECT_FALSE(run.eye.Find(kSightPanel, kStoreNoteCorner, 20000).Found())
        << "the note leaves the buy window clear " << run.eye.Where();
    EXPECT_TRUE(run.eye.Find(kSightPanel, FrameBox{160, 380, 560, 560}, 20000).Found())
        << "the panel below the buy window asks to buy " << run.eye.Where();
    run.eye.Tap(buy);
    run.eye.Look(1500, "helpers_bought");
    EXPECT_FALSE(run.eye.Find(kSightPanel, kWholeFrame, 20000).Found()) << "the lesson is over " << run.eye.Where();
    // Done, the goal summary's OK: the cook and the stylist on the floor.
    run.TapGreen("helpers_done");
    run.WatchTheFloor();
    run.TapGreen("helpers_summary");
    run.eye.Look(2000, "helpers_on_the_floor");
    EXPECT_TRUE(run.eye.Find(kStylistTop, kFloorArea, 150, 16).Found()) << "the stylist " << run.eye.Where();
    EXPECT_TRUE(run.eye.Find(kCookCoat, kFloorArea, 300, 4).Found()) << "the cook " << run.eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  ExpectACleanRun(run.game.FinishKeepingFrames("lesson_helpers"));
}

}  // namespace lessons
