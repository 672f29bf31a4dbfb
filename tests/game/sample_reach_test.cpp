// What the sample game offers can be had by playing it: every trophy place
// is reachable with the sample's levels and scores, every bonus level the
// store sells plays a round of its own, and every tutorial file the
// configuration names is in the bundle. Worked out from the built bundle's
// data with a plain model of play, each trophy one row of a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/level/cls_level.h"
#include "game/level/score_events.h"
#include "game_data_fixture.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "support/str_text.h"

// A namespace of its own: the test programs compile in unity batches.
namespace sample_reach {
namespace {

using zvtest::S;

// The story: five studios of ten levels, as the trophies count them.
constexpr int kLocations = 5, kLevels = 10;
constexpr int kClimaxSceneId = 9999;
// The score events the model counts.
const eScoreEvents kScorePropPlaced = eScoreEvents(5), kScoreSceneFilmed = eScoreEvents(6),
                   kScoreSetTidied = eScoreEvents(7), kScoreFan = eScoreEvents(10), kScoreCriticReview = eScoreEvents(11);
// The slowest a player can serve fans one after another in the model: a
// fan carried to its actor, who attends it, before the next one.
constexpr int kFanServeMs = 3000;
// The model's pace of drinks in a drinks round: one every ten seconds.
constexpr int kDrinkEveryMs = 10000;

int Triangle(int n) { return n * (n + 1) / 2; }

class SampleReachTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    for (int location = 0; location < kLocations; ++location) {
      Game().loadLocationSettings(location);
      ASSERT_EQ(Game().locationData.id, location);
      locations.push_back(Game().locationData);
    }
  }

  int Event(eScoreEvents event) const { return game->getDataScoreEvent(event, 1.0f, -1).score; }

  // The lowest actor's value of one of its scores and its patience.
  int LeastActor(int32_t dtActors::*field) const {
    int least = -1;
    for (const dtActors& a : game->dataActors) least = least < 0 ? a.*field : std::min(least, a.*field);
    return std::max(least, 0);
  }

  // The points of one scene played through in the model: every actor of
  // the scene given a script and served at the hair, wardrobe and makeup
  // stations at full hearts, each service given to the scene's actors one
  // after the other (the k-th of them chained k times), its props placed
  // the same way, the scene filmed and the set tidied. Food, onions, fans,
  // critics, colour combos and chains across scenes come on top.
  int ScenePoints(const dtLocation& location, int sceneId, int actors = 0) const {
    const dtScenes* scene = nullptr;
    for (const dtScenes& s : location.scenes) {
      if (s.sceneId == sceneId) scene = &s;
    }
    if (!scene) return 0;
    const int roles = std::max(int(scene->roles.size()), actors);
    const int service = LeastActor(&dtActors::scoreScript) + LeastActor(&dtActors::scoreHair) +
                        LeastActor(&dtActors::scoreWardrobe) + LeastActor(&dtActors::scoreMakeup);
    return service * Triangle(roles) + Event(kScorePropPlaced) * Triangle(int(scene->props.size())) +
           Event(kScoreSceneFilmed) + Event(kScoreSetTidied);
  }

  // The model's score of a story level: its scenes played through.
  int LevelPoints(const dtLocation& location, const dtLevel& level) const {
    int points = 0;
    for (const dtLevelScene& scene : level.scenes) {
      const bool climax = scene.id == kClimaxSceneId && level.climaxScene;
      points += ScenePoints(location, scene.id, climax ? level.climaxActors : 0);
    }
    return points;
  }

  // The season-finale score of a level in the model: while its climax scene
  // is on the set, the fans that come (one each fan interval, at the
  // climax's chance, never faster than a player serves them) carried to
  // actors one after the other, as long as the actors' patience lasts,
  // then the climax scene itself played through.
  int FinalePoints(const dtLocation& location, const dtLevel& level) const {
    if (!level.climaxScene) return 0;
    const int window = int(float(LeastActor(&dtActors::patience)) * level.climaxActorsPatience);
    const int fans = window / std::max(level.climaxFan, kFanServeMs) * level.climaxFanChance / 100;
    return Event(kScoreFan) * Triangle(fans) + ScenePoints(location, kClimaxSceneId, level.climaxActors);
  }

  std::vector<dtLocation> locations;
};

struct Reach {
  int had;
  int needed;
  std::string how;
};

