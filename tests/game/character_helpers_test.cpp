// The hired helpers through the characters' level double: the cook keeps
// the food maker going and carries its food, one item at a time, to the
// hungry actors he was told of (never a star, never one already served),
// and waits at home; the hair and makeup helpers vanish, reappear at the
// first station whose actor waits for them and serve him; the cleaner
// tidies the untidy set for the time of his upgrade level and tells Aunt
// Dodir and the tutorial; none of the station helpers moves while a
// mini-game is open.
#include <gtest/gtest.h>

#include <string>

#include "character_fixture.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/scene/cls_object_maker.h"
#include "support/debug_capture.h"

namespace {

// Adds to the characters' fixture a figure for each helper, their static tuning and a food maker
// with its sandwich. Tests move time on in frames through RunWith() and look at the helper, the
// actor and the calls the level doubles recorded.
class HelpersTest : public zvtest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Image("maker", 30, 30, kGreen);
    Image("sandwich", 8, 8, kYellow);
    Figure(clsObjectMaker::FILE_TIMER, "timer_sheet", 10, 10, {{"timer", 10}}, {kRed});
    Figure("cook.anibin", "cook_sheet", 20, 40,
           {{"stand", 2}, {"stand_item", 2}, {"cooking", 2}, {"walk_side", 2}, {"walk_back", 2}, {"walk_front", 2}});
    for (const char* helper : {"hair", "makeup", "cleaner"}) {
      // Each helper names its working animation differently: "cut" for hair, "work" for makeup and
      // "cleaning" for the cleaner. The tests look for these names while the helper is busy.
      const std::string work = std::string(helper) == "hair" ? "cut" : std::string(helper) == "makeup" ? "work" : "cleaning";
      Figure(std::string(helper) + ".anibin", std::string(helper) + "_sheet", 20, 40,
             {{"stand", 2}, {"appear", 2}, {"disappear", 2}, {work, 2}});
    }
    clsSceneHelperCook::ASSET_NAME = "cook.anibin";
    clsSceneHelperCook::SPEED = 0.5f;
    clsSceneHelperHair::ASSET_NAME = "hair.anibin";
    clsSceneHelperHair::SPEED = 0.5f;
    clsSceneHelperMakeup::ASSET_NAME = "makeup.anibin";
    clsSceneHelperMakeup::SPEED = 0.5f;
    clsSceneHelperCleaner::ASSET_NAME = "cleaner.anibin";
    clsSceneHelperCleaner::SPEED = 0.5f;
    const int clean[] = {3000, 2000, 1000};
    // With level 1 set below, the cleaner takes the middle value, 2000 ms.
    std::copy(clean, clean + 3, clsSceneHelperCleaner::CLEANSETTIME);
    clsSceneHelperCleaner::LEVEL = 1;

    dtItems sandwich;
    sandwich.name = "sandwich_item";
    sandwich.type = SCENE_ITEM_FOOD;
    sandwich.gpx = "sandwich";
    dtItems maker;
    maker.name = "maker_item";
    maker.type = SCENE_ITEM_MAKER_FOOD;
    maker.gpx = "maker";
    // The maker refers to its product by name, so this string has to equal the sandwich's name
    // above. The 1000 is the time the stay-at-home test lets pass before it expects one item to be
    // prepared.
    maker.spawnItems.push_back(dtItemsSpawn{swtString("sandwich_item"), 20, 5, 1000, 2});
    game->locationData.items = {sandwich, maker};
    makerPlacement.name = "maker_item";
    // Points into the list just assigned, so the list must not be replaced or grown while the
    // maker is in use. SceneSet() does replace it, and the tests that call that function make no
    // maker.
    makerPlacement.item = &game->locationData.items[1];
    makerPlacement.x = 100;
    makerPlacement.y = 100;
  }
  void TearDown() override {
    // The seat is static and an actor in it counts as an open mini-game. It is emptied before the
    // base class destroys the actors; otherwise the next test would begin with helpers held back
    // by a pointer to a destroyed actor.
    clsActorMinigameSeats::female = nullptr;
    CharacterTest::TearDown();
  }

  // The maker at (100, 100), on the level's list.
  clsObjectMaker* Maker() {
    clsObjectMaker* maker = new clsObjectMaker(&makerPlacement);
    maker->setKind(SCENE_ITEM_MAKER_FOOD);
    maker->setPosition(100, 100);
    // Being on the level's list is what gives the maker its time: RunWith() updates the level, not
    // the maker itself.
    level->addToObjectList(maker);
    return maker;
  }
  // A graph of home (100, 300), the maker's spot (100, 100) and an actor's
  // spot (300, 300), the walker put at home.
  static void Floor(clsWalkingPerson& walker) {
    // Only home is joined to the other two spots, so a walk from the maker to the actor leads back
    // through home. Actors placed at (300, 300) stand on the third point.
    walker.addPathPoint(100, 300, 0);
    walker.addPathPoint(100, 100, 0);
    walker.addPathPoint(300, 300, 0);
    walker.addPath(100, 300, 100, 100);
    walker.addPath(100, 300, 300, 300);
    walker.setPosition(100, 300);
  }
  // Both, frame by frame, with the level's list.
  template <class Helper>
  void RunWith(Helper& helper, clsSceneActor* actor, int ms) {
    // Steps of 50 ms, rounded up to a whole frame: 800 ms is 16 updates. In each frame the helper
    // moves first, then the actor if there is one, then the level. Passing null leaves the actor's
    // own time standing still.
    for (int t = 0; t < ms; t += 50) {
      helper.update(50);
      if (actor) actor->update(50);
      level->update(50);
    }
  }

  // A member because each maker is built from its address and is still in use after Maker() has
  // returned.
  dtSceneriesItems makerPlacement;
};

