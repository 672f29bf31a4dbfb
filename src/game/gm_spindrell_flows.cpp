// The level flows: from the map into a level and from one level to the
// next. A flow that shows screens between its steps is a step machine: each
// call runs steps until one opens a screen and returns; that screen's end
// asks for the continuation (gfn_continueCreateLevel), and the next update
// calls the flow again, which goes on from the step after. One step counter
// serves every flow, since only one runs at a time.
#include <algorithm>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_bonus_level.h"
#include "game/level/cls_end_game_level.h"
#include "game/level/cls_level.h"
#include "game/level/cls_store.h"
#include "game/profile/cls_player.h"
#include "gui/wnd_casting.h"
#include "gui/wnd_climax_scene.h"
#include "gui/wnd_comic.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

const char kGameScript[] = "SwapToModal('scripts/game.lua');";
const char kStillScript[] = "SwapToModal('scripts/transition_still.lua');";
const char kComicScript[] = "DoModal('scripts/intro_comic.lua');";
// The scene id of a climax scene in a level's list.
const int kClimaxSceneId = 9999;
// The end-of-game level's location index: it plays on the last studio,
// with "config_endgame.xml" read over that studio's file.
const int kEndGameLocation = gmSpindrell::STORY_LOCATIONS - 1;
// The furthest location from which a won studio's last level is followed
// by a closing comic (numbered furthest location + 3).
const int kFirstClosingComicLocation = 3;
// The comic after the end-of-game level, the story's last.
const int kEndComic = gmSpindrell::STORY_LOCATIONS + 4;

// The first level of each of the first three locations opens with that
// location's comic (numbered location + 1).
bool OpensWithComic(int location, int level) { return location <= 2 && level == 0; }

// The flows run from the game's update and from Lua commands alike (the
// pause dialog's Restart, the map's end-game button): their screens wait,
// so they run as UI commands.
void DoScript(const char* text) {
  if (swtApplication* application = swtApplication::mInstance) application->doCommandScript(text);
}

}  // namespace

// ---- Common steps

void gmSpindrell::closeDialogs() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return;
  // Top first: the dialogs, the screen the game shows, and under it the
  // root screen window when the manager has one.
  const std::vector<QL51::TModalWindow*>& stack = windows->GetModalStack();
  size_t screen = stack.size();
  if (screen > 0 && stack.back() == windows->GetScreen()) --screen;
  if (screen < 2) return;
  // The lowest dialog goes with every one above it.
  windows->PopModal(stack[screen - 2]->GetID());
}

void gmSpindrell::showLoadingLocation(int location) {
  // Another studio's floor: the last one's pictures are let go.
  pinFloorPictures(false);
  leaveLevel();
  closeDialogs();
  locationBeingLoaded = location;
  DoScript(kStillScript);
  showLoading("Spindrell", QL51::str::getFormatted("location%i", location + 1), "");
}

void gmSpindrell::chooseMusic() {
  static const char* const kMusic[] = {"music_gameplay_a", "music_gameplay_b", "music_gameplay_c"};
  musicIndex = (musicIndex + 1) % 3;
  music = kMusic[musicIndex];
  playMusic();
}

void gmSpindrell::playMusic() {
  if (!sounds || sounds->isPlaying(music)) return;
  sounds->fadeoutAll(2.0f);
  sounds->fadein(music, 2.0f, true);
}

// A character's upgrade level as the profile keeps it, held to the entries
// of its tuning table: a damaged value is said once here, not at each use
// of the table.
template <size_t N, class Entry>
static int ProfileLevel(int level, Entry (&table)[N], const char* who) {
  (void)table;
  const int held = std::min(std::max(level, 0), int(N) - 1);
  if (held != level) {
    QL51::zvWriteWarning(QL51::str::getFormatted("player profile: the %s's level %i is outside 0 to %i; %i is used",
                                                 who, level, int(N) - 1, held));
  }
  return held;
}

