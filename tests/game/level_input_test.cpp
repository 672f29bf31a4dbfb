// Touches, keys and what the floor shows on the real level of the sample
// location: which object a touch takes when objects overlap, the place a
// dragged character or prop would be taken at lighting up, the cursor over
// each kind, the numbered markers of the heroine's queue (nine at most),
// the hands-full bubble and its one-time lesson, the keys, drops over two
// places, a script before a drink, the critics' limit, fans dropped on
// actors, and touches that must change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/cls_object_color.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_object_maker.h"
#include "razu5/math/units.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "game/profile/cls_player.h"
#include "level_floor_fixture.h"
#include "zv/platform.h"

namespace zvtest {
namespace {

using Lines = std::vector<std::string>;

class LevelInputTest : public LevelFloorTest {
 protected:
  void TearDown() override {
    QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "0");
    LevelFloorTest::TearDown();
  }
  // Once two actors sit at their places showing their hearts (patient from
  // then on), a fan comes in: the fan, and a seated actor he wants
  // (`wanted`) or does not.
  void AFanAndASeatedActor(RecordingLevel* l, bool wanted, clsSceneFan** fan, clsSceneActor** target) {
    std::vector<clsSceneActor*> seated;
    ASSERT_TRUE(RunUntil(
        [&] {
          seated.clear();
          for (clsSceneActor* actor : l->getActors()) {
            if (actor->getCurrentPlace() && !actor->isInSceneSet() && !actor->isWorking() && actor->isShowHearts()) {
              seated.push_back(actor);
            }
          }
          return seated.size() >= 2;
        },
        60000));
    // Both actors stop being served while the fan is dropped.
    for (clsSceneActor* actor : seated) actor->setActorPatience(10000000);
    l->addFan(true);
    ASSERT_EQ(l->getFans().size(), 1u);
    *fan = l->getFans().front();
    *target = nullptr;
    for (clsSceneActor* actor : seated) {
      if ((*fan)->needActor(actor) == wanted) *target = actor;
    }
    ASSERT_NE(*target, nullptr) << wanted;
  }
};

TEST_F(LevelInputTest, OverlappingObjectsAreHitInTheFloorsOrder) {
  RecordingLevel* l = Start(2);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  // A critic waiting for a chair over an actor: the critic is taken.
  l->addCritic();
  clsSceneCritic* critic = l->getCritics().front();
  critic->setPosition(actor->getX(), actor->getY());
  l->onMouseDown(int(actor->getX()), int(actor->getY()));
  EXPECT_EQ(l->getGrabbed(), critic);
  l->onMouseUp(int(actor->getX()), int(actor->getY()));
  EXPECT_EQ(l->getGrabbed(), nullptr);

  // An actor waiting for her script over the garbage can, a script on its
  // way: the heroine is sent to the actor, not to the can.
  clsSceneDorov* dorov = l->getDorov();
  clsObject* can = GarbageCan();
  ASSERT_NE(can, nullptr);
  critic->setPosition(-500, -500);
  const float canX = can->getX(), canY = can->getY();
  can->setPosition(actor->getX(), actor->getY());
  Tap(l, l->getScripts().front());
  Tap(l, actor);
  EXPECT_EQ(Queued(dorov), (std::vector<int>{SCENE_ITEM_SCRIPT, SCENE_ITEM_ACTOR}));
  can->setPosition(canX, canY);
  l->onExtendedMouseEvent(0, 0, 0);

  // The hungry man at work over a fan: the touch is his (refused, as he
  // can be neither moved nor served now) and the fan stays where he is.
  clsSceneHungryman* operatorMan = l->getHungryman();
  operatorMan->setWorkTime(5000);
  operatorMan->startRepearing();
  l->addFan(true);
  ASSERT_FALSE(l->getFans().empty());
  clsSceneFan* fan = l->getFans().front();
  fan->setPosition(operatorMan->getX(), operatorMan->getY());
  ASSERT_EQ(operatorMan->getState(), clsSceneHungryman::STATE_BUSY);
  l->onMouseDown(int(operatorMan->getX()), int(operatorMan->getY()));
  EXPECT_EQ(l->getGrabbed(), nullptr);
  l->onMouseUp(int(operatorMan->getX()), int(operatorMan->getY()));
  EXPECT_TRUE(Queued(dorov).empty());
  ASSERT_FALSE(l->getRefusedTouchSigns().getSigns().empty());
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().back().over, operatorMan);
}

TEST_F(LevelInputTest, AScriptAwayFromItsHomeCannotBeChosen) {
  RecordingLevel* l = Start(0);
  clsObjectColor* script = l->getScripts().front();
  script->setPosition(script->getX() + 3.0f, script->getY());
  Tap(l, script);
  EXPECT_TRUE(Queued(l->getDorov()).empty());
  script->setInitPosition();
  Tap(l, script);
  EXPECT_EQ(Queued(l->getDorov()), std::vector<int>{SCENE_ITEM_SCRIPT});
}

