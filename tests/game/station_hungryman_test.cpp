// The hungry man through the level double: falling asleep after his sleep
// time (not while dragged, working or awaited by the set), eating when
// given a sandwich, repairing a station broken by its third use and
// filming on the camera for the time of his upgrade level, walking to a
// home spot after a job (staying put with none), snoring, and an upgrade
// level outside the tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_hungryman.h"
#include "razu5/anim/swt_animation.h"
#include "station_fixture.h"
#include "support/debug_capture.h"

namespace {

// Runs the hungry man through his states by calling update with chosen times, often one
// millisecond short of a limit and then the last one. A job always takes the same order here:
// startRepearing or startFilming, then setWorkTime, then setReparing with the object to work on,
// after which update counts the time down and repairs the object at the end. His speed, level and
// time tables are static and outlive a test, so SetUp writes them again for each one.
class HungrymanTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    HungrymanArt();
    Image("dialog_item_sandwich", 8, 8, kYellow);
    Image("chair", 40, 40, kGreen);
    Figure(clsSceneHungryman::FILE_FILM, "film_sheet", 10, 10, {{"film", 2}}, {kBlue});
    clsSceneHungryman::ASSET_NAME = "gpx/characters/hal/hal.anibin;stand";
    clsSceneHungryman::ASSET_SILHOUETTE = "silhouette";
    clsSceneHungryman::SPEED = 0.1f;
    // The level is an index into the tables below, so level 1 gives 2000 ms for filming and 3000
    // ms for a repair.
    clsSceneHungryman::LEVEL = 1;
    const int film[] = {3000, 2000, 1000}, repair[] = {4000, 3000, 2000};
    std::copy(film, film + 3, clsSceneHungryman::TIME_FILM);
    std::copy(repair, repair + 3, clsSceneHungryman::TIME_REPAIR);
  }
  static std::string Showing(clsObject& o) { return o.getCurrentAnimation().get_utf8(); }
};

TEST_F(HungrymanTest, HeFallsAsleepAfterHisSleepTimeAndAsksForASandwich) {
  clsSceneHungryman hal;
  EXPECT_EQ(Showing(hal), "stand");
  hal.setSleepTimer(1000);
  hal.update(999);
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE);
  // The sleep time ends exactly when it is used up: 999 of 1000 leaves him idle, and the last
  // millisecond puts him to sleep.
  hal.update(1);
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_ASLEEP);
  EXPECT_EQ(Showing(hal), "sleep");
  EXPECT_TRUE(hal.isShowDialog());

  hal.giveFood();
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_BUSY);
  EXPECT_EQ(Showing(hal), "eating");
  EXPECT_FALSE(hal.isShowDialog());
  // Eating takes 3000 ms, so after 2999 he is still busy and the next millisecond ends it.
  hal.update(2999);
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_BUSY);
  hal.update(1);
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE);
  EXPECT_EQ(Showing(hal), "idle");
  // The update that ends the meal sets the sleep time back to 1000 and then takes its own
  // millisecond off, which leaves 999.
  EXPECT_EQ(hal.getSleepCountdown(), 1000 - 1) << "restarted, and running in the same frame";

  hal.giveFood();
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE) << "food only while asleep";
}

TEST_F(HungrymanTest, WhatKeepsHimAwake) {
  {
    clsSceneHungryman hal;
    // A sleep time of 0 switches falling asleep off; it does not mean at once.
    hal.setSleepTimer(0);
    hal.update(100000);
    EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE) << "a sleep time of 0";
  }
  {
    clsSceneHungryman hal;
    hal.setSleepTimer(1000);
    hal.update(500);
    // Picking him up clears the countdown, which had 500 left, and it stands still while he is
    // held. Dropping him starts the full 1000 again, not the remaining 500.
    hal.grab();
    EXPECT_EQ(hal.getSleepCountdown(), 0);
    hal.update(5000);
    EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE) << "dragged";
    hal.ungrab();
    EXPECT_EQ(hal.getSleepCountdown(), 1000) << "a drop restarts the sleep time";
  }
  {
    clsSceneHungryman hal;
    hal.setSleepTimer(1000);
    hal.waitingToFilm();
    hal.update(5000);
    // Being dropped normally restarts the sleep time, so this checks that a drag does not end his
    // waiting for the set. Both waits of 5000 ms are well beyond his 1000.
    hal.grab();
    hal.ungrab();
    hal.update(5000);
    EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE) << "the set waits for him";
  }
}

