#include "game/base/floor_support.h"

#include "game/profile/player_keys.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"

int floorRandom(int lo, int hi) {
  return swtApplication::mInstance ? swtApplication::mInstance->getRandom(lo, hi) : lo;
}

bool floorHasSpecialFeature(int index) {
  swtSettings* settings = swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr;
  return settings && settings->getCurrentUserInt(player_keys::Key("SETTING_SPECIALFEATURE", index), 0) == 1;
}