void gmSpindrell::setCharacterLevelsFromProfile(int location, int lvl) {
  clsSceneDorov::LEVEL = ProfileLevel(player->getDorovLevel(location, lvl), clsSceneDorov::SPEED, "heroine");
  clsSceneWriter::LEVEL = ProfileLevel(player->getWriterLevel(location, lvl), clsSceneWriter::WRITING_SPEED, "writer");
  clsSceneHungryman::LEVEL =
      ProfileLevel(player->getHungrymanLevel(location, lvl), clsSceneHungryman::TIME_FILM, "hungry man");
  clsSceneAuntDodir::LEVEL =
      ProfileLevel(player->getAuntDodirLevel(location, lvl), clsSceneAuntDodir::PATIENCE, "Aunt Dodir");
  clsSceneHelperCleaner::LEVEL =
      ProfileLevel(player->getHelperCleanerLevel(location, lvl), clsSceneHelperCleaner::CLEANSETTIME, "cleaner");
}

void gmSpindrell::readStudio(int location, int lvl) {
  // The studio kept for the level, over whatever the floor last held (a
  // store whose level was not won bought only in memory). A level opened
  // by the loss of the one before has none kept: it starts from the last
  // studio kept before it, the one the player had going into that lost
  // level. The studio read is kept for the level, for its retries.
  //
  // A level played again once later levels of its location have kept
  // theirs plays on the furthest of them: the upgrades the player owns. Its
  // store offers what is not owned yet, with the money left there, and
  // what it buys is added to that studio and its cost to the level's
  // spending (keepWonStudio): what was paid for stays shown, and nothing
  // shown is given back.
  studioLevel = lvl;
  for (int later = static_cast<int>(locationData.levels.size()) - 1; later > lvl; --later) {
    if (player->hasScenery(location, later)) {
      studioLevel = later;
      break;
    }
  }
  int kept = studioLevel;
  while (kept > 0 && !player->hasScenery(location, kept)) --kept;
  locationData.scenery = player->getScenery(location, kept, locationData.scenery);
  setCharacterLevelsFromProfile(location, kept);
  if (studioLevel == lvl) storeStudio(location, lvl);
}

void gmSpindrell::storeStudio(int location, int lvl) {
  // The sceneries and the characters are one studio: kept in one commit.
  swtSettings::TCommitGroup together(swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr);
  player->setScenery(location, lvl, locationData.scenery);
  player->setDorovLevel(location, lvl, clsSceneDorov::LEVEL);
  player->setWriterLevel(location, lvl, clsSceneWriter::LEVEL);
  player->setHungrymanLevel(location, lvl, clsSceneHungryman::LEVEL);
  player->setAuntDodirLevel(location, lvl, clsSceneAuntDodir::LEVEL);
  player->setHelperCleanerLevel(location, lvl, clsSceneHelperCleaner::LEVEL);
}

void gmSpindrell::keepWonStudio() {
  if (!player || playingBonus || playingEndGame) return;
  const int location = locationData.id;
  if (studioLevel > levelIndex) {
    // A level played again: its purchases join the studio they were made
    // on, their cost the level's spending.
    if (storeSpent != 0) {
      player->setMoneySpendStore(location, levelIndex, player->getMoneySpendStore(location, levelIndex) + storeSpent);
    }
    storeStudio(location, studioLevel);
    storeSpent = 0;
    return;
  }
  if (player->getMoneySpendStore(location, levelIndex) != storeSpent) {
    player->setMoneySpendStore(location, levelIndex, storeSpent);
  }
  int comingLocation = 0, comingLevel = 0;
  getFollowingLevel(location, levelIndex, comingLocation, comingLevel);
  if (comingLocation < STORY_LOCATIONS && comingLevel != 0) storeStudio(comingLocation, comingLevel);
}

void gmSpindrell::clearCharacterLevels() {
  clsSceneDorov::LEVEL = 0;
  clsSceneWriter::LEVEL = 0;
  clsSceneHungryman::LEVEL = 0;
  clsSceneAuntDodir::LEVEL = 0;
  clsSceneHelperCleaner::LEVEL = 0;
}

// ---- Story levels

