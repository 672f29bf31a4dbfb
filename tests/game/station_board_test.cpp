// The scene monitor board through the level double: post-its flying in one
// a second from their marks, the looks they take on arrival, when their
// actor reaches the set and when it leaves, flying off with the scene, the
// star look, and boards with no or too few monitor objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/cls_object_color.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/math/units.h"
#include "station_fixture.h"
#include "support/debug_capture.h"

namespace {

// Drives a scene monitor board with post-it objects and checks where each stands and which
// animation it shows. The fixture holds a scene of two roles, a scene set and the board; a test
// hands the board its post-its, then the scene set, then a scene through prepareNextScene, which
// the board takes up at a later update. Board and level are updated separately, so post-its can be
// moved without running their animations. Actors show on the board in two ways: through the scene
// set, or through setActorGone.
class BoardTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Image("set_furniture", 50, 50, kBlue);
    Figure("gpx/hud/postit.anibin", "postit_sheet", 10, 10,
           {{"postit_actors", 2}, {"postit_star", 2}, {"postit_actors_on", 2}, {"postit_star_on", 2},
            {"postit_actors_ok", 2}, {"postit_star_ok", 2}, {"postit_actors_off", 2}, {"postit_star_off", 2}});
    roles = {dtRoles{0, swtString("hero"), 0, 0}, dtRoles{1, swtString("villain"), 0, 1}};
    game->dataRoles = roles;
    dtActors a0, a1;
    a0.id = 0;
    a0.name = "ann";
    a1.id = 1;
    a1.name = "bob";
    game->dataActors = {a0, a1};
    scene.sceneId = 4;
    for (int i = 0; i < 2; ++i) {
      dtScenesRoles r;
      r.id = i;
      r.pos = i;
      r.colorData = i == 0 ? Red() : Blue();
      scene.roles.push_back(r);
    }
    set.actors = {dtSetActor{0, 0, 0}, dtSetActor{1, 10, 0}};
    sceneSet.reset(new clsSceneSet(&set, level.get(),
                                   Placement(Furniture(SCENE_ITEM_SCENE_SET, {"set_furniture"}), 0, nullptr)));
  }
  // The scene set was built with the level's pointer and the base class destroys the level, so the
  // set has to go first.
  void TearDown() override {
    sceneSet.reset();
    StationTest::TearDown();
  }
  // n post-its on `onto` in a row along y = 100, then their fly-in marks
  // along y = 200.
  std::vector<clsObjectColor*> PostIts(clsSceneMonitor& onto, int places, int marks) {
    std::vector<clsObjectColor*> made;
    for (int i = 0; i < places + marks; ++i) {
      clsObjectColor* postit = new clsObjectColor(swtString("gpx/hud/postit.anibin"), swtString(), nullptr);
      // A mark takes the x of the place it belongs to: with four places entry 5 gets 20 * (5 % 4 +
      // 1) = 40, right below entry 1, so the fly-in is a straight vertical move.
      postit->setPosition(float(20 * (i % places + 1)), i < places ? 100.0f : 200.0f);
      level->addToObjectList(postit);
      onto.addMonitor(postit);
      made.push_back(postit);
    }
    return made;
  }
  // The board's post-its.
  void Board(int places, int marks) {
    // The order is kept, so an index into postits is also the board's entry: after Board(4, 4)
    // entries 0 to 3 are places and 4 to 7 their marks.
    for (clsObjectColor* postit : PostIts(board, places, marks)) postits.push_back(postit);
  }
  // The actor leaves the level during the scene `sceneId`.
  void LeavesTheLevel(zvtest::StationActor& actor, int sceneId) {
    // State and scene are set before the calls because both are handed only the actor; the board
    // goes by its scene to tell whether the departure concerns it.
    actor.state = clsStationActor::NEED_GONE;
    actor.sceneId = sceneId;
    sceneSet->placeGoneActor(&actor);
    board.setActorGone(&actor);
  }
  static std::string Look(clsObject* o) { return o->getCurrentAnimation().get_utf8(); }
  // A frame of the board and of the post-its, which the level updates.
  void Step(int ms) {
    // The board goes first, so an animation that ends in this step's level update is seen by the
    // board only in the next step.
    board.update(ms);
    level->update(ms);
  }
  // Frames until every move has run.
  void Settle() {
    // One move runs at a time and takes a second, so five post-its need five steps; the limit of
    // 20 ends the loop should a move never finish.
    for (int i = 0; i < 20 && !board.getAnimations().empty(); ++i) Step(1000);
  }

  std::vector<dtRoles> roles;
  dtScenes scene;
  dtSet set;
  std::unique_ptr<clsSceneSet> sceneSet;
  clsSceneMonitor board;
  std::vector<clsObjectColor*> postits;
};

