// Level data the level cannot be built from: each gap is refused with a
// line naming the level and the missing record, and the refused level sends
// the player to the main menu instead of playing an empty floor.
#include <gtest/gtest.h>

#include <functional>

#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

// Breaks one piece of the loaded game data at a time and checks how the level built from it
// reacts. Each entry pairs a change to the game object with the text its log line must contain.
// The change has to come after SetUp has loaded the location and before Make builds the level. A
// last test covers fans asked for on a level without actors.
struct Damage {
  const char* name;
  std::function<void(gmSpindrell&)> apply;
  const char* line;
};

TEST_F(LevelTest, LevelsMissingARecordAreRefusedWithALineNamingIt) {
  const Damage damages[] = {
      {"no scene set",
       [](gmSpindrell& game) {
         for (dtSceneriesFurnitures& f : game.locationData.scenery.furnitures) {
           if (f.furniture && f.furniture->type == SCENE_ITEM_SCENE_SET) f.level = 0;
         }
       },
       "no scene set is placed"},
      {"no goal record", [](gmSpindrell& game) { game.dataLevelGoals.clear(); }, "no goal record"},
      {"a star actor queued past the actors before it",
       [](gmSpindrell& game) {
         dtLevel& record = game.locationData.levels[0];
         record.starActor = true;
         record.starActorSceneId = 2;
         record.starActorRoleId = 1;
         record.starActorOutActorNumber = 4;
       },
       "outactornumber 4 lies past the 2 actors before it"},
      {"a role whose actor has no record",
       [](gmSpindrell& game) {
         for (dtActors& actor : game.dataActors) {
           // Renumbering the record leaves the role still pointing at actor 5, which no longer
           // exists.
           if (actor.id == 5) actor.id = 905;
         }
       },
       "role 2 has no actor record 5"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // gtest sets the fixture up once per test, so the loop rebuilds it by hand; otherwise one
    // entry's damage would carry over into the next.
    TearDown();
    SetUp();
    damage.apply(*g);
    DebugCapture capture;
    clsLevel* l = Make(0);
    EXPECT_TRUE(l->isRefused());
    bool named = false;
    for (const std::string& line : capture.Lines()) {
      // Both parts must stand in the same line; level index 0 is reported as "level 1".
      named = named || (line.find("level 1 of location 1") != std::string::npos &&
                        line.find(damage.line) != std::string::npos);
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(l->getActors().empty());
    // Empties the recorded scripts, so the comparison below sees just what the refused level runs:
    // one swap, despite two updates.
    TakeScripts();
    l->onStart();
    l->update(20);
    l->update(20);
    g->update(-1);
    EXPECT_EQ(TakeScripts(), std::vector<std::string>{"SwapToModal scripts/mainmenu.lua"});
  }
}

TEST_F(LevelTest, AFanWithoutActorsIsNotMade) {
  clsLevel* l = Make(1, true);
  ASSERT_TRUE(l->getActors().empty());
  l->addFan(true);
  l->addFan(false);
  EXPECT_TRUE(l->getFans().empty());
}

}  // namespace
}  // namespace zvtest
