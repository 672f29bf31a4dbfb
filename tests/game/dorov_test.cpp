// The heroine through the characters' level double, her action queue
// driven directly: at most nine taps and none after the end of the level,
// taps queued in a row and the longest queue, the chain bonus, the script
// of the actor's colour, throwing away and putting back, hand-overs by the
// receiver's kind, her hands and animations standing and walking, the
// hands-full bubble, the path groups filming locks, the shoe trail by
// upgrade level, and upgrade levels outside her four speeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_fixture.h"
#include "game/base/cls_object_color.h"
#include "game/scene/cls_scene_critic.h"
#include "razu5/particles/swt_parsys.h"
#include "support/debug_capture.h"

namespace {

class DorovTest : public zvtest::CharacterTest {
 protected:
  // The base set-up comes first, because Image writes its pictures into the asset catalogue. Both
  // pictures must be there before the helpers below make objects that name them.
  void SetUp() override {
    CharacterTest::SetUp();
    Image("item", 10, 10, kGreen);
    Image("script", 10, 10, kWhite);
  }

  // An item of that kind at (x, y).
  std::unique_ptr<clsObject> Item(eSceneItem kind, float x = 50, float y = 50) {
    std::unique_ptr<clsObject> item(new clsObject(swtString("item")));
    // The kind is set by hand because the heroine sorts what she carries by kind; the picture is
    // the same for all. The caller owns the item, and her hands get only a raw pointer.
    item->setKind(kind);
    item->setPosition(x, y);
    return item;
  }
  std::unique_ptr<clsObjectColor> Script(int colourId) {
    std::unique_ptr<clsObjectColor> script(
        new clsObjectColor(swtString("script"), swtString(), game->getDataColor(colourId)));
    script->setKind(SCENE_ITEM_SCRIPT);
    return script;
  }

  // A straight corridor from (100, 100) to (300, 100) and a point above.
  static void Corridor(clsSceneDorov& dorov) {
    // The links name their ends by coordinates that repeat those of the points, so the points go
    // in first. The corridor's two ends are in group 0, while the points above are in groups 1 and
    // 2, the ones filming locks. She starts exactly on a point.
    dorov.addPathPoint(100, 100, 0);
    dorov.addPathPoint(300, 100, 0);
    dorov.addPathPoint(100, 10, 1);
    dorov.addPathPoint(200, 10, 2);
    dorov.addPath(100, 100, 300, 100);
    dorov.addPath(100, 100, 100, 10);
    dorov.addPath(100, 10, 200, 10);
    dorov.setPosition(100, 100);
  }
};

TEST_F(DorovTest, SheTakesNineTapsAndNoneOnceTheLevelHasEnded) {
  clsSceneDorov dorov;
  EXPECT_EQ(dorov.getKind(), SCENE_ITEM_DOROV);
  // Ten taps are offered, so the tenth must be dropped without pushing out an earlier one or
  // raising the count.
  for (int i = 0; i < 10; ++i) dorov.addAction(&dorov, i * 10, 0, true);
  EXPECT_EQ(dorov.getActionCount(), clsSceneDorov::MAX_ACTIONS);

  clsSceneDorov ended;
  ended.setEndLevel(false);
  ended.addAction(&ended, 0, 0, true);
  EXPECT_EQ(ended.getActionCount(), 0) << "also on an empty queue";
}

// The level ends while she works at an errand: her queue is cleared, and the
// work begun is not queued again, as she takes nothing more.
TEST_F(DorovTest, TheLevelsEndClearsHerQueueWithWorkBegun) {
  clsSceneDorov dorov;
  dorov.addAction(&dorov, 10, 0, true);
  dorov.addAction(&dorov, 20, 0, true);
  // Stage 3 marks the first errand as begun, the case in which clearing could put work back in the
  // queue. The end of the level is set before clearing, since that is what makes her refuse it.
  dorov.getCurrentAction()->stage = 3;
  dorov.setEndLevel(true);
  dorov.clearActions();
  EXPECT_EQ(dorov.getActionCount(), 0);
  EXPECT_EQ(dorov.getCurrentAction(), nullptr);
}

TEST_F(DorovTest, TapsInARowCountFromTheSecondAndOnlyARecordRunIsReported) {
  clsSceneDorov dorov;
  // The first tap meets an empty queue and starts the run at 0; the second and third raise it to
  // 2.
  for (int i = 0; i < 3; ++i) dorov.addAction(&dorov, i * 10, 0, true);
  EXPECT_EQ(dorov.getQueuedInRow(), 2) << "the action added to an empty queue does not count";
  dorov.update(10);
  EXPECT_EQ(dorov.getQueuedInRow(), 2) << "the queue is not empty yet";
  while (dorov.hasActions()) dorov.removeCurrentAction();
  // The run is settled by an update that finds the queue empty, not by removing the last action:
  // only then does 2 become the record and the count return to 0.
  dorov.update(10);
  EXPECT_EQ(dorov.getLongestQueue(), 2);
  EXPECT_EQ(dorov.getQueuedInRow(), 0);

  // Two taps make a run of 1, which must leave the record of 2 alone.
  for (int i = 0; i < 2; ++i) dorov.addAction(&dorov, i * 10, 0, true);
  while (dorov.hasActions()) dorov.removeCurrentAction();
  dorov.update(10);
  EXPECT_EQ(dorov.getLongestQueue(), 2) << "a shorter run is no record";
}

TEST_F(DorovTest, TheChainBonusCountsRepeatsOfOneEvent) {
  clsSceneDorov dorov;
  // Each pair is an event and the bonus expected for it. The last 5 gives 1 again, not 4: another
  // event in between breaks the chain, so the count belongs to the current run and not to the
  // event.
  const std::vector<std::pair<int, int>> table = {{5, 1}, {5, 2}, {5, 3}, {7, 1}, {5, 1}};
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(dorov.getChainActionBonus(eScoreEvents(table[i].first)), table[i].second) << "call " << i;
  }
}

