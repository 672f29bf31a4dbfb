/*
 * Runs a batch cycle: itemPrepare starts a countdown, update runs it down and asks the level for
 * an item for each empty slot, and itemPickup frees slots for a later batch. The slots hold plain
 * pointers to objects the level added; the destructor deletes only the timer animation. The
 * placement record is shared state: loading a look may replace its item, and an upgrade raises its
 * level.
 */
#include "game/scene/cls_object_maker.h"

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "razu5/anim/swt_animation.h"

const char* const clsObjectMaker::FILE_TIMER = "animfx/timer_zozori/timer_zozori.anibin";
const char* const clsObjectMaker::FILE_JUICE_DISPENSER = "animfx/juicedispenser_fx/juicedispenser_fx.anibin";

namespace {

const int kSoundJuiceMaker = 47;
const int kSoundSandwichMaker = 48;
const int kJuiceDispenserFeature = 9;

gmSpindrell* Game() {
  clsFloorLevel* level = clsFloorLevel::current();
  return level ? level->getGame() : nullptr;
}

// Runs as the base constructor's argument, before any check in the constructor body, so a null
// placement or item has to be handled here.
swtString Gpx(const dtSceneriesItems* placement) {
  return placement && placement->item ? placement->item->gpx : swtString();
}

}  // namespace

clsObjectMaker::clsObjectMaker(dtSceneriesItems* placement) : clsObject(Gpx(placement)), mPlacement(placement) {
  if (placement && placement->item) {
    const bool dispenser = placement->item->type == SCENE_ITEM_MAKER_DRINK && floorHasSpecialFeature(kJuiceDispenserFeature);
    // Level -1 marks a placement that is not upgraded; it keeps the art already given to the base
    // class unless it is the dispenser.
    if (dispenser || placement->level != -1) loadLook();
    const dtItems* item = placement->item;
    if (item && !item->spawnItems.empty()) {
      mSlots.assign(item->spawnItems.size(), nullptr);
      // The first spawn entry sets the time for the whole batch, and its item sets the product
      // kind.
      mPreparationTime = item->spawnItems.front().respawn;
      gmSpindrell* game = Game();
      const dtItems* product = game ? game->getLocationDataItem(item->spawnItems.front().item) : nullptr;
      if (product) mProductKind = product->type;
    }
  }
  mTimerAnimation = new swtAnimation(swtString(FILE_TIMER));
}

clsObjectMaker::~clsObjectMaker() { delete mTimerAnimation; }

dtItems* clsObjectMaker::itemAtLevel(gmSpindrell* game, const dtSceneriesItems& placement) {
  return game ? game->getLocationDataItemUpgrade(placement.name, placement.level) : nullptr;
}

void clsObjectMaker::loadLook() {
  // The record found is written back into the placement, so getDataItem and later batches use it
  // too; when none is found the present item stays.
  if (dtItems* record = itemAtLevel(Game(), *mPlacement)) mPlacement->item = record;
  if (mPlacement->item->type == SCENE_ITEM_MAKER_DRINK && floorHasSpecialFeature(kJuiceDispenserFeature)) {
    // Any level other than 1 or 2, including -1, gets the third barrel.
    const char* barrel = mPlacement->level == 1 ? "barrel01" : mPlacement->level == 2 ? "barrel02" : "barrel03";
    loadAsset(swtString::getFormatted("%s;%s", FILE_JUICE_DISPENSER, barrel));
  } else {
    loadAsset(mPlacement->item->gpx);
  }
}

dtItems* clsObjectMaker::getDataItem() const { return mPlacement ? mPlacement->item : nullptr; }

void clsObjectMaker::setTimerColor(float r, float g, float b) { mTimerAnimation->setColor(r, g, b, 1.0f, swtString()); }

void clsObjectMaker::setTimerPosition(float x, float y) {
  mTimerX = x;
  mTimerY = y;
}

int clsObjectMaker::itemPrepare() {
  if (mTimer != 0) return 0;
  bool empty = false;
  // A maker without slots finds none empty here, so it does not start a batch.
  for (clsObject* slot : mSlots) empty = empty || !slot;
  if (!empty) return 0;
  if (animation()) {
    // The base version is called on purpose: the override would also switch off the glow of items
    // still waiting in the slots.
    if (isGlow()) clsObject::setGlow(false);
    playAnimation(true);
    clsFloorLevel* level = clsFloorLevel::current();
    const int kind = getKind();
    if (level && kind == SCENE_ITEM_MAKER_DRINK) level->playSound(kSoundJuiceMaker);
    if (level && kind == SCENE_ITEM_MAKER_FOOD) level->playSound(kSoundSandwichMaker);
  }
  mTimer = mPreparationTime;
  return mTimer;
}