TEST_F(HungrymanTest, HeRepairsABrokenStationAndWalksToAHomeSpot) {
  dtFurnitures hair;
  hair.type = SCENE_ITEM_HAIR;
  hair.upgrades.resize(1);
  hair.upgrades[0].gpx = "chair";
  dtSceneriesFurnitures placement;
  placement.furniture = &hair;
  clsFurniture station(level.get(), &placement);
  station.setKind(SCENE_ITEM_HAIR);
  clsFurniture::setHairCounterToBreak(3);
  zvtest::StationActor actor;
  for (int i = 0; i < 3; ++i) {
    station.setActor(&actor);
    station.setActor(nullptr);
  }
  ASSERT_TRUE(station.isBreak());
  // Switches the shared hair counter off again. The station that is already broken is not mended
  // by this.
  clsFurniture::setHairCounterToBreak(0);

  clsSceneHungryman hal;
  // With a single home spot the random choice can only give 300, 200, which makes the end of the
  // walk predictable.
  hal.addPosition(300, 200);
  hal.setSleepTimer(1000);
  hal.startRepearing();
  EXPECT_EQ(Showing(hal), "fixing");
  hal.setWorkTime(clsSceneHungryman::repairTime());
  // Handing over the object is the step that tells the level and plays the sound, so it comes
  // after the animation and the work time are set.
  hal.setReparing(&station);
  EXPECT_EQ(level->calls.back(), "onStartReparing");
  EXPECT_EQ(level->sounds.back(), 50);
  hal.update(2999);
  EXPECT_TRUE(station.isBreak());
  // The last of the 3000 ms does everything in one call: it repairs the station, lets go of the
  // work object, makes him idle, sends him to the home spot and restarts the sleep time.
  hal.update(1);
  EXPECT_FALSE(station.isBreak());
  EXPECT_EQ(hal.getState(), clsSceneHungryman::STATE_IDLE);
  EXPECT_EQ(Showing(hal), "idle");
  EXPECT_EQ(hal.getWorkObject(), nullptr);
  EXPECT_EQ(hal.getLastX(), 300);
  EXPECT_EQ(hal.getLastY(), 200);
  EXPECT_EQ(hal.getSleepCountdown(), 1000 - 1) << "restarted, and running in the same frame";
}

TEST_F(HungrymanTest, HeFilmsOnTheCameraForTheTimeOfHisLevelWithTheFilmEffect) {
  clsObjectRepair camera(swtString("camera"), swtString("silhouette"));
  camera.setKind(SCENE_ITEM_CAMERA);
  // The camera is marked broken to show that it waits for its operator; finishing the film clears
  // this through the same path as a repair.
  camera.setBreak();
  clsSceneHungryman hal;
  hal.setPosition(50, 50);
  hal.startFilming();
  hal.setWorkTime(clsSceneHungryman::filmTime());
  hal.setReparing(&camera);
  EXPECT_TRUE(hal.isFilming());
  EXPECT_TRUE(camera.isBreak());
  // The effect is started, placed and stopped by render and not by update, so a render is needed
  // before each look at it.
  hal.render();
  EXPECT_TRUE(hal.getFilmEffect()->isPlaying());
  EXPECT_EQ(hal.getFilmEffect()->getX(), 50 + TGameUnitf(25));
  EXPECT_EQ(hal.getFilmEffect()->getY(), 50 + TGameUnitf(15));
  hal.update(2000);
  EXPECT_FALSE(camera.isBreak());
  EXPECT_FALSE(hal.isFilming());
  hal.render();
  EXPECT_FALSE(hal.getFilmEffect()->isPlaying());
  // setPosition does not touch the last position, and without a home spot nothing else sets it, so
  // it still has its starting value of 0.
  EXPECT_EQ(hal.getLastX(), 0) << "no home spot: he stays put";
}

TEST_F(HungrymanTest, WithoutHomeSpotsTheRandomChoicesLeaveHimWhereHeIs) {
  clsSceneHungryman hal;
  hal.setLastPosition(40, 60);
  // With an empty list there is no spot to pick, and index 0 is out of range as well, so all three
  // calls must leave the last position at 40, 60.
  hal.setRandomLastPosition();
  hal.moveRandomLastPosition();
  hal.setLastPositionId(0);
  EXPECT_EQ(hal.getLastX(), 40);
  EXPECT_EQ(hal.getLastY(), 60);
  hal.addPosition(1, 2);
  hal.setRandomLastPosition();
  // Once a spot exists, setRandomLastPosition moves him there at once and not only his target.
  EXPECT_EQ(hal.getX(), 1);
}

TEST_F(HungrymanTest, HeSnoresEverySixSecondsOnlyWhileAsleep) {
  clsSceneHungryman hal;
  // Six seconds awake must not count towards the first snore. If they did, the 12000 ms asleep
  // would bring a third one instead of two.
  hal.update(6000);
  EXPECT_EQ(hal.getSnores(), 0);
  hal.setSleepTimer(10);
  hal.update(10);
  ASSERT_EQ(hal.getState(), clsSceneHungryman::STATE_ASLEEP);
  for (int i = 0; i < 12; ++i) hal.update(1000);
  EXPECT_EQ(hal.getSnores(), 2);
}

// The tables have the indexes 0 to 2. Levels 3 and 99 are held to the last entry, 1000, and -1 to
// the first, 3000, each with a debug line.
TEST_F(HungrymanTest, AnUpgradeLevelOutsideTheTablesIsHeldToThem) {
  const struct {
    int level;
    int film;
    bool line;
  } cases[] = {{0, 3000, false}, {2, 1000, false}, {3, 1000, true}, {-1, 3000, true}, {99, 1000, true}};
  for (const auto& c : cases) {
    zvtest::DebugCapture lines;
    // filmTime reads the level at the moment it is called, so changing the static is enough and no
    // hungry man is needed.
    clsSceneHungryman::LEVEL = c.level;
    EXPECT_EQ(clsSceneHungryman::filmTime(), c.film) << c.level;
    EXPECT_EQ(lines.Contains("hungry man: level"), c.line) << c.level;
  }
}

}  // namespace
