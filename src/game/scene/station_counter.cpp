#include "game/scene/station_counter.h"

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "zv/diagnostic.h"

clsStationCounter::clsStationCounter() {
  swtAssetManager* assets = swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
  const swtString name("wardrobe_combo_number");
  if (assets && assets->exists(name)) {
    mDigits = new swtClip(assets->getAnimatedTexture(name));
  } else {
    QL51::zvWriteWarning(swtString("station: no animated texture \"wardrobe_combo_number\"; chains are not shown"));
  }
}

clsStationCounter::~clsStationCounter() { delete mDigits; }

void clsStationCounter::render(int chain, float x, float y, float gap) {
  if (!mDigits || chain <= 1) return;
  mDigits->setCurrentFrame(9);
  mDigits->setPosition(x, y);
  mDigits->render();
  mDigits->setCurrentFrame(chain - 1);
  mDigits->setPosition(x + gap, y);
  mDigits->render();
}