void gmSpindrell::createLevel(int location, int lvl) {
  enterLevelScreens();
  if (crapInitLevelHack == 0 || crapInitLevelHackNum != FLOW_CREATE_LEVEL) {
    crapInitLevelHack = 1;
    crapInitLevelHackNum = FLOW_CREATE_LEVEL;
    playingBonus = false;
    playingEndGame = false;
    wndClimaxScene::setIndex = -1;
    levelIndex = lvl;
    locationAsked = location;
    storeSpent = 0;
    studioLevel = lvl;
    lastStoryLevel = location * 10 + lvl;
    // Its first page is decoded while the loading screen stands.
    if (comicOwed(location, lvl)) wndComic::readAheadFirstPage(location + 1);
    // The location's index changes once its file is read, so that it never
    // stands over another location's tables; the flow goes on with the
    // location that is loaded.
    if (locationData.id != location) {
      showLoadingLocation(location);
      return;
    }
  }
  // A location whose file could not be read makes no level of its own, and
  // none of the tables still loaded: the player is back on the map.
  if (locationData.id != locationAsked) {
    QL51::zvWriteError(QL51::str::getFormatted(
        "level %i of location %i: the location's file could not be read; the map opens again", lvl + 1,
        locationAsked + 1));
    crapInitLevelHack = 0;
    crapInitLevelHackNum = FLOW_NONE;
    pendingMetamap = true;
    return;
  }
  if (crapInitLevelHack == 1) {
    crapInitLevelHack = 2;
    if (comicOwed(location, lvl)) {
      wndComic::currentComic = location + 1;
      DoScript(kComicScript);
      player->setShowComic(locationData.id);
      return;
    }
  }
  if (crapInitLevelHack == 2) {
    crapInitLevelHack = 3;
    chooseMusic();
    readStudio(locationData.id, levelIndex);
    if (wndCasting::needShowCasting()) {
      DoScript("DoModal('scripts/casting.lua')");
      return;
    }
  }
  const dtLevel* record = getLocationDataLevel(levelIndex);
  if (crapInitLevelHack == 3) {
    crapInitLevelHack = 4;
    if (record && !record->hideStore && clsStore::isAnythingToBuy(levelIndex)) {
      replaceLevel(new clsStore(this, levelIndex), true);
      DoScript("DoModal('scripts/store.lua');");
      return;
    }
  }
  if (crapInitLevelHack == 4) {
    crapInitLevelHack = 5;
    bool climax = false;
    if (record) {
      for (const dtLevelScene& scene : record->scenes) climax = climax || scene.id == kClimaxSceneId;
    }
    if (climax) {
      DoScript("DoModal('scripts/climax_scene.lua');");
      return;
    }
  }
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  startLevel();
}

bool gmSpindrell::comicOwed(int location, int lvl) {
  if (!OpensWithComic(location, lvl)) return false;
  return !(remakingLevel && player && player->getShowComic(location));
}

void gmSpindrell::startLevel() {
  playMusic();
  replaceLevel(new clsLevel(this, levelIndex, false));
  closeDialogs();
  DoScript(kGameScript);
}

// ---- Bonus and end-game levels

void gmSpindrell::createLevelBonus(int location, int bonus) {
  enterLevelScreens();
  if (crapInitLevelHack == 0 || crapInitLevelHackNum != FLOW_CREATE_LEVEL_BONUS) {
    crapInitLevelHack = 1;
    crapInitLevelHackNum = FLOW_CREATE_LEVEL_BONUS;
    levelIndex = bonus;
    wndClimaxScene::setIndex = -1;
    if (locationData.id != location) {
      showLoadingLocation(location);
      return;
    }
  }
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  const dtBonusLevel* entry = getLocationDataBonusLevel(bonus);
  const int kind = entry ? entry->type : 0;
  if (kind < 1 || kind > 4) {
    // No level can be made of it: the player is back on the map.
    QL51::zvWriteError(entry ? QL51::str::getFormatted("bonus level %i of location %i is of the unknown kind %i; the "
                                                       "map opens again",
                                                       bonus, location, kind)
                             : QL51::str::getFormatted("location %i has no bonus level %i; the map opens again",
                                                       location, bonus));
    pendingMetamap = true;
    return;
  }
  const int time = entry->time;
  loadBonusLevelSettings(bonus);
  playingBonus = true;
  playingEndGame = false;
  chooseMusic();
  clsSceneDorov::LEVEL = clsSceneDorov::BONUSLEVEL;
  clsSceneWriter::LEVEL = clsSceneWriter::BONUSLEVEL;
  swtGameLevel* made = nullptr;
  switch (kind) {
    case 1:
      made = new clsBonusLevel1(this, time, bonus);
      break;
    case 2:
      made = new clsBonusLevel2(this, time, bonus);
      break;
    case 3:
      made = new clsBonusLevel3(this, time, bonus);
      break;
    default:
      made = new clsBonusLevel4(this, time, bonus);
      break;
  }
  replaceLevel(made);
  closeDialogs();
  DoScript(kGameScript);
}