TEST_F(LevelInputTest, TheQueueTakesNineTapsAndMarksThemZeroToEight) {
  RecordingLevel* l = Start(0);
  // The bin: errands there need no free hand, however many.
  clsObject* can = GarbageCan();
  ASSERT_NE(can, nullptr);
  for (int i = 0; i < 9; ++i) Tap(l, can);
  EXPECT_TRUE(l->getRefusedTouchSigns().getSigns().empty());
  Tap(l, can);
  EXPECT_EQ(l->getDorov()->getActionCount(), clsSceneDorov::MAX_ACTIONS) << "the tenth is refused";
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u) << "with its sign";
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, can);
  EXPECT_EQ(l->getMarkerFrames(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Drawing walks the same queue and leaves it as it was.
  l->postRender();
  EXPECT_EQ(l->getMarkerFrames().size(), 9u);
  // The extended event 0 empties it.
  l->onExtendedMouseEvent(0, 0, 0);
  EXPECT_EQ(l->getDorov()->getActionCount(), 0);
  EXPECT_TRUE(l->getMarkerFrames().empty());
}

// Nine taps on one thing lay their markers out apart from each other and on
// the screen, for things at its corners as for the rest.
TEST_F(LevelInputTest, NineMarkersOnOneThingStayApartAndOnTheScreen) {
  RecordingLevel* l = Start(0);
  clsObject* can = GarbageCan();
  ASSERT_NE(can, nullptr);
  const float right = float(TGameUnit(800)), bottom = float(TGameUnit(600));
  for (const auto& corner : {std::pair<float, float>{right - 10, bottom - 10}, {10, 10}, {right - 10, 10}}) {
    SCOPED_TRACE(std::to_string(corner.first) + "," + std::to_string(corner.second));
    can->setPosition(corner.first, corner.second);
    for (int i = 0; i < 9; ++i) Tap(l, can);
    const std::vector<clsLevel::QueueMarker> markers = l->getQueueMarkers(l->getDorov());
    ASSERT_EQ(markers.size(), 9u);
    for (size_t i = 0; i < markers.size(); ++i) {
      EXPECT_GE(markers[i].x - float(TGameUnit(18)), 0.0f) << i;
      EXPECT_LE(markers[i].x + float(TGameUnit(16)), right) << i;
      EXPECT_GE(markers[i].y - float(TGameUnit(10)), 0.0f) << i;
      EXPECT_LE(markers[i].y + float(TGameUnit(10)), bottom) << i;
      for (size_t j = 0; j < i; ++j) {
        EXPECT_TRUE(std::abs(markers[i].x - markers[j].x) >= float(TGameUnit(30)) ||
                    std::abs(markers[i].y - markers[j].y) >= float(TGameUnit(24)))
            << i << " over " << j;
      }
    }
    l->onExtendedMouseEvent(0, 0, 0);
  }
}

// Each tap is an errand of its own, done in order: the juice maker tapped
// twice starts a juice and then takes it (the heroine stays until it is
// made), and an actor tapped next, though she asks for nothing, is given it.
// Each tap's marker stands apart from the other's.
TEST_F(LevelInputTest, TwoTapsOnTheJuiceMakerAndOneOnAnActorBringTheActorAJuice) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  ASSERT_TRUE(RunUntil([&] { return actor->getCurrentPlace() && actor->isShowHearts(); }, 30000));
  actor->setActorPatience(10000000);
  // Wishing for the hair station, she is no longer waiting for the heroine.
  actor->setState(clsSceneActor::STATE_HAIR);
  ASSERT_FALSE(actor->waitingForHelp());
  clsObjectMaker* maker = nullptr;
  for (clsObjectMaker* m : l->getMakers()) {
    if (m->itemMakeType() == SCENE_ITEM_DRINK) maker = m;
  }
  ASSERT_NE(maker, nullptr);
  clsSceneDorov* dorov = l->getDorov();
  Tap(l, maker);
  Tap(l, maker);
  Tap(l, actor);
  ASSERT_EQ(Queued(dorov), (std::vector<int>{SCENE_ITEM_MAKER_DRINK, SCENE_ITEM_MAKER_DRINK, SCENE_ITEM_ACTOR}));
  const std::vector<clsLevel::QueueMarker> markers = l->getQueueMarkers(dorov);
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_GE(markers[1].x - markers[0].x, float(TGameUnit(30))) << "the second tap's marker reads beside the first";
  const int delivered = g->getLevelResult().juiceDelivered;
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 30000));
  EXPECT_EQ(g->getLevelResult().juiceDelivered, delivered + 1);
  EXPECT_FALSE(dorov->hasDrink());
  EXPECT_EQ(maker->itemGet(), nullptr) << "no juice left on the maker";
}

// A touch the floor does not take shows a sign over what refused it, for a
// moment: a second tap on a script the heroine already goes for, and an
// actor busy reading, touched.
TEST_F(LevelInputTest, ATouchNotTakenShowsItsSignForAMoment) {
  RecordingLevel* l = Start(0);
  clsObjectColor* script = l->getScripts().front();
  Tap(l, script);
  EXPECT_TRUE(l->getRefusedTouchSigns().getSigns().empty());
  Tap(l, script);
  EXPECT_EQ(Queued(l->getDorov()), std::vector<int>{SCENE_ITEM_SCRIPT}) << "the second tap is not queued";
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, script);
  l->onExtendedMouseEvent(0, 0, 0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  actor->setWorkTime(5000);
  l->onMouseDown(int(actor->getX()), int(actor->getY()));
  EXPECT_EQ(l->getGrabbed(), nullptr);
  l->onMouseUp(int(actor->getX()), int(actor->getY()));
  ASSERT_FALSE(l->getRefusedTouchSigns().getSigns().empty());
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().back().over, actor);
  RunUntil([] { return false; }, clsRefusedTouchSigns::SHOW_MS + 40);
  EXPECT_TRUE(l->getRefusedTouchSigns().getSigns().empty());
}

// The marker of a tap on a character goes with him when he is moved.
TEST_F(LevelInputTest, AMovedCharactersMarkerGoesWithHim) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  Tap(l, l->getScripts().front());
  Tap(l, actor);
  ASSERT_EQ(Queued(l->getDorov()), (std::vector<int>{SCENE_ITEM_SCRIPT, SCENE_ITEM_ACTOR}));
  actor->setPosition(actor->getX() + 200, actor->getY() - 50);
  const std::vector<clsLevel::QueueMarker> markers = l->getQueueMarkers(l->getDorov());
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[1].x, actor->getX());
  EXPECT_EQ(markers[1].y, actor->getY());
}

