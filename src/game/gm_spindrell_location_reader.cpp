// The location files' reader: a location file in full mode, bonus-level and
// end-game files in keep mode, section by section in a fixed order (items
// before what refers to items, furnitures before their upgrades, scenes
// before levels) whatever the file's order.
#include <tinyxml.h>

#include <functional>

#include "game/data/data_reading.h"
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

template <class... Args>
void Warn(const char* format, const Args&... args) {
  QL51::zvWriteWarning(QL51::str::getFormatted(format, args...));
}

int32_t Kind(const TiXmlElement* element, const swtString& source, const char* what) {
  const swtString word = Text(element, "type");
  const int32_t kind = gmSpindrell::getSceneItemString(word);
  if (kind < 0) {
    Warn("game data %s: %s \"%s\" has the unknown kind \"%s\"", source, what, Text(element, "name"), word);
  }
  return kind;
}

void ClearCharacter(dtSceneriesCharacters& character) {
  character.points.clear();
  character.paths.clear();
}

// Clears what a full read replaces; the location index, the scenery's name
// and the characters' start points stay until the file sets them.
void ClearForFullRead(dtLocation& location) {
  location.objects.clear();
  location.items.clear();
  location.itemsUpgrades.clear();
  location.furnitures.clear();
  location.sets.clear();
  location.scenes.clear();
  location.levels.clear();
  location.bonusLevels.clear();
  dtSceneries& scenery = location.scenery;
  scenery.texts.clear();
  scenery.objects.clear();
  scenery.items.clear();
  scenery.furnitures.clear();
  for (dtSceneriesCharacters* character :
       {&scenery.dorov, &scenery.hungryman, &scenery.auntDodir, &scenery.writer, &scenery.helperCook,
        &scenery.helperHair, &scenery.helperMakeup, &scenery.helperCleaner}) {
    ClearCharacter(*character);
  }
}

struct Reader {
  gmSpindrell& game;
  dtLocation& location;
  const swtString& source;

  void objects(const TiXmlElement* section) {
    location.objects.clear();
    ForEach(section, "object", [&](const TiXmlElement* e) {
      dtObjects object;
      object.name = Text(e, "name");
      object.gpx = Text(e, "gpx");
      location.objects.push_back(object);
    });
  }

  void items(const TiXmlElement* section) {
    location.items.clear();
    ForEach(section, "item", [&](const TiXmlElement* e) {
      dtItems item;
      item.name = Text(e, "name");
      item.type = Kind(e, source, "item");
      item.color = AttributeIs(e, "color", "yes");
      item.upgrade = AttributeIs(e, "upgrade", "yes");
      item.gpx = Text(e, "gpx");
      item.mask = Text(e, "mask");
      item.extraValue = Int(e, "extravalue");
      location.items.push_back(item);
    });
  }

  void spawnItems(const TiXmlElement* section) {
    ForEach(section, "spawnitem", [&](const TiXmlElement* e) {
      const swtString parent = Text(e, "parentitem");
      dtItems* item = game.getLocationDataItem(parent);
      if (!item) {
        Warn("game data %s: spawn item \"%s\" names the item \"%s\", which the location lacks; left out", source,
             Text(e, "item"), parent);
        return;
      }
      dtItemsSpawn spawn;
      spawn.item = Text(e, "item");
      spawn.respawn = Int(e, "respawn");
      spawn.x = GameUnits(e, "x");
      spawn.y = GameUnits(e, "y");
      spawn.offsetDepth = GameUnits(e, "offsetDepth");
      item->spawnItems.push_back(spawn);
    });
  }

  void itemUpgrades(const TiXmlElement* section) {
    ForEach(section, "item", [&](const TiXmlElement* e) {
      const swtString parent = Text(e, "parentitem");
      dtItemsUpgrade* chain = nullptr;
      for (dtItemsUpgrade& candidate : location.itemsUpgrades) {
        if (candidate.parentItem == parent) {
          chain = &candidate;
          break;
        }
      }
      if (!chain) {
        location.itemsUpgrades.emplace_back();
        chain = &location.itemsUpgrades.back();
        chain->parentItem = parent;
      }
      dtItemsUpgradeItem step;
      step.level = Int(e, "level");
      step.itemName = Text(e, "name");
      step.cost = Int(e, "cost");
      step.title = Translated(e, "title");
      step.description = Translated(e, "description");
      chain->items.push_back(step);
    });
  }

  void furnitures(const TiXmlElement* section) {
    location.furnitures.clear();
    ForEach(section, "furniture", [&](const TiXmlElement* e) {
      dtFurnitures furniture;
      furniture.name = Text(e, "name");
      furniture.type = Kind(e, source, "furniture");
      location.furnitures.push_back(furniture);
    });
  }

