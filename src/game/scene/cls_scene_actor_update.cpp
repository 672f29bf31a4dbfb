// An actor's needs and its per-frame update.
#include <cmath>

#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_clip.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"

namespace {

// How far the star's sign dims between the beats of her glow (its alpha).
constexpr float kStarGlowDim = 0.45f;

// Indexed directly by the numeric value of eStates, so the order here must follow the enum. The
// empty entries at 13 and 16 keep the later names in their slots; asking for either gives an empty
// name.
const char* const kStateNames[18] = {"STATE_NONE",
                                     "STATE_OUTSIDE",
                                     "STATE_CHAIR",
                                     "STATE_SCRIPT",
                                     "STATE_HAIR",
                                     "STATE_WARDROBE",
                                     "STATE_MAKEUP",
                                     "STATE_SCENE",
                                     "STATE_FOOD",
                                     "STATE_WAITING_SCENE",
                                     "STATE_DRINK",
                                     "STATE_ONION",
                                     "STATE_READY",
                                     "",
                                     "STATE_QUITSCENE",
                                     "STATE_FAN",
                                     "",
                                     "STATE_GONE"};

}  // namespace

// The range test comes first because the value is used as a bare array index. Anything below zero
// or above STATE_GONE gives an empty string.
swtString clsSceneActor::getStateName(eStates s) {
  return s >= 0 && s <= STATE_GONE ? swtString(kStateNames[s]) : swtString();
}

// Without a current level the sound is dropped silently, so callers need no check of their own.
void clsSceneActor::playSound(int effect) {
  if (clsActorLevel* level = clsActorLevel::current()) level->playSoundEffect(effect);
}

// Opens the bubble for a need and restarts the waiting time with it. It also cancels what the
// previous need left running: an old ready countdown would otherwise close this new bubble early,
// and an old drained flag would make updatePatience act while patience is still left.
void clsSceneActor::startDialog(int x, int y, const swtString& wish) {
  showDialog(x, y, wish, false);
  startPatience(mActorPatience);
  mPatienceDrained = false;
  mHeartLossCountdown = 0;
  mReadyBubbleCountdown = 0;
}

// Replaces only the top of the need stack, so needs stacked underneath survive. The need asked for
// may not be the one entered: stations the level lacks are skipped, and a food or onion request
// may land on top.
void clsSceneActor::setState(eStates s) {
  if (mStates.empty()) mStates.push_back(s);
  mStates.back() = s;
  clsActorLevel* level = clsActorLevel::current();
  if (level) {
    // These checks run in the order of the needs, so one skip can lead into the next. With no hair
    // station, wardrobe or makeup station, STATE_HAIR becomes STATE_WARDROBE, then STATE_MAKEUP,
    // then STATE_SCENE in a single call.
    if (mStates.back() == STATE_HAIR && level->hairStationCount() == 0) mStates.back() = STATE_WARDROBE;
    if (mStates.back() == STATE_WARDROBE && level->wardrobesCount() == 0) mStates.back() = STATE_MAKEUP;
    // A wardrobe could only dress the actor from the set's clothes: with
    // none for it, the need is skipped like a missing station.
    const std::vector<swtString>* clothes = mStates.back() == STATE_WARDROBE ? setClothes() : nullptr;
    // A null list does not skip the need; only a list that exists and is empty does. The skip
    // happens before the makeup check, so a level without makeup stations still moves on to
    // STATE_SCENE.
    if (clothes && clothes->empty()) {
      QL51::zvWriteWarning("actor: the scene set lists no clothes for the actor; it skips the wardrobe");
      mStates.back() = STATE_MAKEUP;
    }
    if (mStates.back() == STATE_MAKEUP && level->makeupStationCount() == 0) mStates.back() = STATE_SCENE;
  }
  // Must come before enterNeed, which acts on the top of the stack: if a request was pushed, its
  // bubble is shown and the interrupted need waits below.
  rollChance();
  enterNeed();
  if (level) level->checkActorsGotStuck();
}

