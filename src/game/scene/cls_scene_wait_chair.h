#pragma once
// The wait chair, on which an actor or a critic waits; either one makes it
// unavailable to the other.

#include "game/base/cls_furniture.h"

class clsSceneCritic;

class clsSceneWaitChair : public clsFurniture {
 public:
  clsSceneWaitChair(clsFloorLevel* level, dtSceneriesFurnitures* placement) : clsFurniture(level, placement) {}

  bool isActorInside() override { return clsFurniture::isActorInside() || mCritic; }
  virtual void setCritic(clsSceneCritic* critic) { mCritic = critic; }
  virtual clsSceneCritic* getCritic() { return mCritic; }

 private:
  clsSceneCritic* mCritic = nullptr;
};
