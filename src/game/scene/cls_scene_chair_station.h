#pragma once
// The makeup and hair stations: a chair whose optional arm part sorts in
// front of the seated actor and hides while the station is broken, with a
// counter of the colour chain under the chair.

#include "game/base/cls_furniture.h"
#include "game/scene/station_counter.h"

class clsSceneChairStation : public clsFurniture {
 public:
  clsSceneChairStation(clsFloorLevel* level, dtSceneriesFurnitures* placement);
  ~clsSceneChairStation() override;

  void render() override;
  void setX(float x) override;
  void setY(float y) override;
  void setDepth(int depth) override;
  void setAlpha(float alpha) override;
  void setVisible(bool visible) override;
  using clsFurniture::setColor;
  void setColor(dtColors* colour) override;
  void setBreak() override;
  void setRepair() override;

  // Null when the upgrade has no arm; the level owns it.
  clsObjectColor* getArm() const { return mArm; }

 private:
  clsObjectColor* mArm = nullptr;
  swtSprite* mCounter = nullptr;
  swtSprite* mCounterMask = nullptr;
  clsStationCounter mChain;
};
