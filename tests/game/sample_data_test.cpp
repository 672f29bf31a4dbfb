// The sample game's data in the built bundle: the configuration and the
// first location load whole and without a diagnostic line, every reference
// finds its record, every text key its text, every level has what the level
// needs to be played, and the heroine's walk graph reaches every station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include <string>

#include "game/data/scene_item.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game_data_fixture.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/math/units.h"
#include "support/test_paths.h"
#include "support/str_text.h"

namespace {

using zvtest::DebugCapture;

using zvtest::S;

class SampleDataTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    DebugCapture log;
    Game().loadGameSettings("config.xml");
    Game().loadLocationSettings(0);
    loadLines = log.Text();
  }

  dtLocation& L() { return Game().locationData; }
  std::string loadLines;
};

// Every translated text: its key was found, so no marker and no "#####".
void ExpectTranslated(const swtString& text, const std::string& what) {
  EXPECT_FALSE(text.empty()) << what;
  EXPECT_EQ(S(text).find('#'), std::string::npos) << what << ": " << S(text);
}

bool HasText(const swtString& key) { return swtApplication::mInstance->getStringTable()->HasString(key); }
// The text as the screens show it, with "@" for the level's threshold.
std::string Text(const swtString& key) { return S(swtApplication::mInstance->getStringFromTable(key, "@")); }

// The threshold a judge's request is worded for, by its text's label ("_none"
// or "_one"/"_once" at its end); -1 for a request that fills in any.
int WordedThreshold(const dtJudgesGoals& goal) {
  const std::string key = S(goal.text);
  auto endsWith = [&key](const std::string& end) {
    return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
  };
  if (endsWith("_none")) return 0;
  if (endsWith("_one") || endsWith("_once")) return 1;
  return -1;
}

