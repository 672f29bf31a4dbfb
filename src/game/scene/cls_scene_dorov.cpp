/*
 * Turns the heroine's queued actions into what the player sees and scores: her walk, her pose, the
 * items in her hands and the records of her work. The base class keeps the queue, the hands and
 * the path, and update runs it first so that the pose chosen afterwards fits the current step.
 * Items are known by their kind, and the giving methods search both hands and empty the one that
 * was used. Filming closes two groups of the walk graph, and the state of the second is remembered
 * so that it can be put back.
 */
#include "game/scene/cls_scene_dorov.h"

#include "game/base/cls_object_color.h"
#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/scene/character_floor_services.h"
#include "game/scene/cls_scene_critic.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_display_object.h"
#include "razu5/math/units.h"
#include "zv/game_state.h"

swtString clsSceneDorov::ASSET_NAME;
swtString clsSceneDorov::ANIMATION_STAND[3];
swtString clsSceneDorov::ANIMATION_WALK_FRONT[3];
swtString clsSceneDorov::ANIMATION_WALK_BACK[3];
swtString clsSceneDorov::ANIMATION_WALK_SIDE[3];
swtString clsSceneDorov::ANIMATION_CLEANUP;
swtString clsSceneDorov::ANIMATION_COOKING;
swtString clsSceneDorov::ANIMATION_CALMING;
swtString clsSceneDorov::ANIMATION_WORKING_FRONT;
swtString clsSceneDorov::ANIMATION_WORKING_BACK;
swtString clsSceneDorov::ANIMATION_WIN;
swtString clsSceneDorov::ANIMATION_LOSE;
float clsSceneDorov::SPEED[4];
int32_t clsSceneDorov::COST[4];
swtString clsSceneDorov::TITLE[4];
swtString clsSceneDorov::DESCRIPTION[4];
int32_t clsSceneDorov::TIME_CLEAN_SET;
int32_t clsSceneDorov::TIME_TALK_HUNGRYMAN;
int32_t clsSceneDorov::TIME_CALM_AUNTETHEL;
int32_t clsSceneDorov::TIME_PICKUP_SCRIPT;
int32_t clsSceneDorov::TIME_GIVE_SCRIPT;
int32_t clsSceneDorov::TIME_PICKUP_PROP;
int32_t clsSceneDorov::TIME_PUT_PROP;
int32_t clsSceneDorov::TIME_DROP_PROP;
int32_t clsSceneDorov::TIME_PICKUP_ITEM;
int32_t clsSceneDorov::TIME_DROP_ITEM;
int32_t clsSceneDorov::TIME_DIALOG_SHOW;
int32_t clsSceneDorov::MAXLEVEL;
int32_t clsSceneDorov::LEVEL;
int32_t clsSceneDorov::BONUSLEVEL;

namespace {

const int kPathGroupFilming = 1;
const int kPathGroupSet = 2;

// The colour id a script carries, or an actor wants; -1 for none.
int ColourId(const dtColors* colour) { return colour ? colour->id : -1; }

int ScriptColourId(clsObject* script) {
  // The cast of a null or uncoloured object gives null, which ends as -1 like a missing colour.
  const clsObjectColor* coloured = dynamic_cast<clsObjectColor*>(script);
  return coloured ? ColourId(coloured->getColor()) : -1;
}

}  // namespace

clsSceneDorov::clsSceneDorov() : clsCarryingPerson(ASSET_NAME) {
  setKind(SCENE_ITEM_DOROV);
  mAnimation = animation();
  // The level is held to the table before the lookup, since it indexes four speeds.
  setSpeed(SPEED[floorClampIndex(LEVEL, 4, "heroine's speed")]);
  mShoes.setLevel(LEVEL);
  mShoes.start();
}

clsSceneDorov::~clsSceneDorov() = default;

// ---- Actions and hands

