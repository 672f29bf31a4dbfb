// The sample's names for its studios, levels and bonus levels, read from its
// string table and data: one name for one thing, in the words the map uses.
// A studio is one of the map's five studio names; a level is "<studio>,
// level N" (or "Level N" where the studio shows beside it, as on the map);
// a bonus level is "Bonus level N", numbered 1 to 10 along the map's bonus
// row. The level screen, the map and the score cards build the names from
// the same texts.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "game_data_fixture.h"
#include "support/str_text.h"
#include "support/test_paths.h"

namespace sample_names {

using zvtest::S;

// The game's texts from their source, by key.
std::map<std::string, std::string> GameTexts() {
  std::map<std::string, std::string> texts;
  std::ifstream in(zvtest::SourceDir() + "/tools/strings/game.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    texts[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return texts;
}

class SampleNamesTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
  }
  std::string Text(const std::string& key, const std::string& a1 = std::string(),
                   const std::string& a2 = std::string()) {
    return S(swtApplication::mInstance->getStringFromTable(key.c_str(), a1.c_str(), a2.c_str()));
  }
  std::string Studio(int studio) { return Text("lblMetamapVenueName" + std::to_string(studio)); }
};

TEST_F(SampleNamesTest, EachStudioHasANameOfItsOwnAndItsKeyOnTheMap) {
  const std::set<std::string> names = {Studio(1), Studio(2), Studio(3), Studio(4), Studio(5)};
  EXPECT_EQ(names, (std::set<std::string>{"Hospital studio", "Courtroom studio", "Space studio", "Western studio",
                                          "Gala studio"}));
  // The map's key names the studio as every other screen does, without the
  // word "studio" the key has no room for.
  for (int studio = 1; studio <= 5; ++studio) {
    EXPECT_EQ(Text("metamap_venue" + std::to_string(studio)) + " studio", Studio(studio));
  }
  // The climax scene keeps its own name, which is no studio's; the map's
  // finale key replays the end.
  EXPECT_EQ(names.count(Text("climax_title")), 0u);
  EXPECT_EQ(names.count(Text("metamap_finale")), 0u);
}

// Every place a name is put together, from the texts the game and the
// scripts put it together from: the fifth studio's first level, and B9.
TEST_F(SampleNamesTest, TheBarTheMapTheCardsAndTheLockedNoteBuildOneNameForALevelAndABonusLevel) {
  const std::string level = "Gala studio, level 1", bonus = "Bonus level 9";
  EXPECT_EQ(Text("game_level_name", Studio(5), "1"), level) << "the level screen's bar";
  EXPECT_EQ(Text("lblMetamapLevel") + " 1", "Level 1") << "the map's balloon, under the studio's name";
  std::string card = Text("scorecard_subtitle", Studio(5));
  card.replace(card.find("$s"), 2, "1");
  EXPECT_EQ(card, level) << "the score card";
  EXPECT_EQ(Text("lblMetamapBonus") + " 9", bonus) << "the level screen's bar";
  EXPECT_EQ(Text("lblMetamapBonusLevel") + " 9", bonus) << "the map's balloon";
  EXPECT_EQ(Text("scorecard_bonus_subtitle", "9"), bonus) << "the bonus score card";
  EXPECT_EQ(Text("metamap_bonus_locked", "9").rfind(bonus + " is locked", 0), 0u) << "the map's locked note";
}

// The goal summary titles every level and bonus level by the name the bar,
// the map and the cards give it, read from the data the summary reads: the
// fifty levels' titles and the ten bonus levels' are sixty names, no two
// alike.
TEST_F(SampleNamesTest, EveryLevelsGoalSummaryIsTitledWithItsOwnNameOnTheMap) {
  Game().loadGameSettings("config.xml");
  std::set<std::string> titles;
  int levels = 0, bonusLevels = 0;
  for (const dtLocationConfig& config : Game().dataLocationConfig) {
    if (config.file.empty()) continue;
    Game().loadLocationSettings(config.id);
    const std::vector<dtLevel> story = Game().locationData.levels;
    for (size_t level = 0; level < story.size(); ++level, ++levels) {
      const std::string title = S(story[level].summaryTitle);
      EXPECT_EQ(title, Text("game_level_name", Studio(config.id + 1), std::to_string(level + 1)))
          << S(story[level].name);
      titles.insert(title);
    }
    const size_t bonuses = Game().locationData.bonusLevels.size();
    for (size_t bonus = 0; bonus < bonuses; ++bonus, ++bonusLevels) {
      Game().loadBonusLevelSettings(int(bonus));
      ASSERT_GT(Game().locationData.levels.size(), bonus) << config.id;
      const std::string title = S(Game().locationData.levels[bonus].summaryTitle);
      EXPECT_EQ(title, Text("lblMetamapBonusLevel") + " " + std::to_string(config.id * 2 + int(bonus) + 1));
      titles.insert(title);
    }
  }
  EXPECT_EQ(levels, 50);
  EXPECT_EQ(bonusLevels, 10);
  EXPECT_EQ(titles.size(), size_t(levels + bonusLevels)) << "two levels share a title";
}