TEST_F(SampleDataTest, TheConfigurationLoadsEveryTableAndTuning) {
  EXPECT_EQ(loadLines, "");
  gmSpindrell& g = Game();
  EXPECT_EQ(g.dataColors.size(), 2u);
  // The nine roles casting and the finale show, and an actor for each.
  EXPECT_EQ(g.dataRoles.size(), 9u);
  EXPECT_EQ(g.dataActors.size(), 9u);
  EXPECT_EQ(g.dataClothes.size(), 4u);
  EXPECT_EQ(g.dataGifts.size(), 3u);
  EXPECT_EQ(g.dataScoreEvents.size(), 27u);
  EXPECT_EQ(g.dataTips.size(), 4u);
  EXPECT_EQ(g.dataLocationConfig.size(), 5u);
  EXPECT_EQ(g.dataLevelGoals.size(), 50u);
  // Every bonus goal the trophies count: two a location.
  EXPECT_EQ(g.dataBonusLevelGoals.size(), 10u);
  EXPECT_EQ(g.dataSpecialFeatures.size(), 10u);

  for (int id : {0, 1}) EXPECT_NE(g.getDataColor(id), nullptr) << id;
  // The roles' default actors, as the casting gives them.
  const int defaults[][2] = {{0, 0}, {1, 4}, {2, 5}};
  for (const auto& pair : defaults) {
    const dtRoles* role = g.getDataRol(pair[0]);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->actorId, pair[1]);
    EXPECT_EQ(role->startLocation, 0);
    EXPECT_NE(g.getDataActor(role->actorId), nullptr);
  }
  std::set<int> genres;
  for (const dtActors& a : g.dataActors) {
    SCOPED_TRACE(S(a.name));
    genres.insert(a.genre == 0 ? 0 : 1);
    for (int32_t v : {a.patience, a.pointLoseInterval, a.timeLearnScript, a.timeWardrobe, a.timeMakeup, a.timeHair,
                      a.timeFood, a.chanceFood, a.scoreScript, a.scoreSceneSet}) {
      EXPECT_GT(v, 0);
    }
    EXPECT_EQ(a.hairColor.a, 1.0f);
    EXPECT_FALSE(a.asset.empty());
  }
  EXPECT_EQ(genres.size(), 2u);
  for (int id = 0; id <= 26; ++id) {
    const dtScoreEvents e = g.getDataScoreEvent(eScoreEvents(id), 1.0f, -1);
    EXPECT_FALSE(e.name.empty()) << id;
    ExpectTranslated(e.text, "score event " + std::to_string(id));
  }
  // The judges' requests: the fifteen measures, one each, whose texts fill
  // in the level's threshold; then some of the same measures worded for a
  // threshold of none or one, whose texts carry no number to fill.
  const std::vector<std::string> measures = {"ChainCount", "MaxChain", "ColorComboCount", "MaxColorCombo",
                                             "UnhappyActors", "SceneLost", "MinigamesGood", "MinigamesWrong",
                                             "ScriptsDeliveredCorrectly", "JuiceDeliver", "UsedTrashcan",
                                             "HappyFans", "NoUnhappyCritics", "GoalWithoutHelper",
                                             "ExpertWithoutHelper"};
  ASSERT_GT(g.dataJudgesGoals.size(), measures.size());
  for (size_t i = 0; i < g.dataJudgesGoals.size(); ++i) {
    const dtJudgesGoals& goal = g.dataJudgesGoals[i];
    SCOPED_TRACE(S(goal.text));
    EXPECT_EQ(goal.id, int32_t(i));
    ASSERT_TRUE(HasText(goal.text));
    const bool fillsThreshold = Text(goal.text).find('@') != std::string::npos;
    if (i < measures.size()) {
      EXPECT_EQ(S(goal.name), measures[i]);
      EXPECT_TRUE(fillsThreshold);
      EXPECT_EQ(WordedThreshold(goal), -1);
    } else {
      EXPECT_NE(std::find(measures.begin(), measures.end(), S(goal.name)), measures.end());
      EXPECT_FALSE(fillsThreshold) << Text(goal.text);
      EXPECT_NE(WordedThreshold(goal), -1);
    }
  }
  for (const dtTip& tip : g.dataTips) ExpectTranslated(tip.text, "tip");
  for (const dtGifts& gift : g.dataGifts) ExpectTranslated(gift.description, S(gift.asset));
  for (const dtBonusSpecialFeatures& f : g.dataSpecialFeatures) {
    ExpectTranslated(f.title, "feature");
    ExpectTranslated(f.description, "feature");
    ExpectTranslated(f.requireString, "feature");
  }
  for (int level = 0; level < 3; ++level) {
    const dtLevelGoal* goal = g.getDataLevelGoal(0, level);
    ASSERT_NE(goal, nullptr) << level;
    EXPECT_LT(goal->goal, goal->expert);
  }
  ASSERT_NE(g.getDataBonusLevelGoal(0, 0), nullptr);

  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(clsSceneDorov::SPEED[i], 0.0f);
    ExpectTranslated(clsSceneDorov::TITLE[i], "heroine's title");
  }
  EXPECT_GT(clsSceneDorov::TIME_CLEAN_SET, 0);
  EXPECT_FALSE(clsSceneDorov::ANIMATION_STAND[2].empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(clsSceneHungryman::TIME_FILM[i], 0);
    EXPECT_GT(clsSceneAuntDodir::PATIENCE[i], 0);
    EXPECT_GT(clsSceneWriter::WRITING_SPEED[i], 0);
    EXPECT_GT(clsSceneHelperCleaner::CLEANSETTIME[i], 0);
  }
  EXPECT_GT(clsSceneHungryman::SPEED, 0.0f);
  EXPECT_GT(clsSceneCritic::TOTAL_PATIENCE, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wndMinigameFemale::colorHair[i].a, 1.0f) << i;
}

