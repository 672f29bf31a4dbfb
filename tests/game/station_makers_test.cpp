// Makers and the camera through the level double: a batch fills every
// empty slot after its preparation time, refusals while a batch runs or
// with the slots full, the onion maker restarting by itself, a maker that
// makes nothing, upgrades, the timer's frames, and the camera's silhouette.
#include <gtest/gtest.h>

#include <string>

#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_object_repair.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "station_fixture.h"

namespace {

// Sets up item records for makers and runs them through their cycle. itemPrepare starts a batch
// and returns its time, or 0 when it refuses; update counts that time down and adds the finished
// items to the level; itemGet points at a waiting item and itemPickup frees its slot. A maker
// keeps working on the placement it was built from, which in turn points into locationData, so
// both have to stay in place while the maker is used.
class MakersTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Image("maker", 30, 30, kGreen);
    Image("maker_2", 30, 30, kBlue);
    Image("sandwich", 8, 8, kYellow);
    Image("camera", 20, 20, kGreen);
    Image("silhouette", 10, 16, kWhite);
    Figure(clsObjectMaker::FILE_TIMER, "timer_sheet", 10, 10, {{"timer", 10}}, {kRed});
    dtItems sandwich;
    sandwich.name = "sandwich_item";
    sandwich.type = SCENE_ITEM_FOOD;
    sandwich.gpx = "sandwich";
    dtItems maker;
    maker.name = "maker_item";
    maker.type = SCENE_ITEM_MAKER_FOOD;
    maker.gpx = "maker";
    // Each spawn entry is one slot. The three differ only in x, at 20, 30 and 40 from the maker;
    // the other numbers are y, the batch time in milliseconds and a depth offset.
    for (int i = 0; i < 3; ++i) maker.spawnItems.push_back(dtItemsSpawn{swtString("sandwich_item"), 20 + 10 * i, 5, 1000, 2});
    // Copied before the name and the spawn entries are changed, so it differs from the maker in
    // those alone. The upgraded maker is copied the same way and keeps the slots and times.
    dtItems empty = maker;
    empty.name = "empty_item";
    empty.spawnItems.clear();
    dtItems upgraded = maker;
    upgraded.name = "maker_item_2";
    upgraded.gpx = "maker_2";
    // The order matters, since the maker is reached below as index 1 and the upgraded one as index
    // 3. The chain keeps pointers into this vector, so it is filled completely first; adding an
    // item later could move the records and leave those pointers dangling.
    game->locationData.items = {sandwich, maker, empty, upgraded};
    dtItemsUpgrade chain;
    chain.parentItem = "maker_chain";
    for (int level = 0; level < 2; ++level) {
      dtItemsUpgradeItem step;
      // Levels in the chain count from 1 while the loop counts from 0: level 1 is maker_item and
      // level 2 is maker_item_2.
      step.level = level + 1;
      step.item = &game->locationData.items[size_t(level == 0 ? 1 : 3)];
      step.itemName = step.item->name;
      chain.items.push_back(step);
    }
    game->locationData.itemsUpgrades = {chain};
  }
  // A negative level means a plain item that belongs to no chain and is looked up by its own name.
  // Otherwise the name is that of the chain and the level picks the step.
  dtSceneriesItems Placement(const char* item, int level = -1) {
    dtSceneriesItems p;
    p.name = item;
    p.item = level < 0 ? game->getLocationDataItem(swtString(item))
                       : game->getLocationDataItemUpgrade(swtString(item), level);
    p.level = level;
    p.x = 100;
    p.y = 100;
    return p;
  }
  // Gives the maker the place and depth that the expected item positions are worked out from, and
  // returns the same pointer so that it can wrap a new expression.
  clsObjectMaker* Place(clsObjectMaker* maker) {
    maker->setKind(SCENE_ITEM_MAKER_FOOD);
    maker->setPosition(100, 100);
    maker->setDepth(120);
    return maker;
  }
};