TEST_F(LevelInputTest, ADraggedCharacterOrPropLightsThePlaceThatWouldTakeIt) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  clsSceneChairStation* hair = l->getHairStations().front();
  // An actor who needs the hair station, dragged over it.
  actor->setState(clsSceneActor::STATE_HAIR);
  l->onMouseDown(int(actor->getX()), int(actor->getY()));
  ASSERT_EQ(l->getGrabbed(), actor);
  l->onMouseMove(int(hair->getX()), int(hair->getY()));
  EXPECT_TRUE(hair->isGlow());
  EXPECT_EQ(l->getCursorName(), swtString("rure_cursor_grab"));
  // Away from it, nothing is lit.
  l->onMouseMove(700, 100);
  EXPECT_FALSE(hair->isGlow());
  l->onMouseMove(int(hair->getX()), int(hair->getY()));
  l->onMouseUp(int(hair->getX()), int(hair->getY()));
  EXPECT_FALSE(hair->isGlow()) << "a drop clears the light";
  EXPECT_EQ(actor->getCurrentPlace(), l->placeOf(hair));

  // The hungry man over the camera lights it only while it waits for him.
  clsSceneHungryman* operatorMan = l->getHungryman();
  clsObjectRepair* camera = l->getCamera();
  ASSERT_EQ(operatorMan->getState(), clsSceneHungryman::STATE_IDLE);
  l->onMouseDown(int(operatorMan->getX()), int(operatorMan->getY()));
  ASSERT_EQ(l->getGrabbed(), operatorMan);
  l->onMouseMove(int(camera->getX()), int(camera->getY()));
  EXPECT_EQ(camera->isGlow(), camera->isBreak());
  camera->setBreak();
  l->onMouseMove(int(camera->getX()) + 1, int(camera->getY()));
  EXPECT_TRUE(camera->isGlow());
  l->onMouseMove(700, 100);
  l->onMouseUp(700, 100);

  // Aunt Dodir's props alert hands the set every prop it takes; the last
  // prop stays in the finger, and over the set that has it nothing lights.
  clsSceneSet* set = l->getSceneSet();
  clsSceneAuntDodir* aunt = l->getAuntDodir();
  ASSERT_EQ(aunt->getState(), clsSceneAuntDodir::STATE_PROPS);
  const size_t before = set->getSetObjects().size();
  l->onMouseDown(int(aunt->getX()), int(aunt->getY()));
  EXPECT_GT(set->getSetObjects().size(), before);
  ASSERT_NE(l->getGrabbed(), nullptr);
  EXPECT_EQ(l->getGrabbed()->getKind(), SCENE_ITEM_PROP);
  l->onMouseMove(int(set->getX()), int(set->getY()));
  EXPECT_FALSE(set->isGlow());
  l->onMouseUp(int(set->getX()), int(set->getY()));
  EXPECT_EQ(l->getGrabbed(), nullptr);
}

TEST_F(LevelInputTest, TheCursorSaysWhatATouchWouldDo) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  clsSceneHungryman* operatorMan = l->getHungryman();
  auto cursorAt = [&](const clsObject* at) {
    l->onMouseMove(int(at->getX()), int(at->getY()));
    return std::string(l->getCursorName().get_utf8());
  };
  l->onMouseMove(5, 5);
  EXPECT_EQ(std::string(l->getCursorName().get_utf8()), "rure_cursor_click") << "nothing";
  EXPECT_EQ(cursorAt(actor), "rure_cursor_click") << "an actor waiting for her script is served, not taken";
  EXPECT_EQ(cursorAt(operatorMan), "rure_cursor_open") << "the idle hungry man";
  EXPECT_EQ(cursorAt(l->getProps().front()), "rure_cursor_open") << "a prop";
  EXPECT_EQ(cursorAt(l->getScripts().front()), "rure_cursor_click") << "a script";
  actor->setState(clsSceneActor::STATE_HAIR);
  EXPECT_EQ(cursorAt(actor), "rure_cursor_open") << "an actor to be taken to her station";
  // The actor decides over the hungry man at work.
  operatorMan->setPosition(actor->getX(), actor->getY());
  operatorMan->startRepearing();
  operatorMan->setWorkTime(5000);
  EXPECT_EQ(cursorAt(actor), "rure_cursor_open");
  actor->setState(clsSceneActor::STATE_SCRIPT);
  EXPECT_EQ(cursorAt(actor), "rure_cursor_click") << "past her, the hungry man at work";
  // A finger down on nothing, then up.
  l->onMouseDown(5, 5);
  EXPECT_EQ(std::string(l->getCursorName().get_utf8()), "rure_cursor_click2");
  l->onMouseUp(5, 5);
  EXPECT_EQ(std::string(l->getCursorName().get_utf8()), "rure_cursor_click");
}

TEST_F(LevelInputTest, FullHandsShowTheBubbleAndTheLessonOnce) {
  RecordingLevel* l = Start(0);
  clsSceneDorov* dorov = l->getDorov();
  clsPlayer* player = g->getPlayer();
  player->setTutorialHandsFull(false);
  player->setTutorialGarbage(false);
  // Lessons without a file: given (the flag set) but holding nothing, so
  // that the heroine goes on without a tap on the lesson's panel.
  const swtString handsFull = clsLevel::tutorialHandsFull, garbage = clsLevel::tutorialGarbage;
  clsLevel::tutorialHandsFull = swtString();
  clsLevel::tutorialGarbage = swtString();
  // Both hands full: a third script cannot be taken.
  ASSERT_GE(l->getScripts().size(), 2u);
  dorov->pickupObject(l->getProps()[0]);
  dorov->pickupObject(l->getProps().size() > 1 ? l->getProps()[1] : l->getScripts()[1]);
  ASSERT_FALSE(dorov->canPickupObject());
  Tap(l, l->getScripts().front());
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 20000));
  EXPECT_GT(dorov->getDialogTimeLeft(), 0) << "the hands-full bubble";
  EXPECT_TRUE(player->getTutorialHandsFull()) << "the lesson was given";
  EXPECT_FALSE(player->getTutorialGarbage());
  // Aunt Dodir angry needs both hands: the station form, its own lesson.
  l->getAuntDodir()->setAngry();
  Tap(l, l->getAuntDodir());
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 20000));
  EXPECT_TRUE(player->getTutorialGarbage());
  // With the hands emptied she calms Aunt Dodir down.
  dorov->free();
  Tap(l, l->getAuntDodir());
  EXPECT_TRUE(RunUntil([&] { return l->getAuntDodir()->getState() != clsSceneAuntDodir::STATE_ANGRY; }, 30000));
  clsLevel::tutorialHandsFull = handsFull;
  clsLevel::tutorialGarbage = garbage;
}

