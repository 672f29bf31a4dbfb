// The game object on the sample data: its Lua functions and their argument
// checks, the screen requests carried out in the next update, the level
// flows step by step, the result block the score card reads after the level
// is gone, and the reports the flows send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_writer.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "game_object_fixture.h"
#include "razu5/sound/swt_sound_manager.h"
#include "gui/wnd_comic.h"
#include "support/debug_capture.h"

namespace {

using Lines = std::vector<std::string>;

class GameObjectTest : public zvtest::GameObjectFixture {
 protected:
  // The first level of the first location, started the way a new player
  // reaches it: loading, then the comic.
  void StartFirstLevel() {
    g->createLevel(0, 0);
    FinishLoading();
    g->continueCreateLevel();
    g->update(-1);
    TakeScripts();
  }
  bool Reported(const std::string& state) const {
    return std::find(States().begin(), States().end(), state) != States().end();
  }
};

TEST_F(GameObjectTest, LuaFunctionsRefuseArgumentsThatNameNoLevel) {
  struct Case {
    const char* call;
    const char* error;  // null: refused without an error
  };
  const Case cases[] = {
      {"gfn_createLevel('first', 0)", "number expected, got string"},
      {"gfn_createLevel(nil, 0)", "number expected, got nil"},
      {"gfn_createLevel(0)", "number expected, got no value"},
      {"gfn_createLevel(0/0, 0)", "integer from -2147483648 to 2147483647 expected"},
      {"gfn_createLevel(1e300, 0)", "integer from -2147483648 to 2147483647 expected"},
      {"gfn_createLevel(0, -1/0)", "integer from -2147483648 to 2147483647 expected"},
      {"gfn_createLevel(7, 0)", nullptr},
      {"gfn_createLevel(-1, 0)", nullptr},
      {"gfn_createLevel(0, 10)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    zvtest::DebugCapture capture;
    std::string message;
    const int status = Lua(c.call, &message);
    if (c.error) {
      EXPECT_NE(status, 0);
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    } else {
      EXPECT_EQ(status, 0) << message;
      EXPECT_EQ(capture.Lines().size(), 1u);
    }
    EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
    EXPECT_TRUE(TakeScripts().empty());
  }
}

TEST_F(GameObjectTest, RequestsWaitForTheNextUpdateAndRunInTheirOrder) {
  ASSERT_EQ(Lua("gfn_showLoadingFinished(); gfn_showCasting(); gfn_showMetamap(); gfn_showMetamap()"), 0);
  EXPECT_TRUE(TakeScripts().empty());
  g->update(-1);
  // A new player's map request starts the first level: the still cover and
  // the loading dialog of location 1.
  const Lines expected = {"SwapToModal scripts/transition_still.lua",
                            "DisplayDialog scripts/loading.lua Spindrell location1",
                            "DoModal scripts/casting.lua", "PopModal loader"};
  EXPECT_EQ(TakeScripts(), expected);
  g->update(-1);
  EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(GameObjectTest, FirstLevelGoesThroughLoadingAndTheComicToTheLevelScreen) {
  g->createLevel(0, 0);
  EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_CREATE_LEVEL);
  EXPECT_EQ(g->getFlowStep(), 1);
  TakeScripts();
  FinishLoading();
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/intro_comic.lua"});
  EXPECT_EQ(wndComic::currentComic, 1);
  EXPECT_EQ(swtApplication::mInstance->getSettings()->getCurrentUserInt("SETTING_SHOW_COMIC_0", 0), 1);
  EXPECT_FALSE(g->getLevelObject());
  g->continueCreateLevel();
  g->update(-1);
  // The first level hides the store and has no climax scene.
  EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/game.lua"});
  ASSERT_TRUE(g->getLevelObject());
  EXPECT_EQ(g->level, g->getLevelObject());
  EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
  EXPECT_EQ(g->getFlowStep(), 0);
  EXPECT_EQ(g->getMusic(), swtString("music_gameplay_b"));
  EXPECT_EQ(g->getCurrentLocationLevel(), 0);
}

TEST_F(GameObjectTest, ALaterLevelOfTheLoadedLocationStartsInOneCallAndTheMusicRotates) {
  StartFirstLevel();
  const char* const music[] = {"music_gameplay_c", "music_gameplay_a", "music_gameplay_b"};
  const int lastLevel = static_cast<int>(g->getLocationData()->levels.size()) - 1;
  // Without the store and the climax scene, which stop the flow before the
  // level (their own tests show them).
  dtLevel& record = g->getLocationData()->levels[size_t(lastLevel)];
  record.hideStore = true;
  record.scenes.erase(std::remove_if(record.scenes.begin(), record.scenes.end(),
                                     [](const dtLevelScene& s) { return s.id == clsLevel::CLIMAX_SCENE_ID; }),
                      record.scenes.end());
  for (const char* expected : music) {
    g->createLevel(0, lastLevel);
    EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/game.lua"});
    EXPECT_EQ(g->getMusic(), swtString(expected));
  }
  EXPECT_EQ(g->getCurrentLocationLevel(), lastLevel);
  bool last = false;
  ASSERT_EQ(Lua("gfn_last = gfn_IsPlayingLastLevelLocation()"), 0);
  lua_State* L = gmUiLuaState();
  lua_getglobal(L, "gfn_last");
  last = lua_toboolean(L, -1);
  lua_pop(L, 1);
  EXPECT_TRUE(last);
}

TEST_F(GameObjectTest, RestartAndQuitRecordTheirEndStateOnlyWhenTheLevelSetNone) {
  StartFirstLevel();
  States().clear();
  ASSERT_EQ(Lua("gfn_onRestartLevel()"), 0);
  EXPECT_TRUE(Reported("EndState=4"));
  EXPECT_TRUE(Reported("begin-status=LevelCompleteStory"));
  // The level's screen gives way to the still cover; the comic of a first
  // level, seen already, does not come again: the level anew (EndState -1).
  const Lines made = TakeScripts();
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.front(), "SwapToModal scripts/transition_still.lua");
  EXPECT_EQ(std::count(made.begin(), made.end(), "DoModal scripts/intro_comic.lua"), 0);
  States().clear();
  ASSERT_EQ(Lua("gfn_onQuitLevel()"), 0);
  EXPECT_TRUE(Reported("EndState=3"));
  States().clear();
  // A value already set stays.
  ASSERT_EQ(Lua("gfn_onQuitLevel()"), 0);
  EXPECT_FALSE(Reported("EndState=3"));
  EXPECT_TRUE(Reported("end-status=LevelCompleteStory"));
}

TEST_F(GameObjectTest, AWonLevelKeepsTheStudioForTheNextLevelWhoseFlowReadsItAgainAfterARelaunch) {
  StartFirstLevel();
  g->createLevel(0, 1);
  TakeScripts();
  // Bought in level 1's store.
  clsSceneDorov::LEVEL = 2;
  clsSceneWriter::LEVEL = 1;
  g->locationData.scenery.furnitures.front().level = 2;
  g->storeClosed(350);
  States().clear();
  // The card records the win; its Continue moves on.
  g->keepWonStudio();
  ASSERT_EQ(Lua("gfn_onNextLevel()"), 0);
  EXPECT_FALSE(g->getLevelObject());
  EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
  clsPlayer* player = g->getPlayer();
  // Kept under level 2, the one the player goes on to; level 1's stays as
  // it was before its store, for a retry of it.
  EXPECT_EQ(player->getDorovLevel(0, 2), 2);
  EXPECT_EQ(player->getWriterLevel(0, 2), 1);
  EXPECT_EQ(player->getDorovLevel(0, 1), 0);
  // What the store spent, under the level it was spent before.
  EXPECT_EQ(player->getMoneySpendStore(0, 1), 350);
  EXPECT_TRUE(Reported("LatestLevelStory=1"));
  EXPECT_TRUE(player->getTrophieClearFirstLevel());
  // The map follows in the next update; the player has progress, so it is
  // the map and not the first level.
  player->setMaxLevel(0, 2);
  g->update(-1);
  EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/metamap.lua"});

  // A relaunch: the characters and the location as the files have them.
  clsSceneDorov::LEVEL = 0;
  clsSceneWriter::LEVEL = 0;
  g->loadLocationSettings(0);
  ASSERT_EQ(g->locationData.scenery.furnitures.front().level, 1);
  g->createLevel(0, 2);
  EXPECT_EQ(clsSceneDorov::LEVEL, 2);
  EXPECT_EQ(clsSceneWriter::LEVEL, 1);
  EXPECT_EQ(g->locationData.scenery.furnitures.front().level, 2);

  // The location's last level won: the next location starts with the
  // characters at their first level.
  g->levelIndex = static_cast<int>(g->getLocationData()->levels.size()) - 1;
  g->keepWonStudio();
  ASSERT_EQ(Lua("gfn_onNextLevel()"), 0);
  EXPECT_EQ(clsSceneDorov::LEVEL, 0);
  EXPECT_EQ(player->getDorovLevel(1, 0), 0);
}

// What a store bought for a level that was not won stays out of every
// studio that follows: the next level, opened by that level's loss, has no
// studio kept and starts from the one kept for the lost level, which it then
// keeps as its own, with the characters.
TEST_F(GameObjectTest, ALevelOpenedByALossStartsFromTheStudioKeptBeforeItNotFromAStoresUnpaidPurchases) {
  // The flow's screens (the store) closed one after the other.
  auto toTheLevel = [&](int level) {
    g->createLevel(0, level);
    for (int i = 0; i < 4 && g->getFlowSelector() != gmSpindrell::FLOW_NONE; ++i) {
      g->continueCreateLevel();
      g->update(-1);
    }
    ASSERT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
    TakeScripts();
  };
  StartFirstLevel();
  toTheLevel(1);
  clsPlayer* player = g->getPlayer();
  ASSERT_TRUE(player->hasScenery(0, 1));
  ASSERT_FALSE(player->hasScenery(0, 2));
  const int furniture = g->locationData.scenery.furnitures.front().level;
  // Bought in level 1's store, which is then lost.
  clsSceneDorov::LEVEL = 2;
  g->locationData.scenery.furnitures.front().level = furniture + 1;
  g->storeClosed(900);
  toTheLevel(2);
  EXPECT_EQ(clsSceneDorov::LEVEL, 0);
  EXPECT_EQ(g->locationData.scenery.furnitures.front().level, furniture);
  EXPECT_TRUE(player->hasScenery(0, 2));
  EXPECT_EQ(player->getMoneySpendStore(0, 1), 0);
  // Kept for level 2 as for level 1: a level kept with a better heroine
  // starts with her.
  player->setDorovLevel(0, 2, 1);
  toTheLevel(2);
  EXPECT_EQ(clsSceneDorov::LEVEL, 1);
}

// The wins that close the fourth and fifth studios show their closing
// comics over the map; the win that closes the last one also brings the
// end-game level, whose trophy comes once it is finished. Each studio's
// last level won, its card having taken the furthest location past it.
TEST_F(GameObjectTest, TheWinsThatCloseTheLaterStudiosShowTheirComicsAndTheLastLeadsToTheEndOfTheGame) {
  struct Closing {
    int location, comic;
    bool endGame;
  };
  const Closing closings[] = {{2, 6, false}, {3, 7, false}, {4, 8, true}};
  clsPlayer* player = g->getPlayer();
  for (const Closing& closing : closings) {
    SCOPED_TRACE("location " + std::to_string(closing.location));
    g->loadLocationSettings(closing.location);
    player->setMaxLevel(closing.location + 1, 0);
    g->levelIndex = static_cast<int>(g->getLocationData()->levels.size()) - 1;
    ASSERT_EQ(Lua("gfn_onNextLevel()"), 0);
    g->update(-1);
    EXPECT_EQ(TakeScripts(), (Lines{"SwapToModal scripts/metamap.lua", "DoModal scripts/intro_comic.lua"}));
    EXPECT_EQ(wndComic::currentComic, closing.comic);
    EXPECT_FALSE(player->getTrophieEndGame());
    g->continueCreateLevel();
    g->update(-1);
    // The end game plays on the last studio, which is loaded already.
    EXPECT_EQ(g->isPlayingEndGame(), closing.endGame);
    EXPECT_EQ(TakeScripts(), closing.endGame ? Lines{"SwapToModal scripts/game.lua"} : Lines{});
    EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
  }

  // The end game finished: its trophy; the game's last comic, the menu.
  g->endGameLevel();
  g->update(-1);
  EXPECT_TRUE(player->getTrophieEndGame());
  EXPECT_EQ(wndComic::currentComic, 9);
  g->continueCreateLevel();
  g->update(-1);
  g->update(-1);
  TakeScripts();
  // A level won again once the story is over, the last studio's last level
  // among them: the map only.
  for (int location : {0, 4}) {
    g->loadLocationSettings(location);
    g->levelIndex = location == 0 ? 3 : 9;
    ASSERT_EQ(Lua("gfn_onNextLevel()"), 0);
    g->update(-1);
    EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/metamap.lua"}) << location;
    EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
  }
}

TEST_F(GameObjectTest, RestartFromTheEndGamesPausePlaysTheEndGameAgainAndMapLeavesItWithoutALine) {
  g->getPlayer()->setMaxLevel(5, 0);
  g->loadLocationSettings(2);
  g->createEndGameLevel();
  FinishLoading();
  ASSERT_TRUE(g->getLevelObject());
  ASSERT_TRUE(g->isPlayingEndGame());
  TakeScripts();
  zvtest::DebugCapture log;
  // Restart: the end game anew, not a bonus round of the studio under it.
  ASSERT_EQ(Lua("gfn_onRestartLevel()"), 0);
  g->update(-1);
  EXPECT_TRUE(g->getLevelObject());
  EXPECT_TRUE(g->isPlayingEndGame());
  EXPECT_EQ(g->getLocationData()->id, 4);
  EXPECT_EQ(TakeScripts(), (Lines{"SwapToModal scripts/transition_still.lua", "SwapToModal scripts/game.lua"}));
  // Map: the map, and no location file looked for.
  ASSERT_EQ(Lua("gfn_onQuitLevel(); gfn_showMetamap()"), 0);
  g->update(-1);
  EXPECT_FALSE(g->getLevelObject());
  EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/metamap.lua"});
  EXPECT_EQ(log.Count("ERROR"), 0u) << log.Text();
  EXPECT_EQ(log.Count("location file"), 0u) << log.Text();
  // The next level reads its own location again.
  g->createLevel(0, 1);
  FinishLoading();
  EXPECT_EQ(g->getLocationData()->id, 0);
}

TEST_F(GameObjectTest, ABonusLevelOfAnUnknownKindOrWithoutARecordReturnsToTheMapWithALine) {
  g->loadLocationSettings(0);
  g->getPlayer()->setMaxLevel(0, 4);
  ASSERT_FALSE(g->getLocationData()->bonusLevels.empty());
  g->getLocationData()->bonusLevels[0].type = 7;
  for (int bonus : {0, 9}) {
    SCOPED_TRACE(bonus);
    zvtest::DebugCapture log;
    g->createLevelBonus(0, bonus);
    EXPECT_EQ(log.Count("ERROR"), 1u) << bonus;
    EXPECT_EQ(log.Count("the map opens again"), 1u);
    EXPECT_FALSE(g->getLevelObject());
    EXPECT_FALSE(g->isPlayingBonus());
    EXPECT_EQ(g->getFlowSelector(), gmSpindrell::FLOW_NONE);
    EXPECT_TRUE(TakeScripts().empty()) << "no level screen";
    g->update(-1);
    EXPECT_EQ(TakeScripts(), Lines{"SwapToModal scripts/metamap.lua"});
  }
}

TEST_F(GameObjectTest, ALocationWithoutADataFileLeavesTheLoadedOneAndItsIndex) {
  StartFirstLevel();
  const size_t levels = g->getLocationData()->levels.size();
  zvtest::DebugCapture log;
  // The sample game has five locations: the sixth has no file.
  g->createLevel(5, 1);
  EXPECT_EQ(g->getLocationData()->id, 0) << "the index stays until the location is read";
  FinishLoading();
  EXPECT_EQ(log.Count("location 5 has no location file"), 1u) << log.Text();
  EXPECT_EQ(g->getLocationData()->id, 0);
  EXPECT_EQ(g->getLocationData()->levels.size(), levels);
  // The flow goes on over the location that is loaded.
  EXPECT_EQ(g->getCurrentLocationLevel(), 1);
}

TEST_F(GameObjectTest, UpgradeLevelsOutsideTheirTablesAreHeldOnceWhereTheProfileIsRead) {
  g->getPlayer()->setWriterLevel(0, 0, -1);
  g->getPlayer()->setDorovLevel(0, 0, 9);
  zvtest::DebugCapture log;
  StartFirstLevel();
  EXPECT_EQ(clsSceneWriter::LEVEL, 0);
  EXPECT_EQ(clsSceneDorov::LEVEL, 3);
  EXPECT_EQ(log.Count("player profile: the writer's level -1 is outside 0 to 2; 0 is used"), 1u) << log.Text();
  EXPECT_EQ(log.Count("player profile: the heroine's level 9 is outside 0 to 3; 3 is used"), 1u) << log.Text();
}

TEST_F(GameObjectTest, QuittingABonusLevelReadsTheLocationAgainOnlyOnceTheLevelIsGone) {
  StartFirstLevel();
  g->createLevelBonus(0, 0);
  ASSERT_TRUE(g->getLevelObject());
  ASSERT_TRUE(g->isPlayingBonus());
  // The sample's bonus file holds the location's two bonus levels.
  ASSERT_EQ(g->getLocationData()->levels.size(), 2u);
  ASSERT_EQ(Lua("gfn_onQuitLevel(); gfn_showMetamap()"), 0);
  // The bonus level still refers into the bonus file's tables.
  EXPECT_EQ(g->getLocationData()->levels.size(), 2u);
  g->getPlayer()->setMaxLevel(0, 1);
  g->update(-1);
  EXPECT_FALSE(g->getLevelObject());
  EXPECT_EQ(g->getLocationData()->levels.size(), 10u);
}

TEST_F(GameObjectTest, TheScoreCardReadsTheResultsAfterTheLevelIsDeleted) {
  StartFirstLevel();
  g->getLevelResult().scriptsDeliveredCorrectly = 4;
  g->getLevelResult().happyFans = 2;
  g->showScorecard();
  g->update(-1);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/score_card.lua"});
  EXPECT_FALSE(g->getLevelObject());
  EXPECT_EQ(clsLevel::getJudgeValue(8), 4);
  EXPECT_EQ(clsLevel::getJudgeValue(11), 2);
  EXPECT_EQ(clsLevel::getJudgeValue(99), 0);
  ASSERT_TRUE(clsLevel::getCurrentDataLevel());
  EXPECT_EQ(clsLevel::getCurrentDataLevel()->name, swtString("location1_level1"));
}

TEST_F(GameObjectTest, ItsLuaFunctionsAreGoneWithIt) {
  swtApplication::mInstance->setGame(nullptr);
  g = nullptr;
  std::string message;
  EXPECT_NE(Lua("gfn_showMetamap()", &message), 0);
  EXPECT_NE(Lua("gfn_createLevel(0, 0)", &message), 0);
  EXPECT_EQ(clsLevel::getJudgeValue(8), 0);
  EXPECT_FALSE(clsLevel::getCurrentDataLevel());
}

TEST_F(GameObjectTest, SoundEffectsPlayTheirTablesNames) {
  struct Case {
    int effect, variant;
    const char* name;  // "" plays nothing
  };
  const Case cases[] = {
      {11, 3, "snd_place_object3"}, {10, 0, "snd_place_good0"},  {3, 7, "snd_filming7"},
      {0, 5, "snd_clapperboard1"},  {29, 0, "snd_lose_points3_3"}, {51, 0, "snd_station_breaks"},
      {1, 0, ""},                   {16, 2, ""},                   {60, 1, ""},
      {-1, 0, ""},
  };
  swtSoundManager* sounds = swtApplication::mInstance->getSoundManager();
  ASSERT_TRUE(sounds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    const size_t before = sounds->getItems().size();
    g->processSound(static_cast<gmSpindrell::typeSoundEffect>(c.effect), c.variant);
    if (*c.name) {
      ASSERT_FALSE(sounds->getItems().empty());
      EXPECT_EQ(sounds->getItems().back().name, swtString(c.name));
    } else {
      EXPECT_LE(sounds->getItems().size(), before);
    }
  }
  // Variant 0 draws within the effect's range.
  for (int i = 0; i < 40; ++i) {
    const std::string name = gmSpindrell::soundEffectName(gmSpindrell::SOUND_PLACE_OBJECT, 0).get_utf8();
    ASSERT_TRUE(name >= "snd_place_object1" && name <= "snd_place_object4") << name;
  }
  struct Score {
    const char* sound;
    int variant;
    const char* prefix;
  };
  const Score scores[] = {{"snd_place_good", 2, "snd_place_good2"},
                         {"snd_place_combo", 3, "snd_place_combo"},
                         {"snd_place_wrong", 3, "snd_place_wrong"},
                         {"snd_place_script", 0, "snd_place_script"}};
  for (const Score& s : scores) {
    g->processSoundScore(s.sound, s.variant);
    EXPECT_EQ(std::string(sounds->getItems().back().name.get_utf8()).rfind(s.prefix, 0), 0u) << s.sound;
  }
  const size_t before = sounds->getItems().size();
  g->processSoundScore("SND_PLACE_GOOD", 2);
  EXPECT_LE(sounds->getItems().size(), before);
}

}  // namespace
