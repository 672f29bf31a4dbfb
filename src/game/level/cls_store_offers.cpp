// The store's offers: one plan made from the game's data, which both tells
// whether the store opens before a level and, on the store's floor, puts a
// tag over each object that carries an offer. A store that opens has an
// offer; one without would not open.
#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/floor/cls_scene_aunt_dodir.h"
#include "game/floor/cls_scene_dorov.h"
#include "game/floor/cls_scene_helper_cleaner.h"
#include "game/floor/cls_scene_helper_cook.h"
#include "game/floor/cls_scene_helper_hair.h"
#include "game/floor/cls_scene_helper_makeup.h"
#include "game/floor/cls_scene_writer.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_store.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"

namespace {

// The furniture groups in the order of their tags, each with its tag's
// offset. Wait chairs are listed, but the store's floor has none.
struct FurnitureGroup {
  // Compared with the type of a placement's furniture; a kind missing from the table below never
  // gets a furniture offer.
  eSceneItem kind;
  // In game units; buildOffers converts them when it makes the floor's offer.
  int tagX, tagY;
};
const FurnitureGroup kFurnitureGroups[] = {
    {SCENE_ITEM_ACTOR_CHAIR, 32, -42}, {SCENE_ITEM_HAIR, 50, -35},       {SCENE_ITEM_WARDROBE, 55, 40},
    {SCENE_ITEM_MAKEUP, -10, -30},     {SCENE_ITEM_WAIT_CHAIR, 35, -10}, {SCENE_ITEM_SCENE_SET, 80, -10}};

// The upgrade after the placement's current one; null at the top of its
// list.
const dtFurnituresUpgrade* NextUpgrade(const dtSceneriesFurnitures& placement) {
  // The negative level has to be refused before the cast: size_t(-1) + 1 wraps to 0, so a
  // placement at level -1 would be offered the first entry of the list.
  if (!placement.furniture || placement.level < 0) return nullptr;
  const std::vector<dtFurnituresUpgrade>& upgrades = placement.furniture->upgrades;
  const size_t next = size_t(placement.level) + 1;
  // With three entries, level 1 gives entry 2 and level 2 gives null. The result points into the
  // furniture's own list, so it holds only as long as that list is not changed.
  return next < upgrades.size() ? &upgrades[next] : nullptr;
}

// A range test, so it relies on the maker kinds lying together in eSceneItem from MAKER_FOOD to
// MAKER_ONION; a kind inserted between them counts as a maker.
bool IsMaker(const dtItems* item) {
  return item && item->type >= SCENE_ITEM_MAKER_FOOD && item->type <= SCENE_ITEM_MAKER_ONION;
}

// A character's next level, when it has one with a price: `entries` is the
// size of its price table.
bool CharacterOffer(clsStore::OFFERPLAN* plan, eSceneItem kind, int level, int maxLevel, const int32_t* costs,
                    const swtString* titles, const swtString* descriptions, int entries, int tagX, int tagY) {
  // The smaller of the two limits decides. With a maximum of 5 and 4 entries, level 2 is offered
  // entry 3, while level 3 passes the maximum test but is refused because entry 4 does not exist.
  const int next = level + 1;
  // A level outside the price table has no offer (the configuration holds
  // fewer priced levels than its maximum).
  if (level >= maxLevel - 1 || next < 0 || next >= entries) return false;
  plan->character = kind;
  plan->tagOffsetX = tagX;
  plan->tagOffsetY = tagY;
  plan->price = costs[next];
  plan->title = titles[next];
  plan->description = descriptions[next];
  return true;
}

// The description is looked up under the title's key with "_desc" added, so "helper_cook_store"
// needs "helper_cook_store_desc" beside it in the string table. Without an application the offer
// still stands with its price, but its texts stay empty.
clsStore::OFFERPLAN HireOffer(eSceneItem kind, int cost, const char* titleKey) {
  clsStore::OFFERPLAN plan;
  plan.character = kind;
  plan.tagOffsetX = 37;
  plan.tagOffsetY = 28;
  plan.price = cost;
  if (swtApplication* application = swtApplication::mInstance) {
    plan.title = application->getStringFromTable(swtString(titleKey));
    plan.description = application->getStringFromTable(swtString(titleKey) + swtString("_desc"));
  }
  return plan;
}

}  // namespace