TEST_F(LevelInputTest, EscapeWaitsTwoSecondsAndDeveloperKeysNeedTheCheatMode) {
  RecordingLevel* l = Make<RecordingLevel>(2);
  l->onStart();
  // Without the level's lesson, which calls a fan of its own.
  l->skipTutorialButton();
  // With "pause" at "0" throughout, only the time played holds Escape back:
  // up to two seconds it opens nothing, past them the pause screen.
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  states->SetState("pause", "0");
  auto escape = [&] {
    TakeScripts();
    l->onKeyDown(27, 0);
    return TakeScripts() == Lines{"DoModal scripts/pause.lua"};
  };
  EXPECT_FALSE(escape()) << "at the start";
  Run(1000);
  EXPECT_FALSE(escape()) << "under the goal summary";
  Run(1000);
  ASSERT_EQ(l->getPlayTime(), 2000);
  EXPECT_FALSE(escape()) << "at two seconds";
  l->update(20);
  EXPECT_TRUE(escape()) << "past two seconds";
  // A pause screen already up ("pause" reads "1") is not opened again.
  states->SetState("pause", "1");
  EXPECT_FALSE(escape());
  states->SetState("pause", "0");
  Run(1000);
  l->onKeyDown('F', 0);
  l->onKeyDown('c', 0);
  EXPECT_TRUE(l->getFans().empty());
  EXPECT_TRUE(l->getCritics().empty());
  QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "1");
  ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  l->onKeyDown('F', 0);
  l->onKeyDown('c', 0);
  EXPECT_EQ(l->getFans().size(), 1u);
  EXPECT_EQ(l->getCritics().size(), 1u);
  TakeScripts();
  l->onKeyDown('W', 0);
  EXPECT_EQ(clsLevel::getLevelScore(), clsLevel::getLevelGoal());
  EXPECT_TRUE(Reported("EndState=1"));
  // Ended by its own end: over at once, the card at the game's next frame.
  EXPECT_TRUE(l->isOver());
  g->update(-1);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/score_card.lua"});
}

// Drops over two places at once. The search goes wardrobes, hair stations,
// makeup stations, wait chairs: a wardrobe that does not take the actor
// lets the search go on, any other free place ends it, taken or not.
TEST_F(LevelInputTest, AnActorDroppedOverTwoPlacesGoesWhereTheSearchOrderAndItsNeedSay) {
  enum Over { WARDROBE_OVER_HAIR, WAIT_CHAIR_OVER_HAIR };
  enum Lands { HAIR, OTHER, STAYS };
  const struct {
    const char* what;
    Over over;
    clsSceneActor::eStates need;
    Lands lands;
  } cases[] = {{"wants clothes, wardrobe over hair", WARDROBE_OVER_HAIR, clsSceneActor::STATE_WARDROBE, OTHER},
               {"wants hair, wardrobe over hair", WARDROBE_OVER_HAIR, clsSceneActor::STATE_HAIR, HAIR},
               {"wants hair, wait chair over hair", WAIT_CHAIR_OVER_HAIR, clsSceneActor::STATE_HAIR, HAIR},
               {"wants the set, wait chair over hair", WAIT_CHAIR_OVER_HAIR, clsSceneActor::STATE_SCENE, STAYS}};
  for (const auto& c : cases) {
    RecordingLevel* l = Start(0);
    clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
    ASSERT_NE(actor, nullptr) << c.what;
    clsSceneChairStation* hair = l->getHairStations().front();
    clsFurniture* other = c.over == WARDROBE_OVER_HAIR ? static_cast<clsFurniture*>(l->getWardrobes().front())
                                                       : static_cast<clsFurniture*>(l->getWaitChairs().front());
    other->setPosition(hair->getX(), hair->getY());
    actor->setState(c.need);
    ASSERT_EQ(actor->getState(), c.need) << c.what;
    clsActorPlace* before = actor->getCurrentPlace();
    l->onMouseDown(int(actor->getX()), int(actor->getY()));
    ASSERT_EQ(l->getGrabbed(), actor) << c.what;
    l->onMouseMove(int(hair->getX()), int(hair->getY()));
    l->onMouseUp(int(hair->getX()), int(hair->getY()));
    clsActorPlace* expected = c.lands == HAIR ? l->placeOf(hair) : c.lands == OTHER ? l->placeOf(other) : before;
    EXPECT_EQ(actor->getCurrentPlace(), expected) << c.what;
    EXPECT_EQ(l->getWardrobeActor(), c.lands == OTHER && c.over == WARDROBE_OVER_HAIR ? actor : nullptr) << c.what;
    EXPECT_EQ(l->getGrabbed(), nullptr) << c.what;
  }
}

TEST_F(LevelInputTest, ATappedActorWhoWantsHerScriptGetsItBeforeTheDrinkInTheOtherHand) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  clsSceneDorov* dorov = l->getDorov();
  clsObjectColor* script = ScriptFor(actor);
  ASSERT_NE(script, nullptr);
  std::unique_ptr<clsObject> drink(new clsObject(swtString("item")));
  drink->setKind(SCENE_ITEM_DRINK);
  // A drink in the first hand, the script in the second.
  dorov->pickupObject(drink.get());
  dorov->pickupObject(script);
  ASSERT_TRUE(dorov->hasScript());
  Tap(l, actor);
  ASSERT_EQ(Queued(dorov), std::vector<int>{SCENE_ITEM_ACTOR});
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 30000));
  EXPECT_FALSE(dorov->hasScript()) << "the script was given";
  EXPECT_TRUE(dorov->hasObject(drink.get())) << "the drink was kept";
  EXPECT_FALSE(drink->isRemove());
  EXPECT_NE(actor->getState(), clsSceneActor::STATE_DRINK);
  EXPECT_TRUE(actor->isServed() || actor->getState() != clsSceneActor::STATE_SCRIPT);
  dorov->free();
}

// An actor served at a station asks for nothing, yet a drink lifts her
// hearts: the heroine hands it over when the player taps her.
TEST_F(LevelInputTest, ADrinkIsHandedToAnActorWhoAsksForNothingServedAtAStation) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  ASSERT_FALSE(l->getWardrobes().empty());
  clsSceneWardrobe* wardrobe = l->getWardrobes().front();
  clsSceneActor* actor = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (clsSceneActor* a : l->getActors()) {
          if (a->getState() == clsSceneActor::STATE_SCRIPT && a->getCurrentPlace()) actor = a;
        }
        return actor != nullptr;
      },
      60000));
  // Dressed at the wardrobe: served there, she waits to be taken on to the
  // make-up table and asks the heroine for nothing.
  actor->setState(clsSceneActor::STATE_WARDROBE);
  actor->setCurrentPlace(l->placeOf(wardrobe));
  actor->setLastPosition(int(actor->getLastX()), int(actor->getLastY()));
  ASSERT_GT(actor->useFurniture(), 0);
  ASSERT_TRUE(RunUntil([&] { return !actor->isWorking(); }, 30000));
  ASSERT_EQ(actor->getState(), clsSceneActor::STATE_MAKEUP);
  ASSERT_EQ(actor->getCurrentPlace(), l->placeOf(wardrobe));
  ASSERT_TRUE(actor->isShowHearts());
  actor->setHearts(1.0f);
  const int halfHearts = actor->getHalfHearts();
  clsSceneDorov* dorov = l->getDorov();
  std::unique_ptr<clsObject> drink(new clsObject(swtString("item")));
  drink->setKind(SCENE_ITEM_DRINK);
  dorov->pickupObject(drink.get());
  ASSERT_TRUE(dorov->hasDrink());
  Tap(l, actor);
  ASSERT_EQ(Queued(dorov), std::vector<int>{SCENE_ITEM_ACTOR});
  ASSERT_TRUE(RunUntil([&] { return !dorov->hasActions(); }, 30000));
  EXPECT_FALSE(dorov->hasDrink()) << "the drink was not handed over";
  EXPECT_GT(actor->getHalfHearts(), halfHearts) << "her hearts did not rise";
  dorov->free();
}

