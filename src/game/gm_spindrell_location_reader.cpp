// The location files' reader: a location file in full mode, bonus-level and
// end-game files in keep mode, section by section in a fixed order (items
// before what refers to items, furnitures before their upgrades, scenes
// before levels) whatever the file's order.
#include <tinyxml.h>

#include <functional>
#include <vector>

#include "game/data/data_limits.h"
#include "game/data/data_reading.h"
#include "game/data/field_table.h"
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

// The arguments are handed on as they are, so a %s may take a swtString or a plain C string, as
// the calls below do. Their number and order must fit the format.
template <class... Args>
void Warn(const char* format, const Args&... args) {
  QL51::zvWriteWarning(QL51::str::getFormatted(format, args...));
}

// The scene-item kind of a data word; -1 for a word not in the list.
int32_t SceneItemKind(const TiXmlElement* element, const char* name) {
  // The look-up compares whole words with their case, so "wardrobe" is not "Wardrobe" and ends as
  // the unknown kind.
  return gmSpindrell::getSceneItemString(Text(element, name));
}

// The check on a "type" field, given the number SceneItemKind made of the word. It only reports:
// the kind goes back unchanged, negative or not. The record is not used, which lets one template
// serve items and furnitures.
template <class R>
int32_t KnownKind(int32_t kind, const Site& site, const R&) {
  if (kind < 0) {
    // The number no longer tells which word was given, so the word is read again from the element.
    Warn("game data %s: %s \"%s\" has the unknown kind \"%s\"", site.source, site.element->Value(),
         Text(site.element, "name"), Text(site.element, site.attribute));
  }
  return kind;
}

const Fields<dtObjects> kObject = {
    {"name", Text, &dtObjects::name},
    {"gpx", Text, &dtObjects::gpx},
};

// "name" is the key by which spawn items find their item. getLocationDataItem returns the first
// match, so a second item of the same name stays in the table but is not found by that key.
const Fields<dtItems> kItem = {
    {"name", Text, &dtItems::name},
    {"type", SceneItemKind, &dtItems::type, KnownKind},
    {"color", IsYes, &dtItems::color},
    {"upgrade", IsYes, &dtItems::upgrade},
    {"gpx", Text, &dtItems::gpx},
    {"mask", Text, &dtItems::mask},
    {"extravalue", Int, &dtItems::extraValue},
};

// Appended to the item named by "parentitem".
const Fields<dtItemsSpawn> kSpawnItem = {
    {"item", Text, &dtItemsSpawn::item},
    {"respawn", Int, &dtItemsSpawn::respawn},
    OnFloor("x", &dtItemsSpawn::x),
    OnFloor("y", &dtItemsSpawn::y),
    OnFloor("offsetDepth", &dtItemsSpawn::offsetDepth),
};

// A step of the chain named by "parentitem"; the item of "name" is found by
// that key.
const Fields<dtItemsUpgradeItem> kItemUpgrade = {
    {"level", Int, &dtItemsUpgradeItem::level},
    {"name", Text, &dtItemsUpgradeItem::itemName},
    {"cost", Int, &dtItemsUpgradeItem::cost, kPrice},
    {"title", Translated, &dtItemsUpgradeItem::title},
    {"description", Translated, &dtItemsUpgradeItem::description},
};

// The upgrades are not read here; furnitureUpgrades() appends them later, finding the furniture by
// this name.
const Fields<dtFurnitures> kFurniture = {
    {"name", Text, &dtFurnitures::name},
    {"type", SceneItemKind, &dtFurnitures::type, KnownKind},
};

// Appended to the upgrades of the furniture named by "furniture".
const Fields<dtFurnituresUpgrade> kFurnitureUpgrade = {
    {"level", Int, &dtFurnituresUpgrade::level},
    {"gpx", Text, &dtFurnituresUpgrade::gpx},
    {"mask", Text, &dtFurnituresUpgrade::mask},
    {"break", Text, &dtFurnituresUpgrade::breakGpx},
    {"patiencefactor", Float, &dtFurnituresUpgrade::patienceFactor, kPatienceFactor},
    {"workfactor", Float, &dtFurnituresUpgrade::workFactor, kWorkFactor},
    {"cost", Int, &dtFurnituresUpgrade::cost, kPrice},
    {"title", Translated, &dtFurnituresUpgrade::title},
    {"description", Translated, &dtFurnituresUpgrade::description},
};

// The parts of upgrade "upgradelevel" of the furniture named by "furniture".
const Fields<dtFurnituresUpgradeObjects> kUpgradeObject = {
    {"name", Text, &dtFurnituresUpgradeObjects::name},
    OnFloor("x", &dtFurnituresUpgradeObjects::x),
    OnFloor("y", &dtFurnituresUpgradeObjects::y),
    OnFloor("offsetDepth", &dtFurnituresUpgradeObjects::offsetDepth),
};