TEST_F(SampleDataTest, TheLocationLoadsWithEveryReferenceFound) {
  EXPECT_EQ(loadLines, "");
  dtLocation& l = L();
  EXPECT_EQ(l.id, 0);
  // The plant, the poster, the hair dryer, the prop table and the coffee
  // machine of a special feature.
  EXPECT_EQ(l.objects.size(), 5u);
  EXPECT_EQ(l.items.size(), 17u);
  ASSERT_EQ(l.itemsUpgrades.size(), 1u);
  EXPECT_EQ(l.itemsUpgrades[0].items.size(), 2u);
  ASSERT_EQ(l.furnitures.size(), 7u);
  ASSERT_EQ(l.sets.size(), 1u);
  // Eight scenes, three whose roles take their own way, and the season
  // finale (9999) of level 9.
  EXPECT_EQ(l.scenes.size(), 12u);
  EXPECT_EQ(l.scenery.texts.size(), 2u);
  EXPECT_EQ(l.scenery.objects.size(), 4u);
  EXPECT_EQ(l.scenery.items.size(), 18u);
  EXPECT_EQ(l.scenery.furnitures.size(), 10u);
  ASSERT_EQ(l.levels.size(), 10u);
  ASSERT_EQ(l.bonusLevels.size(), 2u);

  for (const dtItems& item : l.items) {
    SCOPED_TRACE(S(item.name));
    EXPECT_GE(item.type, 0);
    // A maker gives what it makes; what it makes is an item of the location.
    const bool maker = item.type == SCENE_ITEM_MAKER_FOOD || item.type == SCENE_ITEM_MAKER_DRINK ||
                       item.type == SCENE_ITEM_MAKER_ONION;
    EXPECT_EQ(!item.spawnItems.empty(), maker);
    for (const dtItemsSpawn& spawn : item.spawnItems) {
      EXPECT_NE(Game().getLocationDataItem(spawn.item), nullptr) << S(spawn.item);
      EXPECT_GT(spawn.respawn, 0);
    }
  }
  for (const dtItemsUpgradeItem& step : l.itemsUpgrades[0].items) {
    EXPECT_NE(step.item, nullptr);
    ExpectTranslated(step.title, "item upgrade");
  }
  for (const dtFurnitures& f : l.furnitures) {
    SCOPED_TRACE(S(f.name));
    EXPECT_GE(f.type, 0);
    ASSERT_GE(f.upgrades.size(), 2u);
    for (size_t i = 0; i < f.upgrades.size(); ++i) {
      EXPECT_EQ(f.upgrades[i].level, static_cast<int32_t>(i));
      EXPECT_GT(f.upgrades[i].patienceFactor, 0.0f);
      EXPECT_GT(f.upgrades[i].workFactor, 0.0f);
      ExpectTranslated(f.upgrades[i].title, "furniture upgrade");
    }
  }
  const dtSet& set = l.sets[0];
  for (const dtSetProp& prop : set.props) {
    ASSERT_NE(prop.item, nullptr) << S(prop.name);
    EXPECT_EQ(prop.item->type, SCENE_ITEM_PROP);
  }
  EXPECT_FALSE(set.clothesMan.empty());
  EXPECT_FALSE(set.clothesWoman.empty());
  size_t mostRoles = 0;
  for (const dtScenes& scene : l.scenes) {
    mostRoles = std::max(mostRoles, scene.roles.size());
    for (const dtScenesRoles& role : scene.roles) {
      EXPECT_NE(role.rol, nullptr) << scene.sceneId;
      EXPECT_NE(role.colorData, nullptr) << scene.sceneId;
      bool marked = false;
      for (const dtSetActor& mark : set.actors) marked = marked || mark.pos == role.pos;
      EXPECT_TRUE(marked) << "scene " << scene.sceneId << " role " << role.id;
    }
    for (const dtScenesProps& prop : scene.props) {
      EXPECT_LT(static_cast<size_t>(prop.id), set.props.size()) << scene.sceneId;
    }
  }
  for (const dtSceneriesObjects& o : l.scenery.objects) EXPECT_NE(o.object, nullptr);
  size_t monitors = 0;
  size_t scripts = 0;
  for (const dtSceneriesItems& i : l.scenery.items) {
    ASSERT_NE(i.item, nullptr) << S(i.name);
    if (i.item->upgrade) {
      EXPECT_GE(i.level, 1) << S(i.name);
    }
    if (i.item->type == SCENE_ITEM_MONITOR) ++monitors;
    if (i.item->type == SCENE_ITEM_SCRIPT) ++scripts;
    if (i.hasColor) {
      EXPECT_NE(i.color, nullptr) << S(i.name);
    }
  }
  // Four post-it places and one start place for every role of a scene.
  EXPECT_GE(monitors, 4 + mostRoles);
  std::set<int32_t> kinds;
  for (const dtSceneriesFurnitures& f : l.scenery.furnitures) {
    ASSERT_NE(f.furniture, nullptr) << S(f.name);
    EXPECT_NE(f.color, nullptr) << S(f.name);
    EXPECT_EQ(f.level, 1) << S(f.name);
    EXPECT_GT(f.patience, 0.0f) << S(f.name);
    kinds.insert(f.furniture->type);
  }
  EXPECT_EQ(kinds, (std::set<int32_t>{3, 4, 5, 6, 7, 8, 9}));
  for (const dtSceneriesTexts& t : l.scenery.texts) EXPECT_EQ(S(t.text).find('#'), std::string::npos);

  for (const dtLevel& level : l.levels) {
    SCOPED_TRACE(S(level.name));
    EXPECT_NE(Game().getDataLevelGoal(0, level.id), nullptr);
    EXPECT_FALSE(level.scenes.empty());
    for (const dtLevelScene& s : level.scenes) EXPECT_NE(s.scene, nullptr);
    EXPECT_EQ(level.judges.size(), 5u);
    for (const dtLevelJugdes& j : level.judges) {
      ASSERT_NE(j.goal, nullptr);
      // A request worded for none or one asks for that threshold.
      const int worded = WordedThreshold(*j.goal);
      if (worded != -1) {
        EXPECT_EQ(j.value, worded) << S(j.goal->text);
      }
    }
    EXPECT_GT(level.scriptsCount, 0);
    EXPECT_LE(static_cast<size_t>(level.scriptsCount), scripts);
    for (int32_t c : level.scriptsColors) EXPECT_NE(Game().getDataColor(c), nullptr);
    EXPECT_GT(level.delayForNewActor, 0);
    EXPECT_GT(level.hungrymanSleep, 0);
    for (const swtString* text : {&level.summaryTitle, &level.summaryText, &level.winText, &level.loseText}) {
      ExpectTranslated(*text, "level text");
    }
  }
  // Fans and a star in level 3, the first critic in level 4.
  const dtLevel& fans = l.levels[2];
  EXPECT_GT(fans.fanPatience, 0);
  EXPECT_GT(fans.fanChance, 0);
  EXPECT_TRUE(fans.starActor);
  EXPECT_TRUE(l.levels[3].criticEnable);
}

