// The bonus rounds: the common start and frame, and what each kind adds.
#include "game/level/cls_bonus_level.h"

#include "game/base/cls_object_list.h"
#include "game/base/floor_support.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/gm_spindrell.h"
#include "game/level/level_screen.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "gui/wnd_game.h"
#include "gui/wnd_goal_summary.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "game/level/level_common.h"

namespace {

// Run by update when mEndTimer has counted down, after endRound has started it.
const char kScoreCardScript[] = "DoModal('scripts/score_card_bonus.lua');";
// Compared with the number of fans or critics on the floor before more are added.
const int kMaxVisitors = 8;
// Arrival places are used in turn, 0 to 9 and then 0 again, each one spacing further from the
// first.
const int kSlots = 10;
const int kSlotSpacing = 75;
const int kDrinkPoints = 250;

}  // namespace

// ---- Common round

clsBonusLevel::clsBonusLevel(gmSpindrell* game, int duration, int bonus)
    : clsLevel(game, bonus, false), mTimeLeft(duration), mDuration(duration) {
  if (duration <= 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "bonus level %i: its duration is %i ms; the round ends at its first frame", bonus, duration));
  }
  // Without a game there is no result to write a goal into, so the rest is skipped.
  if (!game) return;
  gmLevelResult& result = game->getLevelResult();
  if (mLocation) {
    if (const dtBonusLevelGoal* goal = game->getDataBonusLevelGoal(mLocation->id, bonus)) {
      result.goal = goal->goal;
      result.expertGoal = goal->expert;
    } else {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "bonus level %i of location %i has no goal record; its goal stays %i", bonus, mLocation->id, result.goal));
    }
  }
  game->clearBonusLevelData();
}

// With a duration of 60000 ms and 45000 left this gives 0.25. The time left goes on falling while
// the round ends, so the share can pass 1: at -600 it is 1.01.
float clsBonusLevel::playedShare() const {
  // Floating point, and a round without duration counts as fully played:
  // the bar must never divide by zero or wrap in integers.
  if (mDuration <= 0) return 1.0f;
  return float(double(mDuration) - double(mTimeLeft)) / float(mDuration);
}

// Fixes the order of the three hooks the kinds fill in: the fan round sets its timer before the
// HUD, the star round dresses the floor after it, and the critic round draws its first interval
// once the summary is under way. A refused level gets only the base start and its refusal.
void clsBonusLevel::onStart() {
  swtGameLevel::onStart();
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  // Bonus rounds run no tutorial.
  skipTutorial();
  onStartBeforeHud();
  updateHud();
  if (clsLevelScreen* shown = screen()) shown->setGoalValue(getLevelGoal());
  // The bonus timer belongs to wndGame; with another screen, or none, the cast gives null and the
  // bar is skipped.
  if (wndGame* window = dynamic_cast<wndGame*>(screen())) window->updateBonusTimer(0.0f);
  onStartAfterHud();
  // While this runs, update passes no time to the round, so the clock starts only after the goal
  // summary.
  mGoalSummaryTimer = kGoalSummaryDelay;
  // Decoded on a helper thread while the floor stands still until then.
  wndGoalSummary::readAheadPictures();
  onStartAfterSummary();
}

// Callers check mLevelEnding first; a second call would restart the end delay and the heroine's
// ending. The flag also stops spawning, while mEndTimer leads to the score card.
void clsBonusLevel::endRound(bool won) {
  mLevelEnding = true;
  mEndTimer = kEndDelay;
  heroineEndLevel(won);
}

// One frame: the summary wait, the clock, the class rules, the end delay, then the floor. The
// order matters, since each step works with the ms and the ending flag left by those before it.
void clsBonusLevel::update(int ms) {
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  ms = floorElapsed(ms);
  // Counted before the summary sets ms to 0, so the wait is part of the play time.
  mPlayTime += ms;
  if (mGoalSummaryTimer > 0) {
    mGoalSummaryTimer -= ms;
    if (mGoalSummaryTimer <= 0) {
      mGoalSummaryTimer = 0;
      runScript(kGoalSummaryScript);
      if (clsLevelScreen* shown = screen()) shown->setFloorStill(false);
    } else if (mGoalSummaryTimer <= kFloorKeptAheadFrom) {
      // The floor is held still for the last stretch of the wait and released in the frame that
      // runs the summary script.
      if (clsLevelScreen* shown = screen()) shown->setFloorStill(true);
    }
    // The frame goes on with no time passing, even the one in which the timer runs out; its
    // remainder is not carried into the round.
    ms = 0;
  }
  mTimeLeft -= ms;
  // Only a value below zero ends the round: with 16 ms left, a frame of 16 reaches 0 and play goes
  // on, and the next frame ends it.
  if (mTimeLeft < 0 && !mLevelEnding) {
    endRound(getLevelScore() >= getLevelGoal());
    // Applies only when the clock runs out, not when endRound is called for another reason.
    if (clearsActorsAtTimeOut()) {
      for (clsSceneActor* actor : mActors) actor->forceNoneState();
    }
  }
  // A round without duration has no time to run out: it ends as soon as
  // time moves, like one whose time is up.
  if (mDuration <= 0 && ms > 0 && !mLevelEnding) endRound(getLevelScore() >= getLevelGoal());
  if (wndGame* window = dynamic_cast<wndGame*>(screen())) window->updateBonusTimer(playedShare());
  // Runs before the objects move, so an actor in the script state is redirected before its own
  // update. It also runs during the summary wait and the ending.
  applyClassRules();
  if (mEndTimer > 0) {
    mEndTimer -= ms;
    // The timer is set to 0 and then skipped, so the score card opens once. The return leaves out
    // the rest of this frame only; later frames move the floor again.
    if (mEndTimer <= 0) {
      mEndTimer = 0;
      runScript(kScoreCardScript);
      return;
    }
  }
  if (!mLevelEnding) spawn(ms);
  mObjectList->update(ms);
  checkActorEnter(ms);
  if (!heroineIsWorking() && !mLevelEnding) heroineUpdate();
  afterFloor(ms);
  updateTexts(ms);
  clearItemsGlow();
  setItemsGlow();
  atFrameEnd(ms);
}