TEST_F(LevelInputTest, AtMostTwoCriticsWaitOnAnOrdinaryScene) {
  RecordingLevel* l = Start(2);
  ASSERT_TRUE(l->getCritics().empty());
  for (int i = 0; i < 4; ++i) l->addCritic();
  EXPECT_EQ(l->getCritics().size(), 2u);
}

// A critic tapped with a sandwich in hand and sent for once more (as a
// second sandwich in hand lets the player do) eats the first and leaves
// while the heroine is busy elsewhere: the second errand must not outlive
// him, since the floor deletes him the frame after he goes.
TEST_F(LevelInputTest, AnErrandToACriticWhoHasLeftIsDroppedWithHim) {
  RecordingLevel* l = Start(2);
  clsSceneDorov* dorov = l->getDorov();
  ASSERT_TRUE(FetchSandwich());
  l->addCritic();
  ASSERT_EQ(l->getCritics().size(), 1u);
  clsSceneCritic* critic = l->getCritics().front();
  ASSERT_FALSE(l->getWaitChairs().empty());
  critic->moveToChair(l->getWaitChairs().front());
  ASSERT_TRUE(RunUntil([&] { return critic->needFood(); }, 15000));
  Tap(l, critic);
  Queue(dorov, critic);
  ASSERT_EQ(Queued(dorov), (std::vector<int>{SCENE_ITEM_CRITIC, SCENE_ITEM_CRITIC}));
  ASSERT_TRUE(RunUntil([&] { return critic->getState() == clsSceneCritic::STATE_EATING; }, 20000));
  // She stands at other work until he has eaten and gone.
  dorov->setWorkTime(60000);
  const void* gone = critic;
  ASSERT_TRUE(RunUntil([&] { return l->getCritics().empty(); }, 40000));
  dorov->resetActionIterator();
  while (const ACTION* action = dorov->getNextAction()) EXPECT_NE(static_cast<const void*>(action->object), gone);
  dorov->resetActionIterator();
  // Her work over, she goes on without him.
  dorov->setWorkTime(0);
  Run(2000);
  EXPECT_EQ(dorov->getActionCount(), 0);
}

TEST_F(LevelInputTest, AFanDroppedOnTheActorHeWantsIsAHappyFanAndOnAnotherIsNot) {
  for (const bool wanted : {true, false}) {
    RecordingLevel* l = Start(2);
    clsSceneFan* fan = nullptr;
    clsSceneActor* target = nullptr;
    ASSERT_NO_FATAL_FAILURE(AFanAndASeatedActor(l, wanted, &fan, &target));
    const int before = g->getLevelResult().happyFans;
    ASSERT_NO_FATAL_FAILURE(Drag(l, fan, target));
    EXPECT_EQ(g->getLevelResult().happyFans, before + (wanted ? 1 : 0)) << wanted;
    EXPECT_EQ(fan->isServed(), wanted);
  }
}

TEST_F(LevelInputTest, TouchesThatShouldChangeNothingChangeNothing) {
  RecordingLevel* l = Start(0);
  clsSceneDorov* dorov = l->getDorov();
  // Outside the floor.
  for (const auto& at : std::vector<std::pair<int, int>>{{-50, -50}, {5000, 5000}, {-1, 300}, {400, 9999}}) {
    Tap(l, at.first, at.second);
  }
  EXPECT_FALSE(dorov->hasActions());
  EXPECT_EQ(l->getGrabbed(), nullptr);
  // A drag released over nothing: the hungry man goes back of himself.
  clsSceneHungryman* operatorMan = l->getHungryman();
  const float x = operatorMan->getX(), y = operatorMan->getY();
  l->onMouseDown(int(x), int(y));
  ASSERT_EQ(l->getGrabbed(), operatorMan);
  l->onMouseMove(5, 5);
  l->onMouseUp(5, 5);
  EXPECT_EQ(l->getGrabbed(), nullptr);
  EXPECT_TRUE(RunUntil([&] { return operatorMan->getX() == x && operatorMan->getY() == y; }, 10000));
  EXPECT_EQ(operatorMan->getState(), clsSceneHungryman::STATE_IDLE);
  // An up without a down, a move with nothing held, an unknown extended
  // event.
  l->onMouseUp(300, 300);
  l->onMouseMove(300, 300);
  l->onExtendedMouseEvent(300, 300, 7);
  EXPECT_FALSE(dorov->hasActions());
}

