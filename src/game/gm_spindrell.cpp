#include "game/gm_spindrell.h"

#include "ads/admob_platform.h"
#include "game/profile/cls_player.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/game/swt_game_level.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

const char kMapScreen[] = "scripts/metamap.lua";
const char kMenuScreen[] = "scripts/mainmenu.lua";
// The screens a level flow opens and waits for on its way into a level.
// Without the casting the open roles keep the default actors the flow gives
// them.
const char* const kFlowScreens[] = {"scripts/store.lua", "scripts/intro_comic.lua", "scripts/casting.lua",
                                    "scripts/climax_scene.lua"};
// The screen a level opens over itself when it begins.
const char kGoalSummaryScreen[] = "scripts/goal_summary.lua";

QL51::TWindowScript* UiScript() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  return windows ? windows->GetScript() : nullptr;
}

}  // namespace

gmSpindrell* gmSpindrell::current() {
  swtApplication* application = swtApplication::mInstance;
  return application ? dynamic_cast<gmSpindrell*>(application->getGame()) : nullptr;
}

gmSpindrell::gmSpindrell() {
  publishLua();
  if (swtApplication* application = swtApplication::mInstance) {
    assets = application->getAssetManager();
    sounds = application->getSoundManager();
  }
  clearLevelData();
  clearBonusLevelData();
  player = new clsPlayer(this);
  if (QL51::TWindowScript* script = UiScript()) {
    script->SetScreenFailureListener([this](const QL51::TWindowScript::TScreenFailure& failure) {
      screenFailed(swtString(failure.screen), failure.coroutineEnded);
    });
  }
}

gmSpindrell::~gmSpindrell() {
  // The Lua functions go first: nothing may reach the object while it ends.
  luaGlobals.clear();
  if (QL51::TWindowScript* script = UiScript()) script->SetScreenFailureListener(nullptr);
  freeAnimationActors();
  delete player;
  player = nullptr;
  delete levelObject;
  levelObject = nullptr;
  level = nullptr;
}

void gmSpindrell::update(int ms) {
  if (ms >= 0) {
    swtGame::update(ms);
    return;
  }
  runPendingRequests();
}

void gmSpindrell::screenFailed(const swtString& screen, bool coroutineEnded) {
  const bool frontEndScreen = screen == kMapScreen || screen == kMenuScreen;
  if (!coroutineEnded && !levelScreensUp && !frontEndScreen) return;
  failedScreen = screen;
  pendingScreenFallback = true;
}

void gmSpindrell::runPendingRequests() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  if (pendingContinueAfterFailure) {
    pendingContinueAfterFailure = false;
    continueCreateLevel();
  }
  if (pendingScreenFallback) {
    pendingScreenFallback = false;
    leaveFailedScreen();
  } else {
    fellBackTo = kFellBackNowhere;
  }
  if (pendingMetamap) {
    pendingMetamap = false;
    leaveLevel();
    // A new player goes straight into the first level.
    if (playerHasMap()) {
      closeDialogs();
      // The map from the main menu (no level's screens were up): what a
      // game ended before its time left owed of the story comes over it.
      const bool fromMenu = !levelScreensUp;
      levelScreensUp = false;
      application->doScript(QL51::str::getFormatted("SwapToModal('%s');", kMapScreen));
      if (fromMenu) resumeOwedStory();
    } else {
      createLevel(0, 0);
    }
  }
  if (pendingScorecard) {
    pendingScorecard = false;
    // The next level of the studio, or this one again, builds the same
    // floor (its store first): its pictures outlast the card and the map.
    if (!playingBonus && !playingEndGame) pinFloorPictures(true);
    leaveLevel();
    // The card writes the level's results as it opens (the judges' votes,
    // the scores, the level it unlocks): the profile keeps all of them or,
    // should the game end on the way, none.
    swtSettings::TCommitGroup together(application->getSettings());
    application->doScript("DoModal('scripts/score_card.lua');");
  }
  if (pendingTitleCard) {
    pendingTitleCard = false;
    pinFloorPictures(false);
    leaveLevel();
    closeDialogs();
    levelScreensUp = false;
    application->doScript(QL51::str::getFormatted("SwapToModal('%s');", kMenuScreen));
  }
  if (pendingCasting) {
    pendingCasting = false;
    application->doScript("DoModal('scripts/casting.lua');");
  }
  if (pendingLoadingFinished) {
    pendingLoadingFinished = false;
    if (afterLoadingScript.empty()) {
      application->doScript("PopModal('loader');");
    } else {
      application->doScript(QL51::str::getFormatted("SwapToModal('%s');", afterLoadingScript));
    }
  }
  if (pendingOwedStory && !TAdMobPlatform::InterstitialOnScreen()) {
    pendingOwedStory = false;
    pendingContinue = true;
  }
  if (pendingContinue) {
    pendingContinue = false;
    switch (crapInitLevelHackNum) {
      case FLOW_CREATE_LEVEL:
        createLevel(locationData.id, levelIndex);
        break;
      case FLOW_CREATE_LEVEL_BONUS:
        createLevelBonus(locationData.id, levelIndex);
        break;
      case FLOW_CREATE_END_GAME_LEVEL:
        createEndGameLevel();
        break;
      case FLOW_END_GAME_LEVEL:
        endGameLevel();
        break;
      case FLOW_NEXT_LEVEL:
        nextLevel();
        break;
      default:
        break;
    }
  }
}