// Collects furniture group by group, then makers, characters and helpers for hire, reading only
// data and the characters' static levels, never a floor object. The plans point at the placements
// inside the location's scenery, so those lists must not grow or shrink while a plan is in use.
std::vector<clsStore::OFFERPLAN> clsStore::planOffers(gmSpindrell* game, int level, const bool helperOffered[3]) {
  std::vector<OFFERPLAN> plans;
  if (!game || !game->getLocationData()) return plans;
  dtSceneries& scenery = game->getLocationData()->scenery;
  auto furnitureOffer = [&plans](dtSceneriesFurnitures* placement, const FurnitureGroup& group) {
    // Accepting null here lets the group loop below pass lastSet without a test, although it is
    // filled for the scene set group only.
    const dtFurnituresUpgrade* next = placement ? NextUpgrade(*placement) : nullptr;
    if (!next) return;
    OFFERPLAN plan;
    plan.furniture = placement;
    plan.tagOffsetX = group.tagX;
    plan.tagOffsetY = group.tagY;
    plan.price = next->cost;
    plan.title = next->title;
    plan.description = next->description;
    plan.type = 2;
    plans.push_back(plan);
  };
  for (const FurnitureGroup& group : kFurnitureGroups) {
    dtSceneriesFurnitures* lastSet = nullptr;
    for (dtSceneriesFurnitures& placement : scenery.furnitures) {
      if (!clsLevel::furnitureStands(placement, level, true) || placement.furniture->type != group.kind) continue;
      // The floor keeps one scene set, the last one made.
      if (group.kind == SCENE_ITEM_SCENE_SET) {
        // Overwritten by each later set that stands, so only the last one can be offered: if that
        // one is at the top of its list, no set is offered, even when an earlier one could still
        // be upgraded.
        lastSet = &placement;
      } else {
        furnitureOffer(&placement, group);
      }
    }
    furnitureOffer(lastSet, group);
  }
  for (dtSceneriesItems& placement : scenery.items) {
    if (!IsMaker(placement.item) || !clsLevel::itemStands(placement, level, true)) continue;
    // The item the maker shows at its placement's level.
    dtItems* item = clsObjectMaker::itemAtLevel(game, placement);
    // Falls back to the item named by the placement itself when no item is found for its level.
    if (!item) item = placement.item;
    const dtItemsUpgradeItem* current = game->getLocationDataItemUpgradeItem(item);
    if (!current || current->level >= game->getLocationDataItemMaxLevel(item)) continue;
    // The next record is searched under the item's upgrade, not under the item itself, and one
    // level up: a maker showing a level 1 item needs a level 2 record there, or it makes no offer.
    const dtItemsUpgradeItem* next =
        game->getLocationDataItemUpgradeItem(game->getLocationDataItemUpgrade(item), current->level + 1);
    if (!next) continue;
    OFFERPLAN plan;
    plan.maker = &placement;
    plan.tagOffsetX = 30;
    plan.tagOffsetY = -10;
    plan.price = next->cost;
    plan.title = next->title;
    plan.description = next->description;
    plan.type = 1;
    plans.push_back(plan);
  }
  // One plan serves the five characters in turn. CharacterOffer writes nothing when it refuses and
  // sets the same fields whenever it succeeds, so no text or price of an earlier character is left
  // in a later offer.
  OFFERPLAN plan;
  // The 4 is the number of entries in this character's price and text tables and bounds the index
  // into them, so it must change with those tables; the tag's offset, 40 and 28, follows it.
  if (CharacterOffer(&plan, SCENE_ITEM_DOROV, clsSceneDorov::LEVEL, clsSceneDorov::MAXLEVEL, clsSceneDorov::COST,
                     clsSceneDorov::TITLE, clsSceneDorov::DESCRIPTION, 4, 40, 28)) {
    plans.push_back(plan);
  }
  if (CharacterOffer(&plan, SCENE_ITEM_WRITER, clsSceneWriter::LEVEL, clsSceneWriter::MAXLEVEL,
                     clsSceneWriter::COST, clsSceneWriter::TITLE, clsSceneWriter::DESCRIPTION, 3, 37, 28)) {
    plans.push_back(plan);
  }
  if (CharacterOffer(&plan, SCENE_ITEM_HUNGRYMAN, clsSceneHungryman::LEVEL, clsSceneHungryman::MAXLEVEL,
                     clsSceneHungryman::COST, clsSceneHungryman::TITLE, clsSceneHungryman::DESCRIPTION, 3, 37, 10)) {
    plans.push_back(plan);
  }
  if (CharacterOffer(&plan, SCENE_ITEM_AUNT_DODIR, clsSceneAuntDodir::LEVEL, clsSceneAuntDodir::MAXLEVEL,
                     clsSceneAuntDodir::COST, clsSceneAuntDodir::TITLE, clsSceneAuntDodir::DESCRIPTION, 3, 37, 10)) {
    plans.push_back(plan);
  }
  if (CharacterOffer(&plan, SCENE_ITEM_HELPER_CLEANER, clsSceneHelperCleaner::LEVEL, clsSceneHelperCleaner::MAXLEVEL,
                     clsSceneHelperCleaner::COST, clsSceneHelperCleaner::TITLE, clsSceneHelperCleaner::DESCRIPTION,
                     3, 37, 28)) {
    plans.push_back(plan);
  }
  if (helperOffered[0]) plans.push_back(HireOffer(SCENE_ITEM_HELPER_COOK, clsSceneHelperCook::STORE_COST, "helper_cook_store"));
  if (helperOffered[1]) plans.push_back(HireOffer(SCENE_ITEM_HELPER_HAIR, clsSceneHelperHair::STORE_COST, "helper_hair_store"));
  if (helperOffered[2]) {
    plans.push_back(HireOffer(SCENE_ITEM_HELPER_MAKEUP, clsSceneHelperMakeup::STORE_COST, "helper_makeup_store"));
  }
  return plans;
}

