// What is done to an actor: seating it, the work of a station, its script,
// food, drink and onion, fans, mini-game results, and its move record.
#include <cmath>

#include "game/base/cls_object_color.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/shared_look_pictures.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/display/swt_clip.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"

// Carries out what is done to an actor: seating it, serving it at a station, handing it things,
// and keeping the record of its move. `setCurrentPlace` accepts or refuses a place by the need on
// top of the stack, then lets `offerMinigame` decide on a special look. `useFurniture` later
// either starts timed work or puts the actor in a mini-game seat with no work time. The giving
// methods share a pattern: check the need, score, raise the hearts, mark the actor served and set
// its work time. Score, tutorial and scene set are reached through the current level, which may be
// null.
clsSceneActor* clsActorMinigameSeats::female = nullptr;
// Tells the two uses of the female seat apart: `useFurniture` sets it to true at the hair station
// and to false at makeup.
bool clsActorMinigameSeats::femaleHairStationMode = false;
clsSceneActor* clsActorMinigameSeats::male = nullptr;
clsSceneActor* clsActorMinigameSeats::wardrobe = nullptr;
int clsActorMinigameSeats::climaxGiftId = -1;

namespace {

clsActorLevel* gCurrentLevel = nullptr;

// Two colours match only when both exist and share an id.
bool SameColour(const dtColors* a, const dtColors* b) { return a && b && a->id == b->id; }

}  // namespace

// Null until a level is set, so callers test the result. The pointer is just stored here and never
// deleted.
clsActorLevel* clsActorLevel::current() { return gCurrentLevel; }
void clsActorLevel::setCurrent(clsActorLevel* level) { gCurrentLevel = level; }

// True when a level is in play and gave a result other than 0 for the event. Callers show
// `scoreText` after true alone, since that reads the level's last score and would otherwise repeat
// an older one.
bool clsSceneActor::score(int event, float factor, int points) {
  clsActorLevel* level = clsActorLevel::current();
  return level && level->selectScoreEvent(event, factor, points) != 0;
}

void clsSceneActor::scoreText() {
  clsActorLevel* level = clsActorLevel::current();
  if (!level) return;
  level->addScoreText(int(getX()), int(getY()), level->getLastScore(), TUnit(24), level->getLastScoreText(), TUnit(13));
}

// Frees the seat, forgets the place and lets unused pictures go. It can be called with no place
// set, as `reset` and the destructor may do.
void clsSceneActor::outFromCurrentPlace() {
  if (mCurrentPlace) {
    const eSceneItem kind = mCurrentPlace->getPlaceKind();
    // The scene set is not in this list: an actor is put there with `placeActor` and not with
    // `setActor`, so there is no single seat to empty.
    if (kind == SCENE_ITEM_WARDROBE || kind == SCENE_ITEM_MAKEUP || kind == SCENE_ITEM_HAIR ||
        kind == SCENE_ITEM_ACTOR_CHAIR || kind == SCENE_ITEM_WAIT_CHAIR || kind == SCENE_ITEM_STAR_ACTOR_CHAIR) {
      mCurrentPlace->setActor(nullptr);
    }
  }
  mCurrentPlace = nullptr;
  // The set's sheet is shared by every actor of the genre: only what no
  // actor on the floor draws, this one included, is let go.
  clsSharedLookPictures::release(mActorAnimation);
}

