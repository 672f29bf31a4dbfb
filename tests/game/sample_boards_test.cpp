// The monitor's board in every studio of the sample game, as the game reads
// its data: each location and each of its bonus levels (read over it) put
// the drawn notes on the board, and the board's places hold a whole note
// below the level screen's top bar. The end game, read over the last
// studio, plays on that studio's floor without a board: it films no scene,
// so its notes would stand blank.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/data/scene_item.h"
#include "game/scene/cls_scene_monitor.h"
#include "game_data_fixture.h"
#include "razu5/math/units.h"
#include "support/str_text.h"

namespace {

using zvtest::S;

// The drawn notes in their look at rest, and their height
// (tools/sample_art.txt), in game units.
const char kNotes[] = "gpx/hud/monitor/rure_postit.anibin;postit_rest";
constexpr int kNoteHeight = 40;

class SampleBoardsTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
  }

  // The board of the location as the game holds it now.
  void ExpectDrawnNotesBelowTheBar(const std::string& what) {
    // The top bar is 64 pixels of the 960 the screen is wide; the places
    // are the notes' feet, in pixels of the same scale.
    const int bar = 64 * TGameUnit(800) / 960;
    std::vector<const dtSceneriesItems*> monitors;
    for (const dtSceneriesItems& placement : Game().locationData.scenery.items) {
      if (!placement.item || placement.item->type != SCENE_ITEM_MONITOR) continue;
      EXPECT_EQ(S(placement.item->gpx), kNotes) << what;
      monitors.push_back(&placement);
    }
    EXPECT_GE(monitors.size(), 8u) << what;
    const size_t places = clsSceneMonitor::placesFor(monitors.size());
    for (size_t i = 0; i < places && i < monitors.size(); ++i) {
      EXPECT_GE(monitors[i]->y - TGameUnit(kNoteHeight), bar) << what << ": place " << i + 1;
    }
  }
};

// What a scenery places, one line a placement.
std::vector<std::string> Placements(const dtSceneries& scenery) {
  std::vector<std::string> out;
  auto at = [](const swtString& name, int x, int y, int level) {
    return S(name) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(level);
  };
  for (const dtSceneriesTexts& t : scenery.texts) out.push_back("text " + at(t.name, t.x, t.y, 0));
  for (const dtSceneriesObjects& o : scenery.objects) out.push_back("object " + at(o.name, o.x, o.y, o.startLevel));
  for (const dtSceneriesItems& i : scenery.items) out.push_back("item " + at(i.name, i.x, i.y, i.level));
  for (const dtSceneriesFurnitures& f : scenery.furnitures) out.push_back("furniture " + at(f.name, f.x, f.y, f.level));
  const dtSceneriesCharacters* characters[] = {&scenery.dorov, &scenery.hungryman, &scenery.auntDodir,
                                               &scenery.writer, &scenery.helperCook, &scenery.helperHair,
                                               &scenery.helperMakeup, &scenery.helperCleaner};
  for (const dtSceneriesCharacters* c : characters) out.push_back(at("start", c->x, c->y, 0));
  out.push_back(at("actors", scenery.actorsX, scenery.actorsY, 0));
  out.push_back(at("fans", scenery.fanX, scenery.fanY, 0));
  out.push_back(at("critics", scenery.criticX, scenery.criticY, 0));
  return out;
}

TEST_F(SampleBoardsTest, EveryStudioAndBonusLevelBoardsTheDrawnNotesBelowTheBar) {
  for (int location = 0; location < 5; ++location) {
    Game().loadLocationSettings(location);
    ASSERT_EQ(Game().locationData.id, location);
    const std::string studio = "studio " + std::to_string(location + 1);
    ExpectDrawnNotesBelowTheBar(studio);
    const int bonusLevels = int(Game().locationData.bonusLevels.size());
    for (int bonus = 0; bonus < bonusLevels; ++bonus) {
      Game().loadBonusLevelSettings(bonus);
      ExpectDrawnNotesBelowTheBar(studio + ", bonus level " + std::to_string(bonus + 1));
      Game().loadLocationSettings(location);
    }
  }
}

TEST_F(SampleBoardsTest, TheEndGamePlaysOnTheLastStudiosFloor) {
  Game().loadLocationSettings(4);
  const dtLocation stage = Game().locationData;
  Game().loadLevelSettings("config_endgame.xml", true);
  const dtLocation& endGame = Game().locationData;
  EXPECT_EQ(S(endGame.scenery.name), S(stage.scenery.name));
  EXPECT_EQ(Placements(endGame.scenery), Placements(stage.scenery));
  ASSERT_EQ(endGame.sets.size(), stage.sets.size());
  EXPECT_EQ(S(endGame.sets[0].gpx), S(stage.sets[0].gpx));
  ExpectDrawnNotesBelowTheBar("the end game");
}

}  // namespace