bool clsBonusLevel::onKeyDown(char key, unsigned int) {
  // Escape pauses under the level's rule; the story level's developer keys
  // are not a round's: only W and E end it.
  pauseOnEscape(key);
  // W passes 1 and E passes 0, in either case of the letter, and only with the level cheats
  // enabled.
  if (levelCheatsEnabled() && (key == 'W' || key == 'w' || key == 'E' || key == 'e')) {
    endAsDeveloper(key == 'W' || key == 'w' ? 1 : 0);
  }
  return true;
}

// Sets the goal as score for 1 and the expert goal otherwise, but does not end the round itself.
// With the time left at 0, the next frame in which time passes takes it below zero and update ends
// the round as usual.
void clsBonusLevel::endAsDeveloper(int endState) {
  if (!mGame || mLevelEnding) return;
  gmLevelResult& result = mGame->getLevelResult();
  result.score = endState == 1 ? result.goal : result.expertGoal;
  mTimeLeft = 0;
}

void clsBonusLevel::onActorPatienceOut(clsSceneActor* actor) {
  // The actor's patience reads exactly 0 only in the moment it runs out:
  // the actor then loses its half heart and waits again, so the round is
  // told of that moment rather than looking for it in a later frame.
  if (mLevelEnding || !endsOnDrinkPatience() || !actor) return;
  // Running out in another state, such as waiting for a script, does not end the round.
  if (actor->getState() == clsSceneActor::STATE_DRINK) endRound(false);
}

// ---- Drinks

void clsBonusLevel1::applyClassRules() {
  // Checked each frame, so an actor that comes to want a script is turned to asking for a drink
  // instead.
  for (clsSceneActor* actor : mActors) {
    if (actor->getState() == clsSceneActor::STATE_SCRIPT) actor->forceAskForDrink();
  }
}

// With a score of 1200 the base is given -1200, whatever value the caller passed.
int clsBonusLevel1::selectScoreEvent(eScoreEvents event, float factor, int value) {
  // An actor leaving takes the whole score away.
  if (event == eScoreEvents(17)) value = -getLevelScore();
  return clsLevel::selectScoreEvent(event, factor, value);
}

// The tally is kept here and not in selectScoreEvent as in the fan and critic rounds. It grows by
// the fixed 250 even if the score event returns 0; the floating text then stays away, and when
// shown it gives the last score, not the 250.
void clsBonusLevel1::addJuiceDelivered() {
  if (mGame) {
    mGame->bonusCount += 1;
    mGame->bonusScore += kDrinkPoints;
  }
  if (selectScoreEvent(eScoreEvents(8), 1.0f, kDrinkPoints) && mDorov) {
    addScoreText(int(mDorov->getX()), int(mDorov->getY()),
                 getLastScore(), TUnit(24), swtString("# "), TUnit(13));
  }
}

// ---- Fans

void clsBonusLevel2::onStartBeforeHud() { mFanTimer = mFanInterval; }

// Actors have no scripts to wait for in this round, so they are put back to the none state.
void clsBonusLevel2::applyClassRules() {
  for (clsSceneActor* actor : mActors) {
    if (actor->getState() == clsSceneActor::STATE_SCRIPT) actor->forceNoneState();
  }
}

// The tally takes the value the game's score table gives for the event, while the base still
// handles the same event for the level's score.
int clsBonusLevel2::selectScoreEvent(eScoreEvents event, float factor, int value) {
  if (event == eScoreEvents(10) && mGame) {
    mGame->bonusCount += 1;
    mGame->bonusScore += mGame->getDataScoreEvent(event, factor, value).scoreValue;
  }
  return clsLevel::selectScoreEvent(event, factor, value);
}