// Each refusal returns before `mCurrentPlace` changes, so an actor that may not sit somewhere
// keeps the place it had. On acceptance the order matters: leave the old place, store the new one,
// then register with it. `outFromCurrentPlace` sets the pointer to null and would wipe a new place
// stored before it.
void clsSceneActor::setCurrentPlace(clsActorPlace* place) {
  if (place == mCurrentPlace) return;
  if (!place) {
    outFromCurrentPlace();
    return;
  }
  const eSceneItem kind = place->getPlaceKind();
  // A star takes star furniture or the scene set and nothing else.
  if (mStar && !place->isStarFurniture() && kind != SCENE_ITEM_SCENE_SET) return;
  const eStates need = getState();
  // Records that the actor was put on the set before its needs led there. The mark is made even
  // though no branch below accepts such a move.
  if (need != STATE_SCENE && kind == SCENE_ITEM_SCENE_SET) mMove[18] = 2;
  clsActorLevel* level = clsActorLevel::current();
  clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr;
  if (tutorial && !tutorial->checkActorSetCurrentPlace(place)) return;
  const bool tutorialWants = tutorial && tutorial->checkActorSetCurrentPlaceMinigame(place);
  setHearts(hearts());

  const bool chairForMe = (kind == SCENE_ITEM_ACTOR_CHAIR && !mStar) || (kind == SCENE_ITEM_STAR_ACTOR_CHAIR && mStar);
  const bool station = (need == STATE_HAIR && kind == SCENE_ITEM_HAIR) ||
                       (need == STATE_WARDROBE && kind == SCENE_ITEM_WARDROBE) ||
                       (need == STATE_MAKEUP && kind == SCENE_ITEM_MAKEUP);
  if (need == STATE_CHAIR && chairForMe) {
    outFromCurrentPlace();
    mCurrentPlace = place;
    place->setActor(this);
    moveLastPosition(int(getLastX()), int(getLastY()) - TGameUnit(10));
  } else if (need == STATE_CHAIR && (kind == SCENE_ITEM_ACTOR_CHAIR || kind == SCENE_ITEM_STAR_ACTOR_CHAIR)) {
    return;
  } else if (station) {
    outFromCurrentPlace();
    mCurrentPlace = place;
    // Counts a station of another colour. An actor or a place without a colour counts as a
    // mismatch too, because `SameColour` needs both.
    if (!SameColour(mColor, place->getPlaceColor())) ++mMove[3];
    if (!mStar) {
      // A bonus of 1.0 or more counts as a match and is worth a whole heart, from 3.0 to 4.0,
      // before the score. No colour means a bonus of 0. Stars take no part in this.
      const float bonus = mColor ? place->getColorBonus(mColor) : 0.0f;
      if (bonus >= 1.0f) {
        setHearts(hearts() + 1.0f);
        if (score(12, bonus, -1)) scoreText();
        if (tutorial) tutorial->onColorMatch();
      } else if (tutorial) {
        tutorial->onColorNotMatch();
      }
    }
    place->setActor(this);
    int dx = 0, dy = 0;
    if (kind == SCENE_ITEM_HAIR) {
      dx = TGameUnit(3);
      dy = -TGameUnit(9);
    } else if (kind == SCENE_ITEM_WARDROBE) {
      dy = TGameUnit(15);
    } else {
      dy = -TGameUnit(14);
    }
    // Moves the remembered position so that the figure sits right in the station's picture; each
    // station has its own offset.
    moveLastPosition(int(getLastX()) + dx, int(getLastY()) + dy);
    // The bubble is asked for at the offsets of the previous posture; the idle animation started
    // below sets the station's own and moves an open bubble there.
    startDialog(mBubbleX, mBubbleY, swtString("dorov"));
    // Roles with an id of 100 or more do not bring an offer nearer, and at makeup just genre 0
    // counts, as the makeup game is offered to that genre alone.
    if (mRole && mRole->id < 100) {
      if (kind == SCENE_ITEM_HAIR) ++mMinigameHairActorsCount;
      if (kind == SCENE_ITEM_WARDROBE) ++mMinigameWardrobeActorsCount;
      if (kind == SCENE_ITEM_MAKEUP && mActor && mActor->genre == 0) ++mMinigameMakeupActorsCount;
    }
    playActorAnimation(ANIM_IDLE, false, true, false);
  } else if (need == STATE_SCENE && kind == SCENE_ITEM_SCENE_SET) {
    outFromCurrentPlace();
    mCurrentPlace = place;
    if (clsActorSceneSet* set = place->asSceneSet()) set->placeActor(this);
    // The need changes before the idle is played, and the actor is already on the set, so the
    // animation is chosen for that place.
    setState(STATE_READY);
    playActorAnimation(ANIM_IDLE, false, true, false);
    if (mSlateIcon) mSlateIcon->setVisible(false);
  } else if (kind == SCENE_ITEM_WAIT_CHAIR || (kind == SCENE_ITEM_STAR_ACTOR_CHAIR && mStar)) {
    outFromCurrentPlace();
    mCurrentPlace = place;
    place->setActor(this);
    moveLastPosition(int(getLastX()), int(getLastY()) - TGameUnit(10));
    startPatience(mActorPatience);
    playActorAnimation(ANIM_IDLE, false, true, false);
    showDialogAnimation(3);
    if (level) level->checkActorsGotStuck();
  } else {
    return;
  }
  if (mCurrentPlace) {
    if (kind != SCENE_ITEM_ACTOR_CHAIR && tutorial) tutorial->onActorSetCurrentPlace(this);
    mPatienceRate = mCurrentPlace->getPatienceFactor();
    setPatienceRate(mPatienceRate);
  }
  // Comes last because the offer depends on the place and need the actor has now.
  offerMinigame(tutorialWants);
}

