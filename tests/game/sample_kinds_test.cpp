// The sample game's story as a player meets it, read from the built bundle:
// every kind of visitor, breakdown, helper, upgrade, mini-game, judges'
// measure and role the game defines comes on in some story level, by the
// studio the table says, and no earlier than the lesson that shows it; no
// judge asks for what no lesson has shown yet; and every comic the story
// shows has its pages.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/data/scene_item.h"
#include "game/level/cls_level.h"
#include "game_data_fixture.h"
#include "support/file_bytes.h"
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

// A lesson that shows a player something: the story level (counted over
// the whole story, from 0) whose own lesson, or whose store's, shows the
// words of that string key, which name the thing; or a first-time lesson,
// which the level starts the first time the thing comes (level -1, its file
// named by the configuration).
struct Lesson {
  int level;
  bool store;
  const char* words;
  const char* names;
  const swtString* firstTime = nullptr;
};
const Lesson kScripts = {0, false, "tut1_script", "script"}, kHearts = {0, false, "tut1_actors", "hearts"};
const Lesson kCombos = {0, false, "tut1_second_script", "combo"}, kChains = {0, false, "tut1_give_second", "chain"};
const Lesson kHourglass = {0, false, "tut1_hourglass", "hourglass"}, kFood = {0, false, "tut1_filming", "sandwich"};
const Lesson kBin = {0, false, "tut1_bin", "bin"}, kJuice = {1, false, "tut_juice", "juice"};
const Lesson kStar = {2, false, "tut_star", "star"}, kFans = {2, false, "tut_fan", "fan"};
const Lesson kCritics = {3, false, "tut_critic", "critic"}, kBreakdowns = {5, false, "tut_repair", "broke"};
const Lesson kHelpers = {6, true, "store_lesson_helpers", "helpers"};
const Lesson kMinigames = {-1, false, "hint_minigame", "special look", &clsLevel::tutorialMinigame};

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The roles of a scene the level lists, by id.
std::set<int> RolesOf(const StoryLevel& s, int sceneId) {
  std::set<int> roles;
  if (const dtScenes* scene = s.Scene(sceneId)) {
    for (const dtScenesRoles& role : scene->roles) roles.insert(role.id);
  }
  return roles;
}

// An actor can be ready for the set while another scene is on it, and shows
// the hourglass: a later scene has a role the scene on the set has not, so
// its actor may come in meanwhile (an actor waits outside only while his
// role is in the studio). The season finale's actors come only with it.
bool HourglassCanShow(const StoryLevel& s) {
  const std::vector<dtLevelScene>& scenes = s.level.scenes;
  for (size_t k = 0; k < scenes.size(); ++k) {
    if (scenes[k].id == 9999) continue;
    const std::set<int> onSet = RolesOf(s, scenes[k].id);
    for (size_t j = k + 1; j < scenes.size(); ++j) {
      if (scenes[j].id == 9999) continue;
      for (int role : RolesOf(s, scenes[j].id)) {
        if (!onSet.count(role)) return true;
      }
    }
  }
  return false;
}

// What each judges' measure asks about, and where it is shown.
const Lesson* LessonOfMeasure(const std::string& measure) {
  static const std::vector<std::pair<std::string, const Lesson*>> kMeasures = {
      {"ScriptsDeliveredCorrectly", &kScripts}, {"UnhappyActors", &kHearts},  {"SceneLost", &kHearts},
      {"ColorComboCount", &kCombos},            {"MaxColorCombo", &kCombos},  {"ChainCount", &kChains},
      {"MaxChain", &kChains},                   {"UsedTrashcan", &kBin},      {"JuiceDeliver", &kJuice},
      {"HappyFans", &kFans},                    {"NoUnhappyCritics", &kCritics}, {"GoalWithoutHelper", &kHelpers},
      {"ExpertWithoutHelper", &kHelpers},       {"MinigamesGood", &kMinigames}, {"MinigamesWrong", &kMinigames},
  };
  for (const auto& m : kMeasures) {
    if (m.first == measure) return m.second;
  }
  return nullptr;
}

// The hourglass in words: the help's page says what a star who shows one
// does, since a waiting chair does not take her; the first level's lesson
// speaks of it only once an actor shows one (its step is reached by the
// actor's ask for a waiting chair, which the hourglass is), and says what
// it means and what the waiting chair is for.
TEST_F(SampleKindsTest, TheHourglassWordsSayWhereAStarWaitsAndComeWhenOneShows) {
  auto said = [](const char* key) { return Lower(S(swtApplication::mInstance->getStringFromTable(swtString(key)))); };
  const std::string page = said("help_page7");
  EXPECT_NE(page.find("hourglass"), std::string::npos) << page;
  EXPECT_NE(page.find("star chair"), std::string::npos) << "the hourglass page says nothing of a star: " << page;
  const std::string lesson = said("tut1_hourglass");
  EXPECT_NE(lesson.find("hourglass"), std::string::npos) << lesson;
  EXPECT_NE(lesson.find("waiting chair"), std::string::npos) << lesson;
  const std::string file = zvtest::ReadFile(std::string(ZV_BUNDLE_DIR) + "/assets/tutorial/location1_level1.txt");
  std::smatch wait;
  ASSERT_TRUE(std::regex_search(file, wait, std::regex(R"re(<waitactoraskfor action="WaitChair" goto="(\d+)"/>)re")))
      << "no step waits for an hourglass";
  std::smatch step;
  ASSERT_TRUE(std::regex_search(file, step, std::regex("<step id=\"" + wait[1].str() + "\">([\\s\\S]*?)</step>")));
  EXPECT_NE(step[1].str().find("#tut1_hourglass#"), std::string::npos) << step[1].str();
  // Nothing else brings the words on.
  EXPECT_EQ(file.find("#tut1_hourglass#"), file.rfind("#tut1_hourglass#"));
}