TEST_F(DorovTest, AnActorGetsTheScriptOfHisColourWhicheverHandHoldsIt) {
  struct Case {
    const char* name;
    int left, right, wanted;
    bool leftGiven;
  };
  const Case cases[] = {
      {"blue in the right hand", 0, 1, 1, false},
      {"blue in the left hand", 1, 0, 1, true},
      {"no green: the left hand's", 0, 1, 2, true},
  };
  for (const Case& c : cases) {
    clsSceneDorov dorov;
    // The scripts stay owned by these pointers while the hands borrow them, so their addresses can
    // still be compared after the hand-over.
    std::unique_ptr<clsObjectColor> left = Script(c.left), right = Script(c.right);
    dorov.getLeftHand().object = left.get();
    dorov.getRightHand().object = right.get();
    clsSceneActor* actor = Actor(4, clsSceneActor::STATE_SCRIPT);
    actor->setColor(game->getDataColor(c.wanted));
    // The level double is shared by all three cases, so its list is emptied to leave just the
    // script handed over in this one.
    level->removed.clear();
    dorov.giveScript(actor);
    ASSERT_EQ(level->removed.size(), 1u) << c.name;
    EXPECT_EQ(level->removed[0], c.leftGiven ? left.get() : right.get()) << c.name;
    EXPECT_EQ(dorov.getLeftHand().object == nullptr, c.leftGiven) << c.name;
    EXPECT_TRUE(actor->isWorking()) << c.name << ": the actor reads it";
  }
}