// Carries out the entry actions of the need on top of the stack, mostly its bubble. Where a case
// depends on the actor already sitting at the matching station, the bubble shows a different wish.
void clsSceneActor::enterNeed() {
  clsActorLevel* level = clsActorLevel::current();
  const eSceneItem kind = placeKind();
  // Stays at -1 for needs the tutorial is not told about; other values are reported after the
  // switch, once the bubble is up.
  int code = -1;
  switch (getState()) {
    case STATE_NONE:
      hideDialog();
      clearPatience();
      mPatienceDrained = false;
      break;
    case STATE_OUTSIDE:
      hideDialog();
      setInitPosition();
      // Makes the starting spot the rest position too, otherwise updateGlideBack would pull the
      // actor towards its former one. The fraction lost in the casts is small enough to be snapped
      // away there.
      setLastPosition(int(getX()), int(getY()));
      break;
    case STATE_CHAIR:
      hideDialog();
      break;
    case STATE_SCRIPT:
      startDialog(mBubbleX, mBubbleY, swtString("script"));
      setDialogColor(mColor);
      code = 12;
      break;
    case STATE_HAIR:
      startDialog(mBubbleX, mBubbleY, swtString(kind == SCENE_ITEM_HAIR ? "dorov" : "hair"));
      code = 5;
      break;
    case STATE_WARDROBE:
      if (kind == SCENE_ITEM_WARDROBE) {
        startDialog(mBubbleX, mBubbleY, swtString("dorov"));
      } else {
        // The garment wished for in the colour the wardrobe dresses the
        // actor in: the role's.
        startDialog(mBubbleX, mBubbleY, swtString("cloth"));
        setDialogColor(mColor);
      }
      code = 3;
      break;
    case STATE_MAKEUP:
      startDialog(mBubbleX, mBubbleY, swtString(kind == SCENE_ITEM_MAKEUP ? "dorov" : "makeup"));
      code = 4;
      break;
    case STATE_SCENE:
      if (kind == SCENE_ITEM_SCENE_SET) {
        startDialog(mBubbleX, mBubbleY, swtString("dorov"));
      } else {
        // No bubble here: the happy animation starts instead, and update tells the level when it
        // has finished.
        moveToScene();
      }
      code = 6;
      break;
    case STATE_FOOD:
      if (level) level->onActorHungry(this);
      startDialog(mBubbleX, mBubbleY, swtString("item_sandwich"));
      playActorAnimation(ANIM_IDLE, false, true, true);
      code = 14;
      break;
    case STATE_DRINK:
      startDialog(mBubbleX, mBubbleY, swtString(floorHasSpecialFeature(6) ? "item_water2" : "item_water"));
      code = 15;
      break;
    case STATE_ONION:
      if (level) level->onActorOnion();
      startDialog(mBubbleX, mBubbleY, swtString("onion"));
      playActorAnimation(ANIM_IDLE, false, true, true);
      code = 16;
      break;
    case STATE_READY:
      // Uses showDialog rather than startDialog, so patience is not restarted. The bubble closes
      // by itself after 1500 ms, counted down in update.
      showDialog(TGameUnit(35), TGameUnit(-50), swtString("grandma_good"), false);
      mReadyBubbleCountdown = 1500;
      playActorAnimation(ANIM_IDLE, false, true, true);
      break;
    default:
      break;
  }
  clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr;
  if (code >= 0 && tutorial) tutorial->onActorAskFor(code);
}