void clsSceneDorov::addAction(clsObject* object, int x, int y, bool showMarker) {
  if (mEndLevel || getActionCount() >= MAX_ACTIONS) return;
  clsCarryingPerson::addAction(object, x, y, showMarker);
  // Only an action that joins others counts: three quick taps on an idle heroine give a count of
  // 2.
  if (getActionCount() > 1) ++mQueuedInRow;
}

void clsSceneDorov::pickupObject(clsObject* object) {
  clsCarryingPerson::pickupObject(object);
  clsCharacterLevel* level = clsCharacterLevel::current();
  clsCharacterTutorial* tutorial = level ? level->getCharacterTutorial() : nullptr;
  if (tutorial && object) {
    if (object->getKind() == SCENE_ITEM_FOOD) tutorial->onDorovPickUpFood();
    if (object->getKind() == SCENE_ITEM_DRINK) tutorial->onDorovPickUpDrink();
  }
  // Checked after the base class has put the item in a hand, so the pickup that fills the second
  // hand is the one that counts.
  if (getLeftHand().object && getRightHand().object) {
    if (QL51::TGameState* state = QL51::TGameState::GetInstance()) state->SetState("++TwoHand", 0);
  }
}

bool clsSceneDorov::hasPropForScene(clsSceneSet* set) {
  if (!set) return false;
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    // The kind is tested first, so the set is asked about props only.
    if (hand->object && hand->object->getKind() == SCENE_ITEM_PROP && set->needProp(hand->object)) return true;
  }
  return false;
}

void clsSceneDorov::giveFood(clsPerson* receiver) {
  if (!receiver || !hasFood()) return;
  // The food leaves her hand before the receiver reacts, so whatever the reaction starts finds the
  // hand already free.
  dropObjectType(SCENE_ITEM_FOOD);
  switch (receiver->getKind()) {
    case SCENE_ITEM_ACTOR:
      if (auto* actor = dynamic_cast<clsSceneActor*>(receiver)) actor->giveFood();
      break;
    case SCENE_ITEM_CRITIC:
      if (auto* critic = dynamic_cast<clsSceneCritic*>(receiver)) critic->giveFood();
      break;
    case SCENE_ITEM_HUNGRYMAN:
      if (auto* hungryman = dynamic_cast<clsSceneHungryman*>(receiver)) hungryman->giveFood();
      break;
    default:
      break;
  }
}

void clsSceneDorov::giveScript(clsSceneActor* actor) {
  if (!actor || !hasScript()) return;
  const int wanted = ColourId(actor->getColor());
  Hand& left = getLeftHand();
  Hand& right = getRightHand();
  auto isScript = [](const Hand& hand) { return hand.object && hand.object->getKind() == SCENE_ITEM_SCRIPT; };
  auto matches = [&](const Hand& hand) { return isScript(hand) && ScriptColourId(hand.object) == wanted; };
  // A script of the actor's colour wins, left hand first, then any script. With red in the left
  // hand and blue in the right, an actor wanting blue gets the right one. The last choice needs no
  // test of its own, because hasScript has already found a script and the left hand has been ruled
  // out.
  Hand* chosen = matches(left) ? &left : matches(right) ? &right : isScript(left) ? &left : &right;
  actor->giveScript(dynamic_cast<clsObjectColor*>(chosen->object));
  removeFromHand(*chosen);
}

void clsSceneDorov::giveProp(clsSceneSet* set) {
  if (!set) return;
  clsFloorLevel* level = clsFloorLevel::current();
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    // Placing comes last in the test because it acts on the set: it runs only for a prop, and a
    // refused prop stays in her hand.
    if (!hand->object || hand->object->getKind() != SCENE_ITEM_PROP || !set->placeProp(hand->object)) continue;
    hand->object = nullptr;
    if (clsPlayer* player = level ? level->getPlayer() : nullptr) player->addTrophiePlaceProp();
  }
}