TEST_F(DorovTest, TheGarbageTakesFoodDrinksOnionsAndScriptsButNotPropsOrCleaningThings) {
  clsSceneDorov dorov;
  dorov.setPosition(120, 80);
  std::unique_ptr<clsObject> prop = Item(SCENE_ITEM_PROP), drink = Item(SCENE_ITEM_DRINK);
  dorov.getLeftHand().object = prop.get();
  dorov.getRightHand().object = drink.get();
  // The drink alone is thrown away: one event, one sound and one use of the trash can, while the
  // prop stays in her hand. The double's lists keep growing, so the later checks count from here.
  dorov.dropItems();
  EXPECT_EQ(level->events(), std::vector<int>{14});
  EXPECT_EQ(level->sounds, std::vector<int>{49});
  EXPECT_EQ(level->trashCans, 1);
  EXPECT_TRUE(drink->isRemove());
  EXPECT_EQ(dorov.getLeftHand().object, prop.get());
  EXPECT_EQ(dorov.getRightHand().object, nullptr);

  std::unique_ptr<clsObject> food = Item(SCENE_ITEM_FOOD), script = Item(SCENE_ITEM_SCRIPT);
  dorov.getLeftHand().object = food.get();
  dorov.getRightHand().object = script.get();
  // Two items raise two more events, 1 + 2 = 3, but add a single sound, 1 + 1 = 2.
  dorov.dropItems();
  EXPECT_EQ(level->events(), (std::vector<int>{14, 14, 14}));
  EXPECT_EQ(level->sounds, (std::vector<int>{49, 49})) << "one sound for two items";

  std::unique_ptr<clsObject> broom = Item(SCENE_ITEM_CLEAN), prop2 = Item(SCENE_ITEM_PROP);
  dorov.getLeftHand().object = prop2.get();
  dorov.getRightHand().object = broom.get();
  dorov.dropItems();
  EXPECT_EQ(level->events().size(), 3u) << "props and cleaning things stay";
  EXPECT_EQ(level->sounds.size(), 2u);

  // The broom is moved away from its first place at (50, 50), or its return there could not be
  // seen.
  broom->setPosition(400, 400);
  // Unlike dropItems, this empties both hands of props and cleaning things: 3 + 2 = 5 events. The
  // objects go back to their places and are not marked for removal.
  dorov.dropPropsClean();
  EXPECT_EQ(level->events().size(), 5u) << "each put back scores";
  EXPECT_EQ(level->sounds.size(), 2u) << "silently";
  EXPECT_FALSE(dorov.getLeftHand().object || dorov.getRightHand().object);
  EXPECT_EQ(broom->getX(), 50) << "back where it was first put";
  EXPECT_FALSE(broom->isRemove());
}

TEST_F(DorovTest, FoodGoesToActorsCriticsAndTheHungryManByTheirKind) {
  clsSceneDorov dorov;
  std::unique_ptr<clsObject> food = Item(SCENE_ITEM_FOOD);
  dorov.getRightHand().object = food.get();
  clsSceneActor* actor = Actor(4, clsSceneActor::STATE_FOOD);
  dorov.giveFood(actor);
  EXPECT_TRUE(food->isRemove());
  EXPECT_TRUE(actorLevel.called("score 8"));
  EXPECT_TRUE(actor->isWorking()) << "eating";

  Figure("critic.anibin", "critic_sheet", 20, 40, {{"stand", 2}, {"eating", 2}, {"writing", 2}});
  // The asset name is static and has to point at the figure written above before the critic is
  // made.
  clsSceneCritic::ASSET_NAME = "critic.anibin";
  clsSceneCritic critic;
  std::unique_ptr<clsObject> food2 = Item(SCENE_ITEM_FOOD);
  dorov.getRightHand().object = food2.get();
  dorov.giveFood(&critic);
  EXPECT_TRUE(food2->isRemove());
  EXPECT_EQ(critic.getState(), clsSceneCritic::STATE_WAIT_CHAIR) << "he wants no food yet";

  std::unique_ptr<clsObject> food3 = Item(SCENE_ITEM_FOOD);
  dorov.getRightHand().object = food3.get();
  // A plain person is none of the receivers that take food, yet her hand must still be emptied.
  clsPerson stranger(swtString("item"));
  dorov.giveFood(&stranger);
  EXPECT_TRUE(food3->isRemove()) << "dropped, given to nobody";

  // Her hand is empty by now, so the count stays at the three foods removed above.
  dorov.giveFood(actor);
  EXPECT_EQ(level->removed.size(), 3u) << "nothing in hand: nothing happens";
}

TEST_F(DorovTest, SheHandsTheSetOnlyThePropsItNeeds) {
  std::unique_ptr<clsSceneSet> set = SceneSet();
  dtScenes scene = Scene(1, true);
  set->setDataScenes(&scene);
  clsSceneDorov dorov;
  std::unique_ptr<clsObject> lamp = Lamp(), vase = Item(SCENE_ITEM_PROP);
  vase->setName("vase");
  dorov.getLeftHand().object = vase.get();
  // Holding some prop is not enough: the vase is one too, but the scene has no need of it.
  EXPECT_FALSE(dorov.hasPropForScene(set.get()));
  dorov.getRightHand().object = lamp.get();
  EXPECT_TRUE(dorov.hasPropForScene(set.get()));
  dorov.giveProp(set.get());
  EXPECT_EQ(dorov.getRightHand().object, nullptr);
  EXPECT_EQ(dorov.getLeftHand().object, vase.get()) << "the set does not need it";
  // The set was declared first and would be destroyed last. Resetting it here ends it while the
  // scene record it was given and the props still exist.
  set.reset();
}

