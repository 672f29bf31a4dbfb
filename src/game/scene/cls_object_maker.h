#pragma once
// The food, drink and onion makers: a timed batch fills every empty slot
// beside the maker with a finished item (one slot per spawn entry of its
// item); the items wait there until the heroine or the cook picks them up.
// A timer shows while a batch runs. With special feature 9 the drink maker
// is the juice dispenser with its barrel looks. The store upgrades makers.

#include <vector>

#include "game/base/cls_object.h"

class gmSpindrell;
class swtAnimation;
struct dtItems;
struct dtSceneriesItems;

class clsObjectMaker : public clsObject {
 public:
  static const char* const FILE_TIMER;
  static const char* const FILE_JUICE_DISPENSER;

  explicit clsObjectMaker(dtSceneriesItems* placement);
  ~clsObjectMaker() override;

  void render() override;
  void update(int ms) override;
  bool isInsideOval(int x, int y) override;
  void setGlow(bool on) override;

  void setTimerColor(float r, float g, float b);
  void setTimerPosition(float x, float y);
  // The timer drawn apart from the maker, over the figures standing in
  // front of it (the heroine at the counter), by whoever draws the floor.
  void setTimerOverFigures(bool on) { mTimerOverFigures = on; }
  bool isTimerOverFigures() const { return mTimerOverFigures; }
  void renderTimer();
  void setAutoPrepare(bool on) { mAutoPrepare = on; }
  // Starts a batch when none runs and a slot is empty; the batch's time,
  // or 0 when nothing started.
  int itemPrepare();
  // Occupied slots.
  int itemPrepared() const;
  // The first waiting item, null when none.
  clsObject* itemGet() const;
  // Empties every slot holding that item.
  void itemPickup(clsObject* item);
  // The kind of the items made; SCENE_ITEM_NONE for an item without spawn
  // entries, which makes nothing.
  int itemMakeType() const { return mProductKind; }
  dtItems* getDataItem() const;
  // The placement the maker stands for (its level is the maker's).
  const dtSceneriesItems* getPlacement() const { return mPlacement; }
  // The item of the placement's upgrade chain at the placement's level;
  // null when the chain has no entry there (the placement's own item then
  // stands).
  static dtItems* itemAtLevel(gmSpindrell* game, const dtSceneriesItems& placement);
  void upgrade();

  int getTimer() const { return mTimer; }
  int getPreparationTime() const { return mPreparationTime; }
  int getSlotCount() const { return int(mSlots.size()); }
  swtAnimation* getTimerAnimation() const { return mTimerAnimation; }

 private:
  // The look of the placement's item at its level: the juice dispenser's
  // barrel or the item's own art.
  void loadLook();

  dtSceneriesItems* mPlacement;
  int mTimer = 0;
  int mPreparationTime = 0;
  int mProductKind = SCENE_ITEM_NONE;
  std::vector<clsObject*> mSlots;
  bool mAutoPrepare = false;
  swtAnimation* mTimerAnimation = nullptr;
  float mTimerX = 0;
  float mTimerY = 0;
  bool mTimerOverFigures = false;
};