// An empty board must survive the whole sequence of calls, and it does not even take the scene's
// number: the current id stays -1.
TEST_F(BoardTest, AWithoutMonitorObjectsEveryOperationDoesNothing) {
  board.setSceneSet(sceneSet.get());
  board.prepareNextScene(&scene);
  board.update(1000);
  board.removeScene(4);
  zvtest::StationActor actor(&roles[0]);
  board.setActorGone(&actor);
  EXPECT_EQ(board.getCurrentSceneId(), -1);
  EXPECT_TRUE(board.getAnimations().empty());
}

TEST_F(BoardTest, PostItsFlyInOneASecondAndTheRestStayAboveTheBoard) {
  Board(4, 4);
  board.setSceneSet(sceneSet.get());
  sceneSet->setDataScenes(&scene);
  board.prepareNextScene(&scene);
  // An update of 0 ms takes up the prepared scene without any movement, so the post-its can be
  // caught at their starting marks.
  board.update(0);
  EXPECT_EQ(board.getCurrentSceneId(), 4);
  ASSERT_EQ(board.getAnimations().size(), 2u);
  EXPECT_EQ(postits[0]->getY(), 200) << "from the place of entry 4";
  EXPECT_EQ(postits[1]->getY(), 200);
  // The two places without a role and all four marks are parked at -50 units; a mark only lends
  // its position.
  for (int i = 2; i < 8; ++i) EXPECT_EQ(postits[size_t(i)]->getY(), TGameUnitf(-50.0f)) << i;
  EXPECT_EQ(postits[0]->getColor(), Red());
  EXPECT_EQ(postits[1]->getColor(), Blue());
  EXPECT_EQ(Look(postits[0]), "postit_actors");

  // Half of the one-second move from 200 to 100 leaves the first post-it at 150.
  board.update(500);
  EXPECT_EQ(postits[0]->getY(), 150);
  EXPECT_EQ(postits[1]->getY(), 200) << "the second waits for the first";
  board.update(500);
  EXPECT_EQ(postits[0]->getY(), 100);
  EXPECT_TRUE(postits[0]->isAnimationPlaying()) << "the arrival plays once";
  board.update(1000);
  EXPECT_EQ(postits[1]->getY(), 100);
  EXPECT_TRUE(board.getAnimations().empty());

  // Both arrivals played out: each waits for its actor.
  Step(300);
  // The long step ran the arrival animations out after the board had already updated; this short
  // one lets the board notice and change the look.
  Step(16);
  EXPECT_EQ(Look(postits[0]), "postit_actors_on");
  EXPECT_EQ(Look(postits[1]), "postit_actors_on");

  // The hero reaches the set, the villain leaves the level.
  zvtest::StationActor hero(&roles[0]), villain(&roles[1]);
  hero.actor = &game->dataActors[0];
  villain.actor = &game->dataActors[1];
  // The board is not told about the hero: it finds him through the scene set at its next update. A
  // departure is also reported to the board itself, in LeavesTheLevel.
  sceneSet->placeActor(&hero);
  board.update(16);
  EXPECT_EQ(Look(postits[0]), "postit_actors_ok");
  EXPECT_EQ(Look(postits[1]), "postit_actors_on");
  LeavesTheLevel(villain, 4);
  board.update(16);
  EXPECT_EQ(Look(postits[1]), "postit_actors_off");

  board.removeScene(4);
  // Each shown post-it gets its own departure, again run one after the other, hence the two
  // updates of a second below; the entry turns inactive at once, before it has moved.
  EXPECT_EQ(board.getAnimations().size(), 2u);
  EXPECT_FALSE(board.getMonitors()[0].active);
  board.update(1000);
  board.update(1000);
  EXPECT_EQ(postits[0]->getY(), TGameUnitf(-50.0f));
  EXPECT_EQ(postits[1]->getY(), TGameUnitf(-50.0f));
}

