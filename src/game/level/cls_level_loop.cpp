// The time of a level: starting and pausing it, the frame step with its
// timers, the end of the level with its result, and the cancellation.
#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_spline.h"
#include "game/base/cls_text.h"
#include "game/base/floor_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/level/cls_level_places.h"
#include "game/level/level_screen.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "gui/wnd_goal_summary.h"
#include "gui/wnd_meta_map.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/sound/swt_sound_manager.h"
#include "razu5/math/units.h"
#include "zv/game_state.h"
#include "game/level/level_common.h"

namespace {

const int kMinigameDelay = 500;
const int kEndSequence = 5000;
const int kCancelledEnd = 1000;
// Game units the winners' line stands lower than its places (their heads
// were under the bar over the floor).
const int kFinaleBelowTheBar = 45;

swtSoundManager* Sounds() {
  return swtApplication::mInstance ? swtApplication::mInstance->getSoundManager() : nullptr;
}

}  // namespace

void clsLevel::sendRefusalOnce() {
  if (mRefusalSent || !mGame) return;
  mRefusalSent = true;
  mGame->showTitleCard();
}

void clsLevel::onStart() {
  swtGameLevel::onStart();
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    states->SetState("begin-status", "LevelStarted");
    states->SetState("add-value", mLocation->id * 10 + mLevel);
    states->SetState("end-status", "LevelStarted");
  }
  makeTutorial();
  updateHud();
  mSceneQueue = playableScenes(getDataLevel());
  if (clsLevelScreen* shown = screen()) {
    shown->setGoalValue(getLevelGoal());
    shown->setSceneValue(mScenesStarted);
    shown->setSceneTotal(int(mSceneQueue.size()));
  }
  mCurrentSceneId = -1;
  prepareNextSceneSet();
  if (mSceneSet) {
    if (mMonitor) mMonitor->setSceneSet(mSceneSet);
    if (mCamera) mSceneSet->setCamera(mCamera);
    mSceneSet->setHungryman(mHungryman);
  }
  mGoalSummaryTimer = kGoalSummaryDelay;
  // Decoded on a helper thread while the floor stands still until then.
  wndGoalSummary::readAheadPictures();
  if (clsLevelScreen* shown = screen()) shown->setButtonsEnabled(false);
}

void clsLevel::onPause(bool paused) {
  swtGameLevel::onPause(paused);
  if (!paused || mStoreMode || isOver()) return;
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  if (states && states->GetState(QL51::TGameState::kPause) == QL51::str("0")) runScript(kPauseScript);
}

void clsLevel::onMenuPause() {
  if (mGrabbed) mGrabbed->ungrab();
  mGrabbed = nullptr;
}

void clsLevel::update(int ms) {
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  ms = floorElapsed(ms);
  if (levelCheatsEnabled()) ms = int(float(ms) * mSpeedFactor);
  mPlayTime += ms;
  if (mGoalSummaryTimer > 0) {
    mGoalSummaryTimer -= ms;
    if (mGoalSummaryTimer <= 0) {
      mGoalSummaryTimer = 0;
      runScript(kGoalSummaryScript);
      if (clsLevelScreen* shown = screen()) {
        shown->setButtonsEnabled(true);
        shown->setFloorStill(false);
      }
    } else if (mGoalSummaryTimer <= kFloorKeptAheadFrom) {
      if (clsLevelScreen* shown = screen()) shown->setFloorStill(true);
    }
    // The floor stands still until the summary has opened.
    ms = 0;
  }
  updateTutorials(ms);
  // The stations read the actors as they stood at the start of the frame.
  for (auto& held : mStationActors) held.second->follow();
  mObjectList->update(ms);
  // The cleaner's home on the set's front edge would put him in front of
  // the scene filmed there and of the cast lined up at the level's end.
  if (mHelperCleaner) {
    mHelperCleaner->standAside(mLevelEnding || (mSceneSet && mSceneSet->getState() == clsSceneSet::STATE_FILMING));
  }
  if (mMonitor) mMonitor->update(ms);
  checkActorEnter(ms);
  if (!heroineIsWorking()) heroineUpdate();
  updateMinigames(ms);
  updateVisitors(ms);
  updateTexts(ms);
  clearItemsGlow();
  setItemsGlow();
  detectEnd();
  if (mLevelEnding && mEndTimer >= 1) {
    mEndTimer -= ms;
    if (!mEndSoundPlayed) {
      playSound(getLevelScore() < getLevelGoal() ? gmSpindrell::SOUND_ENDROSIE_LOSE : gmSpindrell::SOUND_ENDROSIE_WIN);
      mEndSoundPlayed = true;
    }
    if (mEndTimer <= 0) {
      mEndTimer = 0;
      finishLevel(false);
      return;
    }
  }
  if (mLevelCancelled && auntDodirIsShutdown()) {
    if (!mShutdownStarted) {
      mShutdownStarted = true;
      mEndTimer = kCancelledEnd;
      if (mSceneSet) mSceneSet->untidyScene(true);
      if (clsLevelScreen* shown = screen()) shown->startShutdown();
      playSound(gmSpindrell::SOUND_ENDLEVEL_CANCEL);
    } else {
      mEndTimer -= ms;
      if (mEndTimer < 1) {
        finishLevel(true);
        return;
      }
    }
  }
  updateEffects(ms);
}

