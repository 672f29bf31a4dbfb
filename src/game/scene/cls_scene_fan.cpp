/*
 * Follows a fan from his request for one actor to his exit, which has two ways in: his patience
 * runs out, or he is dropped on an actor and served. Both ways set the same leaving flag, and
 * update then waits for the animations to end before it takes him off the floor. Serving occupies
 * fan and actor for the same time. While his bubble is open, render draws the wanted actor in it
 * in place of the stored picture.
 */
#include "game/scene/cls_scene_fan.h"

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/scene/character_floor_services.h"
#include "game/scene/character_support.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

swtString clsSceneFan::ASSET_NAME;

namespace {

enum {
  kFanSoundAppear = 20,
  kFanSoundLeaving = 22,
  kFanSoundHappy = 23,
};
const int kEventAutograph = 10;
// The frame of "disappear" after which he is heard leaving.
const int kLeavingSoundFrame = 4;

}  // namespace

clsSceneFan::clsSceneFan() : clsVisitor(ASSET_NAME, kFanSoundAppear) { setKind(SCENE_ITEM_FAN); }

clsSceneFan::~clsSceneFan() = default;

void clsSceneFan::setActorId(int actorId, int patience) {
  mActorId = actorId;
  clsFloorLevel* level = clsFloorLevel::current();
  gmSpindrell* game = level ? level->getGame() : nullptr;
  // With no level or game at hand, or an unknown id, the record stays null and the bubble is
  // opened with an empty name.
  const dtActors* actor = game ? game->getDataActor(actorId) : nullptr;
  // The bubble shows the actor he wants by the actor's name.
  showDialog(TGameUnit(30), TGameUnit(-55), actor ? actor->name : swtString(), false);
  startPatience(patience);
  playArrival();
}

bool clsSceneFan::needActor(clsSceneActor* actor) const {
  // Compared by the id in the actor's data, so an actor without data never matches.
  return actor && actor->getDataActor() && actor->getDataActor()->id == mActorId;
}

void clsSceneFan::moveToActor(clsSceneActor* actor) {
  if (!actor) return;
  // Closing the bubble also rules out the timeout in update, which acts only while it shows.
  hideDialog();
  const int x = int(actor->getX() + TGameUnitf(40));
  const int y = int(actor->getY());
  setPosition(float(x), float(y));
  setLastPosition(x, y);
  setWorkTime(SERVE_TIME);
  mServed = true;
  // The actor is held for the same time as the fan, so that neither is free before the other.
  actor->attendFan(SERVE_TIME);
  characterShow(mAnimation, *this, swtString("waiting"), true);
  if (clsFloorLevel* level = clsFloorLevel::current()) level->playSound(kFanSoundHappy);
  characterScore(*this, kEventAutograph);
}

void clsSceneFan::removeFromLevel() {
  if (clsCharacterLevel* level = clsCharacterLevel::current()) level->removeFan(this);
}

void clsSceneFan::update(int ms) {
  ms = floorElapsed(ms);
  if (isRemove()) return;
  updateDragging(ms);
  // A fan held by the player does not leave; if his patience ends in mid-drag, the timeout waits
  // until he is let go.
  if (getPatience() == 0.0f && isShowDialog() && !isGrabbed() && !mLeaving) {
    hideDialog();
    characterPlay(mAnimation, *this, swtString("disappear"), false);
    mLeaving = true;
    clsCharacterLevel* level = clsCharacterLevel::current();
    if (clsCharacterTutorial* tutorial = level ? level->getCharacterTutorial() : nullptr) tutorial->onFanTimeOut();
  }
  // His work time has run out, so he plays his thanks and then vanishes. The leaving flag keeps
  // these animations from being started again in each update.
  if (mServed && !isWorking() && !mLeaving) {
    characterPlay(mAnimation, *this, swtString("recive"), false);
    characterQueue(mAnimation, *this, swtString("disappear"), false);
    mLeaving = true;
  }
  // A served fan plays another animation first, so the name is tested as well as the frame. The
  // sound comes at the first update past frame 4, and the flag keeps it to one.
  if (mLeaving && !mLeaveSoundPlayed && mAnimation && getCurrentAnimation() == swtString("disappear") &&
      mAnimation->getCurrentFrame() > kLeavingSoundFrame) {
    mLeaveSoundPlayed = true;
    if (clsFloorLevel* level = clsFloorLevel::current()) level->playSound(kFanSoundLeaving);
  }
  // Comes after the sound, which needs the animation still at hand.
  if (mLeaving && !isAnimationPlaying()) leaveFloor();
}

void clsSceneFan::render() {
  swtAnimation* bubble = getBubble();
  swtSprite* picture = getBubbleContent();
  clsCharacterLevel* level = clsCharacterLevel::current();
  clsSceneActor* actor = level ? level->getFloorActor(mActorId) : nullptr;
  // The picture shows once the bubble has opened (the bubble shows it
  // again each frame): the actor then takes its place.
  const bool portrait = bubble && bubble->isVisible() && picture && picture->isVisible() && actor &&
                        actor->getActorAnimation();
  // Hidden before the base class draws, or the picture would show beneath the actor.
  if (portrait) picture->setVisible(false);
  clsPerson::render();
  if (!portrait) return;
  // The actor fills the box its picture would, around the bubble's middle.
  const float halfWidth = picture->getWidth() * picture->getScaleX() * 0.5f;
  const float halfHeight = picture->getHeight() * picture->getScaleY() * 0.5f;
  // The box is given as half sizes from its middle: a picture 80 wide at scale 0.5 gives a half
  // width of 20.
  mPortrait.render(*actor, bubble->getX(), bubble->getY(), halfWidth, halfHeight);
}