TEST_F(HelpersTest, TheCookCooksFetchesTheFoodAndFeedsTheHungryActor) {
  clsObjectMaker* maker = Maker();
  clsSceneHelperCook cook(true);
  Floor(cook);
  cook.setFoodMaker(maker);
  clsSceneActor* actor = Actor(4, clsSceneActor::STATE_FOOD, 300, 300);
  cook.addActor(actor);
  EXPECT_EQ(cook.getHungryActors().size(), 1u);

  RunWith(cook, nullptr, 800);
  EXPECT_TRUE(cook.isCooking()) << "nothing prepared: he cooks first";
  EXPECT_EQ(Showing(cook), "cooking");
  RunWith(cook, nullptr, 1500);
  EXPECT_FALSE(cook.isCooking());
  bool carried = false;
  // Ends as soon as the actor eats, with 6000 ms, or 120 frames, as the limit, so a cook who gets
  // stuck fails the checks below instead of hanging the test.
  for (int t = 0; t < 6000 && !actor->isWorking(); t += 50) {
    RunWith(cook, nullptr, 50);
    // Remembered from frame to frame, since he has the food in hand for only part of the way and
    // has given it up by the time the loop ends.
    carried = carried || cook.hasFood();
    if (cook.hasFood()) {
      EXPECT_FALSE(cook.canPickupObject()) << "one item at a time";
    }
  }
  EXPECT_TRUE(carried);
  EXPECT_TRUE(actor->isWorking()) << "eating";
  EXPECT_TRUE(actorLevel.called("score 8"));
  EXPECT_FALSE(cook.hasFood());
  EXPECT_EQ(maker->itemPrepared(), 0);
  EXPECT_TRUE(cook.getHungryActors().empty());
}

TEST_F(HelpersTest, TheCookSkipsStarsAndActorsServedMeanwhileAndWaitsAtHome) {
  clsObjectMaker* maker = Maker();
  clsSceneHelperCook cook(true);
  Floor(cook);
  cook.setFoodMaker(maker);
  cook.addActor(Actor(5, clsSceneActor::STATE_FOOD, 300, 300, true));
  EXPECT_TRUE(cook.getHungryActors().empty()) << "a star actor";
  // The constructor's argument decides whether he serves actors at all; with false, even a hungry
  // ordinary actor is not put on his list.
  clsSceneHelperCook endGameCook(false);
  endGameCook.addActor(Actor(6, clsSceneActor::STATE_FOOD));
  EXPECT_TRUE(endGameCook.getHungryActors().empty()) << "a cook who serves no actors";

  // Food ready, nobody hungry: he stays home.
  maker->itemPrepare();
  maker->update(1000);
  ASSERT_EQ(maker->itemPrepared(), 1);
  clsSceneActor* served = Actor(7, clsSceneActor::STATE_FOOD, 300, 300);
  cook.addActor(served);
  // The actor was hungry when the cook was told of him and stops being so before the cook sets
  // out, so the list has to be checked again and not just when an actor is added.
  served->setState(clsSceneActor::STATE_READY);
  RunWith(cook, nullptr, 1000);
  EXPECT_TRUE(cook.getHungryActors().empty());
  EXPECT_FALSE(cook.hasActions()) << "no walk for an actor served by someone else";
  EXPECT_EQ(cook.getY(), 300);

  // Any actor in the seat means a mini-game is open; which one does not matter here. The cooking
  // is still queued as an action, but the update must not start it.
  clsActorMinigameSeats::female = served;
  cook.prepareFood();
  cook.update(50);
  EXPECT_FALSE(cook.getCurrentAction()->started) << "not while a mini-game is open";
}