// Decides whether a food or onion request interrupts the current need, and returns true if one was
// pushed. The rolled flags are set only on success: a failed roll is repeated at the next suitable
// need, while a request that came up is not rolled again.
bool clsSceneActor::rollChance() {
  clsActorLevel* level = clsActorLevel::current();
  clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr;
  const eStates need = getState();
  if ((need == STATE_HAIR || need == STATE_WARDROBE || need == STATE_MAKEUP || need == STATE_SCENE) && !mFoodRolled) {
    int r = floorRandom(0, 100);
    if (tutorial) {
      // A roll of -1 is below even a chance of zero, so hunger is certain. A roll of 200 exceeds
      // the chance as long as both percentages stay within 100. The skip is tested second and wins
      // if both modes are on.
      if (tutorial->isHungryMode()) r = -1;
      if (tutorial->isSkipAskForFood()) r = 200;
    }
    // Two percentages multiplied as floats: set from elsewhere than the
    // data, their int product could overflow.
    const float chance = float(mFoodChance) * float(mActor ? mActor->chanceFood : 0) / 100.0f;
    // With mFoodChance 50 and chanceFood 40 the chance is 20, so rolls from 0 to 19 make the actor
    // hungry. Without actor data the chance is 0 and an ordinary roll fails.
    if (float(r) < chance) {
      mStates.push_back(STATE_FOOD);
      mFoodRolled = true;
      return true;
    }
  }
  clsActorSceneSet* set = level ? level->getCurrentSceneSet() : nullptr;
  // The onion is rolled only while the actor is ready and the set is not; a missing set counts as
  // not ready.
  if (need == STATE_READY && !mOnionRolled && !(set && set->getState() == clsActorSceneSet::STATE_READY)) {
    const int r = floorRandom(0, 100);
    const float chance = float(mOnionChance) * float(mActor ? mActor->chanceOnion : 0) / 100.0f;
    if (float(r) < chance) {
      mStates.push_back(STATE_ONION);
      mOnionRolled = true;
      return true;
    }
  }
  return false;
}

void clsSceneActor::forceNoneState() {
  setState(STATE_NONE);
  mServed = false;
}
// Replaces the current need instead of stacking on it, unlike the request pushed by rollChance, so
// the replaced need is not resumed afterwards.
void clsSceneActor::forceAskForOnion() {
  setState(STATE_ONION);
  mServed = false;
}
void clsSceneActor::forceAskForFood() {
  setState(STATE_FOOD);
  mServed = false;
}
void clsSceneActor::forceAskForDrink() {
  setState(STATE_DRINK);
  mServed = false;
}

// Only starts the move. The flag makes update wait for the animation to end before it calls
// actorReadyToSet.
void clsSceneActor::moveToScene() {
  playActorAnimation(ANIM_HAPPY, false, false, false);
  mGoingToScene = true;
}

// Hair and makeup count only while the actor sits at the matching station and has not been served;
// the wardrobe does not look at mServed. An actor put in STATE_MAKEUP by setStuck is already
// marked served and so is not waiting.
bool clsSceneActor::waitingForHelp() {
  const eSceneItem kind = placeKind();
  switch (getState()) {
    case STATE_OUTSIDE:
    case STATE_CHAIR:
    case STATE_SCRIPT:
    case STATE_FOOD:
    case STATE_DRINK:
    case STATE_ONION:
    case STATE_READY:
      return true;
    case STATE_HAIR:
      return kind == SCENE_ITEM_HAIR && !mServed;
    case STATE_MAKEUP:
      return kind == SCENE_ITEM_MAKEUP && !mServed;
    case STATE_WARDROBE:
      return kind == SCENE_ITEM_WARDROBE;
    default:
      return false;
  }
}

bool clsSceneActor::isInSceneSet() { return placeKind() == SCENE_ITEM_SCENE_SET; }

void clsSceneActor::startFilming() {
  // Assigning a single entry drops all stacked needs, so no interrupted need can come back during
  // filming.
  mStates.assign(1, STATE_FILMING);
  mServed = false;
  clearPatience();
  mPatienceDrained = false;
  playActorAnimation(ANIM_ACTING, false, true, false);
  mRemindersOff = true;
  if (QL51::TGameState* state = QL51::TGameState::GetInstance()) {
    // Half hearts become whole hearts, rounded down: 5 half hearts are 2.5, which is recorded as
    // 2.
    const int whole = int((float(getHalfHearts()) * 0.5f) / 5.0f * 5.0f);
    state->SetState(swtString::getFormatted("++CustomerHeart_%i", whole), 0);
  }
  saveActorMove();
  hideHearts();
}

