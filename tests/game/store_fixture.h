// The studio of the loaded location with nothing left to sell: every
// placement bought to its top, the characters at theirs and no helper to
// hire before any level. A store test then opens again only what its case
// offers.
#pragma once

#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"

namespace zvtest {

inline void TopEveryUpgrade(gmSpindrell* g) {
  for (dtSceneriesFurnitures& p : g->getLocationData()->scenery.furnitures) {
    if (p.furniture) p.level = int(p.furniture->upgrades.size()) - 1;
  }
  for (dtSceneriesItems& p : g->getLocationData()->scenery.items) {
    if (p.item && p.item->upgrade) p.level = g->getLocationDataItemMaxLevel(p.item);
  }
  clsSceneDorov::LEVEL = clsSceneDorov::MAXLEVEL - 1;
  clsSceneWriter::LEVEL = clsSceneWriter::MAXLEVEL - 1;
  clsSceneHungryman::LEVEL = clsSceneHungryman::MAXLEVEL - 1;
  clsSceneAuntDodir::LEVEL = clsSceneAuntDodir::MAXLEVEL - 1;
  clsSceneHelperCleaner::LEVEL = clsSceneHelperCleaner::MAXLEVEL - 1;
  for (dtLevel& record : g->getLocationData()->levels) {
    record.helperCanBuyCook = record.helperCanBuyHair = record.helperCanBuyMakeup = false;
    record.helperCanBuyCleaner = false;
  }
}

}  // namespace zvtest