TEST_F(MakersTest, ABatchFillsEveryEmptySlotWhenItsTimeIsUp) {
  dtSceneriesItems placement = Placement("maker_item");
  clsObjectMaker& maker = *Place(new clsObjectMaker(&placement));
  level->addToObjectList(&maker);
  EXPECT_EQ(maker.getSlotCount(), 3);
  EXPECT_EQ(maker.itemMakeType(), SCENE_ITEM_FOOD);
  EXPECT_EQ(maker.itemPrepare(), 1000);
  // The refusal leaves the running batch alone: it still ends after 1000 ms in all, with nothing
  // finished at 999.
  EXPECT_EQ(maker.itemPrepare(), 0) << "a batch is running";
  maker.update(999);
  EXPECT_EQ(maker.itemPrepared(), 0);
  maker.update(1);
  ASSERT_EQ(maker.itemPrepared(), 3);
  ASSERT_EQ(level->itemsAdded.size(), 3u);
  clsObject* first = level->itemsAdded[0];
  // The first slot's offset of 20, 5 is added to the maker's 100, 100.
  EXPECT_EQ(first->getX(), 120);
  EXPECT_EQ(first->getY(), 105);
  // The maker's depth plus the spawn's offset plus half the item's height.
  EXPECT_EQ(first->getDepth(), 120 + 2 + 4);
  // Looking at the waiting item does not take it, so the slots are still full and the next batch
  // is refused.
  EXPECT_EQ(maker.itemGet(), first);
  EXPECT_EQ(maker.itemPrepare(), 0) << "every slot is full";

  // Taking two items leaves only the third. The next batch fills just the two free slots, which
  // brings the additions to 3 + 2 = 5.
  maker.itemPickup(first);
  maker.itemPickup(level->itemsAdded[1]);
  EXPECT_EQ(maker.itemPrepared(), 1);
  EXPECT_EQ(maker.itemGet(), level->itemsAdded[2]);
  EXPECT_EQ(maker.itemPrepare(), 1000);
  maker.update(1000);
  EXPECT_EQ(maker.itemPrepared(), 3);
  EXPECT_EQ(level->itemsAdded.size(), 5u);
  // The third item was never taken and waits at 100 + 40, 100 + 5. That point is outside the
  // maker's own 30 wide picture, so a hit there can only come from the item.
  EXPECT_TRUE(maker.isInsideOval(140, 105)) << "a waiting item is part of the maker";
}

TEST_F(MakersTest, TheOnionMakerRestartsByItselfWheneverASlotIsEmpty) {
  dtSceneriesItems placement = Placement("maker_item");
  clsObjectMaker& maker = *Place(new clsObjectMaker(&placement));
  level->addToObjectList(&maker);
  maker.setAutoPrepare(true);
  maker.update(16);
  // The update that starts the batch also counts its own 16 ms, which leaves 984 for the next one.
  EXPECT_EQ(maker.getTimer(), 1000 - 16) << "started and run in the same frame";
  maker.update(984);
  EXPECT_EQ(maker.itemPrepared(), 3);
  // With every slot full there is nothing to start, so the timer stays at 0 until an item is
  // taken.
  maker.update(16);
  EXPECT_EQ(maker.getTimer(), 0);
  maker.itemPickup(maker.itemGet());
  maker.update(16);
  EXPECT_EQ(maker.getTimer(), 1000 - 16);
}

// A phone's frames rarely divide a batch's time: the last frame of a
// batch runs past its end. The maker still makes its batch, stands ready,
// and makes the next when asked, batch after batch; the onion maker starts
// its next batch by itself.
TEST_F(MakersTest, FramesThatDoNotDivideTheBatchTimeStillMakeEveryBatch) {
  // None of these divides 1000. Frames of 16 ms, for example, need 63 updates and end at 1008, and
  // frames of 70 need 15 and end at 1050.
  for (const int frame : {16, 17, 33, 35, 70}) {
    SCOPED_TRACE("frames of " + std::to_string(frame) + " ms");
    level->itemsAdded.clear();
    for (const bool onion : {false, true}) {
      dtSceneriesItems placement = Placement("maker_item");
      clsObjectMaker* maker = Place(new clsObjectMaker(&placement));
      level->addToObjectList(maker);
      maker->setAutoPrepare(onion);
      for (int batch = 1; batch <= 3; ++batch) {
        SCOPED_TRACE(std::string(onion ? "onion maker" : "asked") + ", batch " + std::to_string(batch));
        if (!onion) EXPECT_EQ(maker->itemPrepare(), 1000);
        int ran = 0;
        // The limit of 3000 ms ends the loop if a batch never finishes, so the test fails instead
        // of hanging.
        while (maker->itemPrepared() < 3 && ran < 3000) {
          maker->update(frame);
          ran += frame;
        }
        EXPECT_EQ(maker->itemPrepared(), 3);
        EXPECT_GE(ran, 1000 - frame);
        EXPECT_LE(ran, 1000 + frame);
        // The overrun must not stay in the timer. After 63 frames of 16 ms a plain subtraction
        // would leave -8, but the timer has to read exactly 0 before the slots are emptied for the
        // next round.
        EXPECT_EQ(maker->getTimer(), 0) << "ready for the next batch";
        while (clsObject* item = maker->itemGet()) maker->itemPickup(item);
      }
    }
  }
}

TEST_F(MakersTest, AMakerWithoutSpawnEntriesMakesNothing) {
  dtSceneriesItems placement = Placement("empty_item");
  clsObjectMaker maker(&placement);
  EXPECT_EQ(maker.getSlotCount(), 0);
  EXPECT_EQ(maker.itemMakeType(), SCENE_ITEM_NONE);
  EXPECT_EQ(maker.itemPrepare(), 0);
  // Restarting by itself depends on an empty slot, and with no slots there is none, so even 5000
  // ms bring nothing.
  maker.setAutoPrepare(true);
  maker.update(5000);
  EXPECT_EQ(maker.itemGet(), nullptr);
}