// Raises an offer if the tutorial wants one or if enough actors have been seated. An offer is a
// pending flag, a countdown and the visible stars; `useFurniture` takes it up.
void clsSceneActor::offerMinigame(bool tutorialWants) {
  if (!mRole || mRole->id >= 100 || !mCurrentPlace) return;
  const eSceneItem kind = placeKind();
  const eStates need = getState();
  auto offer = [this](int time) {
    // An offer without a time would end in the frame it was made.
    if (time <= 0) return;
    mMinigamePending = true;
    mOfferClaimed = false;
    mOfferTime = mOfferTimeLeft = time;
    if (mBonusStars) mBonusStars->setVisible(true);
  };
  // With fewer than two clothes the game would start on the wished look:
  // there is nothing to choose, so no game is offered at the wardrobe.
  const bool choice = kind != SCENE_ITEM_WARDROBE || wardrobeHasChoice();
  if (tutorialWants && choice && (kind == SCENE_ITEM_WARDROBE || kind == SCENE_ITEM_MAKEUP || kind == SCENE_ITEM_HAIR)) {
    // The tutorial's offer stands a hundred times the wardrobe time at each of the three stations:
    // 5000 becomes 500000 milliseconds. If that time is 0 there is no offer here either.
    offer(mMinigameWardrobeTime * 100);
  }
  // With a value of 3 the first two seated actors give 1 and 2, and the third gives 3, which
  // divides evenly: the count starts again and the offer is made. A count of 0 passes this test as
  // well, so the place and need are tested before offering.
  if (mMinigameHairActors > 0 && mMinigameHairActorsCount % mMinigameHairActors == 0) {
    mMinigameHairActorsCount = 0;
    if (kind == SCENE_ITEM_HAIR && need == STATE_HAIR) offer(mMinigameHairTime);
  }
  if (mMinigameWardrobeActors > 0 && mMinigameWardrobeActorsCount % mMinigameWardrobeActors == 0) {
    mMinigameWardrobeActorsCount = 0;
    // If the set leaves no choice of clothes the turn is still used up, as the count has already
    // gone back to 0.
    if (kind == SCENE_ITEM_WARDROBE && need == STATE_WARDROBE && choice) offer(mMinigameWardrobeTime);
  }
  if (mMinigameMakeupActors > 0 && mMinigameMakeupActorsCount % mMinigameMakeupActors == 0) {
    mMinigameMakeupActorsCount = 0;
    if (kind == SCENE_ITEM_MAKEUP && need == STATE_MAKEUP && mActor && mActor->genre == 0) {
      offer(mMinigameMakeupTime);
    }
  }
  if (mMinigamePending) {
    if (clsActorLevel* level = clsActorLevel::current()) level->activateMinigame();
  }
}

void clsSceneActor::showWaitingForTurn(int ms) {
  if (getState() != STATE_OUTSIDE) return;
  showDialog(mBubbleX, mBubbleY, swtString("waiting"), isDialogFlip());
  mTurnBubbleCountdown = ms;
}

// The bubble is hidden only while the hourglass countdown runs. The need becomes a chair before
// the actor is placed, so `setCurrentPlace` will then accept one.
void clsSceneActor::gotoChair(int x, int y) {
  // Called in: the hourglass of the door goes.
  if (mTurnBubbleCountdown > 0) {
    mTurnBubbleCountdown = 0;
    hideDialog();
  }
  playSound(45);
  setState(STATE_CHAIR);
  setLastPosition(x, y);
  playActorAnimation(ANIM_IDLE, false, false, false);
}

