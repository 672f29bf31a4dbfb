// Every scene of the sample game has a note on the board for each role it
// needs: each studio's story levels as the game builds them (the season
// finale filled up to its studio's number of actors), its bonus levels and
// the end game, against the monitor objects their floor registers. A role
// without a note is a role the player cannot know the set waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/scene_item.h"
#include "game/scene/cls_scene_monitor.h"
#include "gui/wnd_climax_scene.h"
#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

class SampleSceneNotesTest : public LevelTest {
 protected:
  void TearDown() override {
    wndClimaxScene::rol1Id = wndClimaxScene::rol2Id = wndClimaxScene::giftId = -1;
    LevelTest::TearDown();
  }

  // The monitor objects the floor of the location held now registers.
  size_t Registered() const {
    size_t n = 0;
    for (const dtSceneriesItems& placement : g->getLocationData()->scenery.items) {
      if (placement.item && placement.item->type == SCENE_ITEM_MONITOR) ++n;
    }
    return n;
  }

  // The scene of a level that the floor cannot show whole, said; the
  // largest number of roles met is kept.
  void ExpectNoteForEveryRole(const std::string& what, const dtLevel& level, size_t registered) {
    for (const dtLevelScene& entry : level.scenes) {
      if (!entry.scene) continue;
      const size_t roles = entry.scene->roles.size();
      largest = std::max(largest, roles);
      EXPECT_LE(roles, clsSceneMonitor::placesFor(registered)) << what << " scene " << entry.id;
      EXPECT_GE(registered, clsSceneMonitor::objectsNeeded(roles)) << what << " scene " << entry.id;
    }
  }

  // Shows the scene on the level's own board, once the notes before it
  // have flown off: the notes shown, at places of their own.
  size_t NotesShown(clsSceneMonitor* board, dtScenes* scene, std::set<std::pair<float, float>>* places) {
    board->removeScene(board->getCurrentSceneId());
    for (int i = 0; i < 20 && !board->getAnimations().empty(); ++i) board->update(1000);
    board->prepareNextScene(scene);
    board->update(0);
    for (int i = 0; i < 20 && !board->getAnimations().empty(); ++i) board->update(1000);
    size_t shown = 0;
    for (const clsSceneMonitor::MONITOR& note : board->getMonitors()) {
      if (!note.shown || !note.active) continue;
      ++shown;
      places->insert({note.object->getX(), note.object->getY()});
    }
    return shown;
  }

  size_t largest = 0;
};

TEST_F(SampleSceneNotesTest, EveryRoleOfEveryLevelsScenesHasANoteInEveryStudio) {
  // The climax screen's leads: the first studio's lovers.
  wndClimaxScene::rol1Id = 0;
  wndClimaxScene::rol2Id = 1;
  wndClimaxScene::giftId = 0;
  DebugCapture lines;
  for (int location = 0; location < 5; ++location) {
    g->loadLocationSettings(location);
    ASSERT_EQ(g->getLocationData()->id, location);
    const std::string studio = "studio " + std::to_string(location + 1);
    const int levels = int(g->getLocationData()->levels.size());
    for (int index = 0; index < levels; ++index) {
      const std::string what = studio + " level " + std::to_string(index + 1);
      clsLevel* l = Make(index);
      ASSERT_FALSE(l->isRefused()) << what;
      l->onStart();
      clsSceneMonitor* board = l->getMonitor();
      ASSERT_TRUE(board) << what;
      const dtLevel& record = g->getLocationData()->levels[size_t(index)];
      ExpectNoteForEveryRole(what, record, board->getMonitors().size());
      for (const dtLevelScene& entry : record.scenes) {
        if (!entry.scene) continue;
        std::set<std::pair<float, float>> places;
        EXPECT_EQ(NotesShown(board, entry.scene, &places), entry.scene->roles.size()) << what << " scene " << entry.id;
        EXPECT_EQ(places.size(), entry.scene->roles.size()) << what << " scene " << entry.id << ": notes over notes";
      }
    }
    level.reset();
    const int bonusLevels = int(g->getLocationData()->bonusLevels.size());
    for (int bonus = 0; bonus < bonusLevels; ++bonus) {
      g->loadBonusLevelSettings(bonus);
      for (const dtLevel& record : g->getLocationData()->levels) {
        ExpectNoteForEveryRole(studio + " bonus level " + std::to_string(bonus + 1), record, Registered());
      }
      g->loadLocationSettings(location);
    }
  }
  g->loadLevelSettings("config_endgame.xml", true);
  for (const dtLevel& record : g->getLocationData()->levels) ExpectNoteForEveryRole("the end game", record, Registered());
  EXPECT_FALSE(lines.Contains("scene monitor: ")) << lines.Text();
  // The fourth and fifth studios' season finales have five roles.
  EXPECT_EQ(largest, 5u);
}

}  // namespace
}  // namespace zvtest
