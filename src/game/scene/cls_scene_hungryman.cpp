/*
 * Runs the camera man as a small state machine of idle, busy and asleep, with flags for filming
 * and repairing beside it. A job begins with startFilming or startRepearing, which set picture and
 * flag, and with setWorkTime, which makes him busy. update notices the end of the work time,
 * returns him to idle, completes the repair of the work object and sends him to a home spot. The
 * work time must therefore be set before the next update, or that update ends the job at once. A
 * sleep countdown of 0 means that it is switched off.
 */
#include "game/scene/cls_scene_hungryman.h"

#include "game/base/cls_furniture.h"
#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/scene/cls_object_repair.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"

const char* const clsSceneHungryman::FILE_FILM = "animfx/film/film.anibin";

swtString clsSceneHungryman::ASSET_NAME;
swtString clsSceneHungryman::ASSET_NAME_MASK;
swtString clsSceneHungryman::ASSET_SILHOUETTE;
float clsSceneHungryman::SPEED;
int32_t clsSceneHungryman::TIME_FILM[3];
int32_t clsSceneHungryman::TIME_REPAIR[3];
int32_t clsSceneHungryman::COST[3];
swtString clsSceneHungryman::TITLE[3];
swtString clsSceneHungryman::DESCRIPTION[3];
int32_t clsSceneHungryman::MAXLEVEL;
int32_t clsSceneHungryman::LEVEL;

namespace {

const int kSoundHalRepairs = 50;
const int kEatingTime = 3000;
const int kSnoreInterval = 6000;

// A range test: it relies on the station kinds lying together in eSceneItem from the wardrobe to
// the star actor's chair. The casts to clsFurniture depend on it, so a new kind placed between
// them must be furniture too.
bool IsFurniture(int kind) { return kind >= SCENE_ITEM_WARDROBE && kind <= SCENE_ITEM_STAR_ACTOR_CHAIR; }

}  // namespace

int clsSceneHungryman::filmTime() { return TIME_FILM[floorClampIndex(LEVEL, 3, "hungry man")]; }
int clsSceneHungryman::repairTime() { return TIME_REPAIR[floorClampIndex(LEVEL, 3, "hungry man")]; }

clsSceneHungryman::clsSceneHungryman() : clsPerson(ASSET_NAME) {
  setKind(SCENE_ITEM_HUNGRYMAN);
  setReturnSpeed(SPEED);
  setEnableDragDrop(true);
  if (animation()) playAnimation(swtString("stand"), true);
  // Created even when he has no animation of his own, because update and render use it without a
  // null check. He owns it and deletes it in the destructor.
  mFilmEffect = new swtAnimation(swtString(FILE_FILM));
}

clsSceneHungryman::~clsSceneHungryman() { delete mFilmEffect; }

void clsSceneHungryman::show(const char* name) {
  if (animation()) playAnimation(swtString(name), true);
}

// ---- Home spots

void clsSceneHungryman::addPosition(int x, int y) { mPositions.push_back(QL51::TPoint(x, y)); }

void clsSceneHungryman::setLastPositionId(int index) {
  if (index < 0 || index >= int(mPositions.size())) return;
  setLastPosition(mPositions[size_t(index)].x, mPositions[size_t(index)].y);
}

const QL51::TPoint* clsSceneHungryman::randomPosition() {
  if (mPositions.empty()) return nullptr;
  // The pointer leads into mPositions and holds only until the next addPosition, which may move
  // the elements.
  return &mPositions[size_t(floorClampIndex(floorRandom(0, int(mPositions.size()) - 1), int(mPositions.size()), "hungry man spot"))];
}

void clsSceneHungryman::setRandomLastPosition() {
  if (const QL51::TPoint* spot = randomPosition()) setLastPosition(spot->x, spot->y);
}

void clsSceneHungryman::moveRandomLastPosition() {
  if (const QL51::TPoint* spot = randomPosition()) moveLastPosition(spot->x, spot->y);
}

// ---- Sleep and work

void clsSceneHungryman::setSleepTimer(int ms) {
  mSleepTime = ms;
  // Only an idle man starts counting at once; otherwise the new time is used when a job ends or he
  // is put down.
  if (mState == STATE_IDLE) mSleepCountdown = ms;
}

void clsSceneHungryman::waitingToFilm() {
  if (mWaitingToFilm) return;
  mWaitingToFilm = true;
  if (animation()) mSleepCountdown = 0;
}

void clsSceneHungryman::setWorkTime(int ms) {
  clsPerson::setWorkTime(ms);
  // Work of any length also wakes him, since BUSY replaces ASLEEP.
  mState = STATE_BUSY;
}

void clsSceneHungryman::startFilming() {
  hideDialog();
  hideHearts();
  mWaitingToFilm = false;
  if (!animation()) return;
  show("filming");
  mFilming = true;
  mSleepCountdown = 0;
}