const Fields<dtFurnituresUpgradeItems> kUpgradeItem = {
    {"name", Text, &dtFurnituresUpgradeItems::name},
    OnFloor("x", &dtFurnituresUpgradeItems::x),
    OnFloor("y", &dtFurnituresUpgradeItems::y),
    {"color", ColorIdOf, &dtFurnituresUpgradeItems::color},
    {"respawn", Int, &dtFurnituresUpgradeItems::respawn},
    OnFloor("offsetDepth", &dtFurnituresUpgradeItems::offsetDepth),
};

const Fields<dtSetProp> kSetProp = {
    {"id", Int, &dtSetProp::id},
    {"name", Text, &dtSetProp::name},
    OnFloor("scenex", &dtSetProp::scenex),
    OnFloor("sceney", &dtSetProp::sceney),
    OnFloor("sceneOffsetDepth", &dtSetProp::sceneOffsetDepth),
    OnFloor("x", &dtSetProp::x),
    OnFloor("y", &dtSetProp::y),
};

const Fields<dtSetActor> kSetActor = {
    {"pos", Int, &dtSetActor::pos},
    OnFloor("x", &dtSetActor::x),
    OnFloor("y", &dtSetActor::y),
};

// A cloth for men when its type is "man", else for women.
void ReadCloth(const TiXmlElement* e, dtSet& set, const swtString&) {
  (AttributeIs(e, "type", "man") ? set.clothesMan : set.clothesWoman).push_back(Text(e, "name"));
}

// Numbered by its position in the table.
const Rows<dtSet> kSet = {
    {"sceneset", {{"gpx", Text, &dtSet::gpx}}},
    Append("prop", &dtSet::props, kSetProp),
    Append("actor", &dtSet::actors, kSetActor),
    {"cloth", ReadCloth},
};

// "config" is the file that loadBonusLevelSettings reads on top of the location. No number is read
// for an entry: it is asked for by its position in the table, from 0.
const Fields<dtBonusLevel> kBonusLevel = {
    {"type", Int, &dtBonusLevel::type},
    {"config", Text, &dtBonusLevel::config},
    {"time", Int, &dtBonusLevel::time},
    {"winText", Translated, &dtBonusLevel::winText},
    {"loseText", Translated, &dtBonusLevel::loseText},
};

void ClearCharacter(dtSceneriesCharacters& character) {
  character.points.clear();
  character.paths.clear();
}

// Clears what a full read replaces; the location index, the scenery's name
// and the characters' start points stay until the file sets them.
void ClearForFullRead(dtLocation& location) {
  location.objects.clear();
  location.items.clear();
  // itemUpgrades() adds to the chains it finds and clears nothing itself. Without this line a
  // second full read of the same file would give each chain its steps twice.
  location.itemsUpgrades.clear();
  location.furnitures.clear();
  location.sets.clear();
  location.scenes.clear();
  location.levels.clear();
  // bonusLevels() only appends too, so a full read depends on this to drop the entries of the
  // location before.
  location.bonusLevels.clear();
  dtSceneries& scenery = location.scenery;
  scenery.texts.clear();
  scenery.objects.clear();
  scenery.items.clear();
  scenery.furnitures.clear();
  // The list holds pointers because a list of characters would hold copies, and clearing those
  // would leave the location's own paths in place. The hair, makeup and cleaner helpers depend on
  // this loop in a full read, as their sections are read without a clear.
  for (dtSceneriesCharacters* character :
       {&scenery.dorov, &scenery.hungryman, &scenery.auntDodir, &scenery.writer, &scenery.helperCook,
        &scenery.helperHair, &scenery.helperMakeup, &scenery.helperCleaner}) {
    ClearCharacter(*character);
  }
}

// Holds references only, so it must not outlive the game, the location and the file name it is
// made from. The location must be the game's own locationData: the look-ups by name search that
// one, and so find what an earlier section has just appended.
struct Reader {
  gmSpindrell& game;
  dtLocation& location;
  const swtString& source;

  void objects(const TiXmlElement* section) {
    // A full read has emptied the table already; in keep mode this clear makes the section replace
    // the old objects instead of adding to them.
    location.objects.clear();
    AppendEach(section, "object", kObject, location.objects, source);
  }

  void items(const TiXmlElement* section) {
    // The spawn items live inside the items and go with them, so a keep-mode file that gives
    // "items" has to give its "spawnitems" again. Pointers to the old items are invalid from here
    // on.
    location.items.clear();
    AppendEach(section, "item", kItem, location.items, source);
  }

