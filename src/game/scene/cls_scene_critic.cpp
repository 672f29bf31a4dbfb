/*
 * Runs the critic's visit as a chain of states, from waiting for a chair to leaving the floor.
 * Calls from outside move him on when he is seated or fed, while update moves him on when a timer
 * or an animation ends. One timer serves both the writing before his meal and the meal itself,
 * since he is never in both states at once. His two requests share the patience and the penalty
 * countdown, which are set afresh for each.
 */
#include "game/scene/cls_scene_critic.h"

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/scene/character_floor_services.h"
#include "game/scene/character_support.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "razu5/anim/swt_animation.h"

swtString clsSceneCritic::ASSET_NAME;
int32_t clsSceneCritic::TOTAL_PATIENCE;
int32_t clsSceneCritic::POINTS_LOSE_INTERVAL;

namespace {

enum {
  kSoundAppear = 24,
  kSoundPatience = 25,
  kSoundLeaving = 26,
  kSoundHappy = 27,
  kSoundAttention = 28,
};
const int kReminderInterval = 5000;
const int kEventReview = 11;
const int kEventWaiting = 19;
// What the tutorial hears he asks for: a waiting chair, food.
const int kWantsChair = 8;
const int kWantsFood = 14;

void PlaySound(int effect) {
  if (clsFloorLevel* level = clsFloorLevel::current()) level->playSound(effect);
}

}  // namespace

clsSceneCritic::clsSceneCritic() : clsVisitor(ASSET_NAME, kSoundAppear) { setKind(SCENE_ITEM_CRITIC); }

clsSceneCritic::~clsSceneCritic() {
  // A chair must not keep a critic who is gone.
  if (mChair && mChair->getCritic() == this) mChair->setCritic(nullptr);
}

void clsSceneCritic::askForChair() {
  mState = STATE_WAIT_CHAIR;
  showWish("wait_chair");
  startPatience(TOTAL_PATIENCE);
  // Starting from zero makes the first penalty fall in the first update that finds his patience
  // gone, without waiting out an interval.
  mPenaltyCountdown = 0;
  playArrival();
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onCriticAskFor(kWantsChair);
}

void clsSceneCritic::moveToChair(clsSceneWaitChair* chair) {
  if (!chair) return;
  hideDialog();
  mState = STATE_SEATED;
  // The place is cut to whole units first, so that his position and his last position agree
  // exactly.
  const int x = int(chair->getX()) + 2;
  const int y = int(chair->getY()) - 4;
  setPosition(float(x), float(y));
  setLastPosition(x, y);
  mChair = chair;
  chair->setCritic(this);
  // He writes for 2 to 10 seconds before update turns him hungry.
  mTimer = floorRandom(2000, 10000);
  characterShow(mAnimation, *this, swtString("writing"), true);
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onCriticMoveTo(kWantsChair);
}

void clsSceneCritic::giveFood() {
  // Food counts only while he is asking for it; in any other state the call changes nothing.
  if (mState != STATE_WANTS_FOOD) return;
  hideDialog();
  mState = STATE_EATING;
  mTimer = floorRandom(6000, 20000);
  characterPlay(mAnimation, *this, swtString("eating"), false);
  // Writing is queued behind the single run of eating and loops until the timer ends, so a long
  // meal shows him at work on his review.
  characterQueue(mAnimation, *this, swtString("writing"), true);
  if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onCriticReceiveFood();
  PlaySound(kSoundHappy);
}

void clsSceneCritic::removeFromLevel() {
  if (clsCharacterLevel* level = clsCharacterLevel::current()) level->removeCritic(this);
  // The chair is released here as well as in the destructor, and clearing the pointer keeps the
  // destructor from touching the chair again.
  if (mChair) mChair->setCritic(nullptr);
  mChair = nullptr;
}

void clsSceneCritic::update(int ms) {
  ms = floorElapsed(ms);
  if (isRemove()) return;
  updateDragging(ms);
  if (mState == STATE_SEATED && mTimer > 0) {
    mTimer -= ms;
    if (mTimer < 1) {
      mState = STATE_WANTS_FOOD;
      mTimer = 0;
      showWish("item_sandwich");
      startPatience(TOTAL_PATIENCE);
      mPenaltyCountdown = 0;
      if (clsCharacterTutorial* tutorial = clsCharacterLevel::currentTutorial()) tutorial->onCriticAskFor(kWantsFood);
    }
  }
  // The reminder sounds only while some patience is left; after that the penalty sound takes over.
  if (mState == STATE_WAIT_CHAIR && getPatience() != 0.0f) {
    mReminderCountdown -= ms;
    if (mReminderCountdown < 0) {
      mReminderCountdown = kReminderInterval;
      PlaySound(kSoundAttention);
    }
  }
  if (mState == STATE_EATING && mTimer > 0) {
    mTimer -= ms;
    if (mTimer < 1) {
      mTimer = 0;
      // The review scores once, because the change of state below closes this branch for good.
      characterScore(*this, kEventReview);
      mState = STATE_LEAVING;
      characterPlay(mAnimation, *this, swtString("disappear"), false);
      PlaySound(kSoundLeaving);
    }
  }
  // The disappearing animation has to finish before he is taken off the floor, and nothing may
  // follow the removal in this update.
  if (mState == STATE_LEAVING && !isAnimationPlaying()) {
    leaveFloor();
    return;
  }
  updatePenalty(ms);
}

void clsSceneCritic::updatePenalty(int ms) {
  if (!isShowDialog() || getPatience() != 0.0f) return;
  mPenaltyCountdown -= ms;
  if (mPenaltyCountdown >= 1) return;
  // The full interval is set again and any overshoot is dropped: with 10 ms left and a step of 16,
  // the 6 ms too many do not shorten the next wait.
  mPenaltyCountdown = POINTS_LOSE_INTERVAL;
  if (characterScore(*this, kEventWaiting)) PlaySound(kSoundPatience);
  // He is counted as unhappy once per visit, even if both the chair and the food come too late.
  if (!mUnhappyReported) {
    mUnhappyReported = true;
    if (clsCharacterLevel* level = clsCharacterLevel::current()) level->addUnhappyCritic();
  }
}
