// The sample game's story as a player meets it, read from the built bundle:
// every kind of visitor, breakdown, helper, upgrade, mini-game, judges'
// measure and role the game defines comes on in some story level, by the
// studio the table says; and every comic the story shows has its pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/data/scene_item.h"
#include "game_data_fixture.h"
#include "support/str_text.h"

namespace {

using zvtest::S;

// One story level as the table looks at it: its record, and the location's
// scenes it was read with.
struct StoryLevel {
  int location = 0;
  dtLevel level;
  std::vector<dtScenes> scenes;

  const dtScenes* Scene(int id) const {
    for (const dtScenes& s : scenes) {
      if (s.sceneId == id) return &s;
    }
    return nullptr;
  }
  std::string Name() const { return S(level.name); }
};

class SampleKindsTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    for (const dtLocationConfig& config : Game().dataLocationConfig) {
      if (config.file.empty()) continue;
      Game().loadLocationSettings(config.id);
      const dtLocation& l = Game().locationData;
      ++locations;
      for (const dtLevel& level : l.levels) story.push_back({config.id, level, l.scenes});
    }
  }

  // The first story level (in the order a player meets them) that passes.
  const StoryLevel* First(const std::function<bool(const StoryLevel&)>& has) const {
    for (const StoryLevel& s : story) {
      if (has(s)) return &s;
    }
    return nullptr;
  }
  // An upgrade chain of the maker kind that some story level's store offers.
  bool MakerUpgradeOffered(int kind) {
    for (const dtLocationConfig& config : Game().dataLocationConfig) {
      if (config.file.empty()) continue;
      Game().loadLocationSettings(config.id);
      for (const dtSceneriesItems& placed : Game().locationData.scenery.items) {
        if (placed.item && placed.item->type == kind && placed.item->upgrade && placed.level >= 1 &&
            Game().getLocationDataItemMaxLevel(placed.item) > placed.level) {
          return true;
        }
      }
    }
    return false;
  }

  std::vector<StoryLevel> story;
  int locations = 0;
};

bool HasMinigame(const dtLevel& l, const char* which) {
  const std::string w = which;
  if (w == "hair") return l.minigameHair > 0 && l.minigameHairTime > 0;
  if (w == "wardrobe") return l.minigameWardrobe > 0 && l.minigameWardrobeTime > 0;
  return l.minigameMakeup > 0 && l.minigameMakeupTime > 0;
}

// Each kind a player meets, the last studio (from 1) it must have come on
// by, and how a story level brings it on.
struct KindRow {
  const char* kind;
  int lastStudio;
  std::function<bool(const StoryLevel&)> has;
};

