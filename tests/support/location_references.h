// Checks that every reference of the game object's current location leads
// to a live record of the table it belongs to, and to the record its key
// names: for the game data tests and the data readers' fuzz targets.
// Header-only; needs the game library.
#pragma once

#include <string>

#include "game/gm_spindrell.h"

namespace zvtest {

// The first reference that points outside its table or at a record of
// another key, described; empty when there is none.
inline std::string FirstStaleReference(gmSpindrell& g) {
  const dtLocation& l = g.locationData;
  auto in = [](const auto* p, const auto& table) {
    return p == nullptr || (p >= table.data() && p < table.data() + table.size());
  };
  for (const dtItemsUpgrade& chain : l.itemsUpgrades) {
    for (const dtItemsUpgradeItem& step : chain.items) {
      if (!in(step.item, l.items) || (step.item && step.item->name != step.itemName)) return "an upgrade step's item";
    }
  }
  for (const dtSet& set : l.sets) {
    for (const dtSetProp& prop : set.props) {
      if (!in(prop.item, l.items) || (prop.item && prop.item->name != prop.name)) return "a set prop's item";
    }
  }
  for (const dtScenes& scene : l.scenes) {
    for (const dtScenesRoles& role : scene.roles) {
      if (!in(role.rol, g.dataRoles) || (role.rol && role.rol->id != role.id)) return "a scene role's role";
      if (!in(role.colorData, g.dataColors) || (role.colorData && role.colorData->id != role.color)) {
        return "a scene role's colour";
      }
    }
  }
  const dtSceneries& scenery = l.scenery;
  for (const dtSceneriesObjects& o : scenery.objects) {
    if (!in(o.object, l.objects) || (o.object && o.object->name != o.name)) return "a scenery object";
  }
  for (const dtSceneriesItems& i : scenery.items) {
    if (!in(i.item, l.items)) return "a scenery item";
    if (i.item && !i.hasLevel && i.item->name != i.name) return "a scenery item's name";
    if (!in(i.color, g.dataColors) || (i.color && (!i.hasColor || i.color->id != i.colorId))) {
      return "a scenery item's colour";
    }
  }
  for (const dtSceneriesFurnitures& f : scenery.furnitures) {
    if (!in(f.furniture, l.furnitures) || (f.furniture && f.furniture->name != f.name)) return "a scenery furniture";
    if (!in(f.color, g.dataColors) || (f.color && f.color->id != f.colorId)) return "a scenery furniture's colour";
  }
  for (const dtLevel& level : l.levels) {
    for (const dtLevelScene& s : level.scenes) {
      if (!in(s.scene, l.scenes) || (s.scene && s.scene->sceneId != s.id)) return "a level's scene";
    }
    for (const dtLevelJugdes& j : level.judges) {
      if (!in(j.goal, g.dataJudgesGoals) || (j.goal && j.goal->id != j.requestId)) return "a judge's goal";
    }
  }
  return std::string();
}

}  // namespace zvtest