// Needs no floor, so it can be asked before a store is made. A level without a record rules out
// the helpers only; furniture, makers and characters are still planned.
bool clsStore::isAnythingToBuy(int level) {
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return false;
  const dtLevel* record = game->getLocationDataLevel(level);
  // Building the store's floor clears the hire switches: a helper standing
  // on it is not hired yet, so it carries an offer.
  const bool helperOffered[3] = {
      record && helperStands(false, HELPER_COOK_ENABLE, record->helperCanBuyCook, true),
      record && helperStands(false, HELPER_HAIR_ENABLE, record->helperCanBuyHair, true),
      record && helperStands(false, HELPER_MAKEUP_ENABLE, record->helperCanBuyMakeup, true)};
  return !planOffers(game, level, helperOffered).empty();
}

// Furniture and makers are matched by the address of their placement, not by kind, so two chairs
// of the same type keep their own offers. This requires the floor to have been built from the very
// scenery records the plan points at.
clsObject* clsStore::carrierOf(const OFFERPLAN& plan) const {
  if (plan.furniture) {
    auto find = [&plan](const auto& group) -> clsFurniture* {
      for (clsFurniture* furniture : group) {
        if (furniture->getDataFurniture() == plan.furniture) return furniture;
      }
      return nullptr;
    };
    clsFurniture* found = find(mActorChairs);
    if (!found) found = find(mHairStations);
    if (!found) found = find(mWardrobes);
    if (!found) found = find(mMakeupStations);
    if (!found) found = find(mWaitChairs);
    if (!found && mSceneSet && mSceneSet->getDataFurniture() == plan.furniture) found = mSceneSet;
    // Returned even when null: a furniture plan never goes on to the maker or character search.
    return found;
  }
  if (plan.maker) {
    for (clsObjectMaker* maker : mMakers) {
      if (maker->getPlacement() == plan.maker) return maker;
    }
    return nullptr;
  }
  switch (plan.character) {
    case SCENE_ITEM_DOROV:
      return mDorov;
    case SCENE_ITEM_WRITER:
      return mWriter;
    case SCENE_ITEM_HUNGRYMAN:
      return mHungryman;
    case SCENE_ITEM_AUNT_DODIR:
      return mAuntDodir;
    case SCENE_ITEM_HELPER_CLEANER:
      return mHelperCleaner;
    case SCENE_ITEM_HELPER_COOK:
      return mHelperCook;
    case SCENE_ITEM_HELPER_HAIR:
      return mHelperHair;
    case SCENE_ITEM_HELPER_MAKEUP:
      return mHelperMakeup;
    default:
      return nullptr;
  }
}

// Runs once the floor's objects exist, because the offers are tied to them by pointer. The list is
// emptied first, so a second call replaces the tags instead of doubling them.
void clsStore::buildOffers() {
  mStoreItems.clear();
  // Every piece of furniture shows no colour in the store, offered or not.
  if (mGame) {
    dtColors* none = mGame->getDataColor(-1);
    for (clsFurniture* furniture : mActorChairs) furniture->setColor(none);
    for (clsFurniture* furniture : mHairStations) furniture->setColor(none);
    for (clsFurniture* furniture : mWardrobes) furniture->setColor(none);
    for (clsFurniture* furniture : mMakeupStations) furniture->setColor(none);
    for (clsFurniture* furniture : mWaitChairs) furniture->setColor(none);
    if (mSceneSet) mSceneSet->setColor(none);
  }
  // Here the objects already on the floor decide, not the level's record: a helper is for hire
  // when it stands there and its hire switch is off.
  const bool helperOffered[3] = {mHelperCook && !HELPER_COOK_ENABLE, mHelperHair && !HELPER_HAIR_ENABLE,
                                 mHelperMakeup && !HELPER_MAKEUP_ENABLE};
  for (const OFFERPLAN& plan : planOffers(mGame, mLevel, helperOffered)) {
    clsObject* carrier = carrierOf(plan);
    if (!carrier) {
      QL51::zvWriteWarning(swtString::getFormatted("store: \"%s\" has nothing on the floor to carry it; it is not offered", plan.title));
      continue;
    }
    // Makers, characters and helpers stand still under their tags.
    if (!plan.furniture) carrier->stopAnimation();
    // mHungryman cannot be null here, since carrierOf returned it as the carrier and a null
    // carrier has been skipped above.
    if (plan.character == SCENE_ITEM_HUNGRYMAN) mHungryman->setStoreMode();
    STOREITEM offer;
    offer.object = carrier;
    // The plan's offsets are converted once, here; code using the offer must not convert them
    // again.
    offer.tagOffsetX = TGameUnit(plan.tagOffsetX);
    offer.tagOffsetY = TGameUnit(plan.tagOffsetY);
    offer.price = plan.price;
    offer.title = plan.title;
    offer.description = plan.description;
    offer.type = plan.type;
    mStoreItems.push_back(offer);
  }
}
