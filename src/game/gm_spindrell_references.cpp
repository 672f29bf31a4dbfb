// Finding the references of the current location again after a file read:
// every pointer a record holds is looked up anew by the key it keeps, in
// the order the look-ups depend on (upgrade steps before the scenery items
// that go through them).
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

namespace {

// Writes one line per reference that finds nothing, when a source is given.
struct Report {
  // Null keeps the look-ups silent. The string belongs to the caller, so a Report must not outlive
  // the call that made it.
  const swtString* source;

  template <class... Args>
  void operator()(const char* format, const Args&... args) const {
    // Returning here skips the formatting as well as the writing.
    if (!source) return;
    QL51::zvWriteWarning(QL51::str::getFormatted("game data %s: ", *source) + QL51::str::getFormatted(format, args...));
  }
};

}  // namespace

// Each pointer is overwritten with the result of its look-up, null included, while the keys stay
// as they were read. This can therefore run again, and a failed look-up leaves null rather than an
// old address.
void gmSpindrell::resolveLocationReferences(const swtString* source) {
  const Report report{source};
  for (dtItemsUpgrade& chain : locationData.itemsUpgrades) {
    for (dtItemsUpgradeItem& step : chain.items) {
      step.item = getLocationDataItem(step.itemName);
      if (!step.item) {
        report("level %i of the upgrades of \"%s\" names the item \"%s\", which the location lacks", step.level,
               chain.parentItem, step.itemName);
      }
    }
  }
  for (dtSet& set : locationData.sets) {
    for (dtSetProp& prop : set.props) {
      prop.item = getLocationDataItem(prop.name);
      if (!prop.item) report("prop \"%s\" of set %i names no item of the location", prop.name, set.id);
    }
  }
  for (dtScenes& scene : locationData.scenes) {
    for (dtScenesRoles& role : scene.roles) {
      role.rol = getDataRol(role.id);
      role.colorData = getDataColor(role.color);
      if (!role.rol) report("scene %i names the role %i, which the game data lacks", scene.sceneId, role.id);
      // Role and colour are tested apart, so one role can give two lines.
      if (!role.colorData) {
        report("role %i of scene %i has the colour %i, which the game data lacks", role.id, scene.sceneId, role.color);
      }
    }
  }
  // This stays below the upgrade loop, because an item with a level gets its pointer through an
  // upgrade step, whose own item must be set by then. Passing source on makes both parts report
  // alike.
  resolveSceneryReferences(locationData.scenery, source);
  for (dtLevel& level : locationData.levels) {
    for (dtLevelScene& scene : level.scenes) {
      scene.scene = getLocationDataScene(scene.id);
      if (!scene.scene) report("level %i names the scene %i, which the location lacks", level.id, scene.id);
    }
    for (dtLevelJugdes& judge : level.judges) {
      judge.goal = getDataJudgeGoal(judge.requestId);
      if (!judge.goal) {
        report("a judge of level %i asks for goal %i, which the game data lacks", level.id, judge.requestId);
      }
    }
  }
}

// The same look-ups with no lines written, for a caller that has no source to name.
void gmSpindrell::resolveSceneryReferences(dtSceneries& scenery) { resolveSceneryReferences(scenery, nullptr); }

void gmSpindrell::resolveSceneryReferences(dtSceneries& scenery, const swtString* source) {
  const Report report{source};
  for (dtSceneriesObjects& object : scenery.objects) {
    object.object = getLocationDataObject(object.name);
    if (!object.object) report("the scenery places the object \"%s\", which the location lacks", object.name);
  }
  for (dtSceneriesItems& item : scenery.items) {
    // An item without a colour gets null and no line; only a colour that was given and not found
    // is reported.
    item.color = item.hasColor ? getDataColor(item.colorId) : nullptr;
    if (item.hasColor && !item.color) {
      report("the scenery item \"%s\" has the colour %i, which the game data lacks", item.name, item.colorId);
    }
    // The flag decides, not the number: an item read without a level holds -1 and is looked up by
    // name alone, while one with level 2 is looked up by name and level as a step of an upgrade
    // chain.
    if (item.hasLevel) {
      item.item = getLocationDataItemUpgrade(item.name, item.level);
      if (!item.item) {
        report("the scenery item \"%s\" of level %i names no step of an upgrade chain", item.name, item.level);
      }
    } else {
      item.item = getLocationDataItem(item.name);
      if (!item.item) report("the scenery places the item \"%s\", which the location lacks", item.name);
    }
  }
  for (dtSceneriesFurnitures& furniture : scenery.furnitures) {
    // Furniture has no flag for a given colour, so the colour is looked up each time and a miss is
    // reported, unlike an item's.
    furniture.color = getDataColor(furniture.colorId);
    furniture.furniture = getLocationDataFurniture(furniture.name);
    if (!furniture.furniture) {
      report("the scenery places the furniture \"%s\", which the location lacks", furniture.name);
    }
    if (!furniture.color) {
      report("the scenery furniture \"%s\" has the colour %i, which the game data lacks", furniture.name,
             furniture.colorId);
    }
  }
}
