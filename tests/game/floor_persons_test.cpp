// Persons and walking persons on a controlled clock: work time, patience
// falling at its rate, half hearts and the hearts animation's direction,
// the bubble's stages, contents and second look, drawing read back as
// pixels; the walking person's queue, its clearing, its hands, and its walk
// over a graph the level builds, with items removed through the level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "floor_fixture.h"
#include "floor_level_double.h"
#include "game/base/cls_person.h"
#include "game/base/cls_walking_person.h"
#include "game/data/dt_game_records.h"
#include "game/profile/cls_player.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"

namespace {

// The pictures and figures that persons need are registered before each test, so that a person can
// be constructed with "body" and asked at once for hearts or a bubble. Time moves only by the
// milliseconds given to update(), which makes work time, patience and animations exact. The
// walking tests build on the same set-up.
class FloorPersonTest : public zvtest::FloorTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as the art is registered on top of what it prepares.
    FloorTest::SetUp();
    HeartsFigure();
    BubbleFigure();
    Image("body", 20, 40, kGreen);
    // A bubble's content is looked up as "dialog_" plus the wish, so showDialog() with "food"
    // finds this picture.
    Image("dialog_food", 16, 16, kRed);
  }
  static std::string Showing(swtAnimation* player) {
    // A missing animation gives a readable name, so that a failed comparison prints it instead of
    // crashing on null.
    return player ? player->getCurrentAnimationName().get_utf8() : "(none)";
  }
};

TEST_F(FloorPersonTest, WorkTimeRunsDownToZeroAndNeverBelow) {
  // A negative start counts as 0. Three frames of 4 ms overshoot 10 by 2 and still leave 0, and a
  // negative frame gives no time back.
  const struct {
    int set;
    std::vector<int> frames;
    int left;
    bool working;
  } cases[] = {{-5, {}, 0, false}, {10, {9}, 1, true}, {10, {10}, 0, false}, {10, {4, 4, 4}, 0, false},
               {10, {-20}, 10, true}};
  for (const auto& c : cases) {
    clsPerson person{swtString("body")};
    person.setWorkTime(c.set);
    for (int ms : c.frames) person.update(ms);
    EXPECT_EQ(person.getWorkTimeLeft(), c.left) << c.set;
    EXPECT_EQ(person.isWorking(), c.working) << c.set;
  }
}

TEST_F(FloorPersonTest, PatienceFallsAtItsRateOnlyWithABubbleOrWhenToldTo) {
  struct Case {
    const char* what;
    bool bubble, withoutDialog, enabled;
    float rate;
    int ms;
    float patience;
  };
  // Patience is a share from 1 down to 0, and the loss is ms x rate / 1000 here: 250 ms take 0.25,
  // or 0.125 at half rate. The enabled switch outranks the other two conditions, and 5000 ms stop
  // at 0 instead of reaching -4.
  const Case cases[] = {
      {"with a bubble", true, false, true, 1.0f, 250, 0.75f},
      {"at half rate", true, false, true, 0.5f, 250, 0.875f},
      {"without a bubble it waits", false, false, true, 1.0f, 250, 1.0f},
      {"without a bubble when told to", false, true, true, 1.0f, 250, 0.75f},
      {"never while disabled", true, true, false, 1.0f, 250, 1.0f},
      {"floored at empty", true, false, true, 1.0f, 5000, 0.0f},
  };
  for (const Case& c : cases) {
    clsPerson person{swtString("body")};
    person.startPatience(1000);
    person.setPatienceRate(c.rate);
    person.setPatienceWithoutDialog(c.withoutDialog);
    person.setPatienceEnabled(c.enabled);
    // The bubble has to be up before update(), since its presence decides whether that frame costs
    // patience.
    if (c.bubble) person.showDialog(0, -40, swtString("food"), false);
    person.update(c.ms);
    EXPECT_FLOAT_EQ(person.getPatience(), c.patience) << c.what;
  }
  clsPerson person{swtString("body")};
  person.startPatience(1000);
  person.clearPatience();
  // -1 marks patience that is not in use, which differs from 0, patience used up.
  EXPECT_FLOAT_EQ(person.getPatience(), -1.0f);
}

