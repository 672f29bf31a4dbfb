// Furniture stations through the level double: the colour chain and its
// metric, factors of the upgrade, breaking by the class-wide counters and
// repair, parts and items added to the floor and items coming back after
// their respawn time, the star marker, and placements whose upgrade level
// lies outside the furniture's list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/cls_furniture.h"
#include "game/scene/cls_scene_hungryman.h"
#include "razu5/display/swt_sprite.h"
#include "station_fixture.h"
#include "support/debug_capture.h"
#include "zv/asset_manager.h"
#include "zv/game_state.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

namespace {

// Builds stations from hand-made furniture records and drives them the way a level does: setActor
// with an actor for an arrival, setActor with null for a departure, update for passing time.
// Results are read back from the station, from drawn pixels, or from what the level double
// recorded in its sounds, calls and itemsAdded. The totals that decide when a station breaks are
// static members of clsFurniture, so they are shared by the stations of a kind and outlive a test.
// For that reason SetUp puts all four back to 0, which means no breaking, before a test sets the
// one it needs.
class FurnitureTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Image("chair_0", 40, 40, kGreen);
    Image("chair_1", 40, 40, kBlue);
    Image("chair_break", 40, 40, kRed);
    Image("silhouette", 20, 20, kWhite);
    clsSceneHungryman::ASSET_SILHOUETTE = "silhouette";
    clsFurniture::setHairCounterToBreak(0);
    clsFurniture::setWardrobeCounterToBreak(0);
    clsFurniture::setMakeupCounterToBreak(0);
    clsFurniture::setWaitChairCounterToBreak(0);
  }
  // Returns the stored count as text. Without a game state the result is "(none)", which std::stoi
  // would throw on, so a caller that needs a number has to make sure of the instance first.
  static std::string ColourCount(int n) {
    QL51::TGameState* state = QL51::TGameState::GetInstance();
    return state ? state->GetState(swtString::getFormatted("Color_%i", n)).get_utf8() : std::string("(none)");
  }
};