void clsSceneActor::quitScene(bool angry) {
  // Work in progress is ended first, so that the remaining service time does not outlive the
  // visit.
  if (isWorking()) setWorkTime(0);
  hideDialog();
  hideHearts();
  clearPatience();
  mPatienceDrained = false;
  if (angry) {
    mStates.assign(1, STATE_GONE);
    playActorAnimation(ANIM_LEAVE_ANGRY, false, false, false);
    mRemindersOff = true;
  } else {
    mStates.assign(1, STATE_QUITSCENE);
    playActorAnimation(ANIM_LEAVE, false, false, false);
  }
  mServed = false;
  outFromCurrentPlace();
  // Gives the leaving animation three seconds before updateLeaving clears the state.
  mLeaveCountdown = 3000;
}

void clsSceneActor::setEndLevelMode() {
  // Queued animations are removed first, or they could follow the happy one.
  if (mActorAnimation) mActorAnimation->clearNextAnimations();
  playActorAnimation(ANIM_HAPPY, false, true, false);
  // Gives a speed between 0.9 and 1.1, for example 1.0 for a roll of 50, so that actors
  // celebrating together drift out of step.
  if (mActorAnimation) mActorAnimation->setSpeedFactor(float(floorRandom(0, 100)) / 500.0f + 0.9f);
  mStates.assign(1, STATE_END_LEVEL);
  mServed = false;
}

// Gets a stuck actor moving again by posing as a makeup service that is under way. The actor is
// marked served with 5000 ms of work, so when the work ends update calls nextNeed, which goes from
// STATE_MAKEUP to STATE_SCENE. Custom behaviour is switched off because its list would otherwise
// choose the next need. Works once per actor.
void clsSceneActor::setStuck() {
  if (mStuck) return;
  mCustomBehavior = false;
  playActorAnimation(ANIM_VERYANGRY, false, true, false);
  setWorkTime(5000);
  mStates.assign(1, STATE_MAKEUP);
  hideDialog();
  mServed = true;
  mStuck = true;
}

void clsSceneActor::nextNeed() {
  // Cleared before the next need is entered; left set, update would take the new need for finished
  // as soon as no work is running.
  mServed = false;
  // A stacked request is done: it is removed and the need below is entered again, with a fresh
  // bubble and patience. Food pushed over STATE_HAIR thus returns to STATE_HAIR.
  if (mStates.size() > 1) {
    mStates.pop_back();
    setState(mStates.back());
    return;
  }
  if (mCustomBehavior && !mCustomBehaviorList.empty()) {
    const eStates next = mCustomBehaviorList.front();
    mCustomBehaviorList.erase(mCustomBehaviorList.begin());
    setState(next);
    return;
  }
  // A behaviour list that ran out before the scene set goes on in the
  // usual order.
  if (mCustomBehavior && !mCustomListReported) {
    mCustomListReported = true;
    QL51::zvWriteWarning(
        swtString::getFormatted("actor: the behaviour list of \"%s\" ended "
                                "before its scene set; the usual order follows",
                                mActor ? mActor->name : swtString()));
  }
  // The usual order is the numeric order of eStates, so inserting or moving a value there changes
  // the course of a visit. STATE_HAIR, for instance, is followed by STATE_WARDROBE.
  setState(eStates(getState() + 1));
}

// Moves the actor towards its rest position after it was displaced. A false result makes update
// skip the rest of the frame, which happens when the actor arrives during a wardrobe or appearance
// animation.
bool clsSceneActor::updateGlideBack(int ms) {
  if (isGrabbed() || getState() == STATE_QUITSCENE) return true;
  const float x = getX(), y = getY(), restX = getLastX(), restY = getLastY();
  if (x == restX && y == restY) return true;
  const float d = std::sqrt((restX - x) * (restX - x) + (restY - y) * (restY - y));
  if (d < TGameUnitf(20)) {
    setPosition(restX, restY);
  } else {
    // Speed is 1.2 units per millisecond: a 16 ms frame covers 19.2 units, and a remainder below
    // 20 is snapped above. That snap also keeps the division by d away from zero.
    const float step = TGameUnitf(1.2f) * float(ms);
    float nx = x + (restX - x) / d * step, ny = y + (restY - y) / d * step;
    // A long frame can step past the target, as 50 ms covers 60 units when only 30 are left. Each
    // axis is stopped at its rest value, or the actor would swing back and forth.
    if ((x < restX && nx > restX) || (x > restX && nx < restX)) nx = restX;
    if ((y < restY && ny > restY) || (y > restY && ny < restY)) ny = restY;
    setPosition(nx, ny);
  }
  if ((getX() == restX || getY() == restY) && !isWorking()) {
    if (!mCurrentPlace) {
      playActorAnimation(ANIM_IDLE, false, true, false);
    } else {
      if (isActorAnimationPlaying(ANIM_WARDROBE) || isActorAnimationPlaying(ANIM_APPEARANCE)) return false;
      if (placeKind() != SCENE_ITEM_SCENE_SET) playActorAnimation(ANIM_IDLE, false, true, false);
    }
  }
  return true;
}