TEST_F(SampleReachTest, EveryTrophyCanBeWonByPlayingTheSample) {
  gmSpindrell& g = Game();
  // Expert goals within the model's score, over the fifty story levels.
  int experts = 0, scenes = 0, props = 0, minigames = 0, bestFinale = 0;
  std::string finaleLevel;
  for (int l = 0; l < kLocations; ++l) {
    const dtLocation& location = locations[size_t(l)];
    ASSERT_EQ(location.levels.size(), size_t(kLevels)) << "location " << l;
    for (int v = 0; v < kLevels; ++v) {
      const dtLevel& level = location.levels[size_t(v)];
      const dtLevelGoal* goal = g.getDataLevelGoal(l, v);
      ASSERT_NE(goal, nullptr) << l << "." << v;
      const int points = LevelPoints(location, level);
      EXPECT_LT(goal->goal, goal->expert) << S(level.name);
      if (goal->expert <= points) {
        ++experts;
      } else {
        ADD_FAILURE() << S(level.name) << ": expert goal " << goal->expert << " above the model's " << points;
      }
      scenes += int(level.scenes.size());
      for (const dtLevelScene& s : level.scenes) {
        for (const dtScenes& scene : location.scenes) {
          if (scene.sceneId == s.id) props += int(scene.props.size());
        }
      }
      minigames += level.minigameHair + level.minigameMakeup;
      const int finale = FinalePoints(location, level);
      if (finale > bestFinale) {
        bestFinale = finale;
        finaleLevel = S(level.name);
      }
    }
  }
  // Bonus levels: every one bought and its goal reached (the next test
  // plays the model of each round).
  int bonusGoals = 0, bonusCost = 0;
  for (int b = 0; b < 10; ++b) {
    const dtBonusLevelGoal* goal = g.getDataBonusLevelGoal(b / 2, b % 2);
    ASSERT_NE(goal, nullptr) << b;
    bonusCost += goal->cost;
    ++bonusGoals;
  }
  int featureCost = 0;
  for (const dtBonusSpecialFeatures& f : g.dataSpecialFeatures) featureCost += f.cost;
  const int votes = kLocations * kLevels * 5;
  const int purchases = bonusGoals + int(g.dataSpecialFeatures.size());
  // The first level's goal and a store with something to buy.
  const dtLevelGoal* first = g.getDataLevelGoal(0, 0);
  ASSERT_NE(first, nullptr);
  bool storeWithUpgrades = false;
  for (const dtLocation& location : locations) {
    bool upgrades = false;
    for (const dtFurnitures& f : location.furnitures) {
      for (const dtFurnituresUpgrade& u : f.upgrades) upgrades = upgrades || u.cost > 0;
    }
    for (const dtLevel& level : location.levels) storeWithUpgrades = storeWithUpgrades || (!level.hideStore && upgrades);
  }
  const bool endGameFile = std::filesystem::exists(std::string(ZV_BUNDLE_DIR) + "/assets/config_endgame.xml");

  // One row a trophy: what the sample gives towards it, what the trophy
  // asks, and how a player gets it.
  const Reach rows[] = {
      {experts, 10, "trophy 0: expert goals reached in ten story levels"},
      {experts, 20, "trophy 1: in twenty"},
      {experts, 30, "trophy 2: in thirty"},
      {experts, 40, "trophy 3: in forty (the fourth and fifth studios)"},
      {experts, 50, "trophy 4: in all fifty"},
      {LevelPoints(locations[0], locations[0].levels[0]) >= first->goal ? 1 : 0, 1, "trophy 5: the first level won"},
      {scenes, 100, "trophy 6: scenes filmed in one play of the story"},
      {props, 200, "trophy 7: props placed in one play of the story"},
      {bonusGoals, 10, "trophy 8: every bonus level bought and played to its goal"},
      {minigames > 0 ? 100 : 0, 100,
       "trophy 9: perfect hair and makeup mini-games, offered by some levels (played again for more)"},
      {storeWithUpgrades ? 1 : 0, 1, "trophy 10: a studio upgraded in a level's store"},
      {endGameFile && !locations.back().levels.empty() ? 1 : 0, 1, "trophy 11: the last studio's last level won"},
      {votes >= bonusCost + featureCost ? purchases : 0, 15, "trophy 12: fifteen purchases in the bonus store"},
      {bestFinale, 30000, "trophy 13: points in a season finale (" + finaleLevel + ")"},
  };
  for (const Reach& row : rows) EXPECT_GE(row.had, row.needed) << row.how;
  EXPECT_GE(minigames, 1) << "no level offers a hair or makeup mini-game";
}