// Returns a pointer into the set's record and not a copy, so it is good only as long as that
// record. Genre 0 reads the women's list; another genre, or no actor, reads the men's.
const std::vector<swtString>* clsSceneActor::setClothes() const {
  clsActorLevel* level = clsActorLevel::current();
  clsActorSceneSet* set = level ? level->getCurrentSceneSet() : nullptr;
  const dtSet* data = set ? set->getDataSet() : nullptr;
  if (!data) return nullptr;
  return mActor && mActor->genre == 0 ? &data->clothesWoman : &data->clothesMan;
}

bool clsSceneActor::wardrobeHasChoice() const {
  const std::vector<swtString>* clothes = setClothes();
  return clothes && clothes->size() >= 2;
}

// Works only where station and need agree, and returns the work time in milliseconds. The result
// is 0 both when nothing was done and when a mini-game takes over; `mServed` is set in the second
// case and not touched in the first.
int clsSceneActor::useFurniture() {
  if (!mCurrentPlace || !mActor) return 0;
  const eSceneItem kind = placeKind();
  const eStates need = getState();
  int time = 0, event = 0, points = 0, sound = 0;
  if (kind == SCENE_ITEM_MAKEUP && need == STATE_MAKEUP) {
    time = mActor->timeMakeup, event = 3, points = mActor->scoreMakeup, sound = 40;
  } else if (kind == SCENE_ITEM_HAIR && need == STATE_HAIR) {
    time = mActor->timeHair, event = 1, points = mActor->scoreHair, sound = 39;
  } else if (kind == SCENE_ITEM_WARDROBE && need == STATE_WARDROBE) {
    time = mActor->timeWardrobe, event = 2, points = mActor->scoreWardrobe, sound = 38;
  } else {
    return 0;
  }
  // The actor's own time is scaled by the station and cut to a whole number: 3000 at a factor of
  // 0.75 gives 2250.
  int work = int(std::trunc(float(time) * mCurrentPlace->getWorkFactor()));
  mServed = true;
  // The half heart is added before scoring, so it counts in the factor: 3.0 hearts become 3.5, and
  // 3.5 / 5 gives 0.7.
  setHearts(hearts() + 0.5f);
  hideDialog();
  if (score(event, hearts() / 5.0f, points)) scoreText();
  playSound(sound);
  const bool woman = mActor->genre == 0;
  // Closes the offer and sets the work to 0, because the mini-game takes the place of timed work.
  // It changes the local `work` by reference and so must run before `setWorkTime`.
  auto takeOffer = [this, &work]() {
    if (mBonusStars) mBonusStars->setVisible(false);
    mMinigamePending = false;
    mOfferClaimed = false;
    work = 0;
  };
  if (kind == SCENE_ITEM_MAKEUP) {
    // A man with a pending offer gets ordinary timed work here; this game has a female seat alone.
    if (woman && mMinigamePending) {
      clsActorMinigameSeats::female = this;
      clsActorMinigameSeats::femaleHairStationMode = false;
      takeOffer();
    }
  } else if (kind == SCENE_ITEM_HAIR) {
    if (!mMinigamePending) {
      // Without an offer the station chooses for itself, at random.
      setHair(floorRandom(0, 4));
      setHairColor(floorRandom(0, 4));
      setBeard(floorRandom(0, 4));
    } else {
      if (mActor->genre == 1) {
        clsActorMinigameSeats::male = this;
      } else {
        clsActorMinigameSeats::female = this;
        clsActorMinigameSeats::femaleHairStationMode = true;
      }
      takeOffer();
    }
  } else if (!mMinigamePending) {
    const std::vector<swtString>* clothes = setClothes();
    // A set that lists no cloth for the actor leaves its clothes as they are.
    if (clothes && !clothes->empty()) {
      // The test for an empty list above is needed, since the upper bound would be -1.
      setCloth((*clothes)[size_t(floorRandom(0, int(clothes->size()) - 1))]);
    } else {
      QL51::zvWriteWarning(
          "actor: the scene set lists no clothes for the "
          "actor; its clothes stay");
    }
  } else {
    clsActorMinigameSeats::wardrobe = this;
    takeOffer();
  }
  setWorkTime(work);
  // An effect belongs to timed work; with a mini-game the work is 0 and no flag is raised here.
  if (work != 0) {
    if (kind == SCENE_ITEM_MAKEUP) mMakeupEffect = true;
    if (kind == SCENE_ITEM_HAIR) mHairEffect = true;
    if (kind == SCENE_ITEM_WARDROBE) mWardrobeEffect = true;
  }
  return work;
}