TEST_F(DorovTest, StandingASingleItemIsInTheRightHandWalkingRightInTheLeft) {
  clsSceneDorov dorov;
  Corridor(dorov);
  std::unique_ptr<clsObject> food = Item(SCENE_ITEM_FOOD);
  // The food starts in the left hand, so finding it in the right one after an update shows that
  // standing still moved it.
  dorov.getLeftHand().object = food.get();
  dorov.update(10);
  EXPECT_EQ(dorov.getRightHand().object, food.get());
  EXPECT_EQ(Showing(dorov), "stand_item1");
  EXPECT_FALSE(dorov.getShoes().getParsys()->active) << "no trail while she stands";

  dorov.moveTo(300, 100);
  dorov.update(10);
  EXPECT_EQ(dorov.getLeftHand().object, food.get());
  // The hand's place is in game units from her own position, with a negative x to her left. The
  // same holds at the end, where the food lies 26 units right of x = 300.
  EXPECT_EQ(dorov.getLeftHand().x, int(TGameUnit(-28)));
  EXPECT_EQ(Showing(dorov), "walk_side_item1");
  EXPECT_TRUE(dorov.getShoes().getParsys()->active) << "the trail while she walks";
  EXPECT_TRUE(dorov.getReference()->getFlipX()) << "facing right";

  Run(dorov, 5000);
  EXPECT_EQ(dorov.getX(), 300);
  EXPECT_EQ(dorov.getRightHand().object, food.get());
  EXPECT_FALSE(dorov.getShoes().getParsys()->active) << "the trail stops when she stands";
  EXPECT_EQ(food->getX(), 300 + float(TGameUnit(26))) << "the item follows her hand";
}

TEST_F(DorovTest, StandingSheShowsWhatSheDoes) {
  clsSceneDorov dorov;
  dorov.startCooking(true);
  dorov.update(10);
  EXPECT_EQ(Showing(dorov), "cooking");
  // Cooking is switched off before calming starts, so each animation is tested with one activity
  // at a time.
  dorov.startCooking(false);
  dorov.startCalmingAuntDodir(true);
  dorov.update(10);
  EXPECT_EQ(Showing(dorov), "calm");
  dorov.startCalmingAuntDodir(false);
  dorov.update(10);
  EXPECT_EQ(Showing(dorov), "stand");

  actorLevel.wardrobes = 1;
  clsSceneActor* actor = Actor(4, clsSceneActor::STATE_WARDROBE);
  zvtest::ActorPlaceDouble wardrobe(SCENE_ITEM_WARDROBE, 100, 100);
  actor->setCurrentPlace(&wardrobe);
  dorov.addAction(actor, 100, 100, true);
  // Work of 500 ms is still going on after the 10 ms update below. The later update of 600 ms
  // outlasts it, so the win animation is not held back by it.
  dorov.setWorkTime(500);
  dorov.update(10);
  // These two are asserted because the animation depends on them: she must be at work and the
  // actor still at the wardrobe.
  ASSERT_EQ(actor->getCurrentPlace(), &wardrobe);
  ASSERT_TRUE(dorov.isWorking());
  EXPECT_EQ(Showing(dorov), "working_back");
  // The wardrobe is a local of this test, so the actor is taken off it before it goes out of
  // scope.
  actor->setCurrentPlace(nullptr);
  while (dorov.hasActions()) dorov.removeCurrentAction();

  dorov.setEndLevel(true);
  dorov.update(600);
  EXPECT_EQ(Showing(dorov), "win");
  clsSceneDorov lost;
  lost.setEndLevel(false);
  lost.update(10);
  EXPECT_EQ(Showing(lost), "lose");
}

TEST_F(DorovTest, TheHandsFullBubblePlaysItsSoundAndClosesAfterItsTime) {
  clsSceneDorov dorov;
  dorov.showHandsFullDialog();
  EXPECT_EQ(level->sounds, std::vector<int>{37});
  EXPECT_TRUE(dorov.isShowDialog());
  // 999 ms leave the bubble open and one more closes it, which puts the limit at exactly 1000 ms.
  dorov.update(999);
  EXPECT_TRUE(dorov.isShowDialog());
  dorov.update(1);
  EXPECT_FALSE(dorov.isShowDialog());
}

