/*
 * Runs a station from placement to breakdown. The constructor takes the look from the placement's
 * upgrade and puts the upgrade's parts and items on the level; update then brings taken items back
 * and pulses the repair icon. Giving the station an actor may recolour it, and taking the actor
 * away counts one use against a countdown shared by the stations of that kind. When that countdown
 * reaches zero, setBreak switches drawing to the broken look, and the station stays unusable until
 * setRepair.
 */
#include "game/base/cls_furniture.h"

#include <algorithm>
#include <cmath>

#include "game/base/cls_station_actor.h"
#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_hungryman.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"

const char* const clsFurniture::FILE_DESTROYED = "animfx/stationdestroyed/stationdestroyed.anibin";
const char* const clsFurniture::FILE_STAR = "animfx/star_actor/rure_star_actor.anibin";

// Each station kind has a pair: the uses left and the total the count restarts from. They are
// static, so uses at different stations of one kind add up, and the values outlive a single
// station.
int clsFurniture::mHairCounterToBreak = 0;
int clsFurniture::mHairTotalCounterToBreak = 0;
int clsFurniture::mWardrobeCounterToBreak = 0;
int clsFurniture::mWardrobeTotalCounterToBreak = 0;
int clsFurniture::mMakeupCounterToBreak = 0;
int clsFurniture::mMakeupTotalCounterToBreak = 0;
int clsFurniture::mWaitChairCounterToBreak = 0;
int clsFurniture::mWaitChairTotalCounterToBreak = 0;

namespace {

const int kSoundStationBreaks = 51;

// Goes through the static upgradeOf because the result is a constructor argument, needed before
// mPlacement is set and getDataUpgrade can work.
swtString GpxOf(const dtSceneriesFurnitures* placement) {
  const dtFurnituresUpgrade* upgrade = clsFurniture::upgradeOf(placement);
  return upgrade ? upgrade->gpx : swtString();
}

swtString MaskOf(const dtSceneriesFurnitures* placement) {
  const dtFurnituresUpgrade* upgrade = clsFurniture::upgradeOf(placement);
  return upgrade ? upgrade->mask : swtString();
}

}  // namespace

clsFurniture::clsFurniture(clsFloorLevel* level, dtSceneriesFurnitures* placement)
    : clsFurniture(level, placement, GpxOf(placement)) {}

clsFurniture::clsFurniture(clsFloorLevel* level, dtSceneriesFurnitures* placement, swtString look)
    : clsObjectColor(look, MaskOf(placement), placement ? placement->color : nullptr),
      mLevel(level),
      mPlacement(placement) {
  const dtFurnituresUpgrade* upgrade = getDataUpgrade();
  // One line for a level the furniture's list does not reach.
  if (upgrade) floorClampIndex(placement->level, int(placement->furniture->upgrades.size()), "furniture upgrade");
  if (upgrade && !upgrade->breakGpx.empty()) mBrokenLook = floorSprite(upgrade->breakGpx);
  if (placement && placement->flip) setFlipX(true);
  gmSpindrell* game = level ? level->getGame() : nullptr;
  if (upgrade && placement && level) {
    // Part positions are offsets from the placement: a station at x 300 with a part at -20 puts
    // the part at 280.
    for (const dtFurnituresUpgradeObjects& part : upgrade->objects) {
      dtSceneriesObjects record;
      record.x = placement->x + part.x;
      record.y = placement->y + part.y;
      record.offsetDepth = part.offsetDepth;
      record.name = part.name;
      record.object = game ? game->getLocationDataObject(part.name) : nullptr;
      if (clsObject* object = level->addObject(&record)) mPartObjects.push_back(object);
    }
    // The three vectors are filled together and must keep the same length and order, since update
    // uses one index for an item, its delay and its countdown. A countdown of 0 means no return is
    // pending.
    for (const dtFurnituresUpgradeItems& part : upgrade->items) {
      dtSceneriesItems record;
      record.x = placement->x + part.x;
      record.y = placement->y + part.y;
      record.offsetDepth = part.offsetDepth;
      record.color = game ? game->getDataColor(part.color) : nullptr;
      record.item = game ? game->getLocationDataItem(part.name) : nullptr;
      mItems.push_back(record);
      mRespawnDelays.push_back(part.respawn);
      mRespawnCountdowns.push_back(0);
      level->addItem(&mItems.back());
    }
  }
  mRepairIcon = floorSprite(clsSceneHungryman::ASSET_SILHOUETTE);
  if (mRepairIcon) mRepairIcon->setVisible(false);
  mDestroyed = new swtAnimation(swtString(FILE_DESTROYED));
  mDestroyed->setVisible(false);
}

// The part objects and the star marker are not deleted here because they belong to the level.
clsFurniture::~clsFurniture() {
  delete mDestroyed;
  delete mBrokenLook;
  delete mRepairIcon;
}