void clsSceneDorov::dropPropsClean() {
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (!hand->object) continue;
    const eSceneItem kind = hand->object->getKind();
    if (kind != SCENE_ITEM_PROP && kind != SCENE_ITEM_CLEAN) continue;
    // Scored per item, so two props put back together count twice.
    scoreTrash();
    hand->object->setInitPosition();
    hand->object->setScale(1.0f);
    // Only the hand lets go; the item itself lives on at its starting place.
    hand->object = nullptr;
  }
}

void clsSceneDorov::showHandsFullDialog() {
  if (clsFloorLevel* level = clsFloorLevel::current()) level->playSound(SOUND_HANDS_FULL);
  showDialog(TGameUnit(40), TGameUnit(-50), swtString("handsfull"), false);
  mDialogTimeLeft = TIME_DIALOG_SHOW;
}

int clsSceneDorov::getChainActionBonus(eScoreEvents event) {
  // For events A, A, B, A the counts are 1, 2, 1, 1: another kind of work breaks the chain, and
  // returning to the first starts it over.
  if (int(event) == mChainEvent) {
    ++mChainCount;
  } else {
    mChainCount = 1;
    mChainEvent = int(event);
  }
  return mChainCount;
}

// ---- Modes

void clsSceneDorov::startFilming() {
  // Must be read before the group is closed. For the same reason a second call needs an endFilming
  // in between, or the closed state would be remembered as the one to restore.
  mGroup2BeforeFilming = isPathGroupEnable(kPathGroupSet);
  setPathGroupEnable(kPathGroupSet, false);
  setPathGroupEnable(kPathGroupFilming, false);
}

void clsSceneDorov::endFilming() {
  setPathGroupEnable(kPathGroupFilming, true);
  setPathGroupEnable(kPathGroupSet, mGroup2BeforeFilming);
  // The graph changed under her: a walk to the food maker starts again.
  ACTION* action = getCurrentAction();
  if (action && action->started && action->object && action->object->getKind() == SCENE_ITEM_MAKER_FOOD) {
    moveTo(int(action->object->getX()), int(action->object->getY()));
  }
}

void clsSceneDorov::startCooking(bool on) {
  mCooking = on;
  // Switching off sets no animation, as updateStanding picks a fitting one in the next update.
  if (on) characterShow(mAnimation, *this, ANIMATION_COOKING, true);
}

void clsSceneDorov::startCalmingAuntDodir(bool on) {
  mCalming = on;
  if (on) characterShow(mAnimation, *this, ANIMATION_CALMING, true);
}

void clsSceneDorov::setItemsGlow(bool on) {
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (hand->object) hand->object->setGlow(on);
  }
}

void clsSceneDorov::setEndLevel(bool won) {
  for (Hand* hand : {&getLeftHand(), &getRightHand()}) {
    if (hand->object) hand->object->setVisible(false);
  }
  // From here on addAction refuses new work, and the winning or losing pose shows once she stands
  // still.
  mEndLevel = true;
  mWon = won;
}

void clsSceneDorov::free() {
  getLeftHand().object = nullptr;
  getRightHand().object = nullptr;
}

// ---- Frame

void clsSceneDorov::render() {
  // The trail is drawn before her so that it lies behind her figure.
  mShoes.render();
  clsPerson::render();
}

void clsSceneDorov::update(int ms) {
  ms = floorElapsed(ms);
  clsCarryingPerson::update(ms);
  if (!hasActions()) {
    // The queue has run empty, so its count is final. Only a new record is reported: runs of 3, 2
    // and 4 report 3 and 4.
    if (mQueuedInRow > mLongestQueue) {
      mLongestQueue = mQueuedInRow;
      if (QL51::TGameState* state = QL51::TGameState::GetInstance()) state->SetState("Queuing", mLongestQueue);
    }
    mQueuedInRow = 0;
  }
  updateAnimation(ms);
  // The hands-full bubble closes by this countdown; at zero the timer is idle and leaves other
  // bubbles alone.
  if (mDialogTimeLeft > 0) {
    mDialogTimeLeft -= ms;
    if (mDialogTimeLeft < 1) {
      mDialogTimeLeft = 0;
      hideDialog();
    }
  }
  // If she is waiting while the filming group is still closed, the paths are restored as in
  // endFilming, but no walk is started again.
  if (isWaiting() && !isPathGroupEnable(kPathGroupFilming)) {
    setPathGroupEnable(kPathGroupFilming, true);
    setPathGroupEnable(kPathGroupSet, mGroup2BeforeFilming);
  }
}