// Each time patience runs out it costs half a heart and starts again; at zero hearts the actor
// leaves angrily. Needs a current level, which update has checked before calling.
void clsSceneActor::updatePatience(int ms) {
  clsActorLevel* level = clsActorLevel::current();
  if (!(getPatience() == 0.0f || mPatienceDrained)) return;
  if (!mPatienceDrained) level->onActorPatienceOut(this);
  if (getHalfHearts() == 0) {
    if (!isActorAnimationPlaying(ANIM_VERYANGRY) && !isActorAnimationPlaying(ANIM_WARDROBE)) {
      playActorAnimation(ANIM_VERYANGRY, false, true, false);
    }
    mHeartLossCountdown -= ms;
    // The countdown was set to 0 when the last half heart went, so the next frame with elapsed
    // time already triggers the departure.
    if (mHeartLossCountdown < 0) {
      mHeartLossCountdown = mActor ? mActor->pointLoseInterval : 0;
      if (score(17, 1.0f, -1)) scoreText();
      quitScene(true);
      level->onActorLeave(this);
      playSound(5);
    }
    return;
  }
  clsActorTutorial* tutorial = level->getTutorial();
  // A tutorial can protect the hearts; patience still restarts below, so the actor simply keeps
  // waiting.
  if (!tutorial || tutorial->canActorLoseHearts()) setHearts(hearts() - 0.5f);
  playActorAnimation(ANIM_IDLE, isGrabbed(), true, false);
  startPatience(mActorPatience);
  if (getHalfHearts() == 2) {
    if (tutorial) tutorial->onActorHalfHeart();
    level->onActorIsHalfHeart();
  }
  if (getHalfHearts() == 0) {
    // Patience has just been restarted, so this flag is what lets the next frame through the test
    // at the top. It also stops onActorPatienceOut from being reported again.
    mPatienceDrained = true;
    mHeartLossCountdown = 0;
  }
}

// Switches an actor placed outside the set between STATE_SCENE and STATE_WAITING_SCENE, depending
// on whether the set needs it.
void clsSceneActor::updateWaitingForSet(bool* skipLeaving) {
  const eStates need = getState();
  if (need != STATE_SCENE && need != STATE_WAITING_SCENE) return;
  if (!mCurrentPlace || placeKind() == SCENE_ITEM_SCENE_SET) return;
  clsActorLevel* level = clsActorLevel::current();
  clsActorSceneSet* set = level->getCurrentSceneSet();
  if (set && set->needActor(this)) {
    if (need == STATE_SCENE) {
      *skipLeaving = true;
      return;
    }
    // Written to the stack directly rather than through setState, so nothing is rolled and
    // patience is not restarted by the switch.
    mStates.back() = STATE_SCENE;
    moveToScene();
  } else {
    if (need == STATE_WAITING_SCENE) {
      *skipLeaving = true;
      return;
    }
    mStates.back() = STATE_WAITING_SCENE;
    const bool flip = isDialogFlip();
    showDialog(mBubbleX, mBubbleY, swtString("waiting"), flip);
    // The hourglass asks for a waiting chair: a lesson may speak of it then.
    if (clsActorTutorial* tutorial = level->getTutorial()) tutorial->onActorAskFor(SCENE_ITEM_WAIT_CHAIR);
  }
}