// Her work at a station takes both hands: an actor there, tapped while
// the errands before will leave anything in her hands, is refused at the
// tap with its sign. Only when her hands hold something already do her
// hands-full bubble and, the first time, the lesson on what to do come;
// with scripts merely on their way (they will be handed over) the sign
// alone says no. With nothing coming into them the errand is queued, also
// while she cooks at the food maker (the batch stays on the maker).
TEST_F(LevelInputTest, AStationErrandWithHandsFullByThenIsRefusedAtTheTap) {
  const swtString garbage = clsLevel::tutorialGarbage;
  clsLevel::tutorialGarbage = swtString();
  struct Case {
    int queued, held;
    bool cooking;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, false}, Case{0, 1, false}, Case{0, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.queued) + " scripts on their way, " + std::to_string(c.held) + " held" +
                 (c.cooking ? ", cooking" : ""));
    RecordingLevel* l = Start(0);
    clsSceneDorov* dorov = l->getDorov();
    g->getPlayer()->setTutorialGarbage(false);
    clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
    ASSERT_NE(actor, nullptr);
    actor->setActorPatience(10000000);
    actor->setState(clsSceneActor::STATE_HAIR);
    clsSceneChairStation* hair = l->getHairStations().front();
    actor->setCurrentPlace(l->placeOf(hair));
    ASSERT_TRUE(actor->waitingForHelp());
    std::vector<int> queued(size_t(c.queued), SCENE_ITEM_SCRIPT);
    if (c.cooking) {
      clsObjectMaker* maker = FoodMaker();
      ASSERT_NE(maker, nullptr);
      ASSERT_EQ(maker->itemPrepared(), 0);
      Tap(l, maker);
      ASSERT_TRUE(RunUntil([&] { return dorov->isCooking(); }, 20000));
      queued.push_back(SCENE_ITEM_MAKER_FOOD);
    }
    for (int i = 0; i < c.queued; ++i) Tap(l, l->getScripts()[size_t(i)]);
    for (int i = 0; i < c.held; ++i) dorov->pickupObject(l->getScripts()[size_t(i)]);
    ASSERT_EQ(dorov->getDialogTimeLeft(), 0);
    Tap(l, actor);
    const bool refused = c.queued + c.held > 0, fullNow = c.held > 0;
    if (!refused) queued.push_back(SCENE_ITEM_ACTOR);
    EXPECT_EQ(Queued(dorov), queued);
    const std::vector<clsRefusedTouchSigns::Sign>& signs = l->getRefusedTouchSigns().getSigns();
    EXPECT_EQ(signs.size(), refused ? 1u : 0u);
    if (!signs.empty()) {
      EXPECT_EQ(signs.front().over, actor);
    }
    EXPECT_EQ(dorov->getDialogTimeLeft() > 0, fullNow) << "her hands-full bubble";
    EXPECT_EQ(g->getPlayer()->getTutorialGarbage(), fullNow) << "the lesson on what to do";
  }
  clsLevel::tutorialGarbage = garbage;
}

// Every errand is judged at the tap by what her hands will hold when she
// gets there (what she carries, what the errands before take and hand
// over): a script or a juice she would have no hand for is refused with
// the sign on it and never queued; her bubble and the pick-up lesson come
// only when her hands are full already. Aunt Dodir angry wants both hands.
TEST_F(LevelInputTest, AnErrandHerHandsWillBeTooFullForIsRefusedAtTheTap) {
  const swtString handsFull = clsLevel::tutorialHandsFull, garbage = clsLevel::tutorialGarbage;
  clsLevel::tutorialHandsFull = swtString();
  clsLevel::tutorialGarbage = swtString();
  enum Target { SCRIPT, JUICE, DODIR };
  struct Case {
    const char* name;
    Target target;
    int held;       // scripts in her hands
    int queued;     // scripts fetched first
    bool sandwich;  // a sandwich in her hand too
    bool refused, lesson;
  };
  const Case cases[] = {
      {"a script, a sandwich and a script held", SCRIPT, 1, 0, true, true, true},
      {"a script, both hands free", SCRIPT, 0, 0, false, false, false},
      {"a juice, both scripts fetched first", JUICE, 0, 2, false, true, false},
      {"a juice, both scripts held", JUICE, 2, 0, false, true, true},
      {"a juice, one script held", JUICE, 1, 0, false, false, false},
      {"Aunt Dodir angry, a script on its way", DODIR, 0, 1, false, true, false},
      {"Aunt Dodir angry, a script held", DODIR, 1, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLevel* l = Start(0);
    clsSceneDorov* dorov = l->getDorov();
    clsPlayer* player = g->getPlayer();
    player->setTutorialHandsFull(false);
    player->setTutorialGarbage(false);
    ASSERT_GE(l->getScripts().size(), 2u);
    clsObjectMaker* juice = nullptr;
    for (clsObjectMaker* maker : l->getMakers()) {
      if (maker->getKind() == SCENE_ITEM_MAKER_DRINK) juice = maker;
    }
    ASSERT_NE(juice, nullptr);
    // A juice ready on the maker: a tap there would take it.
    juice->itemPrepare();
    ASSERT_TRUE(RunUntil([&] { return juice->itemPrepared() > 0; }, 20000));
    // She cooks the sandwich with her hands free, then takes the scripts.
    if (c.sandwich) {
      ASSERT_TRUE(FetchSandwich());
    }
    for (int i = 0; i < c.held; ++i) dorov->pickupObject(l->getScripts()[size_t(i)]);
    for (int i = 0; i < c.queued; ++i) Tap(l, l->getScripts()[size_t(c.held + i)]);
    clsObject* target = nullptr;
    if (c.target == SCRIPT) target = l->getScripts()[size_t(c.held + c.queued)];
    if (c.target == DODIR) {
      l->getAuntDodir()->setAngry();
      target = l->getAuntDodir();
    }
    if (c.target == JUICE) target = juice;
    ASSERT_NE(target, nullptr);
    const int before = dorov->getActionCount();
    ASSERT_EQ(dorov->getDialogTimeLeft(), 0);
    Tap(l, target);
    EXPECT_EQ(dorov->getActionCount(), before + (c.refused ? 0 : 1));
    const std::vector<clsRefusedTouchSigns::Sign>& signs = l->getRefusedTouchSigns().getSigns();
    EXPECT_EQ(signs.size(), c.refused ? 1u : 0u);
    if (!signs.empty()) {
      EXPECT_EQ(signs.front().over, target);
    }
    EXPECT_EQ(dorov->getDialogTimeLeft() > 0, c.lesson) << "her hands-full bubble";
    const bool lesson = c.target == DODIR ? player->getTutorialGarbage() : player->getTutorialHandsFull();
    EXPECT_EQ(lesson, c.lesson) << "the lesson";
  }
  clsLevel::tutorialHandsFull = handsFull;
  clsLevel::tutorialGarbage = garbage;
}

// Markers of errands on things close together never lie over each other:
// a maker tapped twice, then the bin beside it, where the maker's second
// marker stands.
TEST_F(LevelInputTest, MarkersOfThingsCloseTogetherStandApart) {
  RecordingLevel* l = Start(0);
  clsObjectMaker* maker = FoodMaker();
  ASSERT_NE(maker, nullptr);
  clsObject* can = GarbageCan();
  ASSERT_NE(can, nullptr);
  // Beside the maker, where the maker's second marker would stand.
  can->setPosition(maker->getX() + float(TGameUnit(40)), maker->getY());
  for (clsObject* target : {static_cast<clsObject*>(maker), static_cast<clsObject*>(maker), can}) Tap(l, target);
  ASSERT_EQ(Queued(l->getDorov()), (std::vector<int>{SCENE_ITEM_MAKER_FOOD, SCENE_ITEM_MAKER_FOOD, SCENE_ITEM_GARBAGE}));
  const std::vector<clsLevel::QueueMarker> markers = l->getQueueMarkers(l->getDorov());
  ASSERT_EQ(markers.size(), 3u);
  for (size_t i = 0; i < markers.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      EXPECT_TRUE(std::abs(markers[i].x - markers[j].x) >= float(TGameUnit(30)) ||
                  std::abs(markers[i].y - markers[j].y) >= float(TGameUnit(24)))
          << i << " over " << j;
    }
  }
}