TEST_F(DorovTest, FilmingLocksPathGroupsOneAndTwoUntilSheWaits) {
  clsSceneDorov dorov;
  Corridor(dorov);
  // Group 2 is closed beforehand, so the end of filming must restore each group's earlier state
  // and not simply open both.
  dorov.setPathGroupEnable(2, false);
  dorov.startFilming();
  EXPECT_FALSE(dorov.isPathGroupEnable(1));
  dorov.endFilming();
  EXPECT_TRUE(dorov.isPathGroupEnable(1));
  EXPECT_FALSE(dorov.isPathGroupEnable(2)) << "as it was before filming";

  dorov.setPathGroupEnable(2, true);
  dorov.startFilming();
  // endFilming is not called this time: an update while she has nothing to do gives the groups
  // back by itself.
  dorov.update(10);
  EXPECT_TRUE(dorov.isPathGroupEnable(1)) << "given back once she waits";
  EXPECT_TRUE(dorov.isPathGroupEnable(2));
}

TEST_F(DorovTest, TheShoeTrailFollowsHerUpgradeLevel) {
  clsFxShoes shoes;
  EXPECT_EQ(shoes.getParsys(), nullptr);
  shoes.setLevel(5);
  // Asserted, as the lines below dereference the particle system, which does not exist until a
  // level is set.
  ASSERT_NE(shoes.getParsys(), nullptr);
  EXPECT_EQ(clsFxShoes::fileOf(5), swtString("assets/animfx/shoes/fx_shoes_max.xml"));
  EXPECT_EQ(clsFxShoes::fileOf(1), swtString("assets/animfx/shoes/fx_shoes_med.xml"));
  EXPECT_EQ(clsFxShoes::fileOf(0), swtString("assets/animfx/shoes/fx_shoes_min.xml"));
  ASSERT_EQ(shoes.getParsys()->emitterCount(), 1);
  EXPECT_EQ(shoes.getParsys()->emitter(0).getCount(), 9u);
  EXPECT_FALSE(shoes.getParsys()->active);

  // The trail files now hold a count of 1 where they held 9. Setting level 5 again must keep the 9
  // already loaded, while a change to level 0 reads its file and shows the 1.
  ShoeTrails(1);
  shoes.setLevel(5);
  EXPECT_EQ(shoes.getParsys()->emitter(0).getCount(), 9u) << "the same level is not read again";
  shoes.setLevel(0);
  EXPECT_EQ(shoes.getParsys()->emitter(0).getCount(), 1u);

  shoes.start();
  EXPECT_TRUE(shoes.isRunning());
  // Without fading the trail stops at once. With fading the system is left active, so that the
  // particles can die away.
  shoes.fade(false);
  EXPECT_FALSE(shoes.getParsys()->active);
  shoes.fade(true);
  EXPECT_TRUE(shoes.getParsys()->active);
  EXPECT_TRUE(shoes.getParsys()->getFade());
}

TEST_F(DorovTest, UpgradeLevelsOutsideHerFourSpeedsAreHeldToThem) {
  struct Case {
    int level;
    float speed;
    bool line;
  };
  // Levels 0 to 3 have speeds of their own, from 0.1 to 0.4. Level 4 and 9 are held to 0.4 and -1
  // to 0.1, each with a line in the log; 0 and 3, the valid ends, must log nothing.
  const Case cases[] = {{0, 0.1f, false}, {3, 0.4f, false}, {4, 0.4f, true}, {9, 0.4f, true}, {-1, 0.1f, true}};
  for (const Case& c : cases) {
    zvtest::DebugCapture log;
    // The level is static and is set before she is made. The log capture is already running by
    // then and is new for each case, so a line from an earlier one cannot count.
    clsSceneDorov::LEVEL = c.level;
    clsSceneDorov dorov;
    EXPECT_FLOAT_EQ(dorov.getSpeed(), c.speed) << c.level;
    EXPECT_EQ(log.Text().find("heroine's speed") != std::string::npos, c.line) << c.level << log.Text();
  }
}

}  // namespace
