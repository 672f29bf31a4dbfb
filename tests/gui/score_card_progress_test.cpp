// The progress the score card writes when it opens, on the sample bundle's
// game data (location 0 has three levels): scores, the next level opened
// whether the level was won or lost and only below location 3, and the
// expert count on an expert result.
#include <gtest/gtest.h>

#include "game/game_object_fixture.h"
#include "gui/wnd_score_card.h"

namespace {

class ScoreCardProgressTest : public zvtest::GameObjectFixture {
 protected:
  void SetUp() override {
    GameObjectFixture::SetUp();
    g->loadLocationSettings(0);
    player = g->getPlayer();
  }
  std::pair<int, int> Max() { return {player->getMaxLocation(), player->getMaxLevel()}; }

  clsPlayer* player = nullptr;
};

TEST_F(ScoreCardProgressTest, ALostLevelOpensTheNextOneAndTheLastOneTheNextLocation) {
  wndScoreCard::storeProgress(0, 0, 100, false);
  EXPECT_EQ(Max(), std::make_pair(0, 1));
  // The location's third and last level, lost: the next location opens.
  wndScoreCard::storeProgress(0, 2, 0, false);
  EXPECT_EQ(Max(), std::make_pair(1, 0));
  // The last level of location 2 opens nothing.
  wndScoreCard::storeProgress(2, 2, 0, false);
  EXPECT_EQ(Max(), std::make_pair(1, 0));
}

TEST_F(ScoreCardProgressTest, TheHighScoreRisesOnlyWithAGreaterScore) {
  wndScoreCard::storeProgress(0, 1, 550, false);
  wndScoreCard::storeProgress(0, 1, 450, false);
  EXPECT_EQ(player->getLastScoreLocationLevel(0, 1), 450);
  EXPECT_EQ(player->getHighScoreLocationLevel(0, 1), 550);
}

TEST_F(ScoreCardProgressTest, TheExpertCountComesWithAnExpertResultAndCountsTheLevelJustPlayed) {
  // Expert goals of the sample data: 700, 1100 and 1400.
  wndScoreCard::storeProgress(0, 0, 700, false);
  EXPECT_EQ(player->getTrophieExpertCount(), 0);
  wndScoreCard::storeProgress(0, 2, 1400, true);
  EXPECT_EQ(player->getTrophieExpertCount(), 2);
}

}  // namespace