// The star dragged onto a free wait chair, which only other actors take:
// the chair shows its sign, as a busy place does, she is not seated, and
// her star chair lights up while the sign shows, saying where she goes.
TEST_F(LevelInputTest, TheStarDroppedOnAWaitChairIsRefusedWithItsSignAndHerChairLit) {
  // The third level's star plays its first scene: she comes in first.
  RecordingLevel* l = Start(2);
  ASSERT_FALSE(l->getStarChairs().empty());
  clsSceneActor* star = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (clsSceneActor* actor : l->getActors()) {
          if (actor->isStarActor() && actor->getState() == clsSceneActor::STATE_SCRIPT && !actor->isWorking()) {
            star = actor;
          }
        }
        return star != nullptr;
      },
      60000));
  star->setActorPatience(10000000);
  // Seated on her chair, wanting the hair station, away from it: hers to
  // drag.
  star->setState(clsSceneActor::STATE_HAIR);
  clsSceneWaitChair* chair = l->getWaitChairs().front();
  ASSERT_TRUE(chair->isFreeToUse());
  clsActorPlace* before = star->getCurrentPlace();
  ASSERT_NO_FATAL_FAILURE(Drag(l, star, chair));
  EXPECT_EQ(star->getCurrentPlace(), before);
  EXPECT_FALSE(chair->isActorInside());
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, chair);
  clsFurniture* hers = nullptr;
  for (clsFurniture* starChair : l->getStarChairs()) {
    if (l->placeOf(starChair) == before) hers = starChair;
  }
  ASSERT_NE(hers, nullptr) << before->getPlaceKind() << " state " << star->getState();
  EXPECT_TRUE(hers->isGlow()) << "her chair lit";
  Run(2000);
  EXPECT_FALSE(hers->isGlow()) << "her chair lit on after the sign";
}

// An actor dragged while the set calls it (its scene came on as the finger
// held it): it is let go and walks to its mark, whether the finger is
// lifted over a free wait chair or over nothing.
TEST_F(LevelInputTest, AnActorHeldAsTheSetCallsItIsLetGoAndTakesItsMark) {
  for (const bool overChair : {true, false}) {
    SCOPED_TRACE(overChair ? "lifted over a free wait chair" : "lifted over nothing");
    RecordingLevel* l = Start(0);
    clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
    ASSERT_NE(actor, nullptr);
    actor->setActorPatience(10000000);
    // Done with its wishes: the set needs it and it sets off.
    actor->setState(clsSceneActor::STATE_SCENE);
    ASSERT_TRUE(l->getSceneSet()->needActor(l->stationActorOf(actor)));
    l->onMouseDown(int(actor->getX()), int(actor->getY()));
    ASSERT_EQ(l->getGrabbed(), actor);
    clsSceneWaitChair* chair = l->getWaitChairs().front();
    ASSERT_TRUE(chair->isFreeToUse());
    const int x = overChair ? int(chair->getX()) : int(actor->getX()) + TGameUnit(60);
    const int y = overChair ? int(chair->getY()) : int(actor->getY()) - TGameUnit(60);
    // Held for a few seconds, moved now and then, as a slow finger does.
    for (int t = 0; t < 3000; t += 100) {
      l->onMouseMove(x, y);
      l->update(100);
    }
    EXPECT_FALSE(chair->isGlow()) << "the chair still lit as the place it would take";
    l->onMouseUp(x, y);
    EXPECT_EQ(l->getGrabbed(), nullptr);
    EXPECT_FALSE(actor->isGrabbed());
    EXPECT_FALSE(chair->isActorInside());
    ASSERT_TRUE(actor->isInSceneSet());
    EXPECT_TRUE(RunUntil([&] { return actor->getX() == actor->getLastX() && actor->getY() == actor->getLastY(); }, 3000))
        << "it stands at " << actor->getX() << "," << actor->getY() << ", its mark " << actor->getLastX() << ","
        << actor->getLastY();
  }
}

// A fan let go on an actor is taken or refused by one rule: the actor his
// bubble names, in the studio (its hearts shown) and not busy, takes him;
// any other actor under him shows the sign, also the one he wants while it
// works or walks off the floor after its scene. Over no actor he walks back
// without a sign.
TEST_F(LevelInputTest, AFanLetGoOnAnActorIsTakenOrRefusedWithTheSign) {
  enum Case { WANTED_FREE, ANOTHER, WANTED_BUSY, WANTED_LEAVING, NOBODY };
  for (const Case c : {WANTED_FREE, ANOTHER, WANTED_BUSY, WANTED_LEAVING, NOBODY}) {
    SCOPED_TRACE(int(c));
    RecordingLevel* l = Start(2);
    clsSceneFan* fan = nullptr;
    clsSceneActor* target = nullptr;
    ASSERT_NO_FATAL_FAILURE(AFanAndASeatedActor(l, c != ANOTHER, &fan, &target));
    if (c == WANTED_BUSY) target->setWorkTime(5000);
    if (c == WANTED_LEAVING) {
      target->quitScene(false);
      l->onActorLeave(target);
      l->update(20);
    }
    const int x = c == NOBODY ? 5 : int(target->getX()), y = c == NOBODY ? 5 : int(target->getY());
    const int before = g->getLevelResult().happyFans;
    ASSERT_NO_FATAL_FAILURE(Drag(l, fan, x, y));
    const bool taken = c == WANTED_FREE;
    EXPECT_EQ(fan->isServed(), taken);
    EXPECT_EQ(g->getLevelResult().happyFans, before + (taken ? 1 : 0));
    const std::vector<clsRefusedTouchSigns::Sign>& signs = l->getRefusedTouchSigns().getSigns();
    const bool signed_ = !taken && c != NOBODY;
    EXPECT_EQ(signs.size(), signed_ ? 1u : 0u);
    if (signed_ && !signs.empty()) {
      EXPECT_EQ(signs.front().over, target);
    }
  }
}