void clsLevel::updateMinigames(int ms) {
  if (mGrabbed) {
    mMinigameDelay = 0;
  } else {
    mMinigameDelay += ms;
  }
  if (mMinigameOpen || mMinigameDelay <= kMinigameDelay) return;
  const char* script = nullptr;
  if (clsActorMinigameSeats::female) {
    script = "DoModal('scripts/minigame_female.lua');";
  } else if (clsActorMinigameSeats::male) {
    script = "DoModal('scripts/minigame_male.lua');";
  } else if (clsActorMinigameSeats::wardrobe) {
    script = "DoModal('scripts/minigame_wardrobe.lua');";
  }
  if (!script) return;
  mMinigameOpen = true;
  runScript(script);
  playSound(gmSpindrell::SOUND_MINIGAME_ACTIVATED);
}

void clsLevel::updateVisitors(int ms) {
  if (mFanTimer > 0) {
    mFanTimer -= ms;
    if (mFanTimer <= 0) {
      mFanTimer = mFanInterval;
      addFan(false);
    }
  }
  if (mCriticTimer > 0) {
    mCriticTimer -= ms;
    if (mCriticTimer <= 0) {
      mCriticTimer = mCriticInterval;
      addCritic();
    }
  }
}

void clsLevel::updateTexts(int ms) {
  mRefusedTouchSigns.update(ms);
  if (mStarPlacesLitMs > 0) {
    mStarPlacesLitMs -= ms;
    if (mStarPlacesLitMs <= 0) {
      mStarPlacesLitMs = 0;
      for (clsFurniture* chair : mStarChairs) chair->setGlow(false);
    }
  }
  for (auto it = mTexts.begin(); it != mTexts.end();) {
    if ((*it)->finished) {
      delete *it;
      it = mTexts.erase(it);
    } else {
      (*it)->update(ms);
      ++it;
    }
  }
}

void clsLevel::detectEnd() {
  if (!mSceneQueue.empty() || mLevelEnding || !mActors.empty()) return;
  if (mSceneSet && mSceneSet->getState() != clsSceneSet::STATE_IDLE) return;
  if (mHungryman && mHungryman->getState() == clsSceneHungryman::STATE_BUSY) return;
  mLevelEnding = true;
  auntDodirFinishLevel();
  mEndTimer = kEndSequence;
  if (getLevelScore() < getLevelGoal()) {
    heroineEndLevel(false);
  } else {
    heroineEndLevel(true);
    const size_t n = mCast.size();
    for (size_t i = 0; i < n; ++i) {
      // An even cast leaves the middle point free; more than fit stay put.
      const size_t point = n % 2 == 0 ? i + 1 : i;
      if (point >= 9 || (n % 2 == 0 && i >= 8)) continue;
      clsSceneActor* actor = mCast[i];
      // The line stands in front of the set, low enough that the cheering
      // actors' heads and raised arms clear the bar over the floor.
      actor->setLastPosition(TGameUnit(mFinalePositions[point][0]),
                             TGameUnit(mFinalePositions[point][1] + kFinaleBelowTheBar));
      if (actor->getState() != clsSceneActor::STATE_END_LEVEL) actor->setEndLevelMode();
    }
    if (clsLevelScreen* shown = screen()) shown->startFlashEffects();
  }
  heroineClearActions();
}

