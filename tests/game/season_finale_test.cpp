// The fifth studio's last level is the season finale the trophies' 30,000
// points ask for: while its climax scene is on the set, fans come one after
// another, and a player who carries each to the actor it asks for as it
// comes chains them, in the time the climax actors' patience gives (run
// down at the studio's quickest rate), past 30,000 points of season finale.
#include <gtest/gtest.h>

#include "game/scene/cls_scene_fan.h"
#include "level_fixture.h"

namespace zvtest {
namespace {

constexpr int kFifthStudio = 4, kLastLevel = 9, kTrophyPoints = 30000;

class SeasonFinaleTest : public LevelTest {};

TEST_F(SeasonFinaleTest, FansCarriedOneAfterAnotherWhileTheClimaxIsOnReachTheTrophysPoints) {
  g->loadLocationSettings(kFifthStudio);
  ASSERT_EQ(g->getLocationData()->id, kFifthStudio);
  clsLevel* l = Make(kLastLevel);
  ASSERT_FALSE(l->isRefused());
  l->onStart();
  l->skipTutorialButton();
  // The scenes before it left to the side: the climax scene on the set.
  while (l->getCurrentSceneId() != clsLevel::CLIMAX_SCENE_ID && !l->getSceneQueue().empty()) l->prepareNextSceneSet();
  ASSERT_EQ(l->getCurrentSceneId(), clsLevel::CLIMAX_SCENE_ID);
  ASSERT_TRUE(g->getLevelResult().seasonFinale);
  // The climax actors' patience, run down at the studio's quickest rate:
  // the time a player has before they tire.
  int patience = 0;
  for (clsSceneActor* actor : l->getActors()) {
    if (actor->getAssignedSceneId() != clsLevel::CLIMAX_SCENE_ID) continue;
    patience = patience == 0 ? actor->getActorPatience() : std::min(patience, actor->getActorPatience());
  }
  float rate = 1.0f;
  for (const dtSceneriesFurnitures& placed : g->getLocationData()->scenery.furnitures) rate = std::max(rate, placed.patience);
  const int window = int(float(patience) / rate);
  ASSERT_GT(window, 0);
  int elapsed = 0, carried = 0;
  while (elapsed < window && g->getLevelResult().scoreSeasonFinale < kTrophyPoints) {
    l->update(100);
    elapsed += 100;
    // Each fan that waits is carried to the actor it asks for, as the
    // level's drop does it.
    for (clsSceneFan* fan : std::vector<clsSceneFan*>(l->getFans())) {
      if (fan->isServed() || fan->isWorking()) continue;
      for (clsSceneActor* actor : l->getActors()) {
        if (actor->isWorking() || !fan->needActor(actor) || !actor->isShowHearts()) continue;
        fan->moveToActor(actor);
        ++carried;
        break;
      }
    }
  }
  EXPECT_GE(g->getLevelResult().scoreSeasonFinale, kTrophyPoints)
      << carried << " fans in " << elapsed << " ms of the climax actors' " << window;
  EXPECT_LT(elapsed, window);
  RecordProperty("fans", carried);
  RecordProperty("ms", elapsed);
}

}  // namespace
}  // namespace zvtest