void clsSceneHungryman::startRepearing() {
  hideDialog();
  hideHearts();
  if (!animation()) return;
  show("fixing");
  mSleepCountdown = 0;
  mRepairing = true;
}

void clsSceneHungryman::setReparing(clsObject* object) {
  // Kept until update sees the work time over and calls setRepair on it. The kind decides the
  // cast, here and there alike, so an object of another kind is held but never repaired.
  mWorkObject = object;
  clsFloorLevel* level = clsFloorLevel::current();
  if (object && object->getKind() == SCENE_ITEM_CAMERA) {
    static_cast<clsObjectRepair*>(object)->startRepair();
  } else if (object && IsFurniture(object->getKind())) {
    clsFurniture* furniture = static_cast<clsFurniture*>(object);
    furniture->startRepair();
    if (level) {
      level->onStartReparing(furniture);
      level->playSound(kSoundHalRepairs);
    }
  }
  hideDialog();
}

void clsSceneHungryman::giveFood() {
  if (mState != STATE_ASLEEP) return;
  if (animation()) {
    show("eating");
    mSleepCountdown = 0;
  }
  hideDialog();
  // The busy state set here ends the sleep; when the time is over, update makes him idle and
  // starts the sleep countdown anew.
  setWorkTime(kEatingTime);
}

void clsSceneHungryman::grab() {
  clsObject::grab();
  if (!animation()) return;
  show("idle");
  mSleepCountdown = 0;
}

void clsSceneHungryman::ungrab() {
  clsObject::ungrab();
  if (!animation()) return;
  if (!mFilming && !mRepairing) show("stand");
  // Putting him down starts the full sleep time again, unless the set waits to be filmed; then 0
  // keeps him awake.
  mSleepCountdown = mWaitingToFilm ? 0 : mSleepTime;
}

void clsSceneHungryman::setStoreMode() {
  mSleepCountdown = 0;
  show("stand");
}

// ---- Frame

void clsSceneHungryman::update(int ms) {
  clsPerson::update(ms);
  ms = floorElapsed(ms);
  // Each finished activity restarts the sleep countdown. The busy check comes last, so after a job
  // with a work time "idle" replaces the "stand" shown just before.
  if (!isWorking()) {
    if (mFilming) {
      show("stand");
      mSleepCountdown = mSleepTime;
      mFilming = false;
    }
    if (mRepairing) {
      show("stand");
      mSleepCountdown = mSleepTime;
      mRepairing = false;
    }
    if (mState == STATE_BUSY) {
      show("idle");
      mSleepCountdown = mSleepTime;
      mState = STATE_IDLE;
    }
  }
  clsFloorLevel* level = clsFloorLevel::current();
  const bool held = level && level->tutorialHoldsWaiting();
  // The countdown pauses, without being reset, while he is held, at work or kept waiting by the
  // tutorial. With 10 ms left, a 16 ms step brings it to -6, which is set to 0, and he falls
  // asleep.
  if (mSleepCountdown > 0 && !isGrabbed() && !mFilming && !mRepairing && !held) {
    mSleepCountdown -= ms;
    if (mSleepCountdown < 1) {
      mSleepCountdown = 0;
      mState = STATE_ASLEEP;
      show("sleep");
      showDialog(TGameUnit(30), TGameUnit(-47), swtString("item_sandwich"), false);
    }
  }
  if (mWorkObject && !isWorking()) {
    if (mWorkObject->getKind() == SCENE_ITEM_CAMERA) {
      static_cast<clsObjectRepair*>(mWorkObject)->setRepair();
    } else if (IsFurniture(mWorkObject->getKind())) {
      static_cast<clsFurniture*>(mWorkObject)->setRepair();
    }
    mWorkObject = nullptr;
    moveRandomLastPosition();
  }
  if (mFilmEffect->isPlaying()) mFilmEffect->update(ms);
  // This clock runs in every state, so the first snore comes at some point within 6000 ms of
  // falling asleep, not after a fixed delay. Snores are counted even without a sound manager.
  mSnoreCountdown -= ms;
  if (mSnoreCountdown < 1) {
    mSnoreCountdown = kSnoreInterval;
    if (mState == STATE_ASLEEP) {
      ++mSnores;
      swtSoundManager* sounds = swtApplication::mInstance ? swtApplication::mInstance->getSoundManager() : nullptr;
      if (sounds) sounds->play(swtString("snd_hal_snore"), false);
    }
  }
}

void clsSceneHungryman::render() {
  clsPerson::render();
  // The effect is started and stopped here to follow mFilming, and placed anew on each render so
  // that it stays beside him.
  if (mFilming) {
    if (!mFilmEffect->isPlaying()) mFilmEffect->play(true);
    mFilmEffect->setPosition(getX() + TGameUnitf(25), getY() + TGameUnitf(15));
    mFilmEffect->render();
  } else if (mFilmEffect->isPlaying()) {
    mFilmEffect->stop();
  }
}
