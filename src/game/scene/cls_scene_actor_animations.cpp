// An actor's animations by kind and posture, hovering and drawing.
#include <cmath>

#include "game/base/floor_support.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_clip.h"
#include "razu5/math/units.h"

namespace {

// Chooses which named animation an actor plays and draws the actor with its marks.
// `playActorAnimation` is the centre: it takes the posture from the kind of place the actor is at,
// finds the name by kind and posture, and moves the speech bubble to suit. Idle and standing
// acting have no fixed name and are chosen at play time from mood, gift or chance.
// `isActorAnimationPlaying` works the other way, from the running animation back to a kind, and
// hovering relies on it. The posture values index the columns of the name tables, so their order
// must match.
enum ePosture { STANDING = 0, SIT_FRONT = 1, SIT_SIDE = 2 };


// Names by kind, then posture; an empty name is chosen at play time.
const char* const kNames[15][3] = {
    {"", "", ""},
    {"stand_front_hello", "sit_front_hello", "sit_side_hello"},
    {"stand_front_eating", "sit_front_eating", "sit_side_eating"},
    {"stand_front_drinking", "sit_front_drinking", "sit_side_drinking"},
    {"stand_front_angry", "sit_front_angry", "sit_side_angry"},
    {"stand_front_veryangry", "sit_front_veryangry", "sit_side_veryangry"},
    {"stand_front_happy", "sit_front_happy", "sit_side_happy"},
    {"stand_front_reading", "sit_front_reading", "stand_front_reading"},
    {"", "stand_front_acting", "stand_front_acting"},
    {"wardrobe", "wardrobe", "wardrobe"},
    {"stand_front_leave", "stand_front_leave", "stand_front_leave"},
    {"stand_front_autograph", "sit_front_autograph", "sit_side_autograph"},
    {"stand_front_acting_sad", "stand_front_acting_sad", "stand_front_acting_sad"},
    {"stand_appearance", "stand_appearance", "stand_appearance"},
    {"stand_front_leaveangry", "stand_front_leaveangry", "stand_front_leaveangry"},
};
const char* const kIdle[3] = {"stand_front_idle", "sit_front_idle", "sit_side_idle"};

// What a place asks of the actor on it. The bubble offsets are in game units and are converted
// with `TGameUnit` when used.
struct Posture {
  ePosture posture;
  bool flip;
  int bubbleX, bubbleY;
};

// Makeup and hair share the side view, mirrored at the hair station, so each needs its own bubble
// offset. The wardrobe, the scene set and having no place at all fall to the standing default.
Posture PostureAt(eSceneItem kind) {
  switch (kind) {
    case SCENE_ITEM_MAKEUP:
      return {SIT_SIDE, false, 25, -30};
    case SCENE_ITEM_HAIR:
      return {SIT_SIDE, true, 50, -40};
    case SCENE_ITEM_ACTOR_CHAIR:
    case SCENE_ITEM_WAIT_CHAIR:
    case SCENE_ITEM_STAR_ACTOR_CHAIR:
      return {SIT_FRONT, false, 35, -50};
    default:
      return {STANDING, false, 35, -50};
  }
}

}  // namespace

eSceneItem clsSceneActor::placeKind() const { return mCurrentPlace ? mCurrentPlace->getPlaceKind() : SCENE_ITEM_NONE; }

// A standing actor with no bubble, away from the set, gets the plain idle whatever its mood.
// Otherwise mood 3 or more is plain, 2 adds "02" (a front seat gives "sit_front_idle02"), and less
// uses the very angry row. The wait chair shows the plain idle at each mood.
swtString clsSceneActor::idleName(int posture) {
  const swtString base(kIdle[posture]);
  const eSceneItem kind = placeKind();
  if (posture == STANDING && !isShowDialog() && kind != SCENE_ITEM_SCENE_SET) return base;
  int mood = getDialogStage();
  if (posture == STANDING && !isShowDialog() && kind == SCENE_ITEM_SCENE_SET) {
    // On the set with no bubble open the hearts stand in for the dialog stage, rounded to the
    // nearest whole and held to 3: 2.5 hearts give 3, 1.5 give 2 and 1.0 gives 1.
    mood = std::min(int(hearts() + 0.5f), 3);
  }
  if (mood >= 3 || kind == SCENE_ITEM_WAIT_CHAIR) return base;
  if (mood == 2) return base + swtString("02");
  return swtString(kNames[ANIM_VERYANGRY][posture]);
}

