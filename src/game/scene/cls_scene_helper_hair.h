#pragma once
// The hair helper, hired in the store: he cuts the hair of actors waiting at
// the hair stations.

#include <cstdint>

#include "game/scene/cls_vanishing_helper.h"
#include "razu5/application/swt_string.h"

class clsSceneHelperHair : public clsChairHelper {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  static int32_t STORE_COST;

  clsSceneHelperHair();
  ~clsSceneHelperHair() override;

  void addHairStation(clsSceneChairStation* station) { addStation(station); }
};