TEST_F(FloorPersonTest, HeartsCountInHalvesAndAnimateForwardOnALossBackwardOnAGain) {
  clsPerson person{swtString("body")};
  person.showHearts();
  ASSERT_TRUE(person.getHearts());
  // New hearts start full: 5 hearts are 10 halves.
  EXPECT_EQ(person.getHalfHearts(), 10);
  EXPECT_EQ(Showing(person.getHearts()), "hearts_10");
  EXPECT_TRUE(person.isShowHearts());
  // The rows build on each other. The animation "hearts_n" leads from n + 1 halves down to n, so a
  // loss to 6 plays "hearts_6" and a gain from 6 to 7 plays the same one backward. Halves are cut,
  // not rounded: 2.7 gives 5.4 and so 5. The range is held to 0 to 10, so 6.0 counts as 10 and
  // plays "hearts_9" backward. The last row, 0.4, changes nothing and keeps the animation.
  const struct {
    float hearts;
    int halves;
    const char* animation;
    bool backward;
  } steps[] = {{3.0f, 6, "hearts_6", false},  {3.5f, 7, "hearts_6", true},   {2.7f, 5, "hearts_5", false},
               {6.0f, 10, "hearts_9", true},  {-1.0f, 0, "hearts_0", false}, {0.4f, 0, "hearts_0", false}};
  for (const auto& s : steps) {
    person.setHearts(s.hearts);
    EXPECT_EQ(person.getHalfHearts(), s.halves) << s.hearts;
    EXPECT_EQ(Showing(person.getHearts()), s.animation) << s.hearts;
    EXPECT_EQ(person.getHearts()->isBackward(), s.backward) << s.hearts;
    EXPECT_TRUE(person.getHearts()->isPlaying()) << s.hearts;
  }
  person.hideHearts();
  EXPECT_FALSE(person.isShowHearts());
  // Hiding keeps the count, so showing again must not refill to 10.
  person.showHearts();
  EXPECT_EQ(person.getHalfHearts(), 0) << "shown again, not made again";
}

TEST_F(FloorPersonTest, TheBubbleFollowsTheHeartsOrThePatience) {
  {
    SCOPED_TRACE("with hearts: by half hearts");
    clsPerson person{swtString("body")};
    // Once hearts are shown they decide the bubble's stage in place of patience.
    person.showHearts();
    person.showDialog(0, -40, swtString("food"), false);
    // In halves, 5 and more are stage 3, 4 and 3 are stage 2, 2 and 1 are stage 1, and 0 is stage
    // 0. The animation number runs the other way, as 4 minus the stage.
    const struct {
      float hearts;
      const char* animation;
      int stage;
    } cases[] = {{5, "dialogue01", 3}, {2.5f, "dialogue01", 3}, {2, "dialogue02", 2}, {1.5f, "dialogue02", 2},
                 {1, "dialogue03", 1}, {0.5f, "dialogue03", 1}, {0, "dialogue04", 0}};
    for (const auto& c : cases) {
      person.setHearts(c.hearts);
      EXPECT_EQ(Showing(person.getBubble()), c.animation) << c.hearts;
      EXPECT_EQ(person.getDialogStage(), c.stage) << c.hearts;
    }
  }
  {
    SCOPED_TRACE("without hearts: by patience");
    clsPerson person{swtString("body")};
    person.startPatience(1000);
    person.showDialog(0, -40, swtString("food"), false);
    EXPECT_EQ(Showing(person.getBubble()), "dialogue01");
    // The frames add up to 100, 300, 500, 550, 750 and 850 ms, so patience reads 0.9, 0.7, 0.5,
    // 0.45, 0.25 and 0.15. The second look thus still holds at 0.5 and the third at 0.25. From the
    // third look on the animation loops, while the earlier ones run once.
    const struct {
      int ms;
      const char* animation;
      bool loops;
    } frames[] = {{100, "dialogue01", false}, {200, "dialogue02", false}, {200, "dialogue02", false},
                  {50, "dialogue03", true},   {200, "dialogue03", true},  {100, "dialogue04", true}};
    for (const auto& f : frames) {
      person.update(f.ms);
      EXPECT_EQ(Showing(person.getBubble()), f.animation) << "patience " << person.getPatience();
      EXPECT_EQ(person.getBubble()->isLoop(), f.loops) << "patience " << person.getPatience();
      EXPECT_TRUE(person.getBubble()->isPlaying());
    }
  }
}

