/*
 * Runs the director as a state machine that follows the scene set. Each frame reads the set's
 * state, turns it into a request bubble, usually with a patience countdown, and charges points
 * while a shown request has no patience left. setDataScenes starts a scene with the props request,
 * and followSet then moves her on as the set changes. Anger suspends that following until
 * calmDown; if patience runs out while she is angry, she shuts down and the level is cancelled.
 */
#include "game/floor/cls_scene_aunt_dodir.h"

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/floor/character_floor_services.h"
#include "game/floor/character_support.h"
#include "game/game_fonts.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/display/swt_texture_font.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"

swtString clsSceneAuntDodir::ASSET_NAME;
int32_t clsSceneAuntDodir::PATIENCE[3];
int32_t clsSceneAuntDodir::PATIENCEPROPS[3];
int32_t clsSceneAuntDodir::PATIENCE_SCORE;
int32_t clsSceneAuntDodir::COST[3];
swtString clsSceneAuntDodir::TITLE[3];
swtString clsSceneAuntDodir::DESCRIPTION[3];
int32_t clsSceneAuntDodir::MAXLEVEL;
int32_t clsSceneAuntDodir::LEVEL;

namespace {

const int kEventPenalty = 15;
const int kSoundLosePoints = 5;
const int kSoundLosePointsVariant = 3;

// Whether the set has roles left to fill, or props left to place.
bool RolesMissing(const clsSceneSet& set) { return !set.getCurrentScene().roles.empty(); }
bool PropsMissing(const clsSceneSet& set) { return !set.getCurrentScene().props.empty(); }

}  // namespace

// ASSET_NAME has to be filled before construction, because the base class takes it here.
clsSceneAuntDodir::clsSceneAuntDodir() : clsPerson(ASSET_NAME) {
  setKind(SCENE_ITEM_AUNT_DODIR);
  mAnimation = animation();
  characterPlay(mAnimation, *this, swtString("stand"), true);
  swtApplication* app = swtApplication::mInstance;
  mSounds = app ? app->getSoundManager() : nullptr;
  mPropsText = new swtTextureFont(gmGameFont("TextFont"), TUnit(84), TUnit(32), QL51::TColor32(0, 0, 0, 255), 0.0f,
                                  QL51::TColor32(0x000000FFu));
  mPropsText->setFontHeight(TUnit(32));
  mPropsText->setText(app ? app->getStringFromTable(swtString("aunt_dodir_props")) : swtString());
  // The sprite draws from the text's texture, so the text is created before it and deleted after
  // it.
  mPropsSprite = new swtSprite(mPropsText->getTexture());
  mPropsSprite->setScale(0.5f);
  reset();
}

clsSceneAuntDodir::~clsSceneAuntDodir() {
  // The bubble may still show the sprite.
  hideDialog();
  delete mPropsSprite;
  delete mPropsText;
}

int clsSceneAuntDodir::patience() { return PATIENCE[floorClampIndex(LEVEL, 3, "Aunt Dodir's patience")]; }

void clsSceneAuntDodir::showRequest(const char* wish) {
  showDialog(TGameUnit(17), TGameUnit(-61), swtString(wish), false);
}

// ---- Requests

void clsSceneAuntDodir::setDataScenes(clsSceneSet* set) {
  mSet = set;
  // While she is angry only the set changes; calmDown later picks the request from the new set's
  // state.
  if (mState == STATE_ANGRY) return;
  clearPatience();
  mPenaltyCountdown = 0;
  askForProps();
}

void clsSceneAuntDodir::askForProps() {
  if (mState == STATE_ANGRY || mState == STATE_PROPS) return;
  showDialogSprite(TGameUnit(17), TGameUnit(-61), mPropsSprite, false, 2.0f);
  // No countdown starts with this request; update() starts one when the set has no roles left to
  // fill.
  clearPatience();
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onAuntDodirAskForProps();
  mState = STATE_PROPS;
}

void clsSceneAuntDodir::askForCamera() {
  if (mState == STATE_CAMERA || mState == STATE_ANGRY) return;
  showRequest("camera");
  startPatience(patience());
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onAuntDodirAskForCamera();
  mState = STATE_CAMERA;
}

void clsSceneAuntDodir::askForClean() {
  if (mState == STATE_ANGRY || mState == STATE_CLEAN) return;
  showRequest("broom");
  startPatience(patience());
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onAuntDodirAskForClean();
  mState = STATE_CLEAN;
}

void clsSceneAuntDodir::setAngry() {
  showRequest("dorov");
  // Nothing guards against a repeated call, so calling this while she is already angry restarts
  // the countdown.
  startPatience(patience());
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onAuntDodirAskForAttention();
  mState = STATE_ANGRY;
}

void clsSceneAuntDodir::startCalming() {
  // The state stays STATE_ANGRY until calmDown, which keeps followSet from raising a new request
  // while she is being calmed.
  if (mState != STATE_ANGRY) return;
  hideDialog();
  clearPatience();
}

void clsSceneAuntDodir::calmDown() {
  // This has to come first, since askForClean and askForProps return at once while the state is
  // angry.
  mState = STATE_IDLE;
  if (!mSet) return;
  if (mSet->getState() == clsSceneSet::STATE_UNTIDY) {
    askForClean();
  } else if (mSet->getState() == clsSceneSet::STATE_PREPARING) {
    askForProps();
  }
}