TEST_F(SampleKindsTest, NoLevelBringsAKindOrAsksForAThingBeforeALessonShowsIt) {
  ASSERT_EQ(story.size(), 50u);
  // Each lesson's file shows its words, and they name the thing.
  auto fileOf = [&](const Lesson& lesson) {
    if (lesson.firstTime) return S(*lesson.firstTime);
    const dtLevel& l = story[size_t(lesson.level)].level;
    return S(lesson.store ? l.storeTutorial : l.tutorial);
  };
  for (const Lesson* lesson : {&kScripts, &kHearts, &kCombos, &kChains, &kHourglass, &kFood, &kBin, &kJuice, &kStar,
                               &kFans, &kCritics, &kBreakdowns, &kHelpers, &kMinigames}) {
    const std::string file = fileOf(*lesson);
    const std::string text = zvtest::ReadFile(std::string(ZV_BUNDLE_DIR) + "/assets/" + file);
    EXPECT_NE(text.find(std::string("#") + lesson->words + "#"), std::string::npos) << file << " shows no " << lesson->words;
    const std::string words = Lower(S(swtApplication::mInstance->getStringFromTable(swtString(lesson->words))));
    EXPECT_NE(words.find(lesson->names), std::string::npos) << lesson->words << " (\"" << words << "\") names no " << lesson->names;
  }
  // The first level that brings each thing on; a first-time lesson comes
  // with the thing itself.
  struct Kind {
    const char* what;
    const Lesson* lesson;
    std::function<bool(const StoryLevel&)> has;
  };
  const std::vector<Kind> kinds = {
      {"the hourglass", &kHourglass, HourglassCanShow},
      {"hungry actors", &kFood, [](const StoryLevel& s) { return s.level.foodChance > 0; }},
      {"a star actor", &kStar, [](const StoryLevel& s) { return s.level.starActor || s.level.climaxStarActors > 0; }},
      {"fans", &kFans,
       [](const StoryLevel& s) { return s.level.fanChance > 0 || (s.level.climaxScene && s.level.climaxFanChance > 0); }},
      {"critics", &kCritics,
       [](const StoryLevel& s) { return s.level.criticEnable || (s.level.climaxScene && s.level.climaxCritic > 0); }},
      {"breakdowns", &kBreakdowns,
       [](const StoryLevel& s) {
         const dtLevel& l = s.level;
         return l.breakHair + l.breakWardrobe + l.breakMakeup + l.breakWaitChair > 0 ||
                (l.climaxScene && l.climaxBreakHair + l.climaxBreakWardrobe + l.climaxBreakMakeup + l.climaxBreakWaitChair > 0);
       }},
      {"helpers", &kHelpers,
       [](const StoryLevel& s) {
         const dtLevel& l = s.level;
         return l.helperCanBuyCook || l.helperCanBuyHair || l.helperCanBuyMakeup || l.helperCanBuyCleaner ||
                l.helperFreeCook || l.helperFreeHair || l.helperFreeMakeup || l.helperFreeCleaner;
       }},
  };
  int firstMinigames = -1;
  for (size_t i = 0; i < story.size(); ++i) {
    const dtLevel& l = story[i].level;
    if (firstMinigames < 0 && (HasMinigame(l, "hair") || HasMinigame(l, "makeup") || HasMinigame(l, "wardrobe"))) {
      firstMinigames = int(i);
    }
  }
  for (const Kind& kind : kinds) {
    const StoryLevel* first = First(kind.has);
    ASSERT_NE(first, nullptr) << kind.what;
    const int at = first->location * 10 + first->level.id;
    EXPECT_GE(at, kind.lesson->level) << kind.what << " comes on in " << first->Name() << ", before its lesson";
  }
  // Every judge's request, level by level.
  for (size_t i = 0; i < story.size(); ++i) {
    for (const dtLevelJugdes& judge : story[i].level.judges) {
      ASSERT_NE(judge.goal, nullptr) << story[i].Name();
      const std::string measure = S(judge.goal->name);
      const Lesson* lesson = LessonOfMeasure(measure);
      ASSERT_NE(lesson, nullptr) << measure << " is shown by no lesson";
      const int taught = lesson->firstTime ? firstMinigames : lesson->level;
      EXPECT_GE(int(i), taught) << story[i].Name() << " asks for " << measure << " before a lesson shows it";
    }
  }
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