// An actor waiting at the door for its turn is neither dragged in nor
// served: touched, it shows the sign, and its bubble the hourglass that says
// it waits to be called in, for as long as the sign; the heroine is not
// sent.
TEST_F(LevelInputTest, AnActorAtTheDoorTouchedShowsTheSignAndItsHourglass) {
  RecordingLevel* l = Start(2);
  clsSceneActor* waiting = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (clsSceneActor* actor : l->getActors()) {
          if (actor->getState() == clsSceneActor::STATE_OUTSIDE && actor->isInsideOval(int(actor->getX()), int(actor->getY())) &&
              actor->getX() > 0) {
            waiting = actor;
          }
        }
        return waiting != nullptr;
      },
      60000));
  ASSERT_FALSE(waiting->isShowDialog());
  const int queued = l->getDorov()->getActionCount();
  clsSceneWaitChair* chair = l->getWaitChairs().front();
  l->onMouseDown(int(waiting->getX()), int(waiting->getY()));
  EXPECT_EQ(l->getGrabbed(), nullptr);
  l->onMouseMove(int(chair->getX()), int(chair->getY()));
  l->onMouseUp(int(chair->getX()), int(chair->getY()));
  EXPECT_EQ(waiting->getState(), clsSceneActor::STATE_OUTSIDE);
  EXPECT_EQ(l->getDorov()->getActionCount(), queued);
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  // The actors at the door stand one over the other: the one touched.
  for (clsSceneActor* actor : l->getActors()) {
    if (l->getRefusedTouchSigns().getSigns().front().over == actor) waiting = actor;
  }
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, waiting);
  EXPECT_EQ(waiting->getState(), clsSceneActor::STATE_OUTSIDE);
  EXPECT_TRUE(waiting->isShowDialog()) << "the hourglass";
  Run(2000);
  if (waiting->getState() == clsSceneActor::STATE_OUTSIDE) {
    EXPECT_FALSE(waiting->isShowDialog()) << "the hourglass stays";
  }
}

// A prop on the shelf goes to the set through Aunt Dodir's call for the
// props: touched on its own it shows the sign, and nothing is queued or
// picked up.
TEST_F(LevelInputTest, APropTouchedOnTheShelfShowsTheSign) {
  RecordingLevel* l = Start(0);
  ASSERT_FALSE(l->getProps().empty());
  clsObject* prop = l->getProps().front();
  ASSERT_TRUE(prop->isVisible());
  Tap(l, prop);
  EXPECT_EQ(l->getGrabbed(), nullptr);
  EXPECT_FALSE(l->getDorov()->hasActions());
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, prop);
}

// An actor let go over the set before the set calls it (it still wants
// the hair station) is not taken there: the set shows the sign, and the
// actor keeps its place.
TEST_F(LevelInputTest, AnActorLetGoOverTheSetBeforeItsCallIsRefusedThere) {
  RecordingLevel* l = Start(0);
  clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
  ASSERT_NE(actor, nullptr);
  actor->setActorPatience(10000000);
  actor->setState(clsSceneActor::STATE_HAIR);
  clsActorPlace* before = actor->getCurrentPlace();
  clsSceneSet* set = l->getSceneSet();
  ASSERT_NO_FATAL_FAILURE(Drag(l, actor, set));
  EXPECT_EQ(actor->getCurrentPlace(), before);
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, set);
}

// The set films its scene only with every actor it took standing at its
// mark: the camera man let go on the camera while one is still away from
// it glides back with the camera's sign; once it stands there, he films.
TEST_F(LevelInputTest, TheSetFilmsOnlyWithItsActorsAtTheirMarks) {
  RecordingLevel* l = Start(0);
  clsSceneSet* set = l->getSceneSet();
  std::vector<clsSceneActor*> cast;
  ASSERT_TRUE(RunUntil(
      [&] {
        cast.clear();
        for (clsSceneActor* actor : l->getActors()) {
          if (actor->getState() == clsSceneActor::STATE_SCRIPT && set->needActor(l->stationActorOf(actor))) {
            cast.push_back(actor);
          }
        }
        return cast.size() >= 2;
      },
      60000));
  for (clsSceneActor* actor : cast) {
    actor->setActorPatience(10000000);
    actor->setState(clsSceneActor::STATE_SCENE);
  }
  for (clsObject* prop : l->getProps()) set->placeProp(prop);
  ASSERT_TRUE(RunUntil([&] { return set->getState() == clsSceneSet::STATE_READY; }, 20000)) << set->getState();
  clsSceneHungryman* man = l->getHungryman();
  ASSERT_TRUE(RunUntil([&] { return man->getState() == clsSceneHungryman::STATE_IDLE; }, 5000));
  const clsObject* camera = l->getCamera();
  // One of them away from its mark, as if still on its way there.
  clsSceneActor* away = cast.front();
  ASSERT_TRUE(RunUntil([&] { return away->getX() == away->getLastX() && away->getY() == away->getLastY(); }, 3000));
  away->setPosition(away->getLastX() + float(TGameUnit(120)), away->getLastY() + float(TGameUnit(120)));
  Drag(l, man, camera);
  EXPECT_NE(set->getState(), clsSceneSet::STATE_FILMING) << "filmed with an actor away from its mark";
  ASSERT_EQ(l->getRefusedTouchSigns().getSigns().size(), 1u);
  EXPECT_EQ(l->getRefusedTouchSigns().getSigns().front().over, camera);
  ASSERT_TRUE(RunUntil([&] { return away->getX() == away->getLastX() && man->getX() == man->getLastX(); }, 3000));
  Drag(l, man, camera);
  EXPECT_EQ(set->getState(), clsSceneSet::STATE_FILMING);
}

}  // namespace
}  // namespace zvtest