void clsSceneAuntDodir::startFilming() {
  if (mState == STATE_ANGRY) return;
  hideDialog();
  clearPatience();
  mState = STATE_CAMERA;
}

void clsSceneAuntDodir::startCleaning() {
  // STATE_CLEAN is kept after the bubble goes, so followSet does not ask again while the set is
  // still untidy.
  if (mState != STATE_CLEAN) return;
  hideDialog();
  clearPatience();
}

void clsSceneAuntDodir::reset() {
  mSet = nullptr;
  mCameraAsked = false;
  mState = STATE_IDLE;
  hideDialog();
  clearPatience();
}

// ---- Frame

void clsSceneAuntDodir::update(int ms) {
  ms = floorElapsed(ms);
  clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial();
  setPatienceEnabled(tutorial ? tutorial->canAuntDodirLosePatience() : true);
  // The base update comes before the steps below, which all read patience or the animation it may
  // have changed.
  clsPerson::update(ms);
  updateAnimation();
  updateVoice(ms);
  followSet();
  // The test for -1 lets the countdown start only when none is running; without it, patience would
  // be refilled every frame.
  if (mState == STATE_PROPS && mSet && !RolesMissing(*mSet) && getPatience() == -1.0f) {
    startPatience(PATIENCEPROPS[floorClampIndex(LEVEL, 3, "Aunt Dodir's patience for props")]);
  }
  updatePenalty(ms);
  // The shutdown clip is played without looping, so its end is what completes the shutdown.
  if (mState == STATE_SHUTDOWN && !isAnimationPlaying()) mShutdown = true;
}

void clsSceneAuntDodir::updateAnimation() {
  // Leaving early in shutdown keeps a looping animation from replacing the one-shot clip.
  if (isStoreEffect() || mState == STATE_SHUTDOWN) return;
  const char* name = nullptr;
  // Empty patience is tested before the state, so it decides the animation even when she is angry.
  if (getPatience() == 0.0f) {
    name = "very_angry";
  } else if (mState == STATE_ANGRY) {
    name = "very very angry";
  } else if (mState == STATE_IDLE || mState == STATE_CLEAN) {
    name = "stand";
  } else if (mState == STATE_PROPS) {
    name = mSet && !RolesMissing(*mSet) ? "alert_promps" : "alert_promps_light";
  } else if (mState == STATE_CAMERA) {
    name = "directing";
  }
  if (name) characterShow(mAnimation, *this, swtString(name), true);
}

void clsSceneAuntDodir::updateVoice(int ms) {
  mSoundCountdown -= ms;
  if (mSoundCountdown >= 1) return;
  // The interval restarts even when no voice fits, so a voice can follow its animation by up to
  // VOICE_INTERVAL.
  mSoundCountdown = VOICE_INTERVAL;
  const swtString current = getCurrentAnimation();
  const char* voice = current == swtString("very_angry")        ? "snd_auntethel_veryangry"
                      : current == swtString("very very angry") ? "snd_auntethel_veryveryangry"
                                                                : nullptr;
  if (voice && mSounds) mSounds->play(swtString(voice), false);
}

void clsSceneAuntDodir::followSet() {
  if (!mSet || mState == STATE_ANGRY || mState == STATE_SHUTDOWN) return;
  switch (mSet->getState()) {
    case clsSceneSet::STATE_FILMING:
      mState = STATE_CAMERA;
      break;
    case clsSceneSet::STATE_READY:
      if (!mCameraAsked) {
        mCameraAsked = true;
        askForCamera();
      }
      break;
    case clsSceneSet::STATE_UNTIDY:
      if (mState != STATE_CLEAN) askForClean();
      break;
    case clsSceneSet::STATE_PREPARING:
      // Once the last prop is placed the request ends, although the set itself still reports
      // preparing.
      if (mState == STATE_PROPS && !PropsMissing(*mSet)) {
        mState = STATE_IDLE;
        hideDialog();
        clearPatience();
      }
      break;
    default:
      break;
  }
}

void clsSceneAuntDodir::updatePenalty(int ms) {
  if (!isShowDialog() || getPatience() != 0.0f) return;
  // After setDataScenes zeroes the countdown, the first charge falls on the first frame with empty
  // patience. Later ones wait PATIENCE_SCORE: if that were 1000, frames of 16 ms would charge
  // again on the 63rd, as 1000 - 63 * 16 = -8. The overshoot is not carried over.
  mPenaltyCountdown -= ms;
  if (mPenaltyCountdown >= 1) return;
  characterScore(*this, kEventPenalty);
  mPenaltyCountdown = PATIENCE_SCORE;
  if (clsCharacterLevel* level = clsCharacterLevel::current()) {
    level->playSoundVariant(kSoundLosePoints, kSoundLosePointsVariant);
  }
  if (mState != STATE_ANGRY) return;
  // Changing the state and hiding the bubble together prevent further charges and make this branch
  // run once per shutdown.
  mState = STATE_SHUTDOWN;
  hideDialog();
  characterPlay(mAnimation, *this, swtString("shutdown"), false);
  if (clsCharacterLevel* level = clsCharacterLevel::current()) level->cancelLevel();
}