  dtFurnitures* furnitureOf(const TiXmlElement* e, const char* what) {
    const swtString name = Text(e, "furniture");
    dtFurnitures* furniture = game.getLocationDataFurniture(name);
    if (!furniture) {
      Warn("game data %s: %s names the furniture \"%s\", which the location lacks; left out", source, what, name);
    }
    return furniture;
  }

  void furnitureUpgrades(const TiXmlElement* section) {
    ForEach(section, "upgrade", [&](const TiXmlElement* e) {
      dtFurnitures* furniture = furnitureOf(e, "an upgrade");
      if (!furniture) return;
      dtFurnituresUpgrade upgrade;
      upgrade.level = Int(e, "level");
      upgrade.gpx = Text(e, "gpx");
      upgrade.mask = Text(e, "mask");
      upgrade.breakGpx = Text(e, "break");
      upgrade.patienceFactor = Float(e, "patiencefactor");
      upgrade.workFactor = Float(e, "workfactor");
      upgrade.cost = Int(e, "cost");
      upgrade.title = Translated(e, "title");
      upgrade.description = Translated(e, "description");
      furniture->upgrades.push_back(upgrade);
    });
  }

  // The upgrade at position "upgradelevel" of the part's furniture.
  dtFurnituresUpgrade* upgradeOf(const TiXmlElement* e) {
    dtFurnitures* furniture = furnitureOf(e, "an upgrade part");
    if (!furniture) return nullptr;
    const int32_t position = Int(e, "upgradelevel");
    if (position < 0 || static_cast<size_t>(position) >= furniture->upgrades.size()) {
      Warn("game data %s: an upgrade part of \"%s\" names upgrade %i, which it lacks; left out", source,
           furniture->name, position);
      return nullptr;
    }
    return &furniture->upgrades[static_cast<size_t>(position)];
  }

  void furnitureUpgradeParts(const TiXmlElement* section) {
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (IsNamed(e, "object")) {
        dtFurnituresUpgrade* upgrade = upgradeOf(e);
        if (!upgrade) continue;
        dtFurnituresUpgradeObjects object;
        object.name = Text(e, "name");
        object.x = GameUnits(e, "x");
        object.y = GameUnits(e, "y");
        object.offsetDepth = GameUnits(e, "offsetDepth");
        upgrade->objects.push_back(object);
      } else if (IsNamed(e, "item")) {
        dtFurnituresUpgrade* upgrade = upgradeOf(e);
        if (!upgrade) continue;
        dtFurnituresUpgradeItems item;
        item.name = Text(e, "name");
        item.x = GameUnits(e, "x");
        item.y = GameUnits(e, "y");
        item.color = ColorId(Int(e, "color"));
        item.respawn = Int(e, "respawn");
        item.offsetDepth = GameUnits(e, "offsetDepth");
        upgrade->items.push_back(item);
      }
    }
  }

  void sets(const TiXmlElement* section) {
    location.sets.clear();
    ForEach(section, "set", [&](const TiXmlElement* setElement) {
      dtSet set;
      set.id = static_cast<int32_t>(location.sets.size());
      for (const TiXmlElement* e = setElement->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (IsNamed(e, "sceneset")) {
          set.gpx = Text(e, "gpx");
        } else if (IsNamed(e, "prop")) {
          dtSetProp prop;
          prop.id = Int(e, "id");
          prop.name = Text(e, "name");
          prop.scenex = GameUnits(e, "scenex");
          prop.sceney = GameUnits(e, "sceney");
          prop.sceneOffsetDepth = GameUnits(e, "sceneOffsetDepth");
          prop.x = GameUnits(e, "x");
          prop.y = GameUnits(e, "y");
          set.props.push_back(prop);
        } else if (IsNamed(e, "actor")) {
          dtSetActor actor;
          actor.pos = Int(e, "pos");
          actor.x = GameUnits(e, "x");
          actor.y = GameUnits(e, "y");
          set.actors.push_back(actor);
        } else if (IsNamed(e, "cloth")) {
          (AttributeIs(e, "type", "man") ? set.clothesMan : set.clothesWoman).push_back(Text(e, "name"));
        }
      }
      location.sets.push_back(set);
    });
  }

  void scenes(const TiXmlElement* section) {
    location.scenes.clear();
    ForEach(section, "scene", [&](const TiXmlElement* e) { game.loadLocationDataScenes(const_cast<TiXmlElement*>(e)); });
  }

  void path(const TiXmlElement* section, dtSceneriesCharacters& character, bool clear) {
    if (clear) ClearCharacter(character);
    game.loadLocationDataSceneryCharacterPath(const_cast<TiXmlElement*>(section), character);
  }

  void levels(const TiXmlElement* section) {
    location.levels.clear();
    ForEach(section, "level", [&](const TiXmlElement* e) { game.loadLocationDataLevel(const_cast<TiXmlElement*>(e)); });
  }

  void bonusLevels(const TiXmlElement* section) {
    ForEach(section, "bonuslevel", [&](const TiXmlElement* e) {
      dtBonusLevel bonus;
      bonus.type = Int(e, "type");
      bonus.config = Text(e, "config");
      bonus.time = Int(e, "time");
      bonus.winText = Translated(e, "winText");
      bonus.loseText = Translated(e, "loseText");
      location.bonusLevels.push_back(bonus);
    });
  }
};

}  // namespace

