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

// Checks the furniture an actor sits on or dresses in, partly by the state of its objects and
// partly by drawing it and sampling pixels. A station is built from a placement record whose level
// helps decide whether an arm or doors come with it; the art registered in a test matters too, as
// a part without its image is not made. A wardrobe handles its actor in update, so the tests
// change the actor, update the wardrobe and then look at the doors.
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
    // The chain's digits: frame f in a colour of its own.
    for (int f = 0; f < 10; ++f) digitColours.push_back(0xFF000000u | uint32_t(20 * f + 40) << 16 | 0x4000u | uint32_t(230 - 20 * f));
    // Frame f has red 40 + 20f and blue 230 - 20f, so frame 0 is (40, 64, 230) and frame 9 is
    // (220, 64, 50); a sampled pixel thus tells its frame.
    AnimatedTexture("wardrobe_combo_number", 6, 6, digitColours);
  }
  // Which digit frames show at the two places of a chain drawn from (x, y)
  // (-1 for neither); a digit stands on its place.
  std::pair<int, int> Digits(const std::vector<uint32_t>& screen, float x, float y) const {
    auto frameAt = [&](float px) {
      const uint32_t c = At(screen, int(px), int(y) - 2);
      for (size_t f = 0; f < digitColours.size(); ++f) {
        if (Near(c, digitColours[f])) return int(f);
      }
      return -1;
    };
    return {frameAt(x), frameAt(x + TGameUnitf(12.0f))};
  }
  std::vector<uint32_t> digitColours;
  dtFurnitures* Hair() {
    dtFurnitures* type = Furniture(SCENE_ITEM_HAIR, {"hair_0", "hair_1"});
    // Only upgrade 1 gets a mask, and only hair_1 has arm art, so the placement's level decides
    // whether this chair has an arm.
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
  // Level 1 alone is not enough: this type has no mask and there is no hair_0_arm image, so no arm
  // is made.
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
  // The actor now has the wardrobe state and work left to do, so this update closes the doors and
  // also moves it from (10, 10) to the wardrobe's own position.
  wardrobe.update(16);
  EXPECT_TRUE(doors->isVisible());
  EXPECT_EQ(actor.getX(), 100);
  EXPECT_EQ(actor.getY(), 100);
  EXPECT_EQ(doors->getX(), 100);
  EXPECT_LT(actor.getDepth(), doors->getDepth() + 1);

  // The whole work time is used up, so the next update opens the doors and sets the actor 15 units
  // lower.
  actor.update(1000);
  wardrobe.update(16);
  EXPECT_FALSE(doors->isVisible());
  EXPECT_EQ(actor.getY(), 100 + int(TGameUnit(15)));

  // The work time is spent by now, so it is the level's mini-game actor that closes the doors;
  // taking the actor out opens them again although the level still names it.
  level->wardrobeMinigameActor = &actor;
  wardrobe.update(16);
  EXPECT_TRUE(doors->isVisible()) << "the mini-game's actor dresses too";
  wardrobe.setActor(nullptr);
  wardrobe.update(16);
  EXPECT_FALSE(doors->isVisible());
}