bool gmSpindrell::playerHasMap() const {
  return player && (player->getMaxLevel() != 0 || player->getMaxLocation() != 0);
}

bool gmSpindrell::passesThrough(const swtString& screen) const {
  if (screen == kGoalSummaryScreen) return levelObject != nullptr && crapInitLevelHackNum == FLOW_NONE;
  if (crapInitLevelHackNum == FLOW_NONE) return false;
  for (const char* flowScreen : kFlowScreens) {
    if (screen == flowScreen) return true;
  }
  return false;
}

void gmSpindrell::leaveFailedScreen() {
  if (!failedScreen.empty() && passesThrough(failedScreen)) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("the screen %s cannot be opened; the game goes on without it", failedScreen));
    const bool flowWaits = failedScreen != kGoalSummaryScreen;
    failedScreen = swtString();
    fellBackTo = kFellBackNowhere;
    // Whatever the failed script made before its error goes; the level's
    // screen, or the screen the flow stands on, stays.
    closeDialogs();
    if (flowWaits) pendingContinueAfterFailure = true;
    return;
  }
  // The map for a player who has one; the main menu for a new player (whose
  // map is the first level's flow), when the map is what failed, or when
  // the map the last fallback opened failed again at once; nothing more
  // when the main menu is what failed.
  const bool hasMap = playerHasMap();
  const bool menuFails = failedScreen == kMenuScreen || fellBackTo == kFellBackToMenu;
  const bool mapFails = failedScreen == kMapScreen || fellBackTo == kFellBackToMap;
  const char* target = nullptr;
  if (!menuFails) target = hasMap && levelScreensUp && !mapFails ? kMapScreen : kMenuScreen;
  const swtString what = failedScreen.empty() ? swtString("a screen's script failed")
                                              : QL51::str::getFormatted("the screen %s cannot be opened", failedScreen);
  QL51::zvWriteWarning(target ? QL51::str::getFormatted("%s; the %s opens", what,
                                                        target == kMapScreen ? "map" : "main menu")
                              : QL51::str::getFormatted("%s; no other screen is opened", what));
  failedScreen = swtString();
  if (!target) return;
  fellBackTo = target == kMapScreen ? kFellBackToMap : kFellBackToMenu;
  // The flow under way and the requests of its screens end here.
  crapInitLevelHack = 0;
  crapInitLevelHackNum = FLOW_NONE;
  pendingContinue = pendingContinueAfterFailure = pendingLoadingFinished = pendingCasting = pendingScorecard = false;
  pendingMetamap = pendingTitleCard = pendingOwedStory = false;
  afterLoadingScript = swtString();
  leaveLevel();
  closeDialogs();
  levelScreensUp = false;
  if (swtApplication* application = swtApplication::mInstance) {
    application->doScript(QL51::str::getFormatted("SwapToModal('%s');", target));
  }
}

void gmSpindrell::showLoading(swtString gameName, swtString levelName, swtString script) {
  afterLoadingScript = script;
  if (swtApplication* application = swtApplication::mInstance) {
    application->doCommandScript(QL51::str::getFormatted(
        "DisplayDialog { 'scripts/loading.lua'; gamename = '%s'; levelname = '%s'; };", gameName, levelName));
  }
}

bool gmSpindrell::ShowInterstitialAd() {
  const bool shown = TAdMobPlatform::ShowInterstitial();
  TAdMobPlatform::FetchInterstitialAd();
  return shown;
}

void gmSpindrell::FetchInterstitialAd() { TAdMobPlatform::FetchInterstitialAd(); }

void gmSpindrell::leaveLevel() {
  delete levelObject;
  levelObject = nullptr;
  freeAnimationActors();
  level = nullptr;
  if (reloadLocationAfterLeaving) {
    reloadLocationAfterLeaving = false;
    loadLocationSettings(locationData.id);
  }
}

void gmSpindrell::replaceLevel(swtGameLevel* next, bool beforeTheLevel) {
  delete levelObject;
  levelObject = nullptr;
  level = nullptr;
  freeAnimationActors();
  loadAnimationActors();
  levelObject = next;
  level = next;
  // The new level takes up what it reads of the floor kept for it as it
  // first draws, its screen's script after this.
  if (!beforeTheLevel) {
    if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) assets->UnpinKeptAfterNextFrame();
  }
}

void gmSpindrell::pinFloorPictures(bool on) {
  QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance();
  if (!assets) return;
  if (on) {
    assets->PinKeptInUse();
  } else {
    assets->UnpinKept();
  }
}