TEST_F(HelpersTest, TheHairHelperServesTheFirstWaitingActorOfHisStations) {
  actorLevel.hair = 1;
  std::unique_ptr<clsSceneChairStation> first = ChairStation(SCENE_ITEM_HAIR, 100, 100);
  std::unique_ptr<clsSceneChairStation> second = ChairStation(SCENE_ITEM_HAIR, 300, 300);
  clsSceneHelperHair hair;
  Floor(hair);
  hair.addHairStation(first.get());
  hair.addHairStation(second.get());
  zvtest::ActorPlaceDouble place1(SCENE_ITEM_HAIR, 100, 100), place2(SCENE_ITEM_HAIR, 300, 300);
  clsSceneActor* star = Actor(4, clsSceneActor::STATE_HAIR, 100, 100, true);
  clsSceneActor* mara = Actor(5, clsSceneActor::STATE_HAIR, 300, 300);
  mara->setCurrentPlace(&place2);
  // The level double answers from this map who sits at a station. The star has the first station,
  // so the helper must pass over it to reach the actor at the second.
  level->seated[first.get()] = star;
  level->seated[second.get()] = mara;

  clsActorMinigameSeats::female = star;
  RunWith(hair, mara, 500);
  EXPECT_FALSE(hair.hasActions()) << "a mini-game is open";
  clsActorMinigameSeats::female = nullptr;

  hair.update(50);
  ASSERT_TRUE(hair.hasActions());
  EXPECT_EQ(hair.getCurrentAction()->object, mara) << "never the star";
  bool cut = false, vanished = false;
  for (int t = 0; t < 5000 && !actorLevel.called("score 1"); t += 50) {
    RunWith(hair, mara, 50);
    // Vanishing lasts only a few frames, so it is noted when seen and checked after the loop.
    vanished = vanished || Showing(hair) == "disappear";
  }
  EXPECT_TRUE(vanished);
  EXPECT_TRUE(actorLevel.called("score 1")) << "the hair done";
  EXPECT_TRUE(hair.isWorking());
  // As long as the timeHair of 800 ms that Actor() gives each record, so the cutting has time to
  // show.
  for (int t = 0; t < 800; t += 50) {
    RunWith(hair, mara, 50);
    cut = cut || Showing(hair) == "cut";
  }
  EXPECT_TRUE(cut);
  RunWith(hair, mara, 3000);
  EXPECT_FALSE(hair.hasActions());
  EXPECT_EQ(hair.getX(), 100) << "home again";
  EXPECT_EQ(hair.getY(), 300);
  // The place is a local of this test while the actor lives until TearDown, so she has to let go
  // of it before it disappears.
  mara->setCurrentPlace(nullptr);
}