TEST_F(MakersTest, TheTimerShowsTheBatchsProgressOnlyWhileItRuns) {
  dtSceneriesItems placement = Placement("maker_item");
  clsObjectMaker& maker = *Place(new clsObjectMaker(&placement));
  level->addToObjectList(&maker);
  maker.itemPrepare();
  maker.render();
  EXPECT_EQ(maker.getTimerAnimation()->getCurrentFrame(), 0);
  maker.update(950);
  // The frame is chosen while rendering, from the share of the batch time that has passed: 950 of
  // 1000 ms over 10 frames is 9.5, cut down to frame 9.
  maker.render();
  EXPECT_EQ(maker.getTimerAnimation()->getCurrentFrame(), 9);
}

TEST_F(MakersTest, AnUpgradeTakesTheNextStepUntilTheLast) {
  dtSceneriesItems placement = Placement("maker_chain", 1);
  clsObjectMaker& maker = *Place(new clsObjectMaker(&placement));
  level->addToObjectList(&maker);
  EXPECT_EQ(maker.getAssetName().get_utf8(), std::string("maker"));
  // The upgrade writes the new level into the caller's placement, moves to the next step's look
  // and keeps the maker where it stands. At the last step a further call changes nothing.
  maker.upgrade();
  EXPECT_EQ(placement.level, 2);
  EXPECT_EQ(maker.getAssetName().get_utf8(), std::string("maker_2"));
  EXPECT_EQ(maker.getX(), 100);
  maker.upgrade();
  EXPECT_EQ(placement.level, 2) << "the last step";

  // A placement with level -1 has no chain to climb, so its level and its item stay as they are.
  dtSceneriesItems plain = Placement("maker_item");
  clsObjectMaker unlevelled(&plain);
  unlevelled.upgrade();
  EXPECT_EQ(plain.level, -1);
  EXPECT_EQ(unlevelled.getDataItem(), plain.item);
}

TEST_F(MakersTest, AnUpgradeUnderTheStoreEffectEndsItOnTheNewLook) {
  Figure("gpx/makers/brew.anibin", "brew_sheet", 30, 30,
         {{"brew1", 2}, {"brew1_store", 2}, {"brew2", 2}, {"brew2_store", 2}});
  // The looks are changed before the placement and the maker are made. The steps of the chain
  // point at these same records, so they see the new looks as well.
  game->locationData.items[1].gpx = "gpx/makers/brew.anibin;brew1";
  game->locationData.items[3].gpx = "gpx/makers/brew.anibin;brew2";
  dtSceneriesItems placement = Placement("maker_chain", 1);
  clsObjectMaker& maker = *Place(new clsObjectMaker(&placement));
  level->addToObjectList(&maker);
  maker.setStoreEffect(true);
  EXPECT_EQ(maker.getCurrentAnimation(), swtString("brew1_store"));
  // The store effect plays the animation with _store added to its name. Upgrading in the middle of
  // it has to forget the remembered brew1, or switching the effect off would bring the old look
  // back.
  maker.upgrade();
  EXPECT_EQ(maker.getCurrentAnimation(), swtString("brew2"));
  maker.setStoreEffect(false);
  EXPECT_EQ(maker.getCurrentAnimation(), swtString("brew2")) << "not the old look's animation";
}

TEST_F(MakersTest, TheCamerasSilhouetteShowsWhileItWaitsForItsOperator) {
  clsObjectRepair camera(swtString("camera"), swtString("silhouette"));
  camera.setPosition(100, 100);
  // The operator's spot is given relative to the camera: 100 - 30 is 70 and 100 + 15 is 115, which
  // is where the visitor is placed below.
  camera.setHungrymanPosition(-30, 15);
  EXPECT_FLOAT_EQ(camera.hungrymanX(), 70);
  EXPECT_FLOAT_EQ(camera.hungrymanY(), 115);
  ASSERT_NE(camera.getSilhouette(), nullptr);
  EXPECT_FALSE(camera.getSilhouette()->isVisible());
  clsObject visitor{swtString("sandwich")};
  visitor.setPosition(70, 115);
  // The visitor stands exactly on the operator's spot, yet it is not a hit while the camera waits
  // for nobody. The same test succeeds once the silhouette shows.
  EXPECT_FALSE(camera.isObjectCollision(&visitor));

  camera.setBreak();
  EXPECT_TRUE(camera.isBreak());
  EXPECT_TRUE(camera.getSilhouette()->isVisible());
  EXPECT_TRUE(camera.isObjectCollision(&visitor));
  camera.update(100);
  // The silhouette fades while it waits, so its alpha has already dropped after 100 ms.
  EXPECT_LT(camera.getSilhouette()->getAlpha(), 1.0f);

  // As with furniture, starting the work only hides the hint; the camera counts as broken until
  // setRepair.
  camera.startRepair();
  EXPECT_FALSE(camera.getSilhouette()->isVisible());
  EXPECT_TRUE(camera.isBreak());
  camera.setRepair();
  EXPECT_FALSE(camera.isBreak());
}

}  // namespace