TEST_F(SampleKindsTest, EveryKindComesOnInSomeStoryLevel) {
  ASSERT_EQ(locations, 5);
  ASSERT_EQ(story.size(), size_t(locations) * 10);
  // Studio 1's first three levels, where the mini-games first came.
  auto pastTheFirstLevels = [](const StoryLevel& s) { return s.location > 0 || s.level.id > 2; };
  const std::vector<KindRow> rows = {
      {"fans coming on their own", 1, [](const StoryLevel& s) { return s.level.fanChance > 0 && s.level.fanPatience > 0; }},
      {"critics", 1, [](const StoryLevel& s) { return s.level.criticEnable; }},
      {"critics beyond studio 1", 2, [](const StoryLevel& s) { return s.location > 0 && s.level.criticEnable; }},
      {"a star actor", 1, [](const StoryLevel& s) { return s.level.starActor; }},
      {"a star actor beyond studio 1", 2, [](const StoryLevel& s) { return s.location > 0 && s.level.starActor; }},
      {"the climax scene beyond studio 1", 2,
       [](const StoryLevel& s) { return s.location > 0 && s.level.climaxScene && s.Scene(9999); }},
      {"the hair station breaking", 1, [](const StoryLevel& s) { return s.level.breakHair > 0; }},
      {"the wardrobe breaking", 1, [](const StoryLevel& s) { return s.level.breakWardrobe > 0; }},
      {"the make-up station breaking", 1, [](const StoryLevel& s) { return s.level.breakMakeup > 0; }},
      {"a waiting chair breaking", 2, [](const StoryLevel& s) { return s.level.breakWaitChair > 0; }},
      {"the cook for hire", 1, [](const StoryLevel& s) { return s.level.helperCanBuyCook; }},
      {"the hair stylist for hire", 1, [](const StoryLevel& s) { return s.level.helperCanBuyHair; }},
      {"the make-up artist for hire", 1, [](const StoryLevel& s) { return s.level.helperCanBuyMakeup; }},
      {"the cleaner for hire", 1, [](const StoryLevel& s) { return s.level.helperCanBuyCleaner; }},
      {"a helper for free", 1,
       [](const StoryLevel& s) {
         return s.level.helperFreeCook || s.level.helperFreeHair || s.level.helperFreeMakeup || s.level.helperFreeCleaner;
       }},
      {"the hair mini-game past 1.3", 1,
       [&](const StoryLevel& s) { return pastTheFirstLevels(s) && HasMinigame(s.level, "hair"); }},
      {"the wardrobe mini-game past 1.3", 1,
       [&](const StoryLevel& s) { return pastTheFirstLevels(s) && HasMinigame(s.level, "wardrobe"); }},
      {"the make-up mini-game past 1.3", 1,
       [&](const StoryLevel& s) { return pastTheFirstLevels(s) && HasMinigame(s.level, "makeup"); }},
      {"a role with its own way through the studio", 1,
       [](const StoryLevel& s) {
         for (const dtLevelScene& entry : s.level.scenes) {
           const dtScenes* scene = s.Scene(entry.id);
           if (!scene) continue;
           for (const dtScenesRoles& role : scene->roles) {
             if (!role.behavior.empty()) return true;
           }
         }
         return false;
       }},
  };
  for (const KindRow& row : rows) {
    const StoryLevel* first = First(row.has);
    ASSERT_NE(first, nullptr) << row.kind << " comes on in no story level";
    EXPECT_LT(first->location, row.lastStudio) << row.kind << " first comes in " << first->Name();
  }
  // The drink maker's upgrades from studio 2 on, the onion maker's from
  // studio 3 on, each offered by the store of a story level.
  EXPECT_TRUE(MakerUpgradeOffered(SCENE_ITEM_MAKER_DRINK));
  EXPECT_TRUE(MakerUpgradeOffered(SCENE_ITEM_MAKER_ONION));
}

TEST_F(SampleKindsTest, EveryJudgesMeasureIsAskedBySomeStoryLevel) {
  std::set<std::string> measures, asked;
  for (const dtJudgesGoals& goal : Game().dataJudgesGoals) measures.insert(S(goal.name));
  for (const StoryLevel& s : story) {
    for (const dtLevelJugdes& judge : s.level.judges) {
      ASSERT_NE(judge.goal, nullptr) << s.Name() << " asks for judge goal " << judge.requestId;
      asked.insert(S(judge.goal->name));
    }
  }
  for (const std::string& measure : measures) EXPECT_TRUE(asked.count(measure)) << measure << " is asked by no level";
}

// The comics the story shows as a player goes on: each studio's opening
// comic for the first three, a closing comic as each later studio opens and
// after the last, and the end of the game's; each has its first page.
TEST_F(SampleKindsTest, EveryComicTheStoryShowsHasItsPages) {
  std::vector<int> comics = {1, 2, 3};
  for (int opened = 3; opened <= locations; ++opened) comics.push_back(opened + 3);
  comics.push_back(9);
  for (int comic : comics) {
    const std::string page = "comic/vyr_comic_venue" + std::to_string(comic) + "_init_1.xml";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZV_BUNDLE_DIR) + "/assets/" + page)) << page;
  }
}

}  // namespace