// A hired stylist does the hair of an actress offered a special look too,
// and her service hands the hair game to the player as Dorov's would: the
// player still styles each special look.
TEST_F(HelpersTest, AnActressServedByTheStylistWithASpecialLookStillGetsTheHairGame) {
  actorLevel.hair = 1;
  // The counts and times of the hair game are static. They are cleared and then set before the
  // actress is made, so that she is the one who gets the offer; the assertion further down
  // confirms it.
  clsSceneActor::resetActorsPerMinigame();
  clsSceneActor::mMinigameHairActors = 1;
  clsSceneActor::mMinigameHairTime = 5000;
  std::unique_ptr<clsSceneChairStation> station = ChairStation(SCENE_ITEM_HAIR, 300, 300);
  clsSceneHelperHair hair;
  Floor(hair);
  hair.addHairStation(station.get());
  zvtest::ActorPlaceDouble place(SCENE_ITEM_HAIR, 300, 300);
  clsSceneActor* mara = Actor(5, clsSceneActor::STATE_HAIR, 300, 300);
  mara->setCurrentPlace(&place);
  ASSERT_TRUE(mara->isMinigamePending());
  level->seated[station.get()] = mara;
  for (int t = 0; t < 5000 && !clsActorMinigameSeats::female; t += 50) RunWith(hair, mara, 50);
  EXPECT_EQ(clsActorMinigameSeats::female, mara) << "the hair game opens for her";
  EXPECT_TRUE(clsActorMinigameSeats::femaleHairStationMode);
  EXPECT_FALSE(hair.isWorking()) << "the stylist leaves her to the player";
  clsActorMinigameSeats::female = nullptr;
  mara->setCurrentPlace(nullptr);
  // Set back to zero because these statics outlive the test, and a later one would otherwise have
  // its actors offered the hair game.
  clsSceneActor::mMinigameHairActors = 0;
  clsSceneActor::mMinigameHairTime = 0;
}

TEST_F(HelpersTest, TheMakeupHelperServesOnlyActorsWaitingForMakeup) {
  actorLevel.makeup = 1;
  actorLevel.hair = 1;
  std::unique_ptr<clsSceneChairStation> station = ChairStation(SCENE_ITEM_MAKEUP, 300, 300);
  clsSceneHelperMakeup makeup;
  Floor(makeup);
  makeup.addMakeupStation(station.get());
  // She sits at the makeup station but still waits for her hair, which shows that the helper goes
  // by what the actor needs and not by who is seated.
  clsSceneActor* mara = Actor(5, clsSceneActor::STATE_HAIR, 300, 300);
  level->seated[station.get()] = mara;
  // Called directly, so that the choice of an actor can be checked at once without running frames.
  makeup.activateHelper();
  EXPECT_FALSE(makeup.hasActions()) << "she waits for her hair";
  mara->setState(clsSceneActor::STATE_MAKEUP);
  zvtest::ActorPlaceDouble place(SCENE_ITEM_MAKEUP, 300, 300);
  mara->setCurrentPlace(&place);
  makeup.activateHelper();
  EXPECT_TRUE(makeup.hasActions());
  for (int t = 0; t < 5000 && !actorLevel.called("score 3"); t += 50) RunWith(makeup, mara, 50);
  EXPECT_TRUE(actorLevel.called("score 3"));
  mara->setCurrentPlace(nullptr);
}

TEST_F(HelpersTest, TheCleanerTidiesTheUntidySetForTheTimeOfHisLevel) {
  std::unique_ptr<clsSceneSet> set = SceneSet();
  // Aunt Dodir borrows the cleaner's figure; this test looks at her state and her bubble, not at
  // the animation she shows.
  clsSceneAuntDodir::ASSET_NAME = "cleaner.anibin";
  clsSceneAuntDodir aunt;
  zvtest::CharacterTutorialDouble tutorial;
  level->tutorial = &tutorial;
  clsSceneHelperCleaner cleaner;
  cleaner.addPathPoint(400, 100, 0);
  cleaner.addPathPoint(400, 300, 0);
  cleaner.addPath(400, 100, 400, 300);
  cleaner.setPosition(400, 100);
  cleaner.addSceneSet(set.get());
  cleaner.addAuntDodir(&aunt);
  RunWith(cleaner, nullptr, 500);
  EXPECT_FALSE(cleaner.hasActions()) << "the set is tidy";

  set->setState(clsSceneSet::STATE_UNTIDY);
  // She has to be asking for the cleaning before he arrives, or her closed bubble further down
  // would prove nothing.
  aunt.setDataScenes(set.get());
  aunt.update(10);
  ASSERT_EQ(aunt.getState(), clsSceneAuntDodir::STATE_CLEAN);
  // Stays at -1 until the set is being tidied, which makes the loop stop on the very frame the
  // work begins. The full 2000 ms can then still be read from the set's timer.
  int worked = -1;
  for (int t = 0; t < 5000 && worked < 0; t += 50) {
    RunWith(cleaner, nullptr, 50);
    if (set->getState() == clsSceneSet::STATE_TIDYING) worked = cleaner.getWorkTimeLeft();
  }
  EXPECT_EQ(cleaner.getWorkTime(), 2000) << "the time of level 1";
  EXPECT_EQ(set->getTidyTimer(), 2000);
  EXPECT_EQ(Showing(cleaner), "cleaning");
  EXPECT_FALSE(aunt.isShowDialog()) << "Aunt Dodir sees him clean";
  // A little more than the 2000 ms of work, enough for the tidying to end and the tutorial to be
  // told.
  RunWith(cleaner, nullptr, 2100);
  EXPECT_EQ(tutorial.hooks.back(), "onCleanScene");
  RunWith(cleaner, nullptr, 3000);
  EXPECT_FALSE(cleaner.hasActions());
  EXPECT_EQ(cleaner.getY(), 100) << "home again";
}