// A bubble shows its wish from its first frame, through its opening.
TEST_F(FloorPersonTest, TheContentShowsAsTheBubbleOpens) {
  clsPerson person{swtString("body")};
  person.setPosition(60, 80);
  person.showDialog(10, -40, swtString("food"), true);
  ASSERT_TRUE(person.getBubbleContent());
  EXPECT_TRUE(person.isShowDialog());
  EXPECT_TRUE(person.isDialogFlip());
  // The bubble is placed relative to the person: 60 + 10 = 70 and 80 - 40 = 40.
  EXPECT_EQ(person.getBubble()->getX(), 70);
  EXPECT_EQ(person.getBubble()->getY(), 40);
  EXPECT_TRUE(person.getBubbleContent()->isVisible());
  person.update(100);
  EXPECT_EQ(Showing(person.getBubble()), "dialogue01");
  EXPECT_TRUE(person.getBubbleContent()->isVisible()) << "\"dialogue01\" still opening";
  person.update(150);
  EXPECT_TRUE(person.getBubbleContent()->isVisible());
  {
    zvtest::DebugCapture log;
    // The bubble already shown is given a new wish. A wish without a picture is reported and
    // leaves the bubble up without content.
    person.showDialog(10, -40, swtString("nothing_drawn"), false);
    EXPECT_TRUE(person.isShowDialog()) << "an empty bubble";
    EXPECT_EQ(log.Count("no picture \"dialog_nothing_drawn\""), 1u) << log.Text();
  }
  person.hideDialog();
  EXPECT_FALSE(person.isShowDialog());
  EXPECT_FALSE(person.isDialogFlip());
  // Hiding also resets the flip and puts the stage back to full.
  EXPECT_EQ(person.getDialogStage(), 3);
  // With the bubble hidden these calls have nothing to act on. No result is checked; they only
  // have to return, with a null colour as well.
  person.dialogPosition(1, 1);
  person.dialogFlip(true);
  person.setDialogAlpha(0.5f);
  person.setDialogColor(nullptr);
}

TEST_F(FloorPersonTest, ABubbleOfTheCallersSpriteLeavesTheSpriteAlive) {
  // The sprite is declared outside the block, so it outlives the person and can be used after the
  // person is destroyed. It lives on the stack: a person that deleted its content would break
  // here.
  swtSprite icon(swtString("dialog_food"));
  {
    clsPerson person{swtString("body")};
    person.showDialogSprite(0, -40, &icon, false, 0.5f);
    EXPECT_EQ(person.getBubbleContent(), &icon);
    // The scale goes to the bubble, not to the caller's sprite.
    EXPECT_EQ(person.getBubble()->getScaleX(), 0.5f);
    EXPECT_TRUE(icon.isVisible()) << "used as it is";
    // Showing the same sprite again replaces the content by itself, which must not free it either.
    person.showDialogSprite(0, -40, &icon, false, 1.0f);
  }
  icon.setPosition(5, 5);
  EXPECT_EQ(icon.getX(), 5);
}