void clsSceneDorov::updateAnimation(int ms) {
  const float dx = getPath().getDirectionX();
  const float dy = getPath().getDirectionY();
  // A path without direction means she is not walking.
  if (dx == 0.0f && dy == 0.0f) {
    updateStanding();
  } else {
    updateWalking(dx, dy);
  }
  mShoes.update(ms);
  if (swtDisplayObject* figure = getReference()) {
    // The trail belongs at her feet, half her scaled height below her middle and 5 up again: a
    // figure 120 high at scale 1 puts it 55 below her position.
    mShoes.setPosition(getX(), getY() + figure->getHeight() * figure->getScaleY() * 0.5f - 5.0f);
  }
}

void clsSceneDorov::updateStanding() {
  mShoes.fade(false);
  placeHands({-27, -15, 26, -16, false});
  const int carried = getCarriedCount();
  // The order of these tests is the priority: cooking and calming come before the end of the
  // level, which comes before plain standing and working.
  if (mCooking) {
    characterShow(mAnimation, *this, ANIMATION_COOKING, true);
  } else if (mCalming) {
    characterShow(mAnimation, *this, ANIMATION_CALMING, true);
  } else if (mEndLevel) {
    characterShow(mAnimation, *this, mWon ? ANIMATION_WIN : ANIMATION_LOSE, true);
  } else if (!isWorking()) {
    if (!isStoreEffect()) {
      // The number of items carried picks the picture, so it must stay within 0 to 2, the size of
      // the animation tables.
      characterShow(mAnimation, *this, ANIMATION_STAND[carried], true);
      setFlipX(false);
    }
  } else if (ACTION* action = getCurrentAction()) {
    auto* actor = action->object && action->object->getKind() == SCENE_ITEM_ACTOR
                      ? dynamic_cast<clsSceneActor*>(action->object)
                      : nullptr;
    clsActorPlace* place = actor ? actor->getCurrentPlace() : nullptr;
    // Work that is not on an actor at a place keeps the animation already showing.
    if (place) {
      const eSceneItem kind = place->getPlaceKind();
      // At the wardrobe and the set she works with her back to the player.
      const bool back = kind == SCENE_ITEM_WARDROBE || kind == SCENE_ITEM_SCENE_SET;
      characterShow(mAnimation, *this, back ? ANIMATION_WORKING_BACK : ANIMATION_WORKING_FRONT, true);
    }
  }
}

void clsSceneDorov::updateWalking(float dx, float dy) {
  mShoes.fade(true);
  const int carried = getCarriedCount();
  bool flip = false;
  switch (characterFacing(dx, dy)) {
    case FACING_RIGHT:
      // The side animation is drawn facing left, so walking right mirrors it and tells the hands
      // to mirror too.
      placeHands({-28, -11, 23, -12, true});
      characterShow(mAnimation, *this, ANIMATION_WALK_SIDE[carried], true);
      flip = true;
      break;
    case FACING_AWAY:
      placeHands({-26, -14, 27, -13, false});
      characterShow(mAnimation, *this, ANIMATION_WALK_BACK[carried], true);
      break;
    case FACING_TOWARDS:
      placeHands({-27, -15, 26, -16, false});
      characterShow(mAnimation, *this, ANIMATION_WALK_FRONT[carried], true);
      break;
    case FACING_LEFT:
      placeHands({-28, -11, 23, -12, false});
      characterShow(mAnimation, *this, ANIMATION_WALK_SIDE[carried], true);
      break;
  }
  setFlipX(flip);
  // An open bubble turns with her, since flipping her alone would leave it on the wrong side.
  if (isShowDialog()) dialogFlip(flip);
}