void gmSpindrell::createEndGameLevel() {
  enterLevelScreens();
  if (crapInitLevelHack == 0 || crapInitLevelHackNum != FLOW_CREATE_END_GAME_LEVEL) {
    crapInitLevelHackNum = FLOW_CREATE_END_GAME_LEVEL;
    crapInitLevelHack = 1;
    levelIndex = 0;
    playingBonus = true;
    playingEndGame = true;
    if (locationData.id != kEndGameLocation) {
      showLoadingLocation(kEndGameLocation);
      return;
    }
  }
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  loadLevelSettings("config_endgame.xml", true);
  locationData.id = kEndGameLocation;
  chooseMusic();
  clearCharacterLevels();
  replaceLevel(new clsEndGameLevel(this));
  closeDialogs();
  DoScript(kGameScript);
}

// ---- After a level

void gmSpindrell::nextLevel() {
  if (crapInitLevelHack == 0 || crapInitLevelHackNum != FLOW_NEXT_LEVEL) {
    crapInitLevelHackNum = FLOW_NEXT_LEVEL;
    crapInitLevelHack = 1;
    player->setTrophieClearFirstLevel();
    saveLevelCompleteStory();
    leaveLevel();
    const int lvl = levelIndex;
    // The card kept the studio for the next level (keepWonStudio). A new
    // location starts with its own studio and the characters at their
    // first level.
    int comingLocation = 0, comingLevel = 0;
    getFollowingLevel(locationData.id, lvl, comingLocation, comingLevel);
    if (comingLocation < STORY_LOCATIONS && comingLevel == 0) clearCharacterLevels();
    const int furthest = player->getMaxLocation();
    // The card owed what the win reached; a flow asked for without a card
    // owes it here. The flow follows a story level.
    playingBonus = false;
    playingEndGame = false;
    oweStoryAfterWin();
    owedComic = player->getStoryComicOwed();
    if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
      const int reached = furthest * 10 + lvl;
      if (swtString::toInt(states->GetState("LatestLevelStory").get_utf8()) < reached) {
        states->SetState("LatestLevelStory", reached);
      }
    }
    playingBonus = false;
    if (furthest < STORY_LOCATIONS && locationData.id != furthest) loadLocationSettings(furthest);
    pendingMetamap = true;
    if (owedComic != 0) {
      // The closing comic opens at the flow's next step: its first page
      // is decoded until then.
      wndComic::readAheadFirstPage(owedComic);
      pendingContinue = true;
      return;
    }
  }
  if (crapInitLevelHack == 1) {
    crapInitLevelHack = 2;
    if (owedComic != 0) {
      openOwedComic(owedComic);
      return;
    }
  }
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  if (owedComic != 0) settleOwedComic(owedComic);
  owedComic = 0;
  if (endGameOwed()) createEndGameLevel();
}

void gmSpindrell::openOwedComic(int comic) {
  comicProgress = COMIC_ASKED;
  wndComic::currentComic = comic;
  DoScript(kComicScript);
}

void gmSpindrell::settleOwedComic(int comic) {
  // A comic closed before the player could have seen it (the second tap of
  // a double tap, the game's own hand) is owed still: it comes over the
  // map at the next launch's Play.
  if (comicProgress == COMIC_OPENED) return;
  if (player && player->getStoryComicOwed() == comic) player->setStoryComicOwed(0);
}

void gmSpindrell::oweStoryAfterWin() {
  if (!player || playingBonus || playingEndGame) return;
  int comingLocation = 0, comingLevel = 0;
  getFollowingLevel(locationData.id, levelIndex, comingLocation, comingLevel);
  const int furthest = player->getMaxLocation();
  // The end of the story: after the win that took the furthest location
  // past the studios, until the end game is finished. The fourth and fifth
  // studios' closing comics come with the win that takes the furthest
  // location past them.
  int comic = 0;
  if (furthest >= STORY_LOCATIONS) {
    if (!player->getTrophieEndGame()) comic = STORY_LOCATIONS + 3;
  } else if (comingLevel == 0 && comingLocation == furthest && furthest >= kFirstClosingComicLocation) {
    comic = furthest + 3;
  }
  if (comic != 0) player->setStoryComicOwed(comic);
}