void clsLevel::closeStationStreaks() {
  dtColors* none = mGame ? mGame->getDataColor(-1) : nullptr;
  for (clsFurniture* station : mHairStations) station->getColorBonus(none);
  for (clsFurniture* station : mWardrobes) station->getColorBonus(none);
  for (clsFurniture* station : mMakeupStations) station->getColorBonus(none);
}

void clsLevel::finishLevel(bool cancelled) {
  gmLevelResult& result = mGame->getLevelResult();
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  bool won = false;
  if (cancelled) {
    // The score card's rows then add up to nothing.
    result.scoreExtras -= result.score;
    result.score = 0;
    result.cancelled = true;
    updateHud();
    if (states) {
      states->SetState("EndState", 2);
      states->SetState("ScoreEarned", 0);
    }
  } else {
    won = result.score >= result.goal;
    if (states) {
      states->SetState("EndState", result.score >= result.expertGoal ? 0 : won ? 1 : 2);
      states->SetState("ScoreEarned", result.score);
    }
    clsPlayer* player = getPlayer();
    if (result.scoreSeasonFinale > 29999 && player) player->setTrophie30KinSeasonFinale();
  }
  closeStationStreaks();
  if (swtSoundManager* sounds = Sounds()) {
    sounds->fadeoutAll(2.0f);
    sounds->fadein(swtString(won ? "music_score_win" : "music_score_lose"), 2.0f, !cancelled);
  }
  // The map plays the next level's unlock when it opens again.
  if (won) wndMetaMap::onLevelCompleted(mGame->getLocationData()->id, mLevel);
  mGame->showScorecard();
}

void clsLevel::endAsDeveloper(int endState) {
  if (!mGame || isOver() || mRefused) return;
  gmLevelResult& result = mGame->getLevelResult();
  if (endState == 0) {
    result.score = result.expertGoal;
  } else if (endState == 1) {
    result.score = result.goal;
  } else if (result.score >= result.goal) {
    result.score = std::max(0, result.goal - 1);
  }
  updateHud();
  // Over, with no end sequence left to run: the card comes next, and the
  // taps and the pause that follow meet a level that is over.
  mLevelEnding = true;
  mEndTimer = 0;
  heroineClearActions();
  finishLevel(false);
}

void clsLevel::cancelLevel() {
  mEndTimer = kCancelledEnd;
  mLevelCancelled = true;
  if (selectScoreEvent(eScoreEvents(24), 1.0f, -getLevelScore()) && mSceneSet) {
    addScoreText(int(mSceneSet->getX()), int(mSceneSet->getY()), getLastScore(), TUnit(24), getLastScoreText(),
                 TUnit(13));
    playSound(gmSpindrell::SOUND_LOSE_POINTS);
  }
}

void clsLevel::updateEffects(int ms) {
  for (swtAnimation* fx : {mHairFx, mMakeupFx, mWardrobeFx}) {
    if (fx) fx->update(ms);
  }
  if (mPigeonAnim) {
    mPigeonTimer -= ms;
    if (mPigeonPath >= 0) mPigeonPaths[size_t(mPigeonPath)].update(ms);
    if (mPigeonTimer < 0) {
      mPigeonTimer = 60000;
      mPigeonPath = floorRandom(0, 8);
      mPigeonPaths[size_t(mPigeonPath)].setPosition(0.0f);
    }
    mPigeonAnim->update(ms);
  }
  if (mClimaxSceneAnim && mClimaxSceneAnim->isVisible()) {
    mClimaxSceneAnim->update(ms);
    // The clapperboard opens the finale for a moment, then closes and goes:
    // the set and the director under it are the player's to watch again.
    mClimaxBoardShownMs += ms;
    if (mClimaxBoardShownMs >= kClimaxBoardMs &&
        mClimaxSceneAnim->getCurrentAnimationName() != swtString("filming_end")) {
      // One that does not play (its art missing) has no closing to show.
      if (mClimaxSceneAnim->isPlaying()) {
        endClimaxAnimation();
      } else {
        mClimaxSceneAnim->setVisible(false);
      }
    }
    if (!mClimaxSceneAnim->isPlaying() && mClimaxSceneAnim->getCurrentAnimationName() == swtString("filming_end")) {
      mClimaxSceneAnim->setVisible(false);
    }
  }
  if (mClimaxObjectAnim && mClimaxObjectAnim->isVisible()) {
    mClimaxObjectAnim->update(ms);
    if (!mClimaxObjectAnim->isPlaying()) mClimaxObjectAnim->setVisible(false);
  }
}