// In scene 9999 the gift id picks the feeling, and an id outside 0 to 8, such as the starting -1,
// gives the positive one. In other scenes it is drawn at random; the bounds 0 and 6 must follow
// the size of `kActing`.
swtString clsSceneActor::actingName() {
  clsActorLevel* level = clsActorLevel::current();
  if (level && level->getCurrentSceneId() == 9999) {
    const int gift = clsActorMinigameSeats::climaxGiftId;
    if (gift == 0 || gift == 1) return swtString("stand_front_acting_inlove");
    if (gift >= 2 && gift <= 4) return swtString("stand_front_acting_happy");
    if (gift == 5 || gift == 6) return swtString("stand_front_acting_angry");
    if (gift == 7 || gift == 8) return swtString("stand_front_acting_sad");
    return swtString("stand_front_acting_positivity");
  }
  static const char* const kActing[7] = {"stand_front_acting_happy",      "stand_front_acting_angry",
                                         "stand_front_acting_inlove",     "stand_front_acting_negativity",
                                         "stand_front_acting_positivity", "stand_front_acting_sad",
                                         "stand_front_acting_fear"};
  return swtString(kActing[floorRandom(0, 6)]);
}

// Does nothing while the actor is on its way to the scene, so the animation already running there
// is not replaced. `queued` has an effect for the idle kind alone.
void clsSceneActor::playActorAnimation(int kind, bool standUp, bool loop, bool queued) {
  if (!mActorAnimation || mGoingToScene) return;
  // Used while the actor is dragged: it must stand although it still holds its seat, so the
  // posture of the place and the requested kind are ignored. The stored bubble offsets are left
  // alone.
  if (standUp) {
    playAnimation(swtString(kIdle[STANDING]), loop);
    setFlipX(false);
    if (isShowDialog()) {
      dialogFlip(false);
      dialogPosition(TGameUnit(35), TGameUnit(-50));
    }
    return;
  }
  // The table has one row for each kind, 0 to 14; a kind outside would read past it.
  if (kind < 0 || kind > ANIM_LEAVE_ANGRY) return;
  // Puts the speed back to normal, or the random speed of an earlier acting animation would carry
  // over.
  mActorAnimation->setSpeedFactor(1.0f);
  const Posture at = PostureAt(placeKind());
  swtString name;
  if (kind == ANIM_IDLE) {
    name = idleName(at.posture);
  } else if (kind == ANIM_ACTING && at.posture == STANDING) {
    // The table's standing entry for acting is empty, so this case must not reach the lookup
    // below.
    name = actingName();
  } else {
    name = swtString(kNames[kind][at.posture]);
  }
  // Gives a speed between 0.8 and 1.8; a draw of 500 gives 1.3.
  if (kind == ANIM_ACTING) mActorAnimation->setSpeedFactor(float(floorRandom(0, 1000)) / 1000.0f + 0.8f);
  // These kinds run through once, even if the caller asks for a loop.
  const bool once =
      kind == ANIM_LEAVE || kind == ANIM_ACTING_SAD || kind == ANIM_APPEARANCE || kind == ANIM_LEAVE_ANGRY;
  if (kind == ANIM_IDLE && queued) {
    playNextAnimation(name, loop);
  } else {
    playAnimation(name, once ? false : loop);
  }
  // Kept in members because bubbles opened later, as in `setCurrentPlace` or `showWaitingForTurn`,
  // use the offsets of the last posture.
  mBubbleX = TGameUnit(at.bubbleX);
  mBubbleY = TGameUnit(at.bubbleY);
  setFlipX(at.flip);
  if (isShowDialog()) {
    dialogPosition(mBubbleX, mBubbleY);
    dialogFlip(false);
  }
}

// Compares animation indices and not names. For idle just the three plain names count, so an actor
// in its "02" or very angry idle is not reported as idle. A kind with no names listed here gives
// false.
bool clsSceneActor::isActorAnimationPlaying(int kind) {
  if (!mActorAnimation) return false;
  std::vector<const char*> names;
  if (kind == ANIM_IDLE) {
    names = {kIdle[0], kIdle[1], kIdle[2]};
  } else if (kind == ANIM_READING) {
    names = {"stand_front_reading", "sit_front_reading", "sit_side_reading"};
  } else if ((kind >= ANIM_HELLO && kind <= ANIM_HAPPY) || kind == ANIM_AUTOGRAPH) {
    names = {kNames[kind][0], kNames[kind][1], kNames[kind][2]};
  } else if (kind == ANIM_ACTING) {
    names = {"stand_front_acting"};
  } else if (kind == ANIM_WARDROBE || kind == ANIM_LEAVE || kind == ANIM_ACTING_SAD || kind == ANIM_APPEARANCE) {
    names = {kNames[kind][0]};
  }
  const int current = mActorAnimation->getCurrentAnimation();
  for (const char* name : names) {
    const int index = mActorAnimation->getAnimationIndex(swtString(name));
    // A negative index is ruled out first, so that a name the set does not have cannot match.
    if (index >= 0 && index == current) return true;
  }
  return false;
}

