// Chair stations, the wait chair and the wardrobe through the level double:
// the arm that follows the chair and sorts in front of its actor, the
// wardrobe's doors closing while an actor dresses and opening with the
// actor stepping out, and a critic keeping actors off a wait chair.
#include <gtest/gtest.h>

#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "razu5/math/units.h"
#include "station_fixture.h"

namespace {

class ChairsTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Image("hair_0", 40, 40, kGreen);
    Image("hair_1", 40, 40, kGreen);
    Image("hair_1_mask", 40, 40, kWhite);
    Image("hair_1_arm", 40, 10, kBlue);
    Image("hair_1_mask_arm", 40, 10, kWhite);
    Image("wardrobe_1", 40, 60, kGreen);
    Image("furniture_wardrobe_0_doors", 40, 60, kWhite);
  }
  dtFurnitures* Hair() {
    dtFurnitures* type = Furniture(SCENE_ITEM_HAIR, {"hair_0", "hair_1"});
    type->upgrades[1].mask = "hair_1_mask";
    return type;
  }
};

TEST_F(ChairsTest, AnUpgradedChairsArmFollowsItAndSortsInFrontOfItsActor) {
  clsSceneChairStation chair(level.get(), Placement(Hair(), 1, Red()));
  clsObjectColor* arm = chair.getArm();
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->getColor(), Red());
  chair.setPosition(50, 60);
  chair.setDepth(100);
  EXPECT_EQ(arm->getX(), 50);
  EXPECT_EQ(arm->getY(), 60);
  EXPECT_EQ(arm->getDepth(), 100 + int(TGameUnit(10)));
  chair.setColor(Blue());
  EXPECT_EQ(arm->getColor(), Blue());
  chair.setBreak();
  EXPECT_FALSE(arm->isVisible());
  chair.setRepair();
  EXPECT_TRUE(arm->isVisible());
  chair.setAlpha(0.5f);
  EXPECT_FLOAT_EQ(arm->getReference()->getAlpha(), 0.5f);
  chair.removeObjects();
  EXPECT_TRUE(arm->isRemove());
}

TEST_F(ChairsTest, NoArmAtUpgradeLevelZeroOrWithoutItsArt) {
  clsSceneChairStation first(level.get(), Placement(Hair(), 0, Red()));
  EXPECT_EQ(first.getArm(), nullptr);
  dtFurnitures* bare = Furniture(SCENE_ITEM_MAKEUP, {"hair_0", "hair_0"});
  clsSceneChairStation second(level.get(), Placement(bare, 1, Red()));
  EXPECT_EQ(second.getArm(), nullptr);
  second.setPosition(10, 10);
  second.setBreak();
  second.setRepair();
  EXPECT_EQ(level->objects.getObjectCount(), 0);
}

TEST_F(ChairsTest, TheWardrobesDoorsCloseWhileItsActorDressesAndItStepsOutBelow) {
  dtFurnitures* type = Furniture(SCENE_ITEM_WARDROBE, {"wardrobe_1"});
  clsSceneWardrobe wardrobe(level.get(), Placement(type, 0, Red()));
  wardrobe.setPosition(100, 100);
  clsObject* doors = wardrobe.getDoors();
  ASSERT_NE(doors, nullptr);
  EXPECT_FALSE(doors->isVisible());

  zvtest::StationActor actor(nullptr, Red());
  actor.setPosition(10, 10);
  wardrobe.setActor(&actor);
  wardrobe.update(16);
  EXPECT_FALSE(doors->isVisible()) << "an idle actor leaves them open";

  actor.state = clsStationActor::NEED_WARDROBE;
  actor.setWorkTime(1000);
  wardrobe.update(16);
  EXPECT_TRUE(doors->isVisible());
  EXPECT_EQ(actor.getX(), 100);
  EXPECT_EQ(actor.getY(), 100);
  EXPECT_EQ(doors->getX(), 100);
  EXPECT_LT(actor.getDepth(), doors->getDepth() + 1);

  actor.update(1000);
  wardrobe.update(16);
  EXPECT_FALSE(doors->isVisible());
  EXPECT_EQ(actor.getY(), 100 + int(TGameUnit(15)));

  level->wardrobeMinigameActor = &actor;
  wardrobe.update(16);
  EXPECT_TRUE(doors->isVisible()) << "the mini-game's actor dresses too";
  wardrobe.setActor(nullptr);
  wardrobe.update(16);
  EXPECT_FALSE(doors->isVisible());
}

TEST_F(ChairsTest, AWardrobeWithoutDoorsLeavesItsActorAlone) {
  dtFurnitures* type = Furniture(SCENE_ITEM_WARDROBE, {"wardrobe_1"});
  clsSceneWardrobe wardrobe(level.get(), Placement(type, 3, Red()));
  EXPECT_EQ(wardrobe.getDoors(), nullptr);
  zvtest::StationActor actor;
  actor.setPosition(10, 10);
  actor.state = clsStationActor::NEED_WARDROBE;
  actor.setWorkTime(1000);
  wardrobe.setActor(&actor);
  wardrobe.update(16);
  EXPECT_EQ(actor.getX(), 10);
}

TEST_F(ChairsTest, ACriticKeepsActorsOffAWaitChair) {
  clsSceneWaitChair chair(level.get(), Placement(Furniture(SCENE_ITEM_WAIT_CHAIR, {"hair_0"}), 0, nullptr));
  EXPECT_TRUE(chair.isFreeToUse());
  clsSceneCritic* critic = reinterpret_cast<clsSceneCritic*>(&chair);  // never followed
  chair.setCritic(critic);
  EXPECT_FALSE(chair.isFreeToUse());
  EXPECT_EQ(chair.getCritic(), critic);
  chair.setCritic(nullptr);
  EXPECT_TRUE(chair.isFreeToUse());
}

}  // namespace