void gmSpindrell::loadLevelSettings(swtString fileName, bool keep) { readLevelSettings(fileName, keep); }

bool gmSpindrell::readLevelSettings(const swtString& fileName, bool keep) {
  TiXmlDocument document;
  const TiXmlElement* root = OpenDataFile(document, fileName);
  if (!root) return false;
  if (!keep) ClearForFullRead(locationData);
  dtSceneries& scenery = locationData.scenery;
  Reader reader{*this, locationData, fileName};
  using Read = std::function<void(const TiXmlElement*)>;
  struct LocationSection {
    const char* name;
    Read read;
  };
  const LocationSection sections[] = {
      {"objects", [&](const TiXmlElement* s) { reader.objects(s); }},
      {"items", [&](const TiXmlElement* s) { reader.items(s); }},
      {"spawnitems", [&](const TiXmlElement* s) { reader.spawnItems(s); }},
      {"items_upgrades", [&](const TiXmlElement* s) { reader.itemUpgrades(s); }},
      {"furnitures", [&](const TiXmlElement* s) { reader.furnitures(s); }},
      {"furnitureupgrades", [&](const TiXmlElement* s) { reader.furnitureUpgrades(s); }},
      {"furnitureupgradesparts", [&](const TiXmlElement* s) { reader.furnitureUpgradeParts(s); }},
      {"sets", [&](const TiXmlElement* s) { reader.sets(s); }},
      {"scenes", [&](const TiXmlElement* s) { reader.scenes(s); }},
      {"scenery", [&](const TiXmlElement* s) { loadLocationDataScenery(const_cast<TiXmlElement*>(s)); }},
      {"rosiepath", [&](const TiXmlElement* s) { reader.path(s, scenery.dorov, true); }},
      {"hungrymanpath", [&](const TiXmlElement* s) { reader.path(s, scenery.hungryman, true); }},
      {"helper_cookpath", [&](const TiXmlElement* s) { reader.path(s, scenery.helperCook, true); }},
      {"helper_hairpath", [&](const TiXmlElement* s) { reader.path(s, scenery.helperHair, false); }},
      {"helper_makeuppath", [&](const TiXmlElement* s) { reader.path(s, scenery.helperMakeup, false); }},
      {"helper_cleaner", [&](const TiXmlElement* s) { reader.path(s, scenery.helperCleaner, false); }},
      {"levels", [&](const TiXmlElement* s) { reader.levels(s); }},
      {"bonuslevels", [&](const TiXmlElement* s) { reader.bonusLevels(s); }},
  };
  bool any = false;
  for (const LocationSection& section : sections) {
    const TiXmlElement* element = root->FirstChildElement(section.name);
    if (element) {
      section.read(element);
      any = true;
    } else if (!keep) {
      Warn("game data %s has no \"%s\" section", fileName, section.name);
    }
  }
  if (keep && !any) Warn("game data %s has no section of a location; nothing of it is read", fileName);
  resolveLocationReferences(&fileName);
  return true;
}

void gmSpindrell::loadLocationSettings(int location) {
  if (location == -1) {
    locationData.id = -1;
    locationData.objects.clear();
    locationData.items.clear();
    locationData.furnitures.clear();
    locationData.sets.clear();
    locationData.scenes.clear();
    locationData.levels.clear();
    locationData.scenery.objects.clear();
    locationData.scenery.items.clear();
    locationData.scenery.furnitures.clear();
    // What still refers into the cleared tables finds nothing now.
    resolveLocationReferences(nullptr);
    return;
  }
  for (const dtLocationConfig& config : dataLocationConfig) {
    if (config.id != location) continue;
    if (config.file.empty()) break;
    // A file that could not be read leaves the location it had, index too.
    if (readLevelSettings(config.file, false)) locationData.id = location;
    return;
  }
  Warn("game data: location %i has no location file; the current location stays", location);
}

void gmSpindrell::loadLocationBeingLoaded() {
  const int location = locationBeingLoaded >= 0 ? locationBeingLoaded : locationData.id;
  locationBeingLoaded = -1;
  loadLocationSettings(location);
}

void gmSpindrell::loadBonusLevelSettings(int bonus) {
  const dtBonusLevel* entry = getLocationDataBonusLevel(bonus);
  if (!entry) {
    Warn("game data: the location has no bonus level %i; nothing is read", bonus);
    return;
  }
  // The entry lives in a table the read may change.
  const swtString file = entry->config;
  loadLevelSettings(file, true);
}
