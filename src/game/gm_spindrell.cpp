#include "game/gm_spindrell.h"

#include "ads/admob_platform.h"
#include "game/profile/cls_player.h"
#include "razu5/application/swt_application.h"
#include "razu5/game/swt_game_level.h"
#include "razu5/sound/swt_sound_manager.h"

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
}

gmSpindrell::~gmSpindrell() {
  // The Lua functions go first: nothing may reach the object while it ends.
  luaGlobals.clear();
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

void gmSpindrell::runPendingRequests() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  if (pendingMetamap) {
    pendingMetamap = false;
    leaveLevel();
    // A new player goes straight into the first level.
    if (player && (player->getMaxLevel() != 0 || player->getMaxLocation() != 0)) {
      closeDialogs();
      application->doScript("SwapToModal('scripts/metamap.lua');");
    } else {
      createLevel(0, 0);
    }
  }
  if (pendingScorecard) {
    pendingScorecard = false;
    leaveLevel();
    application->doScript("DoModal('scripts/score_card.lua');");
  }
  if (pendingTitleCard) {
    pendingTitleCard = false;
    leaveLevel();
    closeDialogs();
    application->doScript("SwapToModal('scripts/mainmenu.lua');");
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

void gmSpindrell::replaceLevel(swtGameLevel* next) {
  delete levelObject;
  levelObject = nullptr;
  level = nullptr;
  freeAnimationActors();
  loadAnimationActors();
  levelObject = next;
  level = next;
}
