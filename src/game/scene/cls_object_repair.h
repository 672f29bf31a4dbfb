#pragma once
// The camera. While the scene set waits for its operator it is "broken":
// the hungry man's silhouette pulses beside it, marking where he stands to
// film; he takes it out of that state when filming is over.

#include "game/base/cls_object.h"

class clsObjectRepair : public clsObject {
 public:
  clsObjectRepair(swtString asset, swtString silhouette);

  void update(int ms) override;
  bool isInsideOval(int x, int y) override;
  bool isObjectCollision(clsObject* other) override;

  // The silhouette's offset from the camera.
  void setHungrymanPosition(int x, int y);
  // Where the hungry man stands to work the camera, on the floor.
  float hungrymanX() const;
  float hungrymanY() const;

  void setBreak();
  void startRepair();
  void setRepair();
  bool isBreak() const { return mBroken; }
  // Null when the silhouette's art is missing or the camera has none.
  swtSprite* getSilhouette() const { return mSilhouette; }

 private:
  // A managed child of the camera's display object, which deletes it.
  swtSprite* mSilhouette = nullptr;
  float mPhase = 0;
  bool mBroken = false;
};