void clsSceneActor::updateLeaving(int ms) {
  const eStates need = getState();
  if (need != STATE_QUITSCENE && need != STATE_GONE) return;
  mLeaveCountdown -= ms;
  if (mLeaveCountdown >= 0) return;
  // Only the rest position changes here; as the state is no longer STATE_QUITSCENE,
  // updateGlideBack takes the actor there in later frames.
  setLastPosition(-1000, -1000);
  outFromCurrentPlace();
  mStates.assign(1, STATE_NONE);
  mServed = false;
  if (need == STATE_GONE) clearPatience();
}

void clsSceneActor::update(int ms) {
  ms = floorElapsed(ms);
  // 1. Patience runs at half speed on the last heart.
  if (getHalfHearts() <= 2) {
    // The lower rate covers just this call, in which the base class advances the patience; the
    // full rate is put back right after.
    setPatienceRate(mPatienceRate * 0.5f);
    clsPerson::update(ms);
    setPatienceRate(mPatienceRate);
  } else {
    clsPerson::update(ms);
  }
  // 2.
  clsActorLevel* level = clsActorLevel::current();
  if (!level) return;
  // 3. Slate icon.
  const bool onMonitor = mAssignedSceneId != -1 && level->getCurrentMonitorsScene() == mAssignedSceneId;
  if (mSlateIcon && onMonitor) mSlateIcon->update(ms);
  // 4. The star glows: her gold sign over her head brightens and dims, a
  // beat every second and a half or so (a turn of ms / 20 a millisecond
  // would flicker from frame to frame). Her clothes keep the colour her
  // role and the wardrobe gave them, so that the floor shows the dress her
  // look games chose.
  if (mStar) {
    mStarPulseAngle += float(ms) / 250.0f;
    while (mStarPulseAngle >= kTwoPi) mStarPulseAngle -= kTwoPi;
    // Shifts the sine to the range 0 to 2, so the alpha runs from 0.45 to 1 and is 0.725 at angle
    // zero.
    const float s = std::sin(mStarPulseAngle) + 1.0f;
    if (mStarMarker) mStarMarker->setAlpha(kStarGlowDim + (1.0f - kStarGlowDim) * s * 0.5f);
  }
  // 5. Glide back to the rest position.
  if (!updateGlideBack(ms)) return;
  // 6. Depth from the foot line.
  setDepth(footLine());
  // 7. Bonus stars turn, and blink in the offer's last 30 %.
  mStarsAngle += float(ms) * 3.0f / 1000.0f;
  while (mStarsAngle > kTwoPi) mStarsAngle -= kTwoPi;
  if (mBonusStars) {
    // The added 1 avoids a division by zero when mOfferTime is 0. With an offer of 9999 ms, 2000
    // ms left gives 0.2 and blinks, while 5000 gives 0.5 and does not.
    const bool ending =
        mMinigamePending && !mOfferClaimed && float(mOfferTimeLeft) / float(mOfferTime + 1) <= 0.3f;
    mBonusStars->setAlpha(ending ? std::sin(mStarsAngle * 10.0f) * 0.5f + 0.5f : 1.0f);
  }
  // 8. Offer countdown; a claimed offer waits for the heroine.
  if (mMinigamePending && !mOfferClaimed) {
    mOfferTimeLeft -= ms;
    if (mOfferTimeLeft <= 0) {
      mOfferTimeLeft = 0;
      mOfferTime = 0;
      mMinigamePending = false;
      if (mBonusStars) mBonusStars->setVisible(false);
    }
  }
  // 9. Going to the set once the happy animation has played.
  if (mGoingToScene) {
    // The first test asks which animation is current, the second whether it still runs. If another
    // animation has replaced the happy one, the move starts over. This must precede the return to
    // idle below, which would otherwise hide the finished happy animation from it.
    if (!isActorAnimationPlaying(ANIM_HAPPY)) {
      mGoingToScene = false;
      moveToScene();
    } else if (!isAnimationPlaying()) {
      mGoingToScene = false;
      level->actorReadyToSet(this);
    }
  }
  const eStates need = getState();
  // 10. Back to idle after happy.
  if (!mHovered && need != STATE_FILMING && need != STATE_END_LEVEL && isActorAnimationPlaying(ANIM_HAPPY) &&
      !isAnimationPlaying()) {
    playActorAnimation(ANIM_IDLE, false, true, false);
  }
  // 11. Ready bubble.
  if (mReadyBubbleCountdown > 0) {
    mReadyBubbleCountdown -= ms;
    if (mReadyBubbleCountdown <= 0) {
      hideDialog();
      mReadyBubbleCountdown = 0;
    }
  }
  if (mTurnBubbleCountdown > 0) {
    mTurnBubbleCountdown -= ms;
    if (mTurnBubbleCountdown <= 0) {
      mTurnBubbleCountdown = 0;
      // The actor may have moved on since, and the bubble would then belong to another need, so it
      // is closed only while still outside.
      if (getState() == STATE_OUTSIDE) hideDialog();
    }
  }
  // 12. Patience ran out.
  updatePatience(ms);
  // 13. Seated at an actor chair: the script is next.
  if (getState() == STATE_CHAIR) {
    showHearts();
    setHearts(2.5f);
    setHearts(3.0f);
    setState(STATE_SCRIPT);
    // The state is read again because setState hands control to the level before it returns.
    if (getState() == STATE_SCRIPT) {
      if (clsActorTutorial* tutorial = level->getTutorial()) tutorial->onActorSetCurrentPlace(this);
      playActorAnimation(ANIM_IDLE, false, true, true);
    }
  }
  // 14. Low-hearts reminder.
  mReminderCountdown -= ms;
  if (mReminderCountdown < 0) {
    // The timer restarts whether or not the sound plays, so a reminder can come up to five seconds
    // after hearts run low. At most five are played per count.
    mReminderCountdown = 5000;
    if (getHalfHearts() <= 2 && mCurrentPlace && placeKind() != SCENE_ITEM_WAIT_CHAIR && !mRemindersOff &&
        mRemindersPlayed < 5) {
      playSound(29);
      ++mRemindersPlayed;
    }
  }
  // 15. Back to idle after a mood.
  if (!isWorking() && getState() != STATE_FILMING && getState() != STATE_END_LEVEL &&
      (isActorAnimationPlaying(ANIM_ANGRY) || isActorAnimationPlaying(ANIM_VERYANGRY) ||
       isActorAnimationPlaying(ANIM_EATING) || isActorAnimationPlaying(ANIM_DRINKING) ||
       isActorAnimationPlaying(ANIM_AUTOGRAPH) || isActorAnimationPlaying(ANIM_ACTING_SAD))) {
    // Held back while work lasts, so eating or drinking stays visible for the whole service.
    playActorAnimation(ANIM_IDLE, false, true, true);
  }
  // 16. The need is done once its service's work is over.
  bool skipLeaving = false;
  bool toLeaving = false;
  if (mServed && !isWorking()) {
    const eStates now = getState();
    // An actor in a minigame seat keeps its finished need: mServed stays set, and the test repeats
    // each frame until the seat is released.
    const bool heldByMinigame = clsActorMinigameSeats::female == this || clsActorMinigameSeats::male == this ||
                                clsActorMinigameSeats::wardrobe == this;
    // These states have no next need. Stepping on by one from STATE_QUITSCENE would enter
    // STATE_FAN instead of letting the actor walk off.
    if (now == STATE_QUITSCENE || now == STATE_NONE) {
      toLeaving = true;
    } else if (!heldByMinigame) {
      playActorAnimation(ANIM_IDLE, isGrabbed(), true, false);
      nextNeed();
    }
  }
  // 17. Waiting for the set to need the actor.
  if (!toLeaving) updateWaitingForSet(&skipLeaving);
  // 18. Walking off.
  if (!skipLeaving) updateLeaving(ms);
  // 19. Station times.
  addStationTime(ms);
  // 20. Heart bonus and star marker.
  if (mHeartBonus->isVisible()) {
    // Like all steps after the glide, this pauses in frames where updateGlideBack returns false.
    mHeartBonus->update(ms);
    if (!mHeartBonus->isPlaying()) mHeartBonus->setVisible(false);
  }
  if (mStarMarker) mStarMarker->update(ms);
}