TEST_F(BoardTest, AnActorOfAnotherSceneLeavingChangesNothing) {
  Board(4, 4);
  board.setSceneSet(sceneSet.get());
  sceneSet->setDataScenes(&scene);
  board.prepareNextScene(&scene);
  board.update(0);
  zvtest::StationActor other(&roles[0]);
  other.actor = &game->dataActors[0];
  // The role is one the board shows, so only the scene number, 9 against the board's 4, keeps the
  // post-it unchanged.
  other.sceneId = 9;
  board.setActorGone(&other);
  EXPECT_EQ(Look(postits[0]), "postit_actors");
}

TEST_F(BoardTest, ANewSceneWaitsForTheOldPostItsToFlyOff) {
  Board(4, 4);
  board.setSceneSet(sceneSet.get());
  board.prepareNextScene(&scene);
  board.update(0);
  Settle();
  board.removeScene(4);
  dtScenes next = scene;
  next.sceneId = 5;
  board.prepareNextScene(&next);
  board.update(0);
  EXPECT_EQ(board.getCurrentSceneId(), 4);
  board.update(1000);
  EXPECT_EQ(board.getCurrentSceneId(), 4) << "one post-it is still flying off";
  board.update(1000);
  // The second departure has just ended; this pass of 0 ms makes the check hold whether the new
  // scene is taken up in that same update or in the next one.
  board.update(0);
  EXPECT_EQ(board.getCurrentSceneId(), 5);
}

TEST_F(BoardTest, EveryPostItHasTheStarLookInABonusLevelAndTheStarRoleOtherwise) {
  Board(4, 4);
  dtLevel data;
  // The star is named by scene and role together: scene 4, role 1 gives the second post-it the
  // star look and leaves the first plain.
  data.starActor = true;
  data.starActorSceneId = 4;
  data.starActorRoleId = 1;
  level->dataLevel = &data;
  board.setSceneSet(sceneSet.get());
  sceneSet->setDataScenes(&scene);
  board.prepareNextScene(&scene);
  board.update(0);
  EXPECT_EQ(Look(postits[0]), "postit_actors");
  EXPECT_EQ(Look(postits[1]), "postit_star");
  Settle();
  board.removeScene(4);
  // The old post-its have to be gone first, or the board would hold back the scene prepared again
  // below.
  Settle();
  level->playingBonus = true;
  board.prepareNextScene(&scene);
  board.update(0);
  EXPECT_EQ(Look(postits[0]), "postit_star");
  EXPECT_EQ(Look(postits[1]), "postit_star");
}