// The graph of the heroine's paths: the points the level adds (both ends of
// every path) and their links.
struct WalkGraph {
  std::map<int, dtSceneriesPoints> points;
  std::map<int, std::set<int>> links;

  explicit WalkGraph(const dtSceneriesCharacters& character) {
    for (const dtSceneriesPaths& path : character.paths) {
      points[path.p1.id] = path.p1;
      points[path.p2.id] = path.p2;
      links[path.p1.id].insert(path.p2.id);
      links[path.p2.id].insert(path.p1.id);
    }
  }

  // The first nearest point in the order the level adds them.
  int Nearest(const dtSceneriesCharacters& character, int x, int y, double* distance) const {
    int best = -1;
    double bestDistance = 0;
    for (const dtSceneriesPaths& path : character.paths) {
      for (const dtSceneriesPoints* p : {&path.p1, &path.p2}) {
        const double d = std::hypot(double(p->x - x), double(p->y - y));
        if (best < 0 || d < bestDistance) {
          best = p->id;
          bestDistance = d;
        }
      }
    }
    *distance = bestDistance;
    return best;
  }

  std::set<int> ReachableFrom(int start) const {
    std::set<int> seen = {start};
    std::queue<int> open;
    open.push(start);
    while (!open.empty()) {
      const int at = open.front();
      open.pop();
      auto found = links.find(at);
      if (found == links.end()) continue;
      for (int next : found->second) {
        if (seen.insert(next).second) open.push(next);
      }
    }
    return seen;
  }
};

