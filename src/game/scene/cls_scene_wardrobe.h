#pragma once
// The wardrobe: doors that close while an actor changes inside (working on
// its wardrobe need or dressed in the wardrobe mini-game), a hanger shown
// while it is empty, and the colour chain's counter above it.

#include "game/base/cls_furniture.h"
#include "game/scene/station_counter.h"

class clsSceneWardrobe : public clsFurniture {
 public:
  clsSceneWardrobe(clsFloorLevel* level, dtSceneriesFurnitures* placement);
  ~clsSceneWardrobe() override;

  void render() override;
  void update(int ms) override;
  void setAlpha(float alpha) override;
  void setVisible(bool visible) override;

  // Null when the upgrade has no doors; the level owns them.
  clsObject* getDoors() const { return mDoors; }

 private:
  bool isChanging() const;

  clsObject* mDoors = nullptr;
  swtSprite* mHanger = nullptr;
  clsStationCounter mChain;
};