// Each of the ten bonus levels the store sells: its location lists it with
// a known kind and a file, the file gives it a level record of its own
// (found by no other bonus level) under the title the store sells it by,
// and the model's round reaches its goal in its time.
TEST_F(SampleReachTest, EveryBonusLevelPlaysItsOwnRoundToItsGoal) {
  gmSpindrell& g = Game();
  std::set<std::string> rounds;
  for (int b = 0; b < 10; ++b) {
    SCOPED_TRACE("bonus level B" + std::to_string(b + 1));
    const int location = b / 2, index = b % 2;
    const dtBonusLevelGoal* goal = g.getDataBonusLevelGoal(location, index);
    ASSERT_NE(goal, nullptr);
    g.loadLocationSettings(location);
    ASSERT_EQ(g.locationData.id, location);
    const dtBonusLevel* entry = g.getLocationDataBonusLevel(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->type, 1);
    EXPECT_LE(entry->type, 4);
    EXPECT_GT(entry->time, 0);
    zvtest::DebugCapture log;
    g.loadBonusLevelSettings(index);
    EXPECT_EQ(log.Text(), "");
    const dtLevel* level = g.getLocationDataLevel(index);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(rounds.insert(S(entry->config) + ":" + S(level->name)).second) << S(level->name) << " is another's";
    EXPECT_EQ(S(level->summaryTitle), S(goal->title));
    EXPECT_TRUE(level->hideStore);
    int points = 0;
    switch (entry->type) {
      case 1:  // a drink a while, each worth 250
        points = 250 * (entry->time / kDrinkEveryMs);
        break;
      case 2:  // a fan each fan interval
        points = Event(kScoreFan) * (entry->time / std::max(level->fanInterval, 1)) * (level->fanChance > 0 ? 1 : 0);
        break;
      case 3:  // a critic at the longest interval
        points = level->criticEnable ? Event(kScoreCriticReview) * (entry->time / std::max(level->criticMaxInterval, 1)) : 0;
        break;
      default:  // the first scene filmed
        ASSERT_FALSE(level->scenes.empty());
        points = ScenePoints(g.locationData, level->scenes.front().id);
        break;
    }
    EXPECT_GE(points, goal->goal) << "kind " << entry->type;
  }
  EXPECT_EQ(rounds.size(), 10u);
}

// The end game's file read over the last studio's, as the end flow reads
// it: every upgrade the studio's store sells still finds its maker.
TEST_F(SampleReachTest, TheEndGameReadsOverTheLastStudioWithoutALine) {
  gmSpindrell& g = Game();
  g.loadLocationSettings(4);
  ASSERT_EQ(g.locationData.id, 4);
  zvtest::DebugCapture log;
  g.loadLevelSettings("config_endgame.xml", true);
  EXPECT_EQ(log.Text(), "");
}

// Every tutorial the configuration names is a file of the bundle, and so is
// every lesson a story level names.
TEST_F(SampleReachTest, EveryTutorialFileTheConfigurationNamesIsInTheBundle) {
  struct Row {
    swtString file;
    std::string what;
  };
  std::vector<Row> rows = {
      {wndMinigameWardrobe::tutorialWardrobeFilename, "wardrobe mini-game"},
      {wndMinigameMale::tutorialHairFilename, "actor's hair mini-game"},
      {wndMinigameFemale::tutorialHairFilename, "actress's hair mini-game"},
      {wndMinigameFemale::tutorialMakeupFilename, "makeup mini-game"},
      {clsLevel::tutorialGarbage, "garbage hint"},
      {clsLevel::tutorialHandsFull, "hands-full hint"},
      {clsLevel::tutorialHalfHeart, "half-heart hint"},
      {clsLevel::tutorialOnion, "onion hint"},
      {clsLevel::tutorialMinigame, "mini-game hint"},
  };
  // The casting screen teaches with its own steps; a casting lesson file is
  // checked where the configuration names one, and none is asked for where
  // it names none.
  const Row castingLessons[] = {
      {wndMinigameMale::tutorialCustomizeHairFilename, "casting lesson: actor's hair"},
      {wndMinigameFemale::tutorialCustomizeHairFilename, "casting lesson: actress's hair"},
      {wndMinigameFemale::tutorialCustomizeMakeupFilename, "casting lesson: makeup"},
      {wndMinigameWardrobe::tutorialCustomizeWardrobeFilename, "casting lesson: wardrobe"},
  };
  for (const Row& row : castingLessons) {
    if (!row.file.empty()) rows.push_back(row);
  }
  for (const dtLocation& location : locations) {
    for (const dtLevel& level : location.levels) {
      if (!level.tutorial.empty()) rows.push_back({level.tutorial, S(level.name) + "'s lesson"});
      if (!level.storeTutorial.empty()) rows.push_back({level.storeTutorial, S(level.name) + "'s store lesson"});
    }
  }
  for (const Row& row : rows) {
    EXPECT_FALSE(row.file.empty()) << row.what;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZV_BUNDLE_DIR) + "/assets/" + S(row.file)))
        << row.what << ": " << S(row.file);
  }
}

}  // namespace
}  // namespace sample_reach