  // Nothing is cleared: a keep-mode file with "spawnitems" but no "items" adds to what the
  // location's items already hold.
  void spawnItems(const TiXmlElement* section) {
    ForEach(section, "spawnitem", [&](const TiXmlElement* e) {
      const swtString parent = Text(e, "parentitem");
      dtItems* item = game.getLocationDataItem(parent);
      if (!item) {
        Warn("game data %s: spawn item \"%s\" names the item \"%s\", which the location lacks; left out", source,
             Text(e, "item"), parent);
        // Leaves only the lambda, so the spawn items after this one are still read.
        return;
      }
      dtItemsSpawn spawn;
      ReadFields(kSpawnItem, e, spawn, source);
      item->spawnItems.push_back(spawn);
    });
  }

  // Gathers the steps by "parentitem": the first step naming a parent opens its chain, later ones
  // join it, even when other parents' steps stand between them. Steps keep the file's order, and
  // getLocationDataItemMaxLevel takes the last one's level, so they have to be given in rising
  // order: levels 1, 2, 3 give 3, but 1, 3, 2 would give 2.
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
        // Taken after the append, which may move the chains and make earlier pointers to them
        // invalid.
        chain = &location.itemsUpgrades.back();
        chain->parentItem = parent;
      }
      dtItemsUpgradeItem step;
      ReadFields(kItemUpgrade, e, step, source);
      chain->items.push_back(step);
    });
  }

  void furnitures(const TiXmlElement* section) {
    // Upgrades and their parts are held inside the furnitures and are dropped here as well; a
    // keep-mode file that gives "furnitures" must bring them along.
    location.furnitures.clear();
    AppendEach(section, "furniture", kFurniture, location.furnitures, source);
  }

  // Finds the furniture an element names, or writes the warning and returns null, so callers just
  // skip the element. The text in what only serves that warning. The pointer holds until the
  // furnitures table is next changed.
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
      ReadFields(kFurnitureUpgrade, e, upgrade, source);
      // The order of appending gives the upgrade the position by which its parts name it.
      furniture->upgrades.push_back(upgrade);
    });
  }

  // The upgrade at position "upgradelevel" of the part's furniture.
  dtFurnituresUpgrade* upgradeOf(const TiXmlElement* e) {
    dtFurnitures* furniture = furnitureOf(e, "an upgrade part");
    if (!furniture) return nullptr;
    // Counts from 0 in the order the upgrades were read and has nothing to do with their "level"
    // field. With upgrades of levels 1 and 2, position 0 is the one of level 1, position 1 that of
    // level 2, and 2 or -1 is reported.
    const int32_t position = Int(e, "upgradelevel");
    if (position < 0 || static_cast<size_t>(position) >= furniture->upgrades.size()) {
      Warn("game data %s: an upgrade part of \"%s\" names upgrade %i, which it lacks; left out", source,
           furniture->name, position);
      return nullptr;
    }
    return &furniture->upgrades[static_cast<size_t>(position)];
  }

  // Reads one part and appends it to the list that the member pointer picks. Part is deduced from
  // both the field table and the list, so pairing a table with the list of another type does not
  // compile.
  template <class Part>
  void appendPart(const TiXmlElement* e, const Fields<Part>& fields, std::vector<Part> dtFurnituresUpgrade::*parts) {
    dtFurnituresUpgrade* upgrade = upgradeOf(e);
    if (!upgrade) return;
    Part part;
    ReadFields(fields, e, part, source);
    (upgrade->*parts).push_back(part);
  }

  void furnitureUpgradeParts(const TiXmlElement* section) {
    // Objects and items may stand mixed in this section, so one walk sorts them by element name;
    // children of other names are passed over.
    for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (IsNamed(e, "object")) {
        appendPart(e, kUpgradeObject, &dtFurnituresUpgrade::objects);
      } else if (IsNamed(e, "item")) {
        appendPart(e, kUpgradeItem, &dtFurnituresUpgrade::items);
      }
    }
  }

  void sets(const TiXmlElement* section) {
    location.sets.clear();
    ForEach(section, "set", [&](const TiXmlElement* e) {
      dtSet set;
      // The size before the append is the new set's position, so the first set is 0. The clear
      // above makes the count start at 0 in keep mode too.
      set.id = static_cast<int32_t>(location.sets.size());
      ReadChildren(kSet, e, set, source);
      location.sets.push_back(set);
    });
  }

  // The loader takes a pointer to a non-const element, hence the cast. The document in
  // readLevelSettings is not const itself, so the cast breaks no promise.
  void scenes(const TiXmlElement* section) {
    location.scenes.clear();
    ForEach(section, "scene",
            [&](const TiXmlElement* e) { game.loadLocationDataScenes(const_cast<TiXmlElement*>(e), source); });
  }

  // With clear false the points and paths read before are not emptied here. In a full read that
  // makes no difference, as ClearForFullRead has emptied them; in keep mode it does.
  void path(const TiXmlElement* section, dtSceneriesCharacters& character, bool clear) {
    if (clear) ClearCharacter(character);
    game.loadLocationDataSceneryCharacterPath(const_cast<TiXmlElement*>(section), character, source);
  }

  void levels(const TiXmlElement* section) {
    // loadLocationDataLevel numbers a level by the size of this table, so the clear is also what
    // gives the first level of the section the id 0.
    location.levels.clear();
    ForEach(section, "level",
            [&](const TiXmlElement* e) { game.loadLocationDataLevel(const_cast<TiXmlElement*>(e), source); });
  }

  // Appends in keep mode as well: entries already there keep their positions, but growing the
  // table may move them in memory.
  void bonusLevels(const TiXmlElement* section) {
    AppendEach(section, "bonuslevel", kBonusLevel, location.bonusLevels, source);
  }
};

}  // namespace

