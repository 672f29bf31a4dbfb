// The bonus store's catalogue rules on the sample data, without a window:
// the votes left, the requirements and what the entries say of them, and
// purchases refused for a bad index, an unmet requirement, too few votes or
// an entry bought already.
#include <gtest/gtest.h>

#include <climits>

#include "game_object_fixture.h"
#include "gui/wnd_bonus_store.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

class BonusStoreRulesTest : public GameObjectFixture {
 protected:
  clsPlayer* P() { return g->getPlayer(); }
  void Votes(int n) {
    for (int i = 0; i < n; ++i) P()->setJudgeVote(i / 50, (i / 5) % 10, i % 5, true);
  }
};

TEST_F(BonusStoreRulesTest, VotesLeftAreTheVotesWonLessTheVotesSpent) {
  EXPECT_EQ(wndBonusStore::votesLeft(P()), 0);
  EXPECT_EQ(wndBonusStore::votesLeft(nullptr), 0);
  Votes(12);
  P()->setJudgeVote(0, 0, 0, false);
  EXPECT_EQ(wndBonusStore::votesLeft(P()), 11);
  P()->addJudgeMoneySpend(4);
  EXPECT_EQ(wndBonusStore::votesLeft(P()), 7);
}

TEST_F(BonusStoreRulesTest, APurchaseIsRefusedWithALineUnlessItIsInTheCatalogueMetAndPaid) {
  Votes(5);
  DebugCapture log;
  // Level 3 not played: bonus level 0 and feature 2 stay out of reach.
  EXPECT_FALSE(wndBonusStore::levelRequirementMet(g, P(), 0));
  EXPECT_FALSE(wndBonusStore::buyLevel(g, P(), 0));
  EXPECT_FALSE(wndBonusStore::buyFeature(g, P(), 2));
  EXPECT_EQ(log.Count("its requirement is not met"), 2u) << log.Text();
  P()->setScoreLocationLevel(0, 2, 10);
  EXPECT_TRUE(wndBonusStore::levelRequirementMet(g, P(), 0));
  // Indices outside the catalogue, and without a game or player.
  for (int index : {-1, 10, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(wndBonusStore::buyLevel(g, P(), index)) << index;
    EXPECT_FALSE(wndBonusStore::buyFeature(g, P(), index)) << index;
    EXPECT_FALSE(wndBonusStore::levelRequirementMet(g, P(), index)) << index;
  }
  EXPECT_FALSE(wndBonusStore::buyLevel(nullptr, P(), 0));
  EXPECT_FALSE(wndBonusStore::buyFeature(g, nullptr, 2));
  EXPECT_EQ(log.Count("there is no such entry"), 10u) << log.Text();
  // Feature 8 costs 10 votes: five do not pay it, and nothing is spent.
  EXPECT_FALSE(wndBonusStore::buyFeature(g, P(), 8));
  EXPECT_EQ(log.Count("the votes left do not pay its price"), 1u) << log.Text();
  EXPECT_EQ(P()->getSpecialFeature(8), 0);
  EXPECT_EQ(P()->getJudgeMoneySpend(), 0);
  // Paid: bonus level 0 is free, feature 2 costs 4.
  EXPECT_TRUE(wndBonusStore::buyLevel(g, P(), 0));
  EXPECT_TRUE(P()->getBonusLevel(0));
  EXPECT_TRUE(wndBonusStore::buyFeature(g, P(), 2));
  EXPECT_EQ(P()->getSpecialFeature(2), 1);
  EXPECT_EQ(wndBonusStore::votesLeft(P()), 1);
  // Bought once only.
  EXPECT_FALSE(wndBonusStore::buyLevel(g, P(), 0));
  EXPECT_FALSE(wndBonusStore::buyFeature(g, P(), 2));
  EXPECT_EQ(log.Count("it is bought already"), 2u) << log.Text();
  EXPECT_EQ(wndBonusStore::votesLeft(P()), 1);
}

TEST_F(BonusStoreRulesTest, ABonusRequirementAsksForThatBonusLevelPlayedWithAScore) {
  // Bonus level 4 (the third studio's first) asks for bonus level 1.
  EXPECT_FALSE(wndBonusStore::levelRequirementMet(g, P(), 4));
  P()->setScoreLocationBonusLevel(0, 0, 1);
  EXPECT_TRUE(wndBonusStore::levelRequirementMet(g, P(), 4));
}

// What an entry's box says opens it is what its rule checks: that level (by
// its studio's name on the map) or that bonus level, played with a score;
// a bonus level's title is the name the map gives it.
TEST_F(BonusStoreRulesTest, WhatAnEntrySaysOpensItIsWhatItsRuleAsksFor) {
  auto opens = [](int type, int requirement) {
    if (type == 1) {
      const swtString studio =
          swtApplication::mInstance->getStringFromTable(QL51::str::getFormatted("lblMetamapVenueName%i", requirement / 10 + 1));
      return std::string(studio.get_utf8()) + ", level " + std::to_string(requirement % 10 + 1) + ".";
    }
    return "Bonus level " + std::to_string(requirement + 1) + ".";
  };
  auto says = [&opens](const std::string& entry, int type, int requirement, const swtString& text) {
    const std::string what(text.get_utf8());
    EXPECT_NE(what.find(opens(type, requirement)), std::string::npos) << entry << ": " << what;
    EXPECT_NE(what.find("score"), std::string::npos) << entry << ": " << what;
  };
  for (int i = 0; i < wndBonusStore::kEntries; ++i) {
    const dtBonusLevelGoal* level = g->getDataBonusLevelGoal(i / 2, i % 2);
    ASSERT_TRUE(level) << i;
    EXPECT_EQ(std::string(level->title.get_utf8()), "Bonus level " + std::to_string(i + 1));
    says("bonus level " + std::to_string(i + 1), level->requireType, level->require, level->requireString);
    const dtBonusSpecialFeatures* feature = g->getDataBonusSpecialFeature(i);
    ASSERT_TRUE(feature) << i;
    says("feature " + std::to_string(i + 1), feature->requireType, feature->require, feature->requireString);
  }
}

TEST_F(BonusStoreRulesTest, TheInformationWindowStaysBesideItsEntryOnTheScreen) {
  const int w = TGameUnit(260), h = TGameUnit(205);
  struct Case {
    QL51::TRect entry;
    int x, y;
  } const cases[] = {
      // Room on the left: it opens there, centred on the entry.
      {QL51::TRect(TGameUnit(400), TGameUnit(200), TGameUnit(480), TGameUnit(280)), TGameUnit(400) - w - TGameUnit(10),
       TGameUnit(240) - h / 2},
      // Near the left edge: to the right of the entry.
      {QL51::TRect(TGameUnit(20), TGameUnit(200), TGameUnit(100), TGameUnit(280)), TGameUnit(110),
       TGameUnit(240) - h / 2},
      // Near the top: held 5 units down; near the bottom: ends at 520.
      {QL51::TRect(TGameUnit(400), 0, TGameUnit(480), TGameUnit(20)), TGameUnit(400) - w - TGameUnit(10), TGameUnit(5)},
      {QL51::TRect(TGameUnit(400), TGameUnit(560), TGameUnit(480), TGameUnit(600)), TGameUnit(400) - w - TGameUnit(10),
       TGameUnit(520) - h},
  };
  for (const Case& c : cases) {
    const QL51::TPoint at = wndBonusStore::buyWindowPlace(c.entry);
    EXPECT_EQ(at.x, c.x) << c.entry.left;
    EXPECT_EQ(at.y, c.y) << c.entry.top;
  }
}

}  // namespace
}  // namespace zvtest
