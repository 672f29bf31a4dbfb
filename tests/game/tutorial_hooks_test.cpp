// What the game reports to a running tutorial and what it asks of it: the
// hooks that make a waiting step jump, the switches, and the checks that
// refuse and count ("NumInvalidClick") what the current step does not wait
// for, with a real actor taking stations under the tutorial's gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "floor_level_double.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_walking_person.h"
#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/application/swt_application.h"
#include "tutorial_fixture.h"

namespace {

// Drives a tutorial loaded from short XML bodies and checks how it answers the game's questions
// and reports. Step advances the step clock so that timed waits come due; the check methods then
// allow or refuse an action, and the on methods may make the current step jump to its goto.
// Refusals are read back from the NumInvalidClick game state, and requests to the level from the
// calls its double records. Load must come before Step and destroys the tutorial loaded before it,
// so a reference from an earlier Load must not be used again.
class TutorialHooksTest : public zvtest::TutorialTest {
 protected:
  // The counter is kept as text in the shared game state and parsed on every call. When there is
  // no game state object, State gives a word that atoi turns into 0.
  int Invalid() { return Number("NumInvalidClick"); }
  // An object of that kind (and colour) as the floor would have it.
  clsObjectColor* Thing(eSceneItem kind, dtColors* colour = nullptr, const char* name = "thing") {
    // The fixture owns the object and the caller gets a bare pointer. Growing the vector moves the
    // unique_ptrs and not the objects, so pointers from earlier calls stay valid.
    things.emplace_back(new clsObjectColor(swtString(), swtString(), colour));
    things.back()->setKind(kind);
    things.back()->setName(name);
    return things.back().get();
  }
  // Destroyed with the fixture, after TearDown has already reset the tutorial, so an object passed
  // to a hook outlives the fixture's tutorial.
  std::vector<std::unique_ptr<clsObjectColor>> things;
};

// The wait comes due at 2000 ms. At 1000 the check refuses and counts one, and a report is dropped
// without a jump; at 2000 the same two calls are allowed and lead to step 4.
TEST_F(TutorialHooksTest, AFilmingWaitGatesUntilItsTimeThenJumps) {
  clsTutorialLevel& t = Load("<steps><step id='1'><waitstartfilming time='2000' goto='4'/></step><step id='4'/></steps>");
  Step(1000);
  EXPECT_FALSE(t.checkStartFilming());
  EXPECT_EQ(Invalid(), 1);
  EXPECT_TRUE(t.canGrabHungryman());
  t.onStartFilming();
  EXPECT_EQ(t.getCurrentStepId(), 1);
  Step(1000);
  EXPECT_TRUE(t.checkStartFilming());
  EXPECT_EQ(Invalid(), 1);
  t.onStartFilming();
  EXPECT_EQ(t.getCurrentStepId(), 4);
  // Step 4 holds no waits, so the hungryman that could be grabbed during step 1 is now locked,
  // like actors and props.
  EXPECT_FALSE(t.canGrabHungryman());
  EXPECT_FALSE(t.canGrabActor());
  EXPECT_FALSE(t.canGrabProp());
}

// One waitforevent with mode true opens the general checks, and its actorcancomein attribute is a
// separate switch that still keeps actors out.
TEST_F(TutorialHooksTest, FreePlayAllowsEverythingButMayKeepActorsOut) {
  clsTutorialLevel& t = Load("<steps><step id='1'><waitforevent mode='true' actorcancomein='false'/></step></steps>");
  Step(10);
  ACTION action;
  action.object = Thing(SCENE_ITEM_MAKER_DRINK);
  zvtest::ActorPlaceDouble hair(SCENE_ITEM_HAIR, 0, 0);
  EXPECT_TRUE(t.checkStartFilming());
  EXPECT_TRUE(t.checkDorovCanPickUpFood());
  EXPECT_TRUE(t.checkDorovAction(&action));
  EXPECT_TRUE(t.checkActorSetCurrentPlace(&hair));
  EXPECT_TRUE(t.checkStoreSelect(nullptr));
  EXPECT_TRUE(t.canGrabActor());
  // The mini-game check refuses the very station that the plain place check has just accepted, so
  // the two must not be merged.
  EXPECT_FALSE(t.checkActorSetCurrentPlaceMinigame(&hair));
  EXPECT_FALSE(t.checkActorCanComeIn());
  EXPECT_FALSE(t.checkActorCanComeIn(1));
  // Three checks above returned false, yet the counter stays at 0: refusals in this mode are not
  // counted as invalid clicks.
  EXPECT_EQ(Invalid(), 0);
}

// The permission is due at 500 ms, so at 100 both forms of the check refuse. After 100 + 400 ms
// actor 2 may enter and actor 3 may not, while the form without an id answers true because
// somebody may come.
TEST_F(TutorialHooksTest, ActorsComeInOnlyOnceLetAndOnlyTheOneNamed) {
  clsTutorialLevel& t = Load("<steps><step id='1'><actorcancomein time='500' id='2' value='true'/></step></steps>");
  Step(100);
  EXPECT_FALSE(t.checkActorCanComeIn());
  EXPECT_FALSE(t.checkActorCanComeIn(2));
  Step(400);
  EXPECT_TRUE(t.checkActorCanComeIn(2));
  EXPECT_FALSE(t.checkActorCanComeIn(3));
  EXPECT_TRUE(t.checkActorCanComeIn());
}

TEST_F(TutorialHooksTest, AStationWaitAcceptsItsKindAndColourAndChairsAlways) {
  dtColors one, two;
  one.id = 1;
  two.id = 2;
  clsTutorialLevel& t =
      Load("<steps><step id='1'><waitforactor place='Hair' color='1' minigame='true' goto='2'/></step>"
           "<step id='2'/></steps>");
  Step(10);
  // Each station differs from the awaited one in a single respect where possible: wrongColour has
  // the right kind, and makeup has the right colour. That way each refusal below has one cause.
  zvtest::ActorPlaceDouble wrongColour(SCENE_ITEM_HAIR, 0, 0, &two), right(SCENE_ITEM_HAIR, 0, 0, &one),
      chair(SCENE_ITEM_ACTOR_CHAIR, 0, 0), makeup(SCENE_ITEM_MAKEUP, 0, 0, &one);
  EXPECT_FALSE(t.checkActorSetCurrentPlace(&wrongColour));
  EXPECT_FALSE(t.checkActorSetCurrentPlace(&makeup));
  EXPECT_EQ(Invalid(), 2);
  // Chairs and a null place pass although the step waits for hair, and they leave the counter at
  // 2. An actor can therefore sit down or give up its place while the tutorial waits.
  EXPECT_TRUE(t.checkActorSetCurrentPlace(&chair));
  EXPECT_TRUE(t.checkActorSetCurrentPlace(nullptr));
  EXPECT_TRUE(t.checkActorSetCurrentPlace(&right));
  EXPECT_EQ(Invalid(), 2);
  EXPECT_TRUE(t.checkActorSetCurrentPlaceMinigame(&right));
  // The chair exemption ends here: the mini-game check accepts the awaited station and refuses a
  // chair.
  EXPECT_FALSE(t.checkActorSetCurrentPlaceMinigame(&chair));
  EXPECT_TRUE(t.canGrabActor());
}

TEST_F(TutorialHooksTest, AnActorTakingTheAwaitedStationMakesTheStepJumpAndOthersAreRefused) {
  swtApplication::mInstance->setGame(new gmSpindrell());
  zvtest::ActorLevelDouble floor;
  floor.hair = floor.wardrobes = floor.makeup = 1;
  dtRoles role;
  dtActors record;
  record.name = "mara";
  record.patience = 1000;
  dtColors colour;
  colour.id = 1;
  clsTutorialLevel& t = Load("<steps><step id='1'><waitforactor place='Wardrobe' goto='2'/></step>"
                             "<step id='2'><waitforminigame place='Wardrobe' time='5000' goto='3'/></step>"
                             "<step id='3'/></steps>");
  // The actor is built without a pointer to the tutorial, so the floor double has to be given it
  // before the actor takes a place.
  floor.tutorial = &t;
  Step(10);
  zvtest::ActorPlaceDouble makeup(SCENE_ITEM_MAKEUP, 10, 10), wardrobe(SCENE_ITEM_WARDROBE, 20, 20, &colour);
  clsSceneActor mara(&role, &record, 0, false);
  mara.setState(clsSceneActor::STATE_WARDROBE);
  mara.setCurrentPlace(&makeup);
  // The refusal happens inside setCurrentPlace: the actor is left without a place and one invalid
  // click is counted.
  EXPECT_EQ(mara.getCurrentPlace(), nullptr);
  EXPECT_EQ(Invalid(), 1);
  mara.setCurrentPlace(&wardrobe);
  EXPECT_EQ(mara.getCurrentPlace(), &wardrobe);
  // Taking the wardrobe was enough to report it; the test calls no hook itself, and the step has
  // moved from 1 to 2.
  EXPECT_EQ(t.getCurrentStepId(), 2);
  // A mini-game may end before its wait's time: it still jumps.
  Step(1000);
  EXPECT_TRUE(t.checkMinigameFinish(&mara));
  t.onMinigameFinish(&mara);
  EXPECT_EQ(t.getCurrentStepId(), 3);
  // Step 3 waits for nothing, so the same call that passed in step 2 is refused and raises the
  // count from 1 to 2.
  EXPECT_FALSE(t.checkMinigameFinish(&mara));
  EXPECT_EQ(Invalid(), 2);
}

TEST_F(TutorialHooksTest, TheHeroineDeliversAScriptOfAnyColourWhileADrinkIsRefusedTwice) {
  dtColors blue;
  blue.id = 1;
  clsTutorialLevel& t = Load("<steps><step id='1'><waitforrosie action='Script' id='-1' goto='2'/></step>"
                             "<step id='2'/></steps>");
  Step(10);
  ACTION drink;
  drink.object = Thing(SCENE_ITEM_MAKER_DRINK);
  EXPECT_FALSE(t.checkDorovAction(&drink));
  // A single refused check adds 2 here, and the report that follows adds 2 more, which gives the 4
  // below.
  EXPECT_EQ(Invalid(), 2);
  t.onDorovAction(&drink);
  // A refused report also clears the action's object, so the caller must expect a null object
  // after onDorovAction.
  EXPECT_EQ(drink.object, nullptr);
  EXPECT_EQ(Invalid(), 4);
  ACTION script;
  script.object = Thing(SCENE_ITEM_SCRIPT, &blue);
  EXPECT_TRUE(t.checkDorovAction(&script));
  // The check itself already asks the level to stop the blink, before the action is reported. The
  // id passed on is the wait's -1 and not the script's colour 1.
  EXPECT_EQ(level.calls, std::vector<std::string>{"scriptblink -1 0"});
  t.onDorovAction(&script);
  EXPECT_EQ(t.getCurrentStepId(), 2);
  EXPECT_EQ(Invalid(), 4);
}

// The double answers for the current set: id 3 with the name prop_lamp matches, so prop_chair is
// refused although it is of the same kind. The critic is judged by the state the level returns,
// refused at 1 and accepted at 2.
TEST_F(TutorialHooksTest, PropsMatchTheCurrentSetsListAndCriticsWaitingForFoodAreServed) {
  clsTutorialLevel& t = Load("<steps><step id='1'><waitforrosie action='Prop' id='3' goto='2'/>"
                             "<waitforrosiepickupfood/><criticreceivefood/></step><step id='2'/></steps>");
  Step(10);
  ACTION wrong, lamp, food, critic;
  wrong.object = Thing(SCENE_ITEM_PROP, nullptr, "prop_chair");
  lamp.object = Thing(SCENE_ITEM_PROP, nullptr, "prop_lamp");
  food.object = Thing(SCENE_ITEM_MAKER_FOOD);
  critic.object = Thing(SCENE_ITEM_CRITIC);
  EXPECT_FALSE(t.checkDorovAction(&wrong));
  EXPECT_TRUE(t.checkDorovAction(&food));
  level.criticState = 1;
  EXPECT_FALSE(t.checkDorovAction(&critic));
  level.criticState = 2;
  EXPECT_TRUE(t.checkDorovAction(&critic));
  EXPECT_EQ(Invalid(), 2);
  // Reported without a check first: the hook does its own matching, stops the blink of prop 3 and
  // jumps.
  t.onDorovAction(&lamp);
  EXPECT_EQ(level.calls, std::vector<std::string>{"propblink 3 0"});
  EXPECT_EQ(t.getCurrentStepId(), 2);
}

TEST_F(TutorialHooksTest, EachHookJumpsForItsFiredWaitOnly) {
  struct Case {
    // An opening tag left unclosed, so that the loop can append the same time and goto attributes
    // to each wait.
    const char* wait;
    std::function<void(clsTutorialLevel&)> report;
  };
  // A null of the right pointer type, so that the broken furniture hook can be called without
  // building any furniture.
  clsFurniture* none = nullptr;
  const std::vector<Case> cases = {
      {"<waitfinishfilming", [](clsTutorialLevel& t) { t.onFinishFilming(); }},
      {"<waitsceneclean", [](clsTutorialLevel& t) { t.onCleanScene(); }},
      {"<waitactoraskfor action='Onion'", [](clsTutorialLevel& t) { t.onActorAskFor(SCENE_ITEM_ONION); }},
      {"<waitcolornotmatch", [](clsTutorialLevel& t) { t.onColorNotMatch(); }},
      {"<waitcolormatch", [](clsTutorialLevel& t) { t.onColorMatch(); }},
      {"<waitactorhalfheart", [](clsTutorialLevel& t) { t.onActorHalfHeart(); }},
      {"<waitrosiecantpickup", [](clsTutorialLevel& t) { t.onDorovCantPickUp(); }},
      {"<waitrosiecantdostation", [](clsTutorialLevel& t) { t.onDorovCantDoStation(); }},
      {"<actorreceivefood", [](clsTutorialLevel& t) { t.onActorReceiveFood(); }},
      {"<actorreceivedrink", [](clsTutorialLevel& t) { t.onActorReceiveDrink(); }},
      {"<fantimeout", [](clsTutorialLevel& t) { t.onFanTimeOut(); }},
      {"<waitforfantoactor", [](clsTutorialLevel& t) { t.onWaitForFanToActor(); }},
      {"<criticappear", [](clsTutorialLevel& t) { t.onCriticAppear(); }},
      {"<waitforcritic place='WaitChair'", [](clsTutorialLevel& t) { t.onCriticMoveTo(SCENE_ITEM_WAIT_CHAIR); }},
      {"<criticaskfor action='Food'", [](clsTutorialLevel& t) { t.onCriticAskFor(SCENE_ITEM_FOOD); }},
      {"<criticreceivefood", [](clsTutorialLevel& t) { t.onCriticReceiveFood(); }},
      {"<waitauntaskforcamera", [](clsTutorialLevel& t) { t.onAuntDodirAskForCamera(); }},
      {"<waitauntaskforclean", [](clsTutorialLevel& t) { t.onAuntDodirAskForClean(); }},
      {"<waitauntaskforprops", [](clsTutorialLevel& t) { t.onAuntDodirAskForProps(); }},
      {"<waitauntaskforattention", [](clsTutorialLevel& t) { t.onAuntDodirAskForAttention(); }},
      {"<waitdragdropprop", [](clsTutorialLevel& t) { t.onDragedProp(); }},
      {"<waitactivateminigame", [](clsTutorialLevel& t) { t.onActivateMinigame(); }},
      {"<waittobuysomething", [](clsTutorialLevel& t) { t.onBuySomething(); }},
      {"<waitforrosiepickupdrink", [](clsTutorialLevel& t) { t.onDorovPickUpDrink(); }},
      {"<waitforrosiepickupfood", [](clsTutorialLevel& t) { t.onDorovPickUpFood(); }},
      {"<buywindowactive", [](clsTutorialLevel& t) { t.onBuyWindowActive(); }},
      {"<buywindowinactive", [](clsTutorialLevel& t) { t.onBuyWindowInactive(); }},
      {"<waitforbroken place='Hair'", [none](clsTutorialLevel& t) { t.onBrokenFurniture(none); }},
  };
  // Every case gets a new tutorial with its clock at 0. The first report comes before the 100 ms
  // are up and must be lost; the second comes at exactly 100 and must jump.
  for (const Case& c : cases) {
    clsTutorialLevel& t = Load(std::string("<steps><step id='1'>") + c.wait +
                               " time='100' goto='2'/></step><step id='2'/></steps>");
    // Before its time the event is lost.
    c.report(t);
    EXPECT_EQ(t.getCurrentStepId(), 1) << c.wait;
    Step(100);
    c.report(t);
    // The broken furniture case reports null, which the hook has to tolerate without a match. It
    // is the one case that stays at step 1 after its time.
    const bool nullFurniture = std::string(c.wait).find("waitforbroken") != std::string::npos;
    EXPECT_EQ(t.getCurrentStepId(), nullFurniture ? 1 : 2) << c.wait;
  }
  // Other kinds than the awaited one do not jump.
  clsTutorialLevel& t = Load("<steps><step id='1'><waitactoraskfor action='Onion' goto='2'/><waitforcritic place='WaitChair' goto='2'/>"
                             "<waitselectobject action='Camera' goto='2'/></step><step id='2'/></steps>");
  // Waits without a time come due in the first frame, so what keeps the step in place below is the
  // kind and not the clock.
  Step(10);
  t.onActorAskFor(SCENE_ITEM_FOOD);
  t.onCriticMoveTo(SCENE_ITEM_ACTOR_CHAIR);
  t.onStoreSelect(Thing(SCENE_ITEM_PROP));
  EXPECT_EQ(t.getCurrentStepId(), 1);
  EXPECT_FALSE(t.checkStoreSelect(Thing(SCENE_ITEM_PROP)));
  EXPECT_TRUE(t.checkStoreSelect(Thing(SCENE_ITEM_CAMERA)));
  t.onStoreSelect(Thing(SCENE_ITEM_CAMERA));
  EXPECT_EQ(t.getCurrentStepId(), 2);
}

// The hook does two things in one call: it sets the fan's patience to -1, whatever the record's
// 1000 gave it, and it jumps to step 2.
TEST_F(TutorialHooksTest, AFanAwaitedLosesItsPatience) {
  clsTutorialLevel& t = Load("<steps><step id='1'><fanappear goto='2'/></step><step id='2'/></steps>");
  Step(10);
  zvtest::ActorLevelDouble floor;
  dtRoles role;
  dtActors record;
  record.patience = 1000;
  clsSceneActor fan(&role, &record, 0, false);
  t.onFanAppear(&fan);
  EXPECT_EQ(fan.getPatience(), -1.0f);  // no patience left to run down
  EXPECT_EQ(t.getCurrentStepId(), 2);
}

TEST_F(TutorialHooksTest, WithoutATutorialEverythingIsAllowedAndNothingCounted) {
  // A local tutorial and not the fixture's: Step would go through the fixture's empty pointer,
  // which is why onUpdate is called directly below.
  clsTutorialLevel t(&level, "", false, modal);
  ACTION action;
  action.object = Thing(SCENE_ITEM_MAKER_DRINK);
  EXPECT_TRUE(t.checkDorovAction(&action));
  t.onDorovAction(&action);
  // The action keeps its object, unlike a refused drink under a running tutorial, whose object is
  // cleared.
  EXPECT_NE(action.object, nullptr);
  EXPECT_TRUE(t.checkStartFilming());
  EXPECT_TRUE(t.checkMinigameFinish(nullptr));
  EXPECT_TRUE(t.canActorLoseHearts());
  EXPECT_TRUE(t.canDragAndDropProp());
  EXPECT_TRUE(t.canAuntDodirLosePatience());
  EXPECT_TRUE(t.checkActorCanComeIn());
  EXPECT_TRUE(t.checkActorCanComeIn(7));
  EXPECT_FALSE(t.isHungryMode());
  EXPECT_FALSE(t.isSkipAskForFood());
  EXPECT_FALSE(t.isTypeGlow(SCENE_ITEM_DRINK));
  t.onStartFilming();
  int time = 33;
  t.onUpdate(time);
  // The frame time is passed by reference and must come back untouched, or the level would run at
  // the wrong speed.
  EXPECT_EQ(time, 33);
}

}  // namespace