// A scenery that registers ten monitor objects gives a board of five
// places, each with its own mark to fly in from: a scene of five roles
// shows all five, and the fifth follows the set as the others do. A board
// of eight keeps its four places for such a scene, says so, and touches
// nothing past its lists.
TEST_F(BoardTest, AFiveRoleSceneShowsAndFollowsEveryRoleOnABoardOfTen) {
  for (int i = 2; i < 5; ++i) {
    roles.push_back(dtRoles{i, swtString("extra"), 0, i});
    dtActors a;
    a.id = i;
    a.name = swtString(("actor" + std::to_string(i)).c_str());
    game->dataActors.push_back(a);
  }
  game->dataRoles = roles;
  dtScenes five;
  five.sceneId = 7;
  for (int i = 0; i < 5; ++i) {
    dtScenesRoles r;
    r.id = i;
    r.pos = i;
    r.colorData = i % 2 ? Blue() : Red();
    five.roles.push_back(r);
  }
  Board(5, 5);
  board.setSceneSet(sceneSet.get());
  sceneSet->setDataScenes(&five);
  zvtest::DebugCapture lines;
  board.prepareNextScene(&five);
  board.update(0);
  EXPECT_FALSE(lines.Contains("scene monitor: ")) << lines.Text();
  ASSERT_EQ(board.getAnimations().size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(postits[i]->getY(), 200) << "post-it " << i << " from its own mark";
  Settle();
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(postits[i]->getX(), float(20 * (i + 1))) << i;
    EXPECT_EQ(postits[i]->getY(), 100) << i;
    EXPECT_EQ(board.getMonitors()[i].actorId, int(i)) << i;
  }
  for (size_t i = 5; i < 10; ++i) EXPECT_EQ(postits[i]->getY(), TGameUnitf(-50.0f)) << "mark " << i;
  Step(300);
  Step(16);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Look(postits[i]), "postit_actors_on") << i;

  // The fifth role's actor reaches the set; the fourth's leaves the level.
  zvtest::StationActor fifth(&roles[4]), fourth(&roles[3]);
  fifth.actor = &game->dataActors[4];
  fourth.actor = &game->dataActors[3];
  sceneSet->placeActor(&fifth);
  board.update(16);
  EXPECT_EQ(Look(postits[4]), "postit_actors_ok");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Look(postits[i]), "postit_actors_on") << i;
  LeavesTheLevel(fourth, 7);
  board.update(16);
  EXPECT_EQ(Look(postits[3]), "postit_actors_off");
  EXPECT_EQ(Look(postits[4]), "postit_actors_ok");

  clsSceneMonitor eight;
  const std::vector<clsObjectColor*> own = PostIts(eight, 4, 4);
  eight.setSceneSet(sceneSet.get());
  eight.prepareNextScene(&five);
  eight.update(0);
  EXPECT_TRUE(lines.Contains("scene monitor: 8 monitor objects for a scene of 5 roles; 10 are needed")) << lines.Text();
  EXPECT_EQ(eight.getAnimations().size(), 4u);
  // Four fly-ins need four seconds; the spare four updates give any further move time to show.
  for (int i = 0; i < 8; ++i) eight.update(1000);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(own[i]->getY(), 100) << i;
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(own[i]->getY(), TGameUnitf(-50.0f)) << "mark " << i;
  // Ten objects give five places and eight give four, half of each, but six still give four and
  // not three.
  EXPECT_EQ(clsSceneMonitor::placesFor(8), 4u);
  EXPECT_EQ(clsSceneMonitor::placesFor(10), 5u);
  EXPECT_EQ(clsSceneMonitor::placesFor(6), 4u);
}

TEST_F(BoardTest, TooFewMonitorObjectsShowWhatExistsWithALine) {
  for (int count : {1, 3, 5}) {
    SCOPED_TRACE(count);
    clsSceneMonitor small;
    std::vector<clsObjectColor*> own;
    for (int i = 0; i < count; ++i) {
      clsObjectColor* postit = new clsObjectColor(swtString("gpx/hud/postit.anibin"), swtString(), nullptr);
      postit->setPosition(float(20 * (i + 1)), 100);
      level->addToObjectList(postit);
      small.addMonitor(postit);
      own.push_back(postit);
    }
    zvtest::DebugCapture lines;
    small.setSceneSet(sceneSet.get());
    small.prepareNextScene(&scene);
    for (int i = 0; i < 5; ++i) small.update(1000);
    EXPECT_TRUE(lines.Contains("scene monitor: "));
    // The scene has two roles: one object shows one of them, three or five show both.
    const size_t shown = std::min<size_t>(size_t(count), 2);
    for (size_t i = 0; i < shown; ++i) EXPECT_EQ(own[i]->getY(), 100) << i;
    EXPECT_TRUE(small.getAnimations().empty());
  }
}

}  // namespace