TEST_F(FloorPersonTest, APersonDrawsItsBodyBubbleContentAndHearts) {
  clsPerson person{swtString("body")};
  person.setPosition(64, 40);
  person.showHearts();
  person.showDialog(0, -25, swtString("food"), false);
  dtColors blue;
  // Only blue is set, so the other channels come from the defaults of dtColors. The content turns
  // black below only if red is 0 there, because the tint multiplies.
  blue.b = 255;
  person.update(300);
  std::vector<uint32_t> screen = DrawAndRead([&] { person.render(); });
  // The hearts sit 50 game units below the person's position. The offset is converted to pixels,
  // while the position already is in pixels.
  const int heartsY = 40 + TGameUnit(50);
  EXPECT_TRUE(Near(At(screen, 64, 50), kGreen)) << std::hex << At(screen, 64, 50);
  EXPECT_TRUE(Near(At(screen, 64, 15), kRed)) << "the content over the bubble";
  // The content is 16 wide and reaches from 56 to 72, so x 40 meets the bubble alone.
  EXPECT_TRUE(Near(At(screen, 40, 15), kWhite)) << "the bubble around it";
  EXPECT_TRUE(Near(At(screen, 42, heartsY), kRed)) << "the hearts";
  person.setDialogColor(&blue);
  screen = DrawAndRead([&] { person.render(); });
  EXPECT_TRUE(Near(At(screen, 64, 15), kBlack)) << "red tinted blue";

  // The bubble's second look, a special feature of the bonus store.
  clsPlayer(nullptr).setSpecialFeature(4, 1);
  // The player object above was a temporary and is already gone, so the feature it set is kept
  // outside it. The bubble is then shown anew and takes the other look.
  person.showDialog(0, -25, swtString("food"), false);
  screen = DrawAndRead([&] { person.render(); });
  EXPECT_TRUE(Near(At(screen, 40, 15), kBlue)) << std::hex << At(screen, 40, 15);
}

// ---- Walking persons

class WalkingPersonTest : public FloorPersonTest {
 protected:
  // A cross: (100, 100) in the middle, arms 100 long; the right arm's end
  // is group 3.
  void Cross(clsWalkingPerson& walker) {
    dtSceneriesCharacters character;
    // Each row is x, y and group in game units. The middle comes first because every path starts
    // from it.
    const int pts[5][3] = {{100, 100, 0}, {0, 100, 0}, {200, 100, 3}, {100, 0, 0}, {100, 200, 0}};
    for (const auto& p : pts) character.points.push_back({0, p[0], p[1], p[2]});
    // A path holds both end points by value. Counting from 1 joins the middle to each of the four
    // ends and leaves out a path from the middle to itself.
    for (int i = 1; i < 5; ++i) character.paths.push_back({character.points[0], character.points[size_t(i)]});
    // The level turns the points into the walker's graph, in pixels.
    level.buildPath(walker, character);
  }
  // Converts game units to the pixels in which walkers are placed and sent. Cross() takes its
  // points unconverted, so a test must wrap its own coordinates in G() to name the same spots.
  static int G(int v) { return TGameUnit(v); }
  zvtest::FloorLevelDouble level;
};

TEST_F(WalkingPersonTest, ActionsAtEqualPlacesAreSetFiveApart) {
  clsWalkingPerson walker{swtString("body")};
  clsObject item{swtString("body")};
  // The three equal requests end at 100, 105 and 110. The next one asks for 105, finds 105 and 110
  // taken and moves on to 115, so the shift repeats until the place is free. The last differs in y
  // and stays at 100.
  for (int i = 0; i < 3; ++i) walker.addAction(&item, 100, 50, true);
  walker.addAction(&item, 105, 50, false);
  walker.addAction(&item, 100, 51, false);
  std::vector<int> xs;
  walker.resetActionIterator();
  while (ACTION* action = walker.getNextAction()) xs.push_back(action->x);
  EXPECT_EQ(xs, (std::vector<int>{100, 105, 110, 115, 100}));
  EXPECT_EQ(walker.getNextAction(), nullptr);
  walker.resetActionIterator();
  // After a reset the iterator begins at the front of the queue, which is also the current action.
  EXPECT_EQ(walker.getNextAction(), walker.getCurrentAction());
  EXPECT_FALSE(walker.getCurrentAction()->started);
  walker.startCurrentAction();
  EXPECT_TRUE(walker.getCurrentAction()->started);
  // The front action goes, and the one behind it, at 105, becomes the current one.
  walker.removeCurrentAction();
  EXPECT_EQ(walker.getActionCount(), 4);
  EXPECT_EQ(walker.getCurrentAction()->x, 105);
}