int clsObjectMaker::itemPrepared() const {
  int n = 0;
  for (clsObject* slot : mSlots) n += slot != nullptr;
  return n;
}

clsObject* clsObjectMaker::itemGet() const {
  for (clsObject* slot : mSlots) {
    if (slot) return slot;
  }
  return nullptr;
}

// Only the pointer is dropped; the object itself lives on with whoever took it.
void clsObjectMaker::itemPickup(clsObject* item) {
  for (clsObject*& slot : mSlots) {
    if (slot == item) slot = nullptr;
  }
}

void clsObjectMaker::update(int ms) {
  clsObject::update(ms);
  ms = floorElapsed(ms);
  if (mTimer == 0 && mAutoPrepare) {
    for (clsObject* slot : mSlots) {
      // Several empty slots still share one batch: once a call has set the timer, the following
      // calls return 0.
      if (!slot) itemPrepare();
    }
  }
  if (mTimer <= 0) return;
  // With 30 ms left and a step of 50 the timer falls to -20, is set to 0 below, and the batch
  // finishes in this same update.
  mTimer -= ms;
  if (mTimer >= 1) return;
  mTimer = 0;
  if (swtAnimation* player = animation()) {
    player->stop();
    player->setCurrentFrame(0);
  }
  clsFloorLevel* level = clsFloorLevel::current();
  gmSpindrell* game = Game();
  const dtItems* item = getDataItem();
  if (!level || !item) return;
  // The slots were sized from the item at construction, but an upgrade can replace the item, so
  // both lengths bound the loop.
  for (size_t i = 0; i < mSlots.size() && i < item->spawnItems.size(); ++i) {
    if (mSlots[i]) continue;
    const dtItemsSpawn& spawn = item->spawnItems[i];
    dtSceneriesItems record;
    record.x = int(float(spawn.x) + getX());
    record.y = int(float(spawn.y) + getY());
    // Stored relative to the item's own y: a maker at depth 400, a spawn offset of 5 and y 380
    // give 25, and 380 + 25 is 405 again.
    record.offsetDepth = spawn.offsetDepth + getDepth() - record.y;
    record.item = game ? game->getLocationDataItem(spawn.item) : nullptr;
    mSlots[i] = level->addItem(&record);
  }
}

void clsObjectMaker::render() {
  clsObject::render();
  if (!mTimerOverFigures) renderTimer();
}

void clsObjectMaker::renderTimer() {
  if (mTimer < 1 || mPreparationTime <= 0) return;
  // With 250 of 1000 ms elapsed and 20 frames this is frame 5. At least 1 ms is left here, so the
  // frame stays below the count.
  const int frame = int(float((mPreparationTime - mTimer) * mTimerAnimation->frameCount()) / float(mPreparationTime));
  mTimerAnimation->setCurrentFrame(frame);
  mTimerAnimation->setPosition(getX() + mTimerX, getY() + mTimerY);
  mTimerAnimation->render();
}

bool clsObjectMaker::isInsideOval(int x, int y) {
  if (clsObject::isInsideOval(x, y)) return true;
  for (clsObject* slot : mSlots) {
    if (slot && slot->isInsideOval(x, y)) return true;
  }
  return false;
}

void clsObjectMaker::setGlow(bool on) {
  clsObject::setGlow(on);
  for (clsObject* slot : mSlots) {
    if (slot) slot->setGlow(on);
  }
}

void clsObjectMaker::upgrade() {
  if (!mPlacement || !mPlacement->item || mPlacement->level == -1) return;
  gmSpindrell* game = Game();
  if (!game || mPlacement->level >= game->getLocationDataItemMaxLevel(mPlacement->item)) return;
  const float x = getX(), y = getY();
  // Raised before loadLook, which picks both the record and the barrel by this level.
  ++mPlacement->level;
  loadLook();
  setPosition(x, y);
  // Depth is rebuilt after the load because it depends on the half height of the new art.
  setDepth(int(y + getHalfHeight() + float(mPlacement->offsetDepth)));
  keepAnimationBeforeStore();
}
