#pragma once
// The makeup helper, hired in the store: she makes up actors waiting at the
// makeup stations.

#include <cstdint>

#include "game/scene/cls_vanishing_helper.h"
#include "razu5/application/swt_string.h"

class clsSceneHelperMakeup : public clsChairHelper {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  static int32_t STORE_COST;

  clsSceneHelperMakeup();
  ~clsSceneHelperMakeup() override;

  void addMakeupStation(clsSceneChairStation* station) { addStation(station); }
};