TEST_F(FurnitureTest, TheColourChainPaysRunsOfOneColourAndReportsTheRunItEnds) {
  struct Case {
    const char* what;
    bool stationColoured;
    std::vector<int> actors;  // colour ids
    std::vector<int> bonuses;
  };
  // At the blue station the first red actor only starts a run and gets 0, the next two get 1 and
  // 2, and the blue one breaks the run and gets 0 again. A blue actor arriving first continues the
  // station's own colour and gets 1 at once. In the long run the bonus stops growing at 8, from
  // the ninth actor on.
  const Case cases[] = {
      {"A, A, A, B at a blue station", true, {0, 0, 0, 1}, {0, 1, 2, 0}},
      {"the station's own colour first", true, {1}, {1}},
      {"twelve of one colour", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8}},
      {"a station without colour", false, {0, 0, 0, 1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new station for each case, because the length of the run is carried from one actor to the
    // next.
    clsFurniture station(level.get(), Placement(Furniture(SCENE_ITEM_HAIR, {"chair_0"}), 0, c.stationColoured ? Blue() : nullptr));
    std::vector<int> bonuses;
    for (int colour : c.actors) {
      zvtest::StationActor actor(nullptr, colour == 0 ? Red() : Blue());
      // The bonus has to be asked for before the actor is seated: setActor gives the station the
      // actor's colour, so asking afterwards would compare the actor with itself.
      bonuses.push_back(station.getColorBonus(actor.getActorColor()));
      station.setActor(&actor);
      station.setActor(nullptr);
    }
    EXPECT_EQ(bonuses, c.bonuses) << c.what;
  }
}

// Three reds at a blue station make a run of three although their bonuses are only 0, 1 and 2. The
// count for that length goes up when another colour ends the run, not when the third red arrives.
TEST_F(FurnitureTest, EndingARunOfThreeCountsColourThree) {
  // The registry of game states lives on the engine's platform.
  std::unique_ptr<QL51::TPlatform> platform;
  // A platform that already exists is used as it is. One made here is held by the unique_ptr and
  // goes away at the end of the test.
  if (!QL51::TPlatform::GetInstance()) {
    platform.reset(new QL51::TPlatform(
        new QL51::TPlatformData(new QL51::TWindowManager(), new QL51::TAssetManager(), new QL51::TStringTable())));
  }
  ASSERT_NE(QL51::TGameState::GetInstance(), nullptr);
  const std::string before = ColourCount(3);
  clsFurniture station(level.get(), Placement(Furniture(SCENE_ITEM_HAIR, {"chair_0"}), 0, Blue()));
  for (dtColors* c : {Red(), Red(), Red()}) {
    station.getColorBonus(c);
    zvtest::StationActor actor(nullptr, c);
    station.setActor(&actor);
    station.setActor(nullptr);
  }
  EXPECT_EQ(ColourCount(3), before);
  // No actor is seated here: asking for the bonus of another colour is enough to end the run and
  // write the count, so getColorBonus is not a plain query.
  station.getColorBonus(Blue());
  // A count that was never written reads as empty text, which std::stoi cannot convert, so it is
  // taken as 0.
  const int was = before.empty() ? 0 : std::stoi(before);
  EXPECT_EQ(ColourCount(3), std::to_string(was + 1));
  // Drops the state, and the count written above with it, while the platform it lives on still
  // exists.
  QL51::TGameState::Delete();
}

// Seating an actor works in both directions: the actor's last position becomes the station's, and
// the station takes on the actor's colour. A star skips the second half, so the station stays blue
// under a red star and turns red under a plain red actor.
TEST_F(FurnitureTest, AnActorTakesTheStationsPlaceAndItsColourUnlessItIsAStar) {
  clsFurniture station(level.get(), Placement(Furniture(SCENE_ITEM_MAKEUP, {"chair_0"}), 0, Blue(), 120, 80));
  station.setPosition(120, 80);
  zvtest::StationActor star(nullptr, Red(), true);
  station.setActor(&star);
  EXPECT_EQ(station.getColor(), Blue());
  EXPECT_EQ(star.getLastX(), 120);
  EXPECT_EQ(star.getLastY(), 80);
  station.setActor(nullptr);
  zvtest::StationActor plain(nullptr, Red());
  station.setActor(&plain);
  EXPECT_EQ(station.getColor(), Red());
  EXPECT_TRUE(station.isActorInside());
  EXPECT_FALSE(station.isFreeToUse());
}

// Nothing in this test sets the two numbers, so they rest on what Furniture() and Placement() fill
// in. A change to those helpers shows up here first.
TEST_F(FurnitureTest, FactorsComeFromThePlacementAndItsUpgrade) {
  clsFurniture station(level.get(), Placement(Furniture(SCENE_ITEM_HAIR, {"chair_0"}), 0, nullptr));
  EXPECT_FLOAT_EQ(station.getPatienceFactor(), 1.0f);
  EXPECT_FLOAT_EQ(station.getWorkFactor(), 2.0f);
}

// The two stations share one count of 3: a is left once, b is left once, and the second departure
// from b is the third in all. Only the station being left at that moment breaks, so a stays whole
// although it used up part of the count.
TEST_F(FurnitureTest, TheThirdActorToLeaveEitherHairStationBreaksIt) {
  dtFurnitures* hair = Furniture(SCENE_ITEM_HAIR, {"chair_0"});
  // Without a broken picture the station would go on drawing chair_0, and the red pixel below
  // could not appear.
  hair->upgrades[0].breakGpx = "chair_break";
  clsFurniture a(level.get(), Placement(hair, 0, nullptr)), b(level.get(), Placement(hair, 0, nullptr));
  // The kind decides which of the class-wide counters a station uses, so both are set to hair to
  // make them count together.
  a.setKind(SCENE_ITEM_HAIR);
  b.setKind(SCENE_ITEM_HAIR);
  clsFurniture::setHairCounterToBreak(3);
  zvtest::StationActor actor;
  for (clsFurniture* s : {&a, &b}) {
    s->setActor(&actor);
    s->setActor(nullptr);
  }
  EXPECT_FALSE(a.isBreak());
  EXPECT_FALSE(b.isBreak());
  b.setActor(&actor);
  b.setActor(nullptr);
  EXPECT_TRUE(b.isBreak());
  EXPECT_FALSE(a.isBreak());
  EXPECT_FALSE(b.isFreeToUse());
  // The counter is back at its total after the break, so the next break again takes three
  // departures.
  EXPECT_EQ(clsFurniture::mHairCounterToBreak, 3);
  EXPECT_EQ(level->sounds, std::vector<int>{51});
  EXPECT_EQ(level->calls, std::vector<std::string>{"onBrokenFurniture"});
  ASSERT_NE(b.getRepairIcon(), nullptr);
  EXPECT_TRUE(b.getRepairIcon()->isVisible());
  EXPECT_TRUE(b.getDestroyedEffect()->isVisible());

  // The broken look is drawn in place of the station.
  b.setPosition(100, 100);
  const std::vector<uint32_t> broken = DrawAndRead([&] { b.render(); });
  // The index is row times width plus column, here the pixel at x 85, y 100. It lies 15 to the
  // left of the station's position, still inside the 40 wide picture.
  EXPECT_TRUE(Near(broken[size_t(100 * kScreen + 85)], kRed));

  // Starting the repair only takes the icon away. The station stays broken and unusable until
  // setRepair, which the hungry man calls for at the end of his work time.
  b.startRepair();
  EXPECT_FALSE(b.getRepairIcon()->isVisible());
  EXPECT_TRUE(b.isBreak());
  b.setRepair();
  EXPECT_FALSE(b.isBreak());
  EXPECT_TRUE(b.isFreeToUse());
  const std::vector<uint32_t> whole = DrawAndRead([&] { b.render(); });
  EXPECT_TRUE(Near(whole[size_t(100 * kScreen + 85)], kGreen));
}

// Five uses of each kind with all totals at 0 must not break anything. The actor chair is in the
// list because it has no counter of its own; the second part checks that it does not borrow the
// one of the waiting chairs.
TEST_F(FurnitureTest, NoKindBreaksWhileItsTotalIsZeroAndOtherKindsNeverCount) {
  for (int kind : {SCENE_ITEM_HAIR, SCENE_ITEM_WARDROBE, SCENE_ITEM_MAKEUP, SCENE_ITEM_WAIT_CHAIR,
                   SCENE_ITEM_ACTOR_CHAIR}) {
    clsFurniture station(level.get(), Placement(Furniture(kind, {"chair_0"}), 0, nullptr));
    station.setKind(eSceneItem(kind));
    zvtest::StationActor actor;
    for (int i = 0; i < 5; ++i) {
      station.setActor(&actor);
      station.setActor(nullptr);
    }
    EXPECT_FALSE(station.isBreak()) << kind;
  }
  // With a total of 1 the very first counted departure would break a chair. The actor chair
  // survives it and the counter still reads 1.
  clsFurniture::setWaitChairCounterToBreak(1);
  clsFurniture chair(level.get(), Placement(Furniture(SCENE_ITEM_ACTOR_CHAIR, {"chair_0"}), 0, nullptr));
  chair.setKind(SCENE_ITEM_ACTOR_CHAIR);
  zvtest::StationActor actor;
  chair.setActor(&actor);
  chair.setActor(nullptr);
  EXPECT_FALSE(chair.isBreak());
  EXPECT_EQ(clsFurniture::mWaitChairCounterToBreak, 1);

  // A total below 0 (the readers refuse one) counts as none: its counter
  // is left alone, whatever its value.
  clsFurniture::setMakeupCounterToBreak(INT32_MIN);
  clsFurniture makeup(level.get(), Placement(Furniture(SCENE_ITEM_MAKEUP, {"chair_0"}), 0, nullptr));
  makeup.setKind(SCENE_ITEM_MAKEUP);
  // INT32_MIN is the harshest value to start from: taking even 1 off it would overflow a signed
  // int, which is undefined in C++. The unchanged counter below shows that no subtraction took
  // place.
  for (int i = 0; i < 3; ++i) {
    makeup.setActor(&actor);
    makeup.setActor(nullptr);
  }
  EXPECT_FALSE(makeup.isBreak());
  EXPECT_EQ(clsFurniture::mMakeupCounterToBreak, INT32_MIN);
  clsFurniture::setMakeupCounterToBreak(0);
}

TEST_F(FurnitureTest, ABrokenStationWithoutABrokenLookDrawsAsUsual) {
  clsFurniture station(level.get(), Placement(Furniture(SCENE_ITEM_HAIR, {"chair_0"}), 0, nullptr));
  station.setPosition(100, 100);
  // Breaks the station directly, without going through the counters.
  station.setBreak();
  EXPECT_EQ(station.getBrokenLook(), nullptr);
  const std::vector<uint32_t> screen = DrawAndRead([&] { station.render(); });
  EXPECT_TRUE(Near(screen[size_t(100 * kScreen + 85)], kGreen));
}

// Offsets are added to the placement's 100, 100: the mirror at 5, -10 lands on 105, 90 and the
// towel at 20, 4 on 120, 104. The mirror stays with the station as a part, while the towel is
// handed to the level as an item of its own.
TEST_F(FurnitureTest, PartsAndItemsGoOnTheFloorAndATakenItemComesBackAfterItsRespawnTime) {
  Image("mirror", 10, 10, kWhite);
  Image("towel", 8, 8, kYellow);
  game->locationData.objects.push_back(dtObjects{swtString("mirror_object"), swtString("mirror")});
  dtItems towel;
  towel.name = "towel_item";
  towel.type = SCENE_ITEM_CLEAN;
  towel.gpx = "towel";
  game->locationData.items.push_back(towel);
  dtFurnitures* type = Furniture(SCENE_ITEM_HAIR, {"chair_0"});
  // Upgrade entries refer to objects and items by name, so mirror_object and towel_item must match
  // the names registered in locationData above.
  type->upgrades[0].objects.push_back(dtFurnituresUpgradeObjects{swtString("mirror_object"), 5, -10, 0});
  type->upgrades[0].items.push_back(dtFurnituresUpgradeItems{swtString("towel_item"), 20, 4, 0, 500, 0});
  clsFurniture station(level.get(), Placement(type, 0, nullptr, 100, 100));
  ASSERT_EQ(station.getPartObjects().size(), 1u);
  EXPECT_EQ(station.getPartObjects()[0]->getX(), 105);
  EXPECT_EQ(station.getPartObjects()[0]->getY(), 90);
  ASSERT_EQ(level->itemsAdded.size(), 1u);
  clsObject* first = level->itemsAdded[0];
  EXPECT_EQ(first->getX(), 120);
  EXPECT_EQ(first->getY(), 104);

  station.update(100);
  EXPECT_EQ(station.getRespawnCountdowns(), std::vector<int>{0});
  // The level gets an update of 0 ms so that it has its turn without time passing; the countdown
  // below then moves only by the station's own update.
  level->removeItem(first);
  level->update(0);
  station.update(100);
  // The update that finds the towel gone starts the countdown at 500 and takes its own 100 ms off
  // in the same call, which leaves 400. After 399 more there is 1 left and still no new towel.
  EXPECT_EQ(station.getRespawnCountdowns(), std::vector<int>{400});
  station.update(399);
  EXPECT_EQ(level->itemsAdded.size(), 1u);
  station.update(1);
  ASSERT_EQ(level->itemsAdded.size(), 2u);
  // 0 means that nothing is being waited for, the same value as while the first towel lay on the
  // floor.
  EXPECT_EQ(station.getRespawnCountdowns(), std::vector<int>{0});

  station.removeObjects();
  EXPECT_TRUE(station.getPartObjects().empty());
}

TEST_F(FurnitureTest, NothingRespawnsInStoreMode) {
  dtItems towel;
  towel.name = "towel_item";
  towel.type = SCENE_ITEM_CLEAN;
  game->locationData.items.push_back(towel);
  dtFurnitures* type = Furniture(SCENE_ITEM_HAIR, {"chair_0"});
  type->upgrades[0].items.push_back(dtFurnituresUpgradeItems{swtString("towel_item"), 20, 4, 0, 100, 0});
  clsFurniture station(level.get(), Placement(type, 0, nullptr));
  level->removeItem(level->itemsAdded[0]);
  level->update(0);
  // The mode is switched on only after the towel was added and taken away, so it alone holds the
  // next one back; 2000 ms are far more than the respawn time of 100.
  level->storeMode = true;
  station.update(1000);
  station.update(1000);
  // itemsAdded counts additions and does not shrink when an item is removed, so 1 means that no
  // second towel came.
  EXPECT_EQ(level->itemsAdded.size(), 1u);
}

TEST_F(FurnitureTest, AStarStationsMarkerSortsFirstAndPlaysForAStarActor) {
  Figure(clsFurniture::FILE_STAR, "star_sheet", 10, 10, {{"star_chair_actors", 3}}, {kYellow});
  clsFurniture chair(level.get(), Placement(Furniture(SCENE_ITEM_STAR_ACTOR_CHAIR, {"chair_0"}), 0, nullptr));
  chair.setPosition(100, 100);
  chair.setStarFurniture(swtString(), level.get());
  // A second call changes nothing: the level still holds one marker and its animation is not
  // replaced by "other".
  chair.setStarFurniture(swtString("other"), level.get());
  ASSERT_TRUE(chair.isStarFurniture());
  EXPECT_EQ(level->objects.getObjectCount(), 1);
  clsObject* marker = chair.getStarMarker();
  EXPECT_EQ(marker->getCurrentAnimation().get_utf8(), std::string("star_chair_actors"));
  // An update of 0 ms is enough to put the marker in its place: the chair's y of 100 plus three
  // eighths of its 40 pixel picture, which is 115. The negative depth sorts it ahead of anything
  // at 0 or more.
  chair.update(0);
  EXPECT_EQ(marker->getY(), 100 + 40 * 3 * 0.125f);
  EXPECT_LT(marker->getDepth(), 0);
  zvtest::StationActor star(nullptr, nullptr, true), plain;
  chair.setActor(&star);
  EXPECT_TRUE(marker->isAnimationPlaying());
  // The plain actor replaces the star with no departure in between, and that alone has to stop the
  // marker.
  chair.setActor(&plain);
  EXPECT_FALSE(marker->isAnimationPlaying());
}

// With two upgrades the valid levels are 0 and 1. Level 5 is held to 1 and level -2 to 0, each
// with one debug line, and a valid level writes none.
TEST_F(FurnitureTest, AnUpgradeLevelOutsideTheListIsHeldToItWithALine) {
  dtFurnitures* type = Furniture(SCENE_ITEM_HAIR, {"chair_0", "chair_1"});
  const struct {
    int level;
    const char* look;
    bool line;
  } cases[] = {{0, "chair_0", false}, {1, "chair_1", false}, {5, "chair_1", true}, {-2, "chair_0", true}};
  for (const auto& c : cases) {
    // The capture must exist before the station, since the line may be written while the station
    // is being built. A new one for each case keeps the counts apart.
    zvtest::DebugCapture lines;
    clsFurniture station(level.get(), Placement(type, c.level, nullptr));
    EXPECT_EQ(station.getAssetName().get_utf8(), std::string(c.look)) << c.level;
    EXPECT_EQ(lines.Count("furniture upgrade: level"), c.line ? 1u : 0u) << c.level;
  }
  zvtest::DebugCapture lines;
  dtFurnitures* none = Furniture(SCENE_ITEM_HAIR, {});
  // An empty list has no level to hold on to, so the station has no upgrade at all: the work
  // factor falls back to 0 and update has to run without upgrade data.
  clsFurniture bare(level.get(), Placement(none, 3, nullptr));
  EXPECT_EQ(bare.getDataUpgrade(), nullptr);
  EXPECT_FLOAT_EQ(bare.getWorkFactor(), 0.0f);
  bare.update(16);
}

}  // namespace