TEST_F(WalkingPersonTest, ClearingKeepsOnlyWorkThatHasBegun) {
  clsObject first{swtString("body")}, second{swtString("body")};
  {
    SCOPED_TRACE("nothing begun");
    clsWalkingPerson walker{swtString("body")};
    Cross(walker);
    // The walker is put exactly on a point, and the frame that follows ties it to the graph
    // without moving it.
    walker.setPosition(float(G(100)), float(G(100)));
    walker.update(16);
    walker.addAction(&first, 10, 10, true);
    walker.moveTo(G(200), G(100));
    walker.update(16);
    EXPECT_FALSE(walker.isWaiting());
    const float x = walker.getX();
    EXPECT_GT(x, G(100));
    // One frame into the walk the middle is still the nearest point. The rest of the way is
    // dropped, and the walker does not step back to the middle either.
    walker.clearActions();
    EXPECT_FALSE(walker.hasActions());
    EXPECT_TRUE(walker.getPath().getWay().empty()) << "the point it stands nearest is the one it left";
    // Two frames give the walker time to settle into waiting, with x unchanged throughout.
    walker.update(16);
    walker.update(16);
    EXPECT_TRUE(walker.isWaiting());
    EXPECT_EQ(walker.getX(), x) << "stopped";
  }
  {
    SCOPED_TRACE("work begun on the front action");
    clsWalkingPerson walker{swtString("body")};
    walker.addAction(&first, 10, 10, true);
    walker.addAction(&second, 20, 10, true);
    // A stage above its start is enough to count as begun, although startCurrentAction() was never
    // called. Clearing keeps this action, marks it started and sets the stage back to 1; the
    // second action is dropped.
    walker.getCurrentAction()->stage = 3;
    walker.clearActions();
    ASSERT_EQ(walker.getActionCount(), 1);
    const ACTION* kept = walker.getCurrentAction();
    EXPECT_EQ(kept->object, &first);
    EXPECT_EQ(kept->x, 10);
    EXPECT_TRUE(kept->started);
    EXPECT_EQ(kept->stage, 1);
    EXPECT_TRUE(kept->showMarker);
  }
}

TEST_F(WalkingPersonTest, HandsFillRightThenLeftAndShrinkWhatTheyHold) {
  // Held objects are fitted into a box half this size, so a held one shows scale 0.5 and a refused
  // one stays at 1.
  Image("big_item", 90, 90, kBlue);
  clsWalkingPerson walker{swtString("body")};
  // The items are locals, so the hands may only point to them and must never delete them.
  clsObject a{swtString("big_item")}, b{swtString("big_item")}, c{swtString("big_item")}, d{swtString("big_item")};
  EXPECT_TRUE(walker.hasFreeHands());
  walker.pickupObject(&a);
  EXPECT_EQ(walker.getRightHand().object, &a);
  // One full hand is enough to make hasFreeHands() false, while canPickupObject() stays true until
  // both hands are full.
  EXPECT_FALSE(walker.hasFreeHands());
  EXPECT_TRUE(walker.canPickupObject());
  walker.pickupObject(&b);
  EXPECT_EQ(walker.getLeftHand().object, &b);
  EXPECT_FALSE(walker.canPickupObject());
  walker.pickupObject(&c);
  EXPECT_EQ(walker.getRightHand().object, &a);
  EXPECT_EQ(walker.getLeftHand().object, &b);
  EXPECT_EQ(c.getReference()->getScaleX(), 1.0f) << "refused, untouched";
  EXPECT_EQ(a.getReference()->getScaleX(), 0.5f);
  walker.getRightHand().object = nullptr;  // handed over
  // With the right hand empty and the left still holding b, b moves over to the right first and d
  // takes the left.
  walker.pickupObject(&d);
  EXPECT_EQ(walker.getRightHand().object, &b);
  EXPECT_EQ(walker.getLeftHand().object, &d);

  walker.setPosition(50, 60);
  // The held objects are moved along during update(). They sit 10 game units to either side of the
  // walker, and a depth one higher than the walker's draws them in front.
  walker.update(16);
  EXPECT_EQ(walker.getX(), 50) << "no graph: it stays where it was put";
  EXPECT_EQ(b.getX(), 50 + G(10));
  EXPECT_EQ(d.getX(), 50 + G(-10));
  EXPECT_EQ(d.getY(), 60);
  EXPECT_EQ(d.getDepth(), walker.getDepth() + 1);
  // 60 + 40 / 2 = 80.
  EXPECT_EQ(walker.getDepth(), 80) << "the foot line";
}

