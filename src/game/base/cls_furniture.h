#pragma once
// A station of the studio floor at which an actor is placed (wardrobe,
// makeup and hair stations, the scene set, actor, wait and star chairs):
// one placement of a furniture type at its upgrade level. It holds the
// actor on it, the colour chain that pays the colour bonus, the patience
// and work factors of its upgrade, breaking by class-wide countdowns per
// station kind with the repair icon, the items and parts its upgrade adds
// to the floor (items come back after their respawn time) and the star
// marker of star stations.

#include <vector>

#include "game/base/cls_object_color.h"
#include "game/data/dt_location_records.h"

class clsFloorLevel;
class clsStationActor;
class swtAnimation;
class swtSprite;

class clsFurniture : public clsObjectColor {
 public:
  static const char* const FILE_DESTROYED;
  static const char* const FILE_STAR;

  // The level adds the station's parts and items to its floor.
  clsFurniture(clsFloorLevel* level, dtSceneriesFurnitures* placement);
  ~clsFurniture() override;

  void render() override;
  void update(int ms) override;
  void setAlpha(float alpha) override;

  virtual void setActor(clsStationActor* actor);
  virtual bool isActorInside();
  // The bonus for an actor of that colour (0 to 8); advances the chain.
  virtual int getColorBonus(dtColors* colour);
  virtual float getPatienceFactor();
  virtual float getWorkFactor();
  virtual void setStarFurniture(swtString animation, clsFloorLevel* level);
  virtual bool isFreeToUse();
  virtual void setBreak();
  virtual void startRepair();
  virtual void setRepair();
  virtual bool isBreak();

  dtSceneriesFurnitures* getDataFurniture() const { return mPlacement; }
  // The upgrade the placement stands at, its level held to the furniture's
  // list; null when the furniture has no upgrades.
  const dtFurnituresUpgrade* getDataUpgrade() const { return upgradeOf(mPlacement); }
  // The same for any placement.
  static const dtFurnituresUpgrade* upgradeOf(const dtSceneriesFurnitures* placement);
  clsStationActor* getActor() const { return mActor; }
  bool isStarFurniture() const { return mStarMarker != nullptr; }
  clsObject* getStarMarker() const { return mStarMarker; }
  int getColorChain() const { return mColorChain; }
  const std::vector<clsObject*>& getPartObjects() const { return mPartObjects; }
  const std::vector<int>& getRespawnCountdowns() const { return mRespawnCountdowns; }
  swtSprite* getRepairIcon() const { return mRepairIcon; }
  swtSprite* getBrokenLook() const { return mBrokenLook; }
  swtAnimation* getDestroyedEffect() const { return mDestroyed; }

  void loadBreakAsset(swtString asset);
  // Marks every part object for removal (the store takes the station off).
  void removeObjects();

  static void setHairCounterToBreak(int n);
  static void setWardrobeCounterToBreak(int n);
  static void setMakeupCounterToBreak(int n);
  static void setWaitChairCounterToBreak(int n);

  static int mHairCounterToBreak;
  static int mHairTotalCounterToBreak;
  static int mWardrobeCounterToBreak;
  static int mWardrobeTotalCounterToBreak;
  static int mMakeupCounterToBreak;
  static int mMakeupTotalCounterToBreak;
  static int mWaitChairCounterToBreak;
  static int mWaitChairTotalCounterToBreak;

 protected:
  // The same with another look in place of the upgrade's.
  clsFurniture(clsFloorLevel* level, dtSceneriesFurnitures* placement, swtString look);

  clsFloorLevel* level() const { return mLevel; }
  // Draws the station as furniture: its broken look while broken, else
  // the object.
  void renderFurniture();
  // One more object the level owns on the station's behalf, marked for
  // removal with the parts.
  void addPartObject(clsObject* object) { mPartObjects.push_back(object); }

 private:
  void placeStarMarker();
  void countUseTowardsBreaking();

  clsFloorLevel* mLevel;
  dtSceneriesFurnitures* mPlacement;
  clsStationActor* mActor = nullptr;
  int mColorChain = 1;
  std::vector<dtSceneriesItems> mItems;
  std::vector<int> mRespawnDelays;
  std::vector<int> mRespawnCountdowns;
  std::vector<clsObject*> mPartObjects;
  clsObject* mStarMarker = nullptr;
  swtAnimation* mDestroyed = nullptr;
  swtSprite* mBrokenLook = nullptr;
  swtSprite* mRepairIcon = nullptr;
  float mIconPhase = 0;
  bool mBroken = false;
};