const dtFurnituresUpgrade* clsFurniture::upgradeOf(const dtSceneriesFurnitures* placement) {
  // The empty list has to be ruled out first, as the clamp below would get an upper bound of -1.
  // With three upgrades, level 5 gives index 2 and level -1 gives index 0. The result points into
  // the furniture's own vector and holds only while that vector is unchanged.
  if (!placement || !placement->furniture || placement->furniture->upgrades.empty()) return nullptr;
  const std::vector<dtFurnituresUpgrade>& upgrades = placement->furniture->upgrades;
  return &upgrades[size_t(std::clamp(placement->level, 0, int(upgrades.size()) - 1))];
}

// ---- Frame

void clsFurniture::update(int ms) {
  // The base gets the raw time because it applies floorElapsed itself.
  clsObject::update(ms);
  ms = floorElapsed(ms);
  if (mStarMarker) placeStarMarker();
  // In store mode taken items do not come back and the repair icon holds its alpha; the star
  // marker has already been moved.
  if (mLevel && mLevel->isStoreMode()) return;
  for (size_t i = 0; i < mItems.size(); ++i) {
    if (mRespawnCountdowns[i] == 0 && (!mLevel || !mLevel->checkItem(&mItems[i]))) {
      // The next loop already counts this down in the same update: a delay of 1000 with steps of
      // 16 drops to 984 at once and runs out on the 63rd step. A delay of 0 starts no countdown,
      // so the item is not put back.
      mRespawnCountdowns[i] = mRespawnDelays[i];
    }
  }
  for (size_t i = 0; i < mItems.size(); ++i) {
    if (mRespawnCountdowns[i] <= 0) continue;
    mRespawnCountdowns[i] -= ms;
    if (mRespawnCountdowns[i] < 1) {
      mRespawnCountdowns[i] = 0;
      if (mLevel) mLevel->addItem(&mItems[i]);
    }
  }
  if (mDestroyed->isVisible()) mDestroyed->update(ms);
  // 18 radians a second make one pulse last about 349 ms, with the alpha moving between 0.6 and
  // 1.0.
  mIconPhase += float(ms) * 18.0f / 1000.0f;
  while (mIconPhase > kTwoPi) mIconPhase -= kTwoPi;
  if (mRepairIcon) mRepairIcon->setAlpha(0.8f + 0.2f * std::sin(mIconPhase));
}

void clsFurniture::placeStarMarker() {
  swtDisplayObject* own = getReference();
  if (!own) return;
  // Adds three eighths of the scaled height to the station's y: a height of 80 at scale 1 gives
  // 30.
  mStarMarker->setPosition(own->getX(), own->getY() + own->getHeight() * own->getScaleY() * 3.0f * 0.125f);
  mStarMarker->setDepth(TGameUnit(-1000));
}

void clsFurniture::renderFurniture() {
  // A broken station that has no broken look falls through and is drawn as usual, without icon or
  // effect.
  if (mBroken && mBrokenLook) {
    mBrokenLook->setPosition(getX(), getY());
    mBrokenLook->render();
    if (mRepairIcon) {
      mRepairIcon->setPosition(getX(), getY());
      mRepairIcon->render();
    }
    mDestroyed->render();
    return;
  }
  clsObject::render();
}

void clsFurniture::render() { renderFurniture(); }

void clsFurniture::setAlpha(float alpha) {
  clsObject::setAlpha(alpha);
  // Blinking in clsObject::update calls this virtual, so the parts pulse with the station.
  for (clsObject* part : mPartObjects) part->setAlpha(alpha);
}

// ---- The actor and the colour chain

void clsFurniture::setActor(clsStationActor* actor) {
  mActor = actor;
  // Stopped first, so the marker animates only while a star actor is on the station.
  if (mStarMarker) mStarMarker->stopAnimation();
  if (actor) {
    actor->moveLastPosition(int(getX()), int(getY()));
    if (mStarMarker && actor->isStarActor()) mStarMarker->playAnimation(true);
    dtColors* colour = actor->getActorColor();
    const int actorColour = colour ? colour->id : -1;
    if (getColor() && actorColour != getColor()->id && !actor->isStarActor()) setColor(colour);
    return;
  }
  // Reached only with a null actor, so a use is counted when the station is released, not when it
  // is taken.
  countUseTowardsBreaking();
}