// No text calls a studio, a level or a bonus level by a word the map does
// not use ("venue", "location", "episode 41", "bonus episode"), and a
// studio named in a text is one of the five (or any studio: "the studio",
// "a new studio").
TEST_F(SampleNamesTest, NoTextNamesAStudioOrALevelOtherThanTheMapDoes) {
  const std::set<std::string> studios = {"hospital", "courtroom", "space", "western", "gala"};
  const std::set<std::string> anyStudio = {"the", "a", "new", "each", "every", "any", "tv"};
  const std::regex studioWord("([A-Za-z]+) studio\\b", std::regex::icase);
  const std::regex otherName("venue|location|episode \\d|episode %|bonus episode", std::regex::icase);
  int named = 0;
  for (const auto& [key, text] : GameTexts()) {
    EXPECT_FALSE(std::regex_search(text, otherName)) << key << ": " << text;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), studioWord); it != std::sregex_iterator(); ++it) {
      std::string word = (*it)[1];
      for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
      named += studios.count(word) != 0;
      EXPECT_TRUE(studios.count(word) || anyStudio.count(word)) << key << ": \"" << (*it)[0] << "\" in " << text;
    }
  }
  EXPECT_GE(named, 5) << "the studios' names were not found";
}

// Who runs the studio is told alike: the credits head Dorov with the role
// the comic gives her ("Dorov, the boss") and Aunt Dodir with the one the
// first lesson gives her ("Aunt Dodir, the director").
TEST_F(SampleNamesTest, TheCreditsGiveDorovAndAuntDodirTheRolesTheComicAndTheLessonGiveThem) {
  // The header ("[...]", one bracket) over the credits line that is `name`.
  auto headerOver = [](const std::string& name) {
    std::ifstream in(std::string(ZV_BUNDLE_DIR) + "/assets/credits.txt");
    std::string line, header;
    while (std::getline(in, line)) {
      if (line == name) {
        for (char& c : header) c = char(std::tolower(static_cast<unsigned char>(c)));
        return header;
      }
      if (line.size() > 2 && line[0] == '[' && line[1] != '[') header = line;
      if (line.empty()) header.clear();
    }
    return std::string("(no line \"" + name + "\")");
  };
  ASSERT_EQ(Text("comic_speaker_boss"), "Dorov, the boss");
  ASSERT_NE(Text("tut1_props").find("Aunt Dodir, the director"), std::string::npos);
  EXPECT_NE(headerOver("Dorov").find("boss"), std::string::npos) << headerOver("Dorov");
  EXPECT_NE(headerOver("Aunt Dodir").find("director"), std::string::npos) << headerOver("Aunt Dodir");
}

// A level's summary promises new roles only in a studio where roles start.
TEST_F(SampleNamesTest, ALevelsSummaryPromisesNewRolesOnlyWhereRolesStart) {
  Game().loadGameSettings("config.xml");
  std::set<int> rolesStart;
  for (const dtRoles& role : Game().dataRoles) rolesStart.insert(role.startLocation);
  int levels = 0;
  for (const dtLocationConfig& config : Game().dataLocationConfig) {
    if (config.file.empty()) continue;
    Game().loadLocationSettings(config.id);
    for (const dtLevel& level : Game().locationData.levels) {
      ++levels;
      if (S(level.summaryText).find("new role") == std::string::npos) continue;
      EXPECT_TRUE(rolesStart.count(config.id)) << S(level.name) << ": " << S(level.summaryText);
    }
  }
  EXPECT_EQ(levels, 50);
}

}  // namespace sample_names