// Drops the result; a caller that must know whether the file could be opened uses
// readLevelSettings.
void gmSpindrell::loadLevelSettings(swtString fileName, bool keep) { readLevelSettings(fileName, keep); }

// Returns false only when the file gives no root element. Missing sections are reported but still
// count as a read, so true does not mean a complete location.
bool gmSpindrell::readLevelSettings(const swtString& fileName, bool keep) {
  // Owns the elements the readers walk through, so it has to live until the last section is read.
  TiXmlDocument document;
  const TiXmlElement* root = OpenDataFile(document, fileName);
  if (!root) return false;
  // Comes only after the file has been opened: a failed open returns above with the old location
  // untouched, which loadLocationSettings relies on.
  if (!keep) ClearForFullRead(locationData);
  dtSceneries& scenery = locationData.scenery;
  Reader reader{*this, locationData, fileName};
  using Read = std::function<void(const TiXmlElement*)>;
  // The table's order is the order of reading. Were "furnitureupgradesparts" moved ahead of
  // "furnitureupgrades", a full read would find no upgrade for any part and leave each one out
  // with a warning.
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
      {"scenery", [&](const TiXmlElement* s) { loadLocationDataScenery(const_cast<TiXmlElement*>(s), fileName); }},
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
    // Gives the first element of that name only; a second section of the same name is not read.
    const TiXmlElement* element = root->FirstChildElement(section.name);
    if (element) {
      section.read(element);
      any = true;
    } else if (!keep) {
      Warn("game data %s has no \"%s\" section", fileName, section.name);
    }
  }
  // In keep mode a missing section is normal and passes without a line, so only a file in which
  // none was found is reported.
  if (keep && !any) Warn("game data %s has no section of a location; nothing of it is read", fileName);
  // Runs after the last section, when the tables no longer grow: an append may move a table's
  // records and leave pointers to them invalid.
  resolveLocationReferences(&fileName);
  return true;
}

void gmSpindrell::loadLocationSettings(int location) {
  // -1 stands for no location: the tables are emptied without reading a file. The item upgrade
  // chains are not among them, and their steps point at items.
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
    // An entry without a file is treated like a missing one: break leads to the warning below,
    // while the return after a read skips it.
    if (config.file.empty()) break;
    // A file that could not be read leaves the location it had, index too.
    if (readLevelSettings(config.file, false)) locationData.id = location;
    return;
  }
  Warn("game data: location %i has no location file; the current location stays", location);
}

// Loads the location waiting in locationBeingLoaded or, when none waits, the current one again.
// With 2 waiting and 1 current it loads 2; a second call reloads 2, or 1 if the file of 2 could
// not be read.
void gmSpindrell::loadLocationBeingLoaded() {
  const int location = locationBeingLoaded >= 0 ? locationBeingLoaded : locationData.id;
  // Reset before the load, so that one request serves one load whether it succeeds or not.
  locationBeingLoaded = -1;
  loadLocationSettings(location);
}

void gmSpindrell::loadBonusLevelSettings(int bonus) {
  // A position from 0 in the current location's table; a negative one or one past the end gives
  // null.
  const dtBonusLevel* entry = getLocationDataBonusLevel(bonus);
  if (!entry) {
    Warn("game data: the location has no bonus level %i; nothing is read", bonus);
    return;
  }
  // The entry lives in a table the read may change.
  const swtString file = entry->config;
  // Keep mode: tables for which the file has no section stay as they are. The location's id is not
  // set here, so the location can be loaded anew by it afterwards.
  loadLevelSettings(file, true);
}