void clsFurniture::countUseTowardsBreaking() {
  int* counter = nullptr;
  int total = 0;
  switch (getKind()) {
    case SCENE_ITEM_HAIR:
      counter = &mHairCounterToBreak;
      total = mHairTotalCounterToBreak;
      break;
    case SCENE_ITEM_WARDROBE:
      counter = &mWardrobeCounterToBreak;
      total = mWardrobeTotalCounterToBreak;
      break;
    case SCENE_ITEM_MAKEUP:
      counter = &mMakeupCounterToBreak;
      total = mMakeupTotalCounterToBreak;
      break;
    case SCENE_ITEM_WAIT_CHAIR:
      counter = &mWaitChairCounterToBreak;
      total = mWaitChairTotalCounterToBreak;
      break;
    default:
      return;
  }
  // 0 never breaks the station; the readers refuse a count below 0, and
  // one set otherwise counts as none.
  if (total <= 0) return;
  // With a total of 3, two releases leave 2 and 1; the third reaches 0, breaks the station just
  // released and starts the count again at 3.
  --*counter;
  if (*counter == 0) {
    setBreak();
    *counter = total;
  }
}

bool clsFurniture::isActorInside() { return mActor != nullptr; }

bool clsFurniture::isFreeToUse() { return !isActorInside() && !mBroken; }

// The chain runs from 1 to 9 and the bonus is one less. From a fresh chain, three matching actors
// earn 1, 2 and 3; a different or null colour then sets the state "++Color_4", resets the chain
// and earns 0. The number in the state name stops at 5, so a chain of 7 also gives "++Color_5".
int clsFurniture::getColorBonus(dtColors* colour) {
  if (!getColor()) {
    mColorChain = 1;
  } else if (colour && colour->id == getColor()->id) {
    if (mColorChain < 9) ++mColorChain;
  } else {
    if (mColorChain > 1) {
      if (QL51::TGameState* state = QL51::TGameState::GetInstance()) {
        state->SetState(swtString::getFormatted("++Color_%i", mColorChain < 5 ? mColorChain : 5), 0);
      }
    }
    mColorChain = 1;
  }
  return mColorChain - 1;
}

float clsFurniture::getPatienceFactor() {
  const dtFurnituresUpgrade* upgrade = getDataUpgrade();
  // The two factors multiply, so a missing placement or upgrade makes the result 0.
  return (mPlacement ? mPlacement->patience : 0.0f) * (upgrade ? upgrade->patienceFactor : 0.0f);
}

float clsFurniture::getWorkFactor() {
  const dtFurnituresUpgrade* upgrade = getDataUpgrade();
  return upgrade ? upgrade->workFactor : 0.0f;
}

// ---- Breaking and repair

void clsFurniture::setBreak() {
  if (mRepairIcon) mRepairIcon->setVisible(true);
  mDestroyed->setPosition(getX(), getY());
  mDestroyed->setCurrentFrame(0);
  mDestroyed->setVisible(true);
  mDestroyed->play(false);
  // Set before the level is told, so isBreak already answers true inside onBrokenFurniture.
  mBroken = true;
  if (mLevel) {
    mLevel->onBrokenFurniture(this);
    mLevel->playSound(kSoundStationBreaks);
  }
}

// Hides only the icon; mBroken stays set, so isFreeToUse keeps answering false until setRepair.
void clsFurniture::startRepair() {
  if (mRepairIcon) mRepairIcon->setVisible(false);
}

void clsFurniture::setRepair() {
  if (mRepairIcon) mRepairIcon->setVisible(false);
  mBroken = false;
}

bool clsFurniture::isBreak() { return mBroken; }

void clsFurniture::loadBreakAsset(swtString asset) {
  delete mBrokenLook;
  mBrokenLook = floorSprite(asset);
}

void clsFurniture::removeObjects() {
  for (clsObject* part : mPartObjects) part->setRemove(true);
  // The object list deletes marked objects at its next update, so the pointers must be dropped
  // here or setAlpha would later reach deleted parts.
  mPartObjects.clear();
}

void clsFurniture::setStarFurniture(swtString animation, clsFloorLevel* level) {
  // The level owns the marker: without one there is no owner.
  if (mStarMarker || !level) return;
  mStarMarker = new clsObject(swtString(FILE_STAR));
  mStarMarker->setAlpha(0.75f);
  // Only chosen here; setActor starts it when a star actor arrives.
  mStarMarker->setAnimation(animation.empty() ? swtString("star_chair_actors") : animation);
  placeStarMarker();
  if (level) level->addToObjectList(mStarMarker);
}

// ---- Break counters

void clsFurniture::setHairCounterToBreak(int n) { mHairCounterToBreak = mHairTotalCounterToBreak = n; }
// Writes both halves of the pair, so the count starts afresh: after a call with 5, the fifth
// release breaks a station.
void clsFurniture::setWardrobeCounterToBreak(int n) { mWardrobeCounterToBreak = mWardrobeTotalCounterToBreak = n; }
void clsFurniture::setMakeupCounterToBreak(int n) { mMakeupCounterToBreak = mMakeupTotalCounterToBreak = n; }
void clsFurniture::setWaitChairCounterToBreak(int n) { mWaitChairCounterToBreak = mWaitChairTotalCounterToBreak = n; }
