// The progress the score card writes when it opens, on the sample bundle's
// game data: scores, the next level opened whether the level was won or
// lost and only within the story's five locations, the story recorded
// finished when the last
// studio's last level is won, and the expert count on an expert result.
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
  const int last = static_cast<int>(g->getLocationData()->levels.size()) - 1;
  wndScoreCard::storeProgress(0, 0, 100, false, false);
  EXPECT_EQ(Max(), std::make_pair(0, 1));
  // The location's last level, lost: the next location opens.
  wndScoreCard::storeProgress(0, last, 0, false, false);
  EXPECT_EQ(Max(), std::make_pair(1, 0));
}

TEST_F(ScoreCardProgressTest, TheLastStudiosLastLevelFinishesTheStoryOnlyWhenWon) {
  // The third studio's last level opens the fourth studio, as any other.
  g->loadLocationSettings(2);
  int last = static_cast<int>(g->getLocationData()->levels.size()) - 1;
  player->setMaxLevel(2, last);
  wndScoreCard::storeProgress(2, last, 900, true, false);
  EXPECT_EQ(Max(), std::make_pair(3, 0));

  g->loadLocationSettings(4);
  last = static_cast<int>(g->getLocationData()->levels.size()) - 1;
  player->setMaxLevel(4, last);
  // The level reached is the one won: the map would play an unlock.
  player->setUnlockNextLevel(true);
  wndScoreCard::storeProgress(4, last, 0, false, false);
  EXPECT_EQ(Max(), std::make_pair(4, last)) << "a lost last level opens nothing";
  wndScoreCard::storeProgress(4, last, 4100, true, false);
  EXPECT_EQ(Max(), std::make_pair(5, 0));
  EXPECT_FALSE(player->getUnlockNextLevel()) << "no level is left to open";
  // Replayed and won again later, it changes nothing.
  wndScoreCard::storeProgress(4, last, 4200, true, false);
  EXPECT_EQ(Max(), std::make_pair(5, 0));
}

TEST_F(ScoreCardProgressTest, TheHighScoreRisesOnlyWithAGreaterScore) {
  wndScoreCard::storeProgress(0, 1, 550, true, false);
  wndScoreCard::storeProgress(0, 1, 450, true, false);
  EXPECT_EQ(player->getLastScoreLocationLevel(0, 1), 450);
  EXPECT_EQ(player->getHighScoreLocationLevel(0, 1), 550);
}

TEST_F(ScoreCardProgressTest, TheExpertCountComesWithAnExpertResultAndCountsTheLevelJustPlayed) {
  // Expert goals of the sample data: 700, 1100 and 1400.
  wndScoreCard::storeProgress(0, 0, 700, true, false);
  EXPECT_EQ(player->getTrophieExpertCount(), 0);
  wndScoreCard::storeProgress(0, 2, 1400, true, true);
  EXPECT_EQ(player->getTrophieExpertCount(), 2);
}

}  // namespace