// The delivery is scored before any hearts are added, so the factor shows how long the actor was
// kept waiting. A matching colour then adds 1.0 and the delivery itself 0.5, taking 3.0 to 4.5. A
// wrong colour or a null script is recorded as a miss, but the actor still starts to read.
void clsSceneActor::giveScript(clsObjectColor* script) {
  if (getState() != STATE_SCRIPT || !mActor) return;
  clsActorLevel* level = clsActorLevel::current();
  clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr;
  if (score(0, hearts() / 5.0f, mActor->scoreScript)) scoreText();
  if (script && SameColour(script->getColor(), mColor)) {
    setHearts(hearts() + 1.0f);
    setMetricsScriptColorCorrect(true);
    if (score(12, 1.0f, -1)) scoreText();
    if (tutorial) tutorial->onColorMatch();
    if (level) level->addScriptDeliveredCorrectly();
  } else {
    setMetricsScriptColorCorrect(false);
  }
  hideDialog();
  setHearts(hearts() + 0.5f);
  setWorkTime(mActor->timeLearnScript);
  playActorAnimation(ANIM_READING, false, true, false);
  mServed = true;
}

// Scored at a fixed factor of 1.0, so unlike the script it does not depend on the hearts left.
void clsSceneActor::giveFood() {
  if (getState() != STATE_FOOD || !mActor) return;
  if (score(8, 1.0f, mActor->scoreFood)) scoreText();
  hideDialog();
  setHearts(hearts() + 0.5f);
  playSound(30);
  mServed = true;
  setWorkTime(mActor->timeFood);
  playActorAnimation(ANIM_EATING, false, true, false);
  clsActorLevel* level = clsActorLevel::current();
  if (clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr) tutorial->onActorReceiveFood();
}

// Follows the same steps as food, with its own score, time and a crying animation that plays once.
void clsSceneActor::giveOnion() {
  if (getState() != STATE_ONION || !mActor) return;
  if (score(9, 1.0f, mActor->scoreOnion)) scoreText();
  hideDialog();
  setHearts(hearts() + 0.5f);
  playSound(30);
  mServed = true;
  setWorkTime(mActor->timeOnion);
  playActorAnimation(ANIM_ACTING_SAD, false, false, false);
  clsActorLevel* level = clsActorLevel::current();
  if (clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr) tutorial->onActorReceiveFood();
}

// A drink needs no request: it is pushed on top of the needs, and what the actor wanted before
// stays beneath it. Patience starts again in full.
void clsSceneActor::giveDrink(clsObject* drink) {
  float gain = 1.0f;
  gmSpindrell* game = gmSpindrell::current();
  if (drink && game) {
    const dtItems* item = game->getLocationDataItem(drink->getName());
    // The item's extra value counts in half hearts, so 3 gives 1.5. A value of 0 or an unknown
    // item keeps the gain of 1.0.
    if (item && item->extraValue != 0) gain = float(item->extraValue) * 0.5f;
  }
  if (getState() == STATE_DRINK) hideDialog();
  mStates.push_back(STATE_DRINK);
  mServed = true;
  setWorkTime(mActor ? mActor->timeDrink : 0);
  playActorAnimation(ANIM_DRINKING, false, true, false);
  setHearts(hearts() + gain);
  startPatience(mActorPatience);
  playSound(30);
  clsActorLevel* level = clsActorLevel::current();
  if (level) level->addJuiceDelivered();
  if (clsActorTutorial* tutorial = level ? level->getTutorial() : nullptr) tutorial->onActorReceiveDrink();
}

// The fan goes on top of the stack, so the need the actor had is still there underneath.
void clsSceneActor::attendFan(int ms) {
  mStates.push_back(STATE_FAN);
  mServed = true;
  setWorkTime(ms);
  playActorAnimation(ANIM_AUTOGRAPH, false, true, false);
}