void clsBonusLevel2::spawn(int ms) {
  mFanTimer -= ms;
  if (mFanTimer > 0) return;
  // Set again before the limit is checked, so a full floor waits a whole interval for its next
  // try.
  mFanTimer = mFanInterval;
  if (int(mFans.size()) >= kMaxVisitors) return;
  const int wanted = floorRandom(1, 2);
  for (int i = 0; i < wanted; ++i) {
    const size_t before = mFans.size();
    addFan(false);
    // addFan may add nobody; back would then be an earlier fan, or nothing at all, and no slot is
    // used up.
    if (mFans.size() == before) continue;
    // Slot 3 starts 3 x 75 = 225 game units before fanX.
    mFans.back()->setLastPosition(mLocation->scenery.fanX - mFanSlot * TGameUnit(kSlotSpacing),
                                  mLocation->scenery.fanY);
    mFanSlot = (mFanSlot + 1) % kSlots;
  }
}

// A fan still held is let go first, so at most one is grabbed. Where fans overlap, the first in
// the list that is not working is taken.
bool clsBonusLevel2::onMouseDown(int x, int y) {
  mMouseDown = true;
  mMouseX = x;
  mMouseY = y;
  if (mGrabbed) mGrabbed->ungrab();
  mGrabbed = nullptr;
  for (clsSceneFan* fan : mFans) {
    if (!fan->isWorking() && fan->isInsideOval(x, y)) {
      mGrabbed = fan;
      fan->grab();
      playSound(gmSpindrell::SOUND_PICK_DRAG);
      break;
    }
  }
  return true;
}

// ---- Critics

void clsBonusLevel3::onStartAfterSummary() {
  mMaxCritics = 0;
  const dtLevel* record = getDataLevel();
  // The timer is drawn between the record's two limits, and drawn afresh after every arrival or
  // refused try.
  mBonusCriticTimer = record ? floorRandom(record->criticMinInterval, record->criticMaxInterval) : 0;
}

int clsBonusLevel3::selectScoreEvent(eScoreEvents event, float factor, int value) {
  // Reviews that complete after the time ran out score nothing.
  if (mLevelEnding) return 0;
  // The early return above comes before this tally, so a late review counts neither here nor in
  // the score.
  if (event == eScoreEvents(11) && mGame) {
    mGame->bonusCount += 1;
    mGame->bonusScore += mGame->getDataScoreEvent(event, factor, value).scoreValue;
  }
  return clsLevel::selectScoreEvent(event, factor, value);
}

void clsBonusLevel3::spawn(int ms) {
  mBonusCriticTimer -= ms;
  if (mBonusCriticTimer > 0) return;
  const dtLevel* record = getDataLevel();
  mBonusCriticTimer = record ? floorRandom(record->criticMinInterval, record->criticMaxInterval) : 0;
  // This round checks the fixed limit and not mMaxCritics, which was set to 0 at the start.
  if (int(mCritics.size()) >= kMaxVisitors) return;
  const size_t before = mCritics.size();
  addCritic();
  if (mCritics.size() == before) return;
  // The slot spacing is taken as it stands here, not converted.
  mCritics.back()->setLastPosition(mLocation->scenery.criticX - mCriticSlot * kSlotSpacing, mLocation->scenery.criticY);
  mCriticSlot = (mCriticSlot + 1) % kSlots;
}

// ---- Star actors

void clsBonusLevel4::onStartAfterHud() {
  // Marks the actors and furniture that are in the lists at this moment; those added afterwards
  // are not touched here.
  for (clsSceneActor* actor : mActors) actor->setStarActor(true);
  for (clsSceneWaitChair* chair : mWaitChairs) chair->setStarFurniture("star_chair_actors", this);
  for (clsSceneChairStation* station : mHairStations) station->setStarFurniture("star_chair_makeup_hairstyle", this);
  for (clsSceneWardrobe* wardrobe : mWardrobes) wardrobe->setStarFurniture("star_wardrobe", this);
  for (clsSceneChairStation* station : mMakeupStations) station->setStarFurniture("star_chair_makeup_hairstyle", this);
  mSceneQueue = playableScenes(getDataLevel());
  mCurrentSceneId = -1;
  prepareNextSceneSet();
  // There may be no scene to prepare, so the set is handed on only if there is one, and only to
  // the objects this floor has.
  if (mSceneSet) {
    if (mMonitor) mMonitor->setSceneSet(mSceneSet);
    if (mCamera) mSceneSet->setCamera(mCamera);
    if (mHungryman) mSceneSet->setHungryman(mHungryman);
  }
}

// Runs after the object list, so the monitor sees the floor as this frame left it.
void clsBonusLevel4::afterFloor(int ms) {
  if (mMonitor) mMonitor->update(ms);
}

void clsBonusLevel4::atFrameEnd(int ms) {
  // The three effects are optional, and those that are null are passed over.
  for (swtAnimation* fx : {mHairFx, mMakeupFx, mWardrobeFx}) {
    if (fx) fx->update(ms);
  }
}