bool gmSpindrell::endGameOwed() {
  return player && player->getMaxLocation() >= STORY_LOCATIONS && !player->getTrophieEndGame();
}

void gmSpindrell::resumeOwedStory() {
  if (!player || crapInitLevelHackNum != FLOW_NONE) return;
  // A damaged value owes nothing.
  const int comic = player->getStoryComicOwed();
  owedComic = comic >= kFirstClosingComicLocation + 3 && comic <= kEndComic ? comic : 0;
  if (owedComic == 0 && comic != 0) player->setStoryComicOwed(0);
  if (owedComic == 0 && !endGameOwed()) return;
  // The flow after a won card, from its step that shows the comic: over
  // the map, at the next update, or once the full-screen ad the map opened
  // under has closed (the comic, or the end game's floor, would otherwise
  // play beneath it).
  crapInitLevelHackNum = FLOW_NEXT_LEVEL;
  crapInitLevelHack = 1;
  if (owedComic != 0) wndComic::readAheadFirstPage(owedComic);
  pendingOwedStory = true;
}

void gmSpindrell::restartLevel() {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    if (states->GetState("EndState") == "-1") states->SetState("EndState", 4);
  }
  saveLevelCompleteStory();
  // The level goes before its screen, which holds the level's own windows;
  // whatever was open over it (its card, a mini-game) goes with the
  // screen, and the still cover stands until the level's screens come.
  leaveLevel();
  closeDialogs();
  DoScript(kStillScript);
  // The end game is a bonus level only by its flags: it has no bonus
  // record to make again.
  if (playingEndGame) {
    createEndGameLevel();
  } else if (playingBonus) {
    createLevelBonus(locationData.id, levelIndex);
  } else {
    remakingLevel = true;
    createLevel(locationData.id, levelIndex);
    remakingLevel = false;
  }
}

void gmSpindrell::quitLevel() {
  // The bonus level's file (or the end game's) replaced the location's
  // tables: read the location again, but only once the level object is
  // gone, since it still refers into those tables until the next update
  // leaves it.
  if (playingBonus) {
    if (levelObject) {
      reloadLocationAfterLeaving = true;
    } else {
      loadLocationSettings(locationData.id);
    }
  }
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    if (states->GetState("EndState") == "-1") states->SetState("EndState", 3);
  }
  saveLevelCompleteStory();
}

void gmSpindrell::endGameLevel() {
  // The end-game level asks for this from inside its own frame: the level
  // is left at the next update, outside it, and only once.
  if (crapInitLevelHack == 0 || crapInitLevelHackNum != FLOW_END_GAME_LEVEL) {
    crapInitLevelHackNum = FLOW_END_GAME_LEVEL;
    crapInitLevelHack = 1;
    // The end game is finished: owed no more. Its comic, the story's last,
    // is owed from now on until seen, as a studio's closing comic is; the
    // two are kept together.
    if (player) {
      swtSettings::TCommitGroup together(swtApplication::mInstance ? swtApplication::mInstance->getSettings()
                                                                    : nullptr);
      player->setTrophieEndGame();
      player->setStoryComicOwed(kEndComic);
    }
    // The end comic follows the level: its first page is decoded meanwhile.
    wndComic::readAheadFirstPage(kEndComic);
    pendingContinue = true;
    return;
  }
  if (crapInitLevelHack == 1) {
    crapInitLevelHack = 2;
    leaveLevel();
    // The studio the end game played on gets its own tables back.
    loadLocationSettings(locationData.id);
    openOwedComic(kEndComic);
    return;
  }
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  settleOwedComic(kEndComic);
  pendingTitleCard = true;
}

void gmSpindrell::endLevelBonus() {
  leaveLevel();
  player->getTrophieFinishAllBonusLevels();
  loadLocationSettings(locationData.id);
  pendingMetamap = true;
}