TEST_F(HelpersTest, AForcedCleanMakesTheSetUntidyUnlessItIsPreparing) {
  std::unique_ptr<clsSceneSet> set = SceneSet();
  clsSceneHelperCleaner cleaner;
  cleaner.setPosition(400, 300);
  cleaner.addSceneSet(set.get());
  // A role still open keeps the set preparing, the state in which a forced clean is dropped rather
  // than kept for later.
  dtScenes scene = Scene(1, false);
  set->setDataScenes(&scene);
  ASSERT_EQ(set->getState(), clsSceneSet::STATE_PREPARING);
  cleaner.forceClean();
  RunWith(cleaner, nullptr, 500);
  EXPECT_FALSE(cleaner.isForceClean());
  EXPECT_EQ(set->getState(), clsSceneSet::STATE_PREPARING);
  EXPECT_FALSE(cleaner.hasActions());

  // While filming, the same call is carried out: the set is made untidy first, since only an
  // untidy set gets tidied.
  set->setState(clsSceneSet::STATE_FILMING);
  cleaner.forceClean();
  RunWith(cleaner, nullptr, 1000);
  EXPECT_EQ(set->getState(), clsSceneSet::STATE_TIDYING) << "made untidy and tidied";
}

// Idle at his home on the set's front edge while a scene is filmed there
// (or the cast lines up at the level's end), the cleaner vanishes rather
// than stand in front of them, and tidies nothing meanwhile; once it is
// over he comes back and takes up his work.
TEST_F(HelpersTest, TheCleanerStandsAsideWhileTheSetIsFilmedAndComesBack) {
  std::unique_ptr<clsSceneSet> set = SceneSet();
  clsSceneHelperCleaner cleaner;
  // He stands where the set is and no path is laid, so nothing he does here depends on a walk.
  cleaner.setPosition(400, 300);
  cleaner.addSceneSet(set.get());
  RunWith(cleaner, nullptr, 500);
  ASSERT_TRUE(cleaner.isVisible());
  set->setState(clsSceneSet::STATE_FILMING);
  cleaner.standAside(true);
  RunWith(cleaner, nullptr, 2000);
  EXPECT_FALSE(cleaner.isVisible()) << "in front of the scene filmed";
  // There is work for him now, yet he must stay idle until he is let back in.
  set->setState(clsSceneSet::STATE_UNTIDY);
  RunWith(cleaner, nullptr, 500);
  EXPECT_FALSE(cleaner.hasActions()) << "at work while aside";
  // He is visible as soon as the call returns, before any update, and already showing "appear".
  cleaner.standAside(false);
  EXPECT_TRUE(cleaner.isVisible());
  EXPECT_EQ(Showing(cleaner), "appear");
  RunWith(cleaner, nullptr, 1500);
  // Either answer will do: after 1500 ms he may still have the job queued or may already have
  // begun it.
  EXPECT_TRUE(cleaner.hasActions() || set->getState() == clsSceneSet::STATE_TIDYING) << "the untidy set left";
}

TEST_F(HelpersTest, UpgradeLevelsBeyondTheCleanersTableAreHeldToIt) {
  zvtest::DebugCapture log;
  // Far past the three entries, so the last one, 1000 ms, is used and the log says so. No cleaner
  // is needed because cleanTime() is static, and SetUp puts the level back for the next test.
  clsSceneHelperCleaner::LEVEL = 7;
  EXPECT_EQ(clsSceneHelperCleaner::cleanTime(), 1000);
  EXPECT_NE(log.Text().find("cleaner's tidying time"), std::string::npos);
}

}  // namespace
