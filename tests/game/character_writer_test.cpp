// The writer through the characters' level double: he fills the empty
// script spots in list order, one at a time, in the writing time of his
// upgrade level, the timer tinted in the spot's colour and running from
// its first frame towards its last; his device (none, the typewriter, the
// laptop) decides whether he writes or types; levels beyond his table are
// held to it.
#include <gtest/gtest.h>

#include <string>

#include "character_fixture.h"
#include "game/scene/cls_scene_writer.h"
#include "razu5/anim/swt_animation.h"
#include "support/debug_capture.h"

namespace {

// ASSET_NAME, LEVEL and WRITING_SPEED are static and would carry over from one test to the next.
// SetUp writes all three again, so a test may change LEVEL and leave it changed.
class WriterTest : public zvtest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Figure("writer.anibin", "writer_sheet", 20, 40, {{"stand_1", 2}, {"writing", 2}, {"typing", 2}});
    // Ten frames over the 1000 ms of level 0 come to 100 ms a frame; the frame checks rest on
    // that.
    Figure(clsSceneWriter::FILE_TIMER, "timer_sheet", 10, 10, {{"timer", 10}}, {kWhite});
    Image("item_waritemachine", 12, 8, kBlack);
    Image("item_laptop", 12, 8, kBlue);
    Image("item_script", 8, 10, kWhite);
    clsSceneWriter::ASSET_NAME = "writer.anibin";
    clsSceneWriter::LEVEL = 0;
    const int speeds[] = {1000, 800, 600};
    std::copy(speeds, speeds + 3, clsSceneWriter::WRITING_SPEED);
    dtItems script;
    script.name = "item_script";
    script.type = SCENE_ITEM_SCRIPT;
    script.gpx = "item_script";
    // The list holds one entry of type SCENE_ITEM_SCRIPT, the kind expected of the item that
    // reaches the level.
    game->locationData.items = {script};
  }
};

TEST_F(WriterTest, HeFillsTheEmptySpotsInListOrderOneAtATime) {
  clsSceneWriter writer;
  EXPECT_EQ(Showing(writer), "stand_1");
  writer.addScript(600, 150, 0, 0);
  writer.addScript(650, 150, 0, 1);
  // The update that starts a script does not count towards its time: after these 10 ms the full
  // 1000 are still to run, so 990 leave him in the tenth frame and the next 10 finish.
  writer.update(10);
  ASSERT_TRUE(writer.isWriting());
  EXPECT_EQ(Showing(writer), "writing") << "by hand at level 0";
  EXPECT_EQ(writer.getPendingItem().x, 600);
  EXPECT_EQ(writer.getPendingItem().color, game->getDataColor(0));
  writer.render();
  EXPECT_EQ(writer.getTimer()->getCurrentFrame(), 0);
  writer.update(990);
  writer.render();
  EXPECT_EQ(writer.getTimer()->getCurrentFrame(), 9) << "near the end";
  writer.update(10);
  EXPECT_FALSE(writer.isWriting());
  ASSERT_EQ(level->itemsAdded.size(), 1u);
  EXPECT_EQ(level->itemsAdded[0]->getX(), 600);
  EXPECT_EQ(level->itemsAdded[0]->getKind(), SCENE_ITEM_SCRIPT);

  // Finishing and starting take separate updates. The one that hands over the first script leaves
  // him idle although a spot is still empty; this one picks up the second.
  writer.update(10);
  ASSERT_TRUE(writer.isWriting()) << "the next empty spot";
  EXPECT_EQ(writer.getPendingItem().x, 650);
  EXPECT_EQ(writer.getPendingItem().color, game->getDataColor(1));
  writer.update(1000);
  writer.update(10);
  EXPECT_EQ(level->itemsAdded.size(), 2u);
  EXPECT_FALSE(writer.isWriting()) << "every spot filled";

  // A filled spot stays in his list. Marking its item for removal is enough to make it count as
  // empty again at the next update.
  level->itemsAdded[0]->setRemove(true);
  writer.update(10);
  EXPECT_EQ(writer.getPendingItem().x, 600) << "a script taken away is written again";
}

TEST_F(WriterTest, HisDeviceFollowsHisUpgradeLevel) {
  struct Case {
    int level;
    const char* device;
    const char* showing;
  };
  const Case cases[] = {{0, nullptr, "writing"}, {1, "item_waritemachine", "typing"}, {2, "item_laptop", "typing"}};
  for (const Case& c : cases) {
    clsSceneWriter::LEVEL = c.level;
    // The device is chosen during construction from the static LEVEL, so LEVEL has to be set first
    // and each case needs a writer of its own.
    clsSceneWriter writer;
    EXPECT_EQ(writer.getDeviceSprite() != nullptr, c.device != nullptr) << c.level;
    writer.addScript(600, 150, 0, 0);
    writer.update(10);
    EXPECT_EQ(Showing(writer), c.showing) << c.level;
    writer.render();
  }
  clsSceneWriter::LEVEL = 0;
  clsSceneWriter laptop;
  laptop.setLaptop(true);
  laptop.addScript(600, 150, 0, 0);
  laptop.update(10);
  EXPECT_EQ(Showing(laptop), "typing") << "a laptop on the floor, no device drawn";
  EXPECT_EQ(laptop.getDeviceSprite(), nullptr);
  clsSceneWriter::LEVEL = 2;
  // A writer already built takes over a changed LEVEL through configureLevel, without being
  // constructed again.
  laptop.configureLevel();
  EXPECT_NE(laptop.getDeviceSprite(), nullptr) << "the store's upgrade";
}

TEST_F(WriterTest, UpgradeLevelsBeyondHisTableAreHeldToIt) {
  zvtest::DebugCapture log;
  clsSceneWriter::LEVEL = 6;
  clsSceneWriter writer;
  writer.addScript(600, 150, 0, 0);
  writer.update(10);
  // Level 6 takes the last of the three times, 600, still whole after the starting update. The
  // device is not held in the same way: level 6 gets none.
  EXPECT_EQ(writer.getWriteCountdown(), 600);
  EXPECT_EQ(writer.getDeviceSprite(), nullptr);
  EXPECT_NE(log.Text().find("writer's writing time"), std::string::npos);
}

}  // namespace