TEST_F(ChairsTest, AWardrobeWithoutDoorsLeavesItsActorAlone) {
  dtFurnitures* type = Furniture(SCENE_ITEM_WARDROBE, {"wardrobe_1"});
  // Door art exists for level 0 only, so level 3 gives a wardrobe without doors, and such a
  // wardrobe does not pull the actor over: x stays 10.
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

TEST_F(ChairsTest, AChainAboveOneShowsItsDigitsUnderTheChairAndAboveTheWardrobe) {
  const struct {
    int chain;
    // The first place shows frame 9 and the second frame chain - 1: a chain of 3 gives {9, 2}. A
    // chain of 1 draws nothing.
    std::pair<int, int> frames;
  } cases[] = {{1, {-1, -1}}, {2, {9, 1}}, {3, {9, 2}}, {9, {9, 8}}};
  for (const auto& c : cases) {
    clsSceneChairStation chair(level.get(), Placement(Hair(), 0, Red()));
    clsSceneWardrobe wardrobe(level.get(), Placement(Furniture(SCENE_ITEM_WARDROBE, {"wardrobe_1"}), 1, Red()));
    // A chain starts at 1 and each bonus of the same colour adds one, so a chain of 9 takes eight
    // calls.
    for (int i = 1; i < c.chain; ++i) {
      chair.getColorBonus(Red());
      wardrobe.getColorBonus(Red());
    }
    ASSERT_EQ(chair.getColorChain(), c.chain);
    chair.setPosition(64, 40);
    std::vector<uint32_t> screen = DrawAndRead([&] { chair.render(); });
    EXPECT_EQ(Digits(screen, 64 - TGameUnitf(7.0f), 40 + TGameUnitf(24.0f)), c.frames) << "chair, chain " << c.chain;
    wardrobe.setPosition(64, 90);
    screen = DrawAndRead([&] { wardrobe.render(); });
    EXPECT_EQ(Digits(screen, 64 - TGameUnitf(7.0f), 90 - TGameUnitf(50.0f)), c.frames) << "wardrobe, chain " << c.chain;
  }
}

TEST_F(ChairsTest, TheClosedDoorsHideTheDressingActorAndTheHangerShowsOnlyWhileEmpty) {
  Image("wardrobe_hanger", 8, 4, kBlue);
  // Yellow instead of the fixture's white body, so the actor cannot be mistaken for the doors or
  // the wardrobe.
  Image("actor_body", 10, 20, kYellow);
  clsSceneWardrobe* wardrobe =
      new clsSceneWardrobe(level.get(), Placement(Furniture(SCENE_ITEM_WARDROBE, {"wardrobe_1"}), 0, Red()));
  level->addToObjectList(wardrobe);
  wardrobe->setPosition(64, 64);
  wardrobe->setDepth(0);
  const int hangerX = int(64 - TGameUnitf(1.0f)), hangerY = int(64 - TGameUnitf(10.0f));
  std::vector<uint32_t> screen = DrawAndRead([&] { level->render(); });
  EXPECT_TRUE(Near(At(screen, hangerX, hangerY), kBlue)) << "the hanger of an empty wardrobe";

  zvtest::StationActor* actor = new zvtest::StationActor(nullptr, Red());
  level->addToObjectList(actor);
  actor->setPosition(64, 64);
  actor->setDepth(74);
  wardrobe->setActor(actor);
  actor->state = clsStationActor::NEED_WARDROBE;
  actor->setWorkTime(1000);
  wardrobe->update(16);
  screen = DrawAndRead([&] { level->render(); });
  // The door art is white and takes on the wardrobe's red; yellow here would mean the actor is
  // drawn over the doors.
  EXPECT_TRUE(Near(At(screen, 64, 64), kRed)) << "doors in the wardrobe's colour over the actor, " << std::hex
                                              << At(screen, 64, 64);
  EXPECT_FALSE(Near(At(screen, hangerX, hangerY), kBlue)) << "no hanger while it is taken";

  actor->update(1000);
  wardrobe->update(16);
  actor->setPosition(actor->getLastX(), actor->getLastY());
  screen = DrawAndRead([&] { level->render(); });
  EXPECT_TRUE(Near(At(screen, 64, int(64 + TGameUnitf(15.0f))), kYellow)) << "the actor steps out below";
  EXPECT_TRUE(Near(At(screen, 64, 64 - 25), kGreen)) << "the doors open";
}

TEST_F(ChairsTest, ACriticKeepsActorsOffAWaitChair) {
  clsSceneWaitChair chair(level.get(), Placement(Furniture(SCENE_ITEM_WAIT_CHAIR, {"hair_0"}), 0, nullptr));
  EXPECT_TRUE(chair.isFreeToUse());
  // Whether the chair is free depends only on the pointer being null or not, so any address will
  // do.
  clsSceneCritic* critic = reinterpret_cast<clsSceneCritic*>(&chair);  // never followed
  chair.setCritic(critic);
  EXPECT_FALSE(chair.isFreeToUse());
  EXPECT_EQ(chair.getCritic(), critic);
  chair.setCritic(nullptr);
  EXPECT_TRUE(chair.isFreeToUse());
}

}  // namespace