// Shows how the actor takes a result. Mood 0 cheers and then idles; a higher mood plays an angry
// animation and, at the three stations, sets a new work time by half the mood. A time of 4000 at a
// work factor of 1 gives 2000 for mood 1 and 4000 for mood 2. Elsewhere the work time is left
// alone.
void clsSceneActor::setAngry(int mood) {
  if (!mCurrentPlace) return;
  if (mood == 0) {
    playActorAnimation(ANIM_HAPPY, false, true, false);
    // Queued, so that it follows the happy animation; played directly it would replace it at once.
    playActorAnimation(ANIM_IDLE, false, true, true);
    return;
  }
  playActorAnimation(mood == 1 ? ANIM_ANGRY : ANIM_VERYANGRY, false, true, false);
  if (!mActor) return;
  int time = -1;
  switch (placeKind()) {
    case SCENE_ITEM_HAIR:
      time = mActor->timeHair;
      break;
    case SCENE_ITEM_WARDROBE:
      time = mActor->timeWardrobe;
      break;
    case SCENE_ITEM_MAKEUP:
      time = mActor->timeMakeup;
      break;
    default:
      break;
  }
  if (time >= 0) setWorkTime(int(std::trunc(float(time) * mCurrentPlace->getWorkFactor() * float(mood) * 0.5f)));
}

// Writes 0 for right and 1 for wrong. A wrong script also raises the count of colour misses that
// the stations add to.
void clsSceneActor::setMetricsScriptColorCorrect(bool right) {
  mMove[5] = right ? 0 : 1;
  if (!right) ++mMove[3];
}
// This and the three below use 0 for right and 1 for wrong, over the -1 the constructor puts
// there.
void clsSceneActor::setMetricsHairColorCorrect(bool right) { mMove[8] = right ? 0 : 1; }
void clsSceneActor::setMetricsHairStyleCorrect(bool right) { mMove[9] = right ? 0 : 1; }
void clsSceneActor::setMetricsEyeColorCorrect(bool right) { mMove[15] = right ? 0 : 1; }
void clsSceneActor::setMetricsLipColorCorrect(bool right) { mMove[16] = right ? 0 : 1; }

// Adds the time to the value that fits both the place and the need. At the hair station 8 collects
// time while hair is the need and 11 the rest. Values count from 1, so 8 is `mMove[7]`, and -1
// means the time is not recorded.
void clsSceneActor::addStationTime(int ms) {
  if (!mCurrentPlace) return;
  const eStates need = getState();
  int value = -1;
  switch (placeKind()) {
    case SCENE_ITEM_ACTOR_CHAIR:
      value = need == STATE_SCRIPT ? 5 : 7;
      break;
    case SCENE_ITEM_HAIR:
      value = need == STATE_HAIR ? 8 : 11;
      break;
    case SCENE_ITEM_WARDROBE:
      value = need == STATE_WARDROBE ? 12 : 14;
      break;
    case SCENE_ITEM_WAIT_CHAIR:
      value = need == STATE_SCENE ? 18 : 20;
      break;
    case SCENE_ITEM_SCENE_SET:
      value = need == STATE_FOOD ? 21 : -1;
      break;
    default:
      // Reached by makeup, the star chair and places without a case of their own. Time that fits
      // none of the three tests is dropped.
      if (need == STATE_MAKEUP && placeKind() == SCENE_ITEM_MAKEUP)
        value = 15;
      else if (need == STATE_SCENE)
        value = 18;
      else if (need == STATE_FOOD)
        value = 21;
      break;
  }
  if (value > 0) mMove[size_t(value - 1)] += ms;
}

// Writes the record as one block: begin, the 22 values in array order, end. The values carry no
// names, so their order is what gives them meaning and must not change.
void clsSceneActor::saveActorMove() {
  clsActorLevel* level = clsActorLevel::current();
  gmSpindrell* game = gmSpindrell::current();
  if (game) mMove[0] = game->getCurrentLocationLevel() + 1;
  if (level) mMove[1] = level->getSceneCount();
  QL51::TGameState* state = QL51::TGameState::GetInstance();
  if (!state) return;
  state->SetState("begin-status", "ActorMove");
  for (size_t i = 0; i < mMove.size(); ++i) {
    int value = mMove[i];
    // Times go out in whole seconds, the hungry time in milliseconds.
    const bool seconds = i == 4 || i == 6 || i == 7 || i == 10 || i == 11 || i == 13 || i == 14 || i == 17 || i == 19;
    // Divides the local copy, 7400 to 7, so the record itself stays in milliseconds and can go on
    // adding up.
    if (seconds) value /= 1000;
    state->SetState("add-value", value);
  }
  state->SetState("end-status", "ActorMove");
}
