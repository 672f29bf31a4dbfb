// The game object's look-ups: linear scans of small tables, first match wins.
#include <cmath>
#include <cstring>
#include <limits>

#include "game/data/scene_item.h"
#include "game/gm_spindrell.h"
#include "game/level/score_events.h"

namespace {

// Returns a pointer into the table itself, not a copy: writing through it changes the game's data,
// and it holds only until the table is next changed. Null when nothing matches. Of records with
// the same key only the first can be reached.
template <class Record, class Match>
Record* FindFirst(std::vector<Record>& table, Match match) {
  for (Record& record : table) {
    if (match(record)) return &record;
  }
  return nullptr;
}

// Positions 0 to size - 1 are good; others give null, and so does any position in an empty table.
template <class Record>
Record* AtPosition(std::vector<Record>& table, int i) {
  return i >= 0 && static_cast<size_t>(i) < table.size() ? &table[static_cast<size_t>(i)] : nullptr;
}

// (int)(float × factor), truncated toward zero, kept in the integer range
// (NaN gives 0).
int32_t ScaledPoints(int32_t points, float factor) {
  // 15 points by 1.5 make 22.5, which ends as 22; -15 points end as -22. A float holds whole
  // numbers exactly only up to 16777216, so larger points may already be rounded here.
  const float scaled = static_cast<float>(points) * factor;
  // NaN is the one value that is not equal to itself.
  if (!(scaled == scaled)) return 0;
  // Both limits are tested before the cast, which is undefined for a value out of range. The
  // largest int32_t, 2147483647, has no exact float, so the test uses the next number up, which
  // has.
  if (scaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (scaled <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

struct SceneItemWord {
  const char* word;
  eSceneItem kind;
};

// The words as the data files write them. Whole words are compared, so "Hair" and "HelperHair"
// cannot be mixed up and the order of the rows does not matter.
const SceneItemWord kSceneItemWords[] = {
    {"Wardrobe", SCENE_ITEM_WARDROBE},
    {"Makeup", SCENE_ITEM_MAKEUP},
    {"Hair", SCENE_ITEM_HAIR},
    {"SceneSet", SCENE_ITEM_SCENE_SET},
    {"ActorChair", SCENE_ITEM_ACTOR_CHAIR},
    {"WaitChair", SCENE_ITEM_WAIT_CHAIR},
    {"StarActorChair", SCENE_ITEM_STAR_ACTOR_CHAIR},
    {"Camera", SCENE_ITEM_CAMERA},
    {"Prop", SCENE_ITEM_PROP},
    {"Script", SCENE_ITEM_SCRIPT},
    {"Clean", SCENE_ITEM_CLEAN},
    {"Food", SCENE_ITEM_FOOD},
    {"Drink", SCENE_ITEM_DRINK},
    {"Onion", SCENE_ITEM_ONION},
    {"MakerFood", SCENE_ITEM_MAKER_FOOD},
    {"MakerDrink", SCENE_ITEM_MAKER_DRINK},
    {"MakerOnion", SCENE_ITEM_MAKER_ONION},
    {"Garbage", SCENE_ITEM_GARBAGE},
    {"Monitor", SCENE_ITEM_MONITOR},
    {"Dorov", SCENE_ITEM_DOROV},
    {"Actor", SCENE_ITEM_ACTOR},
    {"HelperCook", SCENE_ITEM_HELPER_COOK},
    {"HelperHair", SCENE_ITEM_HELPER_HAIR},
    {"HelperMakeup", SCENE_ITEM_HELPER_MAKEUP},
    {"HelperCleaner", SCENE_ITEM_HELPER_CLEANER},
    {"Laptop", SCENE_ITEM_LAPTOP},
};

}  // namespace

// ---- Game-wide tables

dtColors* gmSpindrell::getDataColor(int id) {
  return FindFirst(dataColors, [id](const dtColors& c) { return c.id == id; });
}

int gmSpindrell::getDataRolCount() const { return static_cast<int>(dataRoles.size()); }

dtRoles* gmSpindrell::getDataRol(int id) {
  return FindFirst(dataRoles, [id](const dtRoles& r) { return r.id == id; });
}

// By position, for walking through the roles up to getDataRolCount(); getDataRol takes the role's
// id, which may differ.
dtRoles* gmSpindrell::getDataRolIndex(int i) { return AtPosition(dataRoles, i); }

dtActors* gmSpindrell::getDataActor(int id) {
  return FindFirst(dataActors, [id](const dtActors& a) { return a.id == id; });
}

int gmSpindrell::getDataGiftCount() const { return static_cast<int>(dataGifts.size()); }

dtGifts* gmSpindrell::getDataGift(int i) { return AtPosition(dataGifts, i); }

dtJudgesGoals* gmSpindrell::getDataJudgeGoal(int id) {
  return FindFirst(dataJudgesGoals, [id](const dtJudgesGoals& g) { return g.id == id; });
}

int gmSpindrell::getDataTipCount() const { return static_cast<int>(dataTips.size()); }

// Takes the tip's id, unlike getDataGift, which takes a position. Counting from 0 up to
// getDataTipCount() therefore meets every tip only if the ids are just those numbers.
dtTip* gmSpindrell::getDataTip(int id) {
  return FindFirst(dataTips, [id](const dtTip& t) { return t.id == id; });
}

dtLevelGoal* gmSpindrell::getDataLevelGoal(int location, int level) {
  return FindFirst(dataLevelGoals,
                   [=](const dtLevelGoal& g) { return g.location == location && g.level == level; });
}

dtBonusLevelGoal* gmSpindrell::getDataBonusLevelGoal(int location, int level) {
  return FindFirst(dataBonusLevelGoals,
                   [=](const dtBonusLevelGoal& g) { return g.location == location && g.level == level; });
}

dtBonusSpecialFeatures* gmSpindrell::getDataBonusSpecialFeature(int i) { return AtPosition(dataSpecialFeatures, i); }

// Works on a copy, so the table keeps its values. With a record of 100 and a factor of 1.5, points
// of -1 give 150 and points of 40 give 60, in both scoreValue and score. An event without a record
// gives a default dtScoreEvents.
dtScoreEvents gmSpindrell::getDataScoreEvent(eScoreEvents event, float factor, int points) const {
  dtScoreEvents result;
  for (const dtScoreEvents& record : dataScoreEvents) {
    if (record.id != event) continue;
    result = record;
    // Only -1 means "use the record's value"; 0 and other negative points replace it.
    if (points != -1) result.scoreValue = points;
    result.scoreValue = ScaledPoints(result.scoreValue, factor);
    result.score = result.scoreValue;
    break;
  }
  return result;
}

int gmSpindrell::getSceneItemString(const swtString& word) {
  const char* text = word.get_utf8();
  for (const SceneItemWord& entry : kSceneItemWords) {
    if (std::strcmp(entry.word, text) == 0) return entry.kind;
  }
  // KnownKind in the location reader tells an unknown word by a kind below 0, so this value has to
  // stay negative.
  return SCENE_ITEM_NONE;
}

// ---- The current location

dtObjects* gmSpindrell::getLocationDataObject(const swtString& name) {
  return FindFirst(locationData.objects, [&](const dtObjects& o) { return o.name == name; });
}

dtItems* gmSpindrell::getLocationDataItem(const swtString& name) {
  return FindFirst(locationData.items, [&](const dtItems& i) { return i.name == name; });
}

dtFurnitures* gmSpindrell::getLocationDataFurniture(const swtString& name) {
  return FindFirst(locationData.furnitures, [&](const dtFurnitures& f) { return f.name == name; });
}

dtItems* gmSpindrell::getLocationDataItemUpgrade(const swtString& name, int level) {
  for (dtItemsUpgrade& chain : locationData.itemsUpgrades) {
    if (chain.parentItem != name) continue;
    // A chain of that parent without the level does not end the search; a later chain of the same
    // parent may have it. The item of the step found may itself be null.
    if (dtItemsUpgradeItem* step = getLocationDataItemUpgradeItem(&chain, level)) return step->item;
  }
  return nullptr;
}

// Finds the chain that has the item as one of its steps. Names are compared, not pointers, so a
// copy of the item serves too. The chain's parentItem is not looked at: an item that is only a
// parent gives null.
dtItemsUpgrade* gmSpindrell::getLocationDataItemUpgrade(const dtItems* item) {
  if (!item) return nullptr;
  for (dtItemsUpgrade& chain : locationData.itemsUpgrades) {
    for (const dtItemsUpgradeItem& step : chain.items) {
      if (step.item && step.item->name == item->name) return &chain;
    }
  }
  return nullptr;
}

dtItemsUpgradeItem* gmSpindrell::getLocationDataItemUpgradeItem(const dtItems* item) {
  dtItemsUpgrade* chain = getLocationDataItemUpgrade(item);
  if (!chain) return nullptr;
  // Uses the same test that found the chain, so a chain found above has a matching step.
  return FindFirst(chain->items,
                   [item](const dtItemsUpgradeItem& step) { return step.item && step.item->name == item->name; });
}

dtItemsUpgradeItem* gmSpindrell::getLocationDataItemUpgradeItem(dtItemsUpgrade* chain, int level) {
  if (!chain) return nullptr;
  return FindFirst(chain->items, [level](const dtItemsUpgradeItem& step) { return step.level == level; });
}

// The level of the last step, which is the highest only if the steps were read in rising order. -1
// means that the item is in no chain.
int gmSpindrell::getLocationDataItemMaxLevel(const dtItems* item) {
  const dtItemsUpgrade* chain = getLocationDataItemUpgrade(item);
  return chain && !chain->items.empty() ? chain->items.back().level : -1;
}

dtScenes* gmSpindrell::getLocationDataScene(int id) {
  return FindFirst(locationData.scenes, [id](const dtScenes& s) { return s.sceneId == id; });
}

int gmSpindrell::getLocationDataSetCount() const { return static_cast<int>(locationData.sets.size()); }

dtSet* gmSpindrell::getLocationDataSet(int id) {
  return FindFirst(locationData.sets, [id](const dtSet& s) { return s.id == id; });
}

// loadLocationDataLevel gives each level its position as id, so ids run from 0 in the file's
// order.
dtLevel* gmSpindrell::getLocationDataLevel(int id) {
  return FindFirst(locationData.levels, [id](const dtLevel& l) { return l.id == id; });
}

dtBonusLevel* gmSpindrell::getLocationDataBonusLevel(int i) { return AtPosition(locationData.bonusLevels, i); }

// Location 2 at level index 3 gives 23. The index has to stay within 0 to 9 for the number to
// belong to one level only.
int gmSpindrell::getCurrentLocationLevel() const { return locationData.id * 10 + levelIndex; }

// Compares with the level count of the loaded location, so location must be that one. With 8
// levels, level 6 of location 2 leads to level 7, and level 7 to level 0 of location 3. Whether a
// location 3 exists is left to the caller.
void gmSpindrell::getFollowingLevel(int location, int level, int& nextLocation, int& nextLevel) const {
  nextLocation = location;
  nextLevel = level + 1;
  if (nextLevel >= static_cast<int>(locationData.levels.size())) {
    nextLocation = location + 1;
    nextLevel = 0;
  }
}

bool gmSpindrell::isPlayingLastLevelLocation() const {
  // Without the first test an index of -1 would count as the last level of an empty table, whose
  // size less 1 is also -1.
  return levelIndex >= 0 && levelIndex == static_cast<int>(locationData.levels.size()) - 1;
}
