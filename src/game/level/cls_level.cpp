// The level's pieces (the objects, items and stations made from placement
// records), the look-ups the floor asks for, and destruction.
#include "game/level/cls_level.h"

#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_object_text.h"
#include "game/base/cls_spline.h"
#include "game/base/cls_text.h"
#include "game/base/floor_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level_places.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/level_screen.h"
#include "game/scene/cls_monitor_note.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "gui/wnd_goal_summary.h"
#include "razu5/application/swt_application.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

// These statics have one value for the whole program, not one per level. The destructor leaves
// them alone, so what one level sets is still there when the next is built, unless something
// resets it.
bool clsLevel::HELPER_COOK_ENABLE = false;
bool clsLevel::HELPER_HAIR_ENABLE = false;
bool clsLevel::HELPER_MAKEUP_ENABLE = false;
swtString clsLevel::tutorialGarbage;
swtString clsLevel::tutorialHandsFull;
swtString clsLevel::tutorialHalfHeart;
swtString clsLevel::tutorialOnion;
swtString clsLevel::tutorialMinigame;

namespace {

template <typename T>
void Erase(std::vector<T*>& list, const void* item) {
  // Drops each entry equal to the address and does nothing when there is none. The object itself
  // is not deleted. The test compares raw addresses, so the clsObject passed in must start at the
  // same address as the T in the list.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T>
bool StandsAt(const std::vector<T*>& list, const dtSceneriesItems* record) {
  // Exact float equality works because addItem places an object with the same cast from the same
  // record. A record at 120, 300 matches an object at 120.0, 300.0, but no longer once it has
  // moved to 120.5.
  for (const T* object : list) {
    if (object->getX() == float(record->x) && object->getY() == float(record->y)) return true;
  }
  return false;
}

}  // namespace

clsLevel::~clsLevel() {
  // Cleared only while this level is still the registered one: if another level has taken the slot
  // before this one dies, its registration and its seats must survive.
  if (clsActorLevel::current() == this) {
    clsActorLevel::setCurrent(nullptr);
    // The mini-game seats hold this level's actors, which go with it.
    clsActorMinigameSeats::female = nullptr;
    clsActorMinigameSeats::male = nullptr;
    clsActorMinigameSeats::wardrobe = nullptr;
  }
  if (clsMinigameLevel::current() == this) clsMinigameLevel::setCurrent(nullptr);
  releaseTutorials();
  wndGoalSummary::dropPicturesAhead();
  delete mCheck1;
  delete mCheck2;
  for (clsText* text : mTexts) delete text;
  mTexts.clear();
  delete mMonitor;
  delete mHairFx;
  delete mMakeupFx;
  delete mWardrobeFx;
  delete mPigeonAnim;
  // The actors are warned while the heroine, the stations and the object list still exist.
  // Clearing the vector afterwards drops pointers and deletes nobody.
  for (clsSceneActor* actor : mActors) actor->prepareToDelete();
  mActors.clear();
  heroineFree();
  delete mObjectList;
  // The stations held the actors' station-side selves until now.
  mStationActors.clear();
  // The map owns the places made in addFurniture, so clearing it deletes them. It comes after the
  // object list, so that no place goes before the furniture it stands for.
  mPlaces.clear();
  delete mClimaxGiftButton;
  delete mClimaxSceneAnim;
  delete mClimaxObjectAnim;
}

// ---- Pieces

void clsLevel::applyDepthRule(clsObject* object, int offsetDepth) {
  // Depth is y plus half the height plus the record's offset, cut to a whole number: y 300, half
  // height 40 and offset 5 give 345. It is worked out once from the current position and picture,
  // so call it after setPosition, and again if either changes.
  object->setDepth(int(object->getY() + object->getHalfHeight() + float(offsetDepth)));
}

void clsLevel::addToObjectList(clsObject* object) {
  if (object && mObjectList) mObjectList->addObject(object);
}

clsFurniture* clsLevel::addFurniture(dtSceneriesFurnitures* record) {
  // A furniture record of level 0 puts nothing on the floor in normal play; in store mode it is
  // built like the others.
  if (!record || !record->furniture || (record->level == 0 && !mStoreMode)) return nullptr;
  clsFurniture* made = nullptr;
  switch (record->furniture->type) {
    case SCENE_ITEM_WARDROBE: {
      clsSceneWardrobe* wardrobe = new clsSceneWardrobe(this, record);
      mWardrobes.push_back(wardrobe);
      made = wardrobe;
      break;
    }
    case SCENE_ITEM_MAKEUP: {
      clsSceneChairStation* station = new clsSceneChairStation(this, record);
      mMakeupStations.push_back(station);
      made = station;
      break;
    }
    case SCENE_ITEM_HAIR: {
      clsSceneChairStation* station = new clsSceneChairStation(this, record);
      mHairStations.push_back(station);
      made = station;
      break;
    }
    case SCENE_ITEM_SCENE_SET:
      mSceneSet = new clsSceneSet(getSetRecord(), this, record);
      made = mSceneSet;
      break;
    case SCENE_ITEM_ACTOR_CHAIR:
      made = new clsFurniture(this, record);
      mActorChairs.push_back(made);
      break;
    case SCENE_ITEM_WAIT_CHAIR: {
      clsSceneWaitChair* chair = new clsSceneWaitChair(this, record);
      // The whole and the broken picture are swapped together, so that a chair which breaks keeps
      // the look of this floor.
      if (floorHasSpecialFeature(7)) {
        chair->loadAsset(swtString("furniture_wait_chair_1_2"));
        chair->loadBreakAsset(swtString("furniture_wait_chair_1_2_break"));
      }
      mWaitChairs.push_back(chair);
      made = chair;
      break;
    }
    case SCENE_ITEM_STAR_ACTOR_CHAIR:
      made = new clsFurniture(this, record);
      made->setStarFurniture(swtString("star_chair_actors"), this);
      mStarChairs.push_back(made);
      break;
    default:
      // An unknown type leaves before the shared steps below, so no list, depth or place ever
      // refers to it.
      return nullptr;
  }
  // Shared finish for all the kinds above. The position must be set before the depth rule, which
  // reads y. The place is what placeOf later finds, keyed by this pointer.
  made->setKind(eSceneItem(record->furniture->type));
  addToObjectList(made);
  made->setPosition(float(record->x), float(record->y));
  applyDepthRule(made, record->offsetDepth);
  mPlaces[made].reset(new clsLevelPlace(this, made));
  return made;
}

clsObject* clsLevel::addItem(dtSceneriesItems* record) {
  if (!record || !record->item) return nullptr;
  const dtItems* item = record->item;
  clsObject* object = nullptr;
  switch (item->type) {
    // The level keeps a single camera pointer, and checkItem compares a camera record with that
    // one.
    case SCENE_ITEM_CAMERA: {
      clsObjectRepair* camera = new clsObjectRepair(item->gpx, clsSceneHungryman::ASSET_SILHOUETTE);
      camera->setHungrymanPosition(TGameUnit(-30), TGameUnit(15));
      mCamera = camera;
      object = camera;
      break;
    }
    case SCENE_ITEM_PROP:
    case SCENE_ITEM_CLEAN:
      object = new clsObject(item->gpx);
      (item->type == SCENE_ITEM_PROP ? mProps : mCleanItems).push_back(object);
      break;
    case SCENE_ITEM_SCRIPT: {
      // The mask comes from the item but the colour from the placement record, so one script item
      // can lie on the floor in several colours.
      clsObjectColor* script = new clsObjectColor(item->gpx, item->mask, record->color);
      mScripts.push_back(script);
      object = script;
      break;
    }
    // These kinds get no list of their own: the level reaches them through the object list or the
    // pointer returned here.
    case SCENE_ITEM_FOOD:
    case SCENE_ITEM_LAPTOP:
      object = new clsObject(item->gpx);
      break;
    case SCENE_ITEM_DRINK:
      object = new clsObject(floorHasSpecialFeature(6) ? swtString("item_water2") : item->gpx);
      break;
    case SCENE_ITEM_ONION:
      object = new clsObject(item->gpx);
      mOnions.push_back(object);
      break;
    case SCENE_ITEM_MAKER_FOOD:
    case SCENE_ITEM_MAKER_DRINK:
    case SCENE_ITEM_MAKER_ONION: {
      clsObjectMaker* maker = new clsObjectMaker(record);
      maker->setTimerColor(191.0f / 255.0f, 1.0f, 0.0f);
      // The heroine stands in front of the maker she works at: its timer
      // is drawn over her.
      maker->setTimerOverFigures(true);
      if (item->type == SCENE_ITEM_MAKER_FOOD) maker->setTimerPosition(30, -5);
      if (item->type == SCENE_ITEM_MAKER_DRINK) maker->setTimerPosition(-20, -30);
      if (item->type == SCENE_ITEM_MAKER_ONION) {
        maker->setTimerPosition(37, -11);
        // An onion maker is set to prepare by itself. The end game's cook relies on this: finding
        // nothing ready, he calls itemPrepare on a drink maker but not on an onion maker.
        maker->setAutoPrepare(true);
      }
      mMakers.push_back(maker);
      object = maker;
      break;
    }
    case SCENE_ITEM_GARBAGE:
      object = new clsObject(floorHasSpecialFeature(5) ? swtString("item_garbage2") : item->gpx);
      mGarbageCans.push_back(object);
      break;
    case SCENE_ITEM_MONITOR: {
      clsMonitorNote* monitor = new clsMonitorNote(item->gpx, item->mask, record->color);
      // The note joins the level's monitor if there is one by now, so mMonitor has to be made
      // before the items. Without it the note is still placed as an ordinary object.
      if (mMonitor) mMonitor->addMonitor(monitor);
      object = monitor;
      break;
    }
    default:
      return nullptr;
  }
  // The kind must agree with the class built above: code such as the end game's cookActOn picks a
  // static_cast by getKind, and a wrong kind would make that cast invalid.
  object->setKind(eSceneItem(item->type));
  object->setName(item->name);
  addToObjectList(object);
  object->setPosition(float(record->x), float(record->y));
  if (item->type == SCENE_ITEM_PROP || item->type == SCENE_ITEM_CLEAN) {
    // The placement spot is also stored as the last position, so a prop or clean item that has not
    // been dragged yet already has one.
    object->setLastPosition(record->x, record->y);
    object->setEnableDragDrop(true);
  }
  applyDepthRule(object, record->offsetDepth);
  return object;
}

clsObject* clsLevel::addObject(dtSceneriesObjects* record) {
  if (!record || !record->object) return nullptr;
  swtString graphic = record->object->gpx;
  const std::string name = record->object->name.get_utf8();
  // Matched anywhere in the name, while the table and queue names below must match in full. The
  // number in the name is not the feature number: these objects depend on feature 3.
  const bool specialFeature4 = name.find("specialfeature_4") != std::string::npos;
  if (name == "object_table" && floorHasSpecialFeature(1)) graphic = swtString("object_table_4");
  // Without the feature the object loses its picture but is still created, named, placed and
  // returned, so callers get a valid pointer either way.
  if (specialFeature4 && !floorHasSpecialFeature(3)) graphic = swtString();
  clsObject* object = new clsObject(graphic);
  if (specialFeature4) object->playAnimation(true);
  addToObjectList(object);
  object->setName(record->object->name);
  object->setPosition(float(record->x), float(record->y));
  applyDepthRule(object, record->offsetDepth);
  if (name == "object_actors_queue2") mActorsQueueObject = object;
  return object;
}

// Tells whether an object of the record's kind already stands exactly at the record's spot. Kinds
// not listed here, such as food or makers, give false even when one is there.
bool clsLevel::checkItem(dtSceneriesItems* record) {
  if (!record || !record->item) return false;
  switch (record->item->type) {
    case SCENE_ITEM_CAMERA:
      return mCamera && mCamera->getX() == float(record->x) && mCamera->getY() == float(record->y);
    case SCENE_ITEM_PROP:
      return StandsAt(mProps, record);
    case SCENE_ITEM_SCRIPT:
      return StandsAt(mScripts, record);
    case SCENE_ITEM_CLEAN:
      return StandsAt(mCleanItems, record);
    case SCENE_ITEM_GARBAGE:
      return StandsAt(mGarbageCans, record);
    default:
      return false;
  }
}

void clsLevel::removeItem(clsObject* object) {
  if (!object) return;
  // The heroine lets go of the object first, while the pointer is still good. The object is then
  // marked for removal rather than deleted here, and leaves mScripts at once, so checkItem stops
  // finding a script there.
  heroineForget(object);
  object->setRemove(true);
  Erase(mScripts, object);
}

// ---- Look-ups

clsPlayer* clsLevel::getPlayer() { return mGame ? mGame->getPlayer() : nullptr; }

// The end game counts as a bonus here, so a caller that needs to tell the two apart must ask the
// game itself.
bool clsLevel::isPlayingBonus() { return mGame && (mGame->isPlayingBonus() || mGame->isPlayingEndGame()); }

dtLevel* clsLevel::getDataLevel() { return mGame ? mGame->getLocationDataLevel(mLevel) : nullptr; }

// Null without a location or with an index outside 0 to size - 1; with three sets, 2 is the last
// valid index. The pointer goes into the location's own vector, so it dies if that vector is
// resized.
dtSet* clsLevel::getSetRecord() const {
  if (!mLocation || mSetIndex < 0 || mSetIndex >= int(mLocation->sets.size())) return nullptr;
  return &mLocation->sets[size_t(mSetIndex)];
}

void clsLevel::playSound(int effect) {
  if (mGame) mGame->processSound(gmSpindrell::typeSoundEffect(effect), 0);
}

clsStationActor* clsLevel::getWardrobeMinigameActor() { return stationActorOf(clsActorMinigameSeats::wardrobe); }

clsActorTutorial* clsLevel::getTutorial() { return mTutorial; }

clsLevelScreen* clsLevel::screen() const { return clsLevelScreen::current(); }

void clsLevel::runScript(const char* text) {
  if (swtApplication* application = swtApplication::mInstance) application->doScript(swtString(text));
}

clsActorPlace* clsLevel::placeOf(clsFurniture* furniture) {
  // Uses find, as the index operator would insert an empty entry for unknown furniture. Null
  // furniture also ends up as null, which getCurrentSceneSet relies on when the floor has no set.
  auto found = mPlaces.find(furniture);
  return found == mPlaces.end() ? nullptr : found->second.get();
}

clsFurniture* clsLevel::furnitureOf(clsActorPlace* place) {
  // The reverse of placeOf. A null place, or one that is not a clsLevelPlace, gives null through
  // the dynamic_cast.
  clsLevelPlace* own = dynamic_cast<clsLevelPlace*>(place);
  return own ? own->getFurniture() : nullptr;
}

clsStationActor* clsLevel::stationActorOf(clsSceneActor* actor) {
  auto found = mStationActors.find(actor);
  return found == mStationActors.end() ? nullptr : found->second.get();
}

clsSceneActor* clsLevel::actorOf(clsStationActor* held) {
  clsLevelStationActor* own = dynamic_cast<clsLevelStationActor*>(held);
  return own ? own->getSceneActor() : nullptr;
}

clsActorSceneSet* clsLevel::getCurrentSceneSet() {
  clsActorPlace* place = placeOf(mSceneSet);
  return place ? place->asSceneSet() : nullptr;
}

// -1 stands for a level without a monitor.
int clsLevel::getCurrentMonitorsScene() { return mMonitor ? mMonitor->getCurrentSceneId() : -1; }
