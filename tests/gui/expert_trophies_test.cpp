// The expert trophies as the player earns them: the trophies screen and the
// score card after an expert result both count the levels whose high score
// reaches their expert goal, over every venue and level, and the player
// profile awards one trophy per ten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "gui/game_windows.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_trophies.h"
#include "razu5/application/swt_settings.h"
#include "razu5/framework_widget_fixture.h"

namespace {

const int kVenues = 5, kLevels = 10, kGoal = 50, kExpert = 100;

class ExpertTrophiesTest : public zvtest::FrameworkWidgetFixture {
 protected:
  void SetUp() override {
    images.push_back(Solid("slate", 20, 20, QL51::TColor32(0xFF808080u)));
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
    game = new gmSpindrell();
    app->setGame(game);
    app->getSettings()->createNewUser("Ann");
    for (int v = 0; v < kVenues; ++v) {
      for (int l = 0; l < kLevels; ++l) {
        dtLevelGoal goal;
        goal.location = v;
        goal.level = l;
        goal.goal = kGoal;
        goal.expert = kExpert;
        game->dataLevelGoals.push_back(goal);
      }
    }
  }

  // The k-th level counted, from the last venue and level backwards, so
  // that the counts reach venue 4 and level 9.
  static int Venue(int k) { return kVenues - 1 - k % kVenues; }
  static int Level(int k) { return kLevels - 1 - k / kVenues; }
  // n levels at exactly their expert goal, every other one a point short.
  void ReachExpert(int n) {
    for (int k = 0; k < kVenues * kLevels; ++k) {
      game->getPlayer()->setScoreLocationLevel(Venue(k), Level(k), k < n ? kExpert : kExpert - 1);
    }
  }
  std::string TrophiesScreen() {
    std::string screen = "wndTrophies { name = 'wndTrophies', x = 0, y = 0, w = 800, h = 600, ";
    for (int i = 1; i <= 14; ++i) {
      screen += "Bitmap { name = 'bmpThropie" + std::to_string(i) + "', image = 'user:slate', x = " +
                std::to_string(i * 40) + ", y = 100, w = 20, h = 20 },";
    }
    return screen + " }";
  }

  gmSpindrell* game = nullptr;
};

TEST_F(ExpertTrophiesTest, EachTenLevelsAtTheirExpertGoalEarnATrophyOnTheScreenAndInTheProfile) {
  clsPlayer* player = game->getPlayer();
  const struct {
    int reached;
    std::vector<int32_t> newTrophies;
  } steps[] = {{9, {}},
               {10, {clsPlayer::TROPHIE_EXPERT_FIRST}},
               {19, {}},
               {20, {clsPlayer::TROPHIE_EXPERT_FIRST + 1}},
               {35, {clsPlayer::TROPHIE_EXPERT_FIRST + 2}}};
  for (const auto& step : steps) {
    ReachExpert(step.reached);
    const size_t before = player->getTrophiesWon().size();
    OpenDialog(TrophiesScreen());
    wndTrophies* screen = Find<wndTrophies>("wndTrophies");
    ASSERT_TRUE(screen);
    EXPECT_EQ(player->getTrophieExpertCount(), step.reached);
    EXPECT_EQ(std::vector<int32_t>(player->getTrophiesWon().begin() + long(before), player->getTrophiesWon().end()),
              step.newTrophies)
        << step.reached;
    for (int trophy = 0; trophy < 5; ++trophy) {
      EXPECT_EQ(screen->isTrophyShown(trophy), step.reached >= (trophy + 1) * 10) << step.reached << " " << trophy;
    }
    ASSERT_TRUE(Lua("PopModal('dialog')"));
    Frames(1, 16);
  }
}

TEST_F(ExpertTrophiesTest, TheScoreCardCountsTheSameLevelsAfterAnExpertResult) {
  clsPlayer* player = game->getPlayer();
  for (const int reached : {9, 10, 19, 20, 35}) {
    ReachExpert(reached);
    player->setTrophieExpertCount(0);
    // The level just played is one of those counted.
    wndScoreCard::storeProgress(Venue(0), Level(0), kExpert, true, true);
    EXPECT_EQ(player->getTrophieExpertCount(), reached);
  }
}

}  // namespace