// `mHovered` makes the actor cheer once as the pointer comes over it, and it must leave before the
// next time. An actor that is not in a plain idle is not interrupted, nor is one at the wardrobe
// or on the set.
void clsSceneActor::actorMouseHover(int x, int y) {
  const eStates need = getState();
  if (isInsideOval(x, y) && need != STATE_FILMING && need != STATE_END_LEVEL) {
    const eSceneItem kind = placeKind();
    if (kind == SCENE_ITEM_WARDROBE || kind == SCENE_ITEM_SCENE_SET) return;
    if (!isActorAnimationPlaying(ANIM_IDLE)) return;
    if (!mHovered) playActorAnimation(ANIM_HAPPY, false, false, false);
    mHovered = true;
  } else {
    mHovered = false;
  }
}

void clsSceneActor::grab() {
  clsObject::grab();
  playActorAnimation(ANIM_IDLE, true, true, false);
  playSound(6);
}

void clsSceneActor::setAlpha(float alpha) {
  clsObject::setAlpha(alpha);
  setDialogAlpha(alpha);
  setHeartsAlpha(alpha);
}

bool clsSceneActor::isInsideOval(int x, int y) { return clsObject::isInsideOval(x, y); }

// Starts again from frame 0, so a second bonus during the first is shown in full. The effect takes
// the actor's position as it is at the call.
void clsSceneActor::playHearBonus() {
  mHeartBonus->setCurrentAnimation(swtString("Animation_1"));
  mHeartBonus->setCurrentFrame(0);
  mHeartBonus->setVisible(true);
  mHeartBonus->setPosition(getX(), getY());
  mHeartBonus->play(false);
}

// One clip is drawn seven times, evenly spaced on an ellipse of half the actor's scaled width and
// height. With `mStarsAngle` at 0 the first star stands at the right edge, `getX() + w`. The stars
// come before the actor's own drawing and so lie behind it.
void clsSceneActor::render() {
  if (mBonusStars && mBonusStars->isVisible() && mActorAnimation) {
    const float w = mActorAnimation->getWidth() * mActorAnimation->getScaleX() * 0.5f;
    const float h = mActorAnimation->getHeight() * mActorAnimation->getScaleY() * 0.5f;
    for (int i = 0; i < 7; ++i) {
      const float angle = float(i) * kTwoPi / 7.0f + mStarsAngle;
      mBonusStars->setPosition(getX() + std::cos(angle) * w, getY() + std::sin(angle) * h);
      mBonusStars->render();
    }
  }
  clsPerson::render();
  clsActorLevel* level = clsActorLevel::current();
  // An assigned scene of -1 means none, and is ruled out so that it cannot match a monitor scene
  // of the same value.
  if (mSlateIcon && level && mAssignedSceneId != -1 && level->getCurrentMonitorsScene() == mAssignedSceneId) {
    mSlateIcon->setPosition(getX(), getY() - TGameUnitf(50));
    mSlateIcon->render();
  }
  // The star's mark shows once the star has come in: at the door, where
  // the actors of later scenes wait their turn and take no drag, it would
  // read as the star left waiting for a chair.
  if (mStarMarker && getState() != STATE_OUTSIDE) {
    mStarMarker->setPosition(getX(), getY());
    mStarMarker->render();
  }
}

void clsSceneActor::renderExtra() {
  // The level draws the station effects at the positions the flags ask for;
  // here the flags are kept true only while their work or mini-game lasts.
  if (mCurrentPlace) {
    const bool female = clsActorMinigameSeats::female == this;
    // Hair work can lead to either the male or the female seat, so both keep this effect alive;
    // the makeup effect has the female seat alone.
    if (!((mHairEffect && isWorking()) || clsActorMinigameSeats::male == this || female)) mHairEffect = false;
    if (!((mMakeupEffect && isWorking()) || female)) mMakeupEffect = false;
    if (!((mWardrobeEffect && isWorking()) || clsActorMinigameSeats::wardrobe == this)) mWardrobeEffect = false;
  }
  if (mHeartBonus->isVisible()) mHeartBonus->render();
}
