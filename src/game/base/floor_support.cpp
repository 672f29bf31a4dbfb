/*
 * Gives floor objects the application's services with a fallback when the application or the
 * needed part of it is absent: the low bound, false or null.
 */
#include "game/base/floor_support.h"

#include "game/profile/player_keys.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "zv/diagnostic.h"

int floorRandom(int lo, int hi) {
  return swtApplication::mInstance ? swtApplication::mInstance->getRandom(lo, hi) : lo;
}

bool floorHasSpecialFeature(int index) {
  swtSettings* settings = swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr;
  // A value that was never stored reads as 0, so the feature counts as not owned.
  return settings && settings->getCurrentUserInt(player_keys::Key("SETTING_SPECIALFEATURE", index), 0) == 1;
}

int floorClampIndex(int index, int count, const char* what) {
  if (count <= 0) return 0;
  if (index >= 0 && index < count) return index;
  // With 4 entries, index 7 gives 3 and index -2 gives 0.
  const int held = index < 0 ? 0 : count - 1;
  QL51::zvWriteWarning(swtString::getFormatted("%s: level %i outside 0 to %i; %i is used", what, index, count - 1, held));
  return held;
}

swtSprite* floorSprite(const swtString& name) {
  swtAssetManager* assets = swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
  // A missing asset manager ends in the same warning as a missing image.
  if (name.empty() || !assets || !assets->exists(name)) {
    QL51::zvWriteWarning(swtString::getFormatted("floor object: no image named \"%s\"", name));
    return nullptr;
  }
  return new swtSprite(name);
}