TEST_F(WalkingPersonTest, AWalkerPutBetweenPointsJumpsToTheNearestAndWalksTheGraph) {
  clsWalkingPerson walker{swtString("body")};
  Cross(walker);
  // In game units, (0, 100) is about 32 away and the middle about 71, so the left end is the
  // nearest point.
  walker.setPosition(float(G(30)), float(G(90)));
  EXPECT_EQ(walker.getX(), G(30)) << "placed where it was put";
  // A frame of no length is enough for the jump, which therefore is not part of walking.
  walker.update(0);
  EXPECT_EQ(walker.getX(), G(0)) << "on the nearest point from the next frame";
  EXPECT_EQ(walker.getY(), G(100));
  // Being near allows some distance: the point asked for is 10 and 5 game units off.
  EXPECT_TRUE(walker.checkNear(G(10), G(95)));
  EXPECT_TRUE(walker.isWaiting());

  walker.moveTo(G(200), G(100));
  EXPECT_FALSE(walker.isWaiting());
  // Speed is in pixels per millisecond, so one 16 ms frame covers this distance.
  const float step = 16 * walker.getSpeed();
  walker.update(16);
  EXPECT_NEAR(walker.getX(), G(0) + step, 1e-3);
  int frames = 1;
  // The counter is carried through all three walks, which is why the limits below rise to 2000 and
  // 3000. They turn a walk that never ends into a failed check.
  while (!walker.isWaiting() && frames < 1000) {
    walker.update(16);
    ++frames;
    ASSERT_FALSE(std::isnan(walker.getX()));
  }
  // The comparison is exact: the last step ends on the point itself and does not pass it.
  EXPECT_EQ(walker.getX(), G(200));
  EXPECT_TRUE(walker.checkNear(G(200), G(100)));

  // Switching off the right arm while walking there stops the journey at
  // the middle, the nearest enabled point.
  walker.moveTo(G(0), G(100));
  while (!walker.isWaiting() && frames < 2000) {
    walker.update(16);
    ++frames;
  }
  EXPECT_EQ(walker.getX(), G(0));
  walker.moveTo(G(200), G(100));
  walker.update(16);
  // The walker is still on the left arm when its goal is switched off. Of the points left, the
  // middle is 100 from the goal and the upper and lower ends about 141, so the walk ends in the
  // middle.
  walker.setPathGroupEnable(3, false);
  EXPECT_FALSE(walker.isPathGroupEnable(3));
  while (!walker.isWaiting() && frames < 3000) {
    walker.update(16);
    ++frames;
  }
  EXPECT_EQ(walker.getX(), G(100));
}

TEST_F(WalkingPersonTest, RemovingAnItemThroughTheLevelKeepsTheQueueAndFreesTheItem) {
  clsWalkingPerson heroine{swtString("body")};
  // The level has to know the heroine before the removal, because it is her queue that refers to
  // the item.
  level.heroine = &heroine;
  clsObject* prop = new clsObject(swtString("body"));
  clsObject* other = new clsObject(swtString("body"));
  // Both props are handed to the level's list, which frees them, so the test deletes neither.
  level.addToObjectList(prop);
  level.addToObjectList(other);
  heroine.addAction(prop, 10, 10, true);
  heroine.addAction(other, 20, 10, true);
  heroine.addAction(prop, 30, 10, true);
  // Each action on the removed prop is pointed at the heroine herself instead of being dropped.
  // The first and third change, the one on other stays, and the order is kept, so no action refers
  // to a freed object.
  level.removeItem(prop);
  EXPECT_EQ(heroine.getActionCount(), 3);
  heroine.resetActionIterator();
  EXPECT_EQ(heroine.getNextAction()->object, &heroine);
  EXPECT_EQ(heroine.getNextAction()->object, other);
  EXPECT_EQ(heroine.getNextAction()->object, &heroine);
  // After this update the prop is out of the list and freed, so its pointer must not be used any
  // more.
  level.update(16);
  EXPECT_EQ(level.objects.getObjectCount(), 1);
  EXPECT_EQ(level.objects.getObject(0), other);
}

}  // namespace