TEST_F(SampleDataTest, TheHeroinesWalkGraphReachesEveryStation) {
  const dtSceneries& scenery = L().scenery;
  const WalkGraph graph(scenery.dorov);
  ASSERT_FALSE(graph.points.empty());
  double distance = 0;
  const int start = graph.Nearest(scenery.dorov, scenery.dorov.x, scenery.dorov.y, &distance);
  const std::set<int> reachable = graph.ReachableFrom(start);
  EXPECT_EQ(reachable.size(), graph.points.size());

  // Where the heroine is sent: every station and chair, every item she
  // takes or uses (not the monitor's post-its), every prop where it waits,
  // Aunt Dodir, the hungry man's places and the critic's point.
  std::vector<std::pair<std::string, std::pair<int, int>>> targets;
  for (const dtSceneriesFurnitures& f : scenery.furnitures) targets.push_back({S(f.name), {f.x, f.y}});
  for (const dtSceneriesItems& i : scenery.items) {
    if (i.item && i.item->type != SCENE_ITEM_MONITOR) targets.push_back({S(i.name), {i.x, i.y}});
  }
  for (const dtSetProp& prop : L().sets[0].props) targets.push_back({S(prop.name), {prop.x, prop.y}});
  targets.push_back({"Aunt Dodir", {scenery.auntDodir.x, scenery.auntDodir.y}});
  for (const dtSceneriesPoints& p : scenery.hungryman.points) targets.push_back({"hungry man", {p.x, p.y}});
  targets.push_back({"critic", {scenery.criticX, scenery.criticY}});
  const int reach = TGameUnit(100);
  for (const auto& target : targets) {
    const int nearest = graph.Nearest(scenery.dorov, target.second.first, target.second.second, &distance);
    EXPECT_TRUE(reachable.count(nearest)) << target.first;
    EXPECT_LE(distance, reach) << target.first << " at " << target.second.first << ", " << target.second.second;
  }

  // The helpers walk graphs of their own, each point on a path.
  for (const dtSceneriesCharacters* helper :
       {&scenery.helperCook, &scenery.helperHair, &scenery.helperMakeup, &scenery.helperCleaner}) {
    const WalkGraph helperGraph(*helper);
    EXPECT_EQ(helperGraph.points.size(), helper->points.size());
    EXPECT_EQ(helperGraph.ReachableFrom(helperGraph.points.begin()->first).size(), helperGraph.points.size());
  }
}

TEST_F(SampleDataTest, TheBonusLevelReplacesOnlyTheLevels) {
  const size_t items = L().items.size();
  DebugCapture log;
  Game().loadBonusLevelSettings(0);
  EXPECT_EQ(log.Text(), "");
  // The location's bonus levels, each at its own position.
  ASSERT_EQ(L().levels.size(), 2u);
  EXPECT_EQ(S(L().levels[0].name), "location1_bonus1");
  for (const dtLevelScene& s : L().levels[0].scenes) EXPECT_NE(s.scene, nullptr);
  EXPECT_EQ(L().items.size(), items);
  EXPECT_EQ(L().scenery.furnitures.size(), 10u);
  Game().loadLocationSettings(0);
  EXPECT_EQ(L().levels.size(), 10u);
}

TEST_F(SampleDataTest, TheGameStringTableIsTheGeneratorsOutputOfItsSource) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  const std::string source = zvtest::SourceDir();
  const std::string out = ::testing::TempDir() + "/game_strings_again.xml";
  ASSERT_EQ(std::system(("python3 '" + source + "/tools/make_string_table.py' '" + source +
                         "/tools/strings/game.txt' '" + out + "'")
                            .c_str()),
            0);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read(out), read(source + "/bundle/assets/loc/en/strings.xml"));
}

}  // namespace
