// Building a level from the tables of the current location and level, in a
// fixed order: the result block, the actors, the scenery, the furniture,
// the characters, the effects and the level's metrics. In store mode the
// same floor is built as the store shows it: no actors, no set props, no
// wait chairs, the slots not yet bought included.
#include <algorithm>
#include <set>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_object_text.h"
#include "game/base/cls_spline.h"
#include "game/base/floor_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_level_places.h"
#include "game/profile/cls_player.h"
#include "game/profile/role_cast.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "gui/wnd_climax_scene.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"

namespace {

// Whether a placement that starts at `startLevel` stands in this level: an
// earlier start always, the level's own only outside store mode.
bool StartsBy(int startLevel, int level, bool storeMode) {
  // For level index 3, a start of 2 stands both in play and in the store, a start of 3 only in
  // play, and a start of 4 in neither.
  return startLevel < level || (startLevel == level && !storeMode);
}

// The performer a role is played by: below 100, whom the player's casting
// gives the role, as the casting screen reads it (a role it calls uncast is
// played by the actor it would be given there); from 100 on, the role
// record's own actor.
int ActorIdOf(gmSpindrell* game, const gmCast& cast, const dtScenesRoles& role) {
  int id = -1;
  if (role.id < 100) {
    id = cast.role(role.id).actor;
  } else if (const dtRoles* record = game->getDataRol(role.id)) {
    id = record->actorId;
  }
  // Turns "nobody" into actor 0. A missing role record ends up here as well, which is why
  // validateData looks for the record before it asks for the actor.
  return id == -1 ? 0 : id;
}

// The line a damaged casting gets when its role comes on the floor.
void SayDamagedRole(int roleId, const gmRoleCast& role) {
  QL51::zvWriteWarning(swtString::getFormatted("level: role %i holds actor %i, %s; it is played as an uncast role, by actor %i",
                                               roleId, role.stored, role.reason(), role.actor));
}

// Scene and role must both match, because the same role may appear in another scene where it is an
// ordinary one.
bool IsStarRole(const dtLevel* record, int sceneId, int roleId) {
  return record->starActor && sceneId == record->starActorSceneId && roleId == record->starActorRoleId;
}

}  // namespace

// A refused level returns early with mRefused set and no object list, monitor or characters made,
// so the flag has to be checked before the level is used.
clsLevel::clsLevel(gmSpindrell* game, int levelIndex, bool storeMode)
    : mGame(game), mLevel(levelIndex), mStoreMode(storeMode) {
  // The actors made below already ask their level for the station counts.
  clsActorLevel::setCurrent(this);
  clsMinigameLevel::setCurrent(this);
  registerTutorialFunctions();
  if (!game) {
    mRefused = true;
    return;
  }
  mLocation = game->getLocationData();
  // The index is static: it is drawn once while it is -1 and then kept, so later levels use the
  // same set until something puts it back to -1.
  if (wndClimaxScene::setIndex == -1) {
    wndClimaxScene::setIndex = floorRandom(0, game->getLocationDataSetCount() - 1);
  }
  mSetIndex = std::max(wndClimaxScene::setIndex, 0);

  game->clearLevelData();
  gmLevelResult& result = game->getLevelResult();
  // Without a goal record both goals stay as clearLevelData left them. validateData lets that pass
  // only in bonus play and store mode.
  if (const dtLevelGoal* goal = game->getDataLevelGoal(mLocation->id, mLevel)) {
    result.goal = goal->goal;
    result.expertGoal = goal->expert;
  }
  dtLevel* record = getDataLevel();
  // One casting serves both the check and makeActors, so the performers validated are the very
  // ones put on the floor.
  const gmCast cast = gmCast::atReach(game, game->getPlayer());
  if (!validateData(record, cast)) {
    mRefused = true;
    return;
  }

  // Nine places around x 415, two interleaved rows: the first at 415 and 76 and 152 to each side,
  // the second at 38 and 114. Together they stand 38 apart, from 263 to 567.
  static const int kFinale[9][2] = {{415, 85},  {339, 95},  {491, 95},  {263, 115}, {567, 115},
                                    {377, 88},  {453, 88},  {301, 100}, {529, 100}};
  for (int i = 0; i < 9; ++i) {
    mFinalePositions[i][0] = kFinale[i][0];
    mFinalePositions[i][1] = kFinale[i][1];
  }
  mSpeedFactor = 1.0f;
  mObjectList = new clsObjectList();

  // The timer starts at the full interval, so the level does not open with a fan already due.
  mFanInterval = mFanTimer = record->fanInterval;
  mFanPatience = record->fanPatience;
  mFanChance = record->fanChance;
  mCriticInterval = mCriticTimer = 0;

  // These are static and outlast a level; without the reset they could still point at what an
  // earlier level put there.
  clsActorMinigameSeats::female = nullptr;
  clsActorMinigameSeats::male = nullptr;
  clsActorMinigameSeats::wardrobe = nullptr;

  mClimaxSceneAnim = new swtAnimation(swtString("animfx/climaxscene/rure_climaxscene.anibin"));
  mClimaxSceneAnim->setPosition(float(TGameUnit(400)), float(TGameUnit(300)));
  mClimaxSceneAnim->setVisible(false);
  mClimaxObjectAnim = new swtAnimation(swtString("animfx/climaxobject/rure_climaxobject.anibin"));
  mClimaxObjectAnim->setCurrentAnimation(swtString("Animation_1"));
  mClimaxObjectAnim->setVisible(false);

  mMonitor = new clsSceneMonitor();
  if (!mStoreMode) configureClimaxScene(record);
  if (!mStoreMode) makeActors(record, cast);
  // The level's own offers of mini-games, counted afresh.
  clsSceneActor::setMinigameOffers(mStoreMode ? nullptr : record);
  clsSceneActor::resetActorsPerMinigame();
  makeScenery(record);
  // Needs makeScenery first, since it picks from the stations already standing.
  if (record->starActor && !mStoreMode) makeStarStations();
  clsFurniture::setHairCounterToBreak(record->breakHair);
  clsFurniture::setWardrobeCounterToBreak(record->breakWardrobe);
  clsFurniture::setMakeupCounterToBreak(record->breakMakeup);
  clsFurniture::setWaitChairCounterToBreak(record->breakWaitChair);
  makeHungryman(record);
  makeCharacters(record);
  // A hire counts for one floor. The flags are cleared only after makeCharacters has read them;
  // earlier, and the hired helpers would not appear.
  HELPER_COOK_ENABLE = HELPER_HAIR_ENABLE = HELPER_MAKEUP_ENABLE = false;
  if (clsPlayer* player = getPlayer(); player && player->getSpecialFeature(8) == 1) makePigeon();
  makeEffectsAndMetrics(record);
}

// A slot at level 0 is one not yet bought: the store shows it and play leaves it out. A negative
// level stands in neither. The kind test is a range, so it depends on the order of the SCENE_ITEM
// values between the wardrobe and the star chair.
bool clsLevel::furnitureStands(const dtSceneriesFurnitures& placement, int levelIndex, bool storeMode) {
  if (!placement.furniture || !StartsBy(placement.startLevel, levelIndex, storeMode)) return false;
  const int kind = placement.furniture->type;
  if (kind < SCENE_ITEM_WARDROBE || kind > SCENE_ITEM_STAR_ACTOR_CHAIR) return false;
  // The store shows no wait chairs, and the slots not yet bought.
  if (storeMode) return kind != SCENE_ITEM_WAIT_CHAIR && placement.level >= 0;
  return placement.level > 0;
}

// An upgrade at level 0 stands in the store but not in play; a plain item stands in play but not
// in the store. A placement without an item record counts as plain.
bool clsLevel::itemStands(const dtSceneriesItems& placement, int levelIndex, bool storeMode) {
  const bool upgrade = placement.item && placement.item->upgrade;
  // The store shows only what it upgrades; a level leaves out the upgrades
  // not yet bought.
  if (storeMode ? !upgrade : (upgrade && placement.level == 0)) return false;
  return StartsBy(placement.startLevel, levelIndex, storeMode);
}

// A helper the level gives for free is not by itself shown in the store: there it must be hired or
// for sale.
bool clsLevel::helperStands(bool free, bool hired, bool canBuy, bool storeMode) {
  return storeMode ? (hired || canBuy) : (free || hired);
}

// Goes on after a fault, so that one run logs everything wrong with the level. Only a missing
// record ends it at once, as all later checks read it. Store mode needs no more than the record,
// since it makes no actors.
bool clsLevel::validateData(const dtLevel* record, const gmCast& cast) {
  const int location = mLocation->id;
  auto refuse = [&](const swtString& what) {
    QL51::zvWriteError(swtString::getFormatted("level %i of location %i (\"%s\"): %s; the level is refused",
                                               mLevel + 1, location + 1, record ? record->name : swtString(), what));
  };
  if (!record) {
    refuse(swtString("no level record"));
    return false;
  }
  if (mStoreMode) return true;
  bool ok = true;
  bool sceneSet = false;
  for (const dtSceneriesFurnitures& f : mLocation->scenery.furnitures) {
    sceneSet = sceneSet || (f.furniture && f.furniture->type == SCENE_ITEM_SCENE_SET && f.level > 0 &&
                            StartsBy(f.startLevel, mLevel, false));
  }
  if (!sceneSet) {
    refuse(swtString("no scene set is placed"));
    ok = false;
  }
  // Bonus and end-game levels take their goals from their own records.
  if (!mGame->isPlayingBonus() && !mGame->getDataLevelGoal(location, mLevel)) {
    refuse(swtString("no goal record"));
    ok = false;
  }
  // Counts the actors that will be in mActors when makeActors reaches the star. Her index must lie
  // from 0 to that count or the insert would go out of range: with two actors before her, 0, 1 and
  // 2 pass and 3 is refused.
  int before = 0;
  bool starFound = false;
  for (const dtLevelScene& entry : record->scenes) {
    if (!entry.scene) {
      refuse(swtString::getFormatted("no scene record %i", entry.id));
      ok = false;
      continue;
    }
    for (const dtScenesRoles& role : entry.scene->roles) {
      if (role.id >= 100 && !mGame->getDataRol(role.id)) {
        refuse(swtString::getFormatted("no role record %i", role.id));
        ok = false;
        continue;
      }
      // An uncast role comes back as actor 0, so that record too must exist for the level to pass.
      const int actorId = ActorIdOf(mGame, cast, role);
      if (!mGame->getDataActor(actorId)) {
        refuse(swtString::getFormatted("role %i has no actor record %i", role.id, actorId));
        ok = false;
      }
      if (IsStarRole(record, entry.id, role.id) && !starFound) {
        starFound = true;
        if (record->starActorOutActorNumber < 0 || record->starActorOutActorNumber > before) {
          refuse(swtString::getFormatted("the star actor's outactornumber %i lies past the %i actors before it",
                                         record->starActorOutActorNumber, before));
          ok = false;
        }
      } else {
        ++before;
      }
    }
  }
  return ok;
}

// Relies on validateData: the scene of each entry is used without a null test, and the star's
// index is taken to be in range.
void clsLevel::makeActors(dtLevel* record, const gmCast& cast) {
  // The actors' entry is in pixels already (the scenery's reader converts it).
  const int entryX = mLocation->scenery.actorsX;
  const int entryY = mLocation->scenery.actorsY;
  int n = 0;
  // Holds the roles already warned about, so a damaged role that appears in several scenes is
  // reported once.
  std::set<int> said;
  for (const dtLevelScene& entry : record->scenes) {
    for (dtScenesRoles& role : entry.scene->roles) {
      if (role.id < 100 && cast.role(role.id).damaged() && said.insert(role.id).second) {
        SayDamagedRole(role.id, cast.role(role.id));
      }
      dtRoles* roleRecord = role.rol ? role.rol : mGame->getDataRol(role.id);
      const bool star = IsStarRole(record, entry.id, role.id);
      // The number starts at 1 and follows the order of the scene records. The star keeps the
      // number of her place there, even though she is inserted elsewhere in mActors.
      clsSceneActor* actor = new clsSceneActor(roleRecord, mGame->getDataActor(ActorIdOf(mGame, cast, role)), ++n, star);
      addToObjectList(actor);
      // Each actor gets its own adapter, through which the scene set and the monitor are told of
      // it when it leaves.
      mStationActors[actor].reset(new clsLevelStationActor(this, actor));
      actor->setColor(role.colorData ? role.colorData : mGame->getDataColor(role.color));
      actor->setKind(SCENE_ITEM_ACTOR);
      actor->setLastPosition(entryX, entryY);
      actor->setAssignedSceneId(entry.id);
      actor->setFoodChance(record->foodChance);
      if (!role.behavior.empty()) actor->setCustomBehavior(role.behavior);
      if (star) {
        // checkActorEnter searches mActors from the front, so the index is the number of actors
        // ahead of her. With 2, and four actors already listed, she becomes the third and the last
        // two move back.
        mActors.insert(mActors.begin() + record->starActorOutActorNumber, actor);
      } else {
        mActors.push_back(actor);
      }
      const dtActors* performer = actor->getDataActor();
      // Compares performers by id, so one with several roles enters mCast once, through the first
      // actor made. This local hides the casting parameter of the same name for the rest of the
      // block.
      const bool cast = std::any_of(mCast.begin(), mCast.end(), [performer](clsSceneActor* a) {
        return a->getDataActor() && performer && a->getDataActor()->id == performer->id;
      });
      if (!cast) mCast.push_back(actor);
    }
  }
  // From the first frame, each performer waits at the door once.
  showWaitingActors();
}

void clsLevel::makeScenery(dtLevel* record) {
  dtSceneries& scenery = mLocation->scenery;
  for (dtSceneriesObjects& placement : scenery.objects) {
    if (!StartsBy(placement.startLevel, mLevel, mStoreMode)) continue;
    clsObject* object = addObject(&placement);
    if (!object) continue;
    // Plays only in the level where the object first stands, not in later ones, and not in the
    // first level, where everything is new.
    if (!mStoreMode && placement.startLevel == mLevel && mLevel != 0) object->playGroupEffectsUpgrade();
    // All objects are shifted by the same amount, which keeps their depth order among themselves.
    if (mStoreMode) object->setDepth(object->getDepth() - TGameUnit(20000));
  }
  if (!mStoreMode) {
    if (dtSet* set = getSetRecord()) {
      for (dtSetProp& prop : set->props) {
        dtSceneriesItems placement;
        placement.name = prop.name;
        // The prop waits at its own place on the floor; its scene position
        // is where the set shows it, counted from the set.
        placement.x = prop.x;
        placement.y = prop.y;
        // A prop without its own item record is looked up by name among the location's items.
        placement.item = prop.item ? prop.item : mGame->getLocationDataItem(prop.name);
        addItem(&placement);
      }
    }
  }
  for (const dtSceneriesTexts& text : scenery.texts) {
    clsObjectText* object = new clsObjectText(text.font, text.fontHeight, text.w, text.h, text.color);
    if (text.name == swtString("text_slate")) mSlateText = object;
    object->setKind(SCENE_ITEM_TEXT);
    object->setName(text.name);
    object->setText(text.text);
    addToObjectList(object);
    object->setPosition(float(text.x), float(text.y));
    applyDepthRule(object, text.offsetDepth);
  }
  // Filled below and read by makeCharacters, which passes the scripts on to the writer.
  mWriterScripts.clear();
  for (dtSceneriesItems& placement : scenery.items) {
    if (!itemStands(placement, mLevel, mStoreMode)) continue;
    if (placement.item && placement.item->type == SCENE_ITEM_SCRIPT) {
      const size_t k = mScripts.size();
      // k is the number of scripts already standing. With a count of 2, those met at k 0 and 1 are
      // placed and one met at k 2 is skipped.
      if (int(k) >= record->scriptsCount) continue;
      // The colour goes into a copy, because the location's record is shared by its levels and
      // must not keep this level's colour.
      dtSceneriesItems coloured = placement;
      coloured.color = k < record->scriptsColors.size() ? mGame->getDataColor(record->scriptsColors[k]) : nullptr;
      if (coloured.color) coloured.colorId = coloured.color->id;
      mWriterScripts.push_back(coloured);
      addItem(&coloured);
      continue;
    }
    addItem(&placement);
  }
  for (dtSceneriesFurnitures& placement : scenery.furnitures) {
    if (furnitureStands(placement, mLevel, mStoreMode)) addFurniture(&placement);
  }
}

void clsLevel::makeStarStations() {
  auto starOf = [this](auto& stations, const char* look) {
    clsFurniture* best = nullptr;
    for (clsFurniture* station : stations) {
      // The strict comparison keeps the first of equals: among levels 1, 3 and 3 the second
      // station becomes the star's. With no station of a kind, nothing is marked.
      if (!best || station->getDataFurniture()->level > best->getDataFurniture()->level) best = station;
    }
    if (best) best->setStarFurniture(swtString(look), this);
  };
  starOf(mHairStations, "star_chair_makeup_hairstyle");
  starOf(mWardrobes, "star_wardrobe");
  starOf(mMakeupStations, "star_chair_makeup_hairstyle");
}

void clsLevel::makeHungryman(dtLevel* record) {
  mHungryman = new clsSceneHungryman();
  mHungryman->setKind(SCENE_ITEM_HUNGRYMAN);
  if (!mStoreMode) mHungryman->setSleepTimer(record->hungrymanSleep);
  addToObjectList(mHungryman);
  const dtSceneriesCharacters& spots = mLocation->scenery.hungryman;
  // The reader gave the spots in pixels already.
  for (const dtSceneriesPoints& point : spots.points) mHungryman->addPosition(point.x, point.y);
  // Without a spot of his own he would stand at (0, 0), under the HUD, where
  // no finger reaches him to put him on the camera.
  if (spots.points.empty()) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "level %i: the location gives the hungry man no spot; he stands at his scenery place (%i, %i)", mLevel + 1,
        spots.x, spots.y));
    mHungryman->addPosition(spots.x, spots.y);
  }
  // The store always shows him at his first spot, while play picks one at random. Both need at
  // least one spot, which the fallback above provides.
  if (mStoreMode) {
    mHungryman->setLastPositionId(0);
    mHungryman->setStoreMode();
  } else {
    mHungryman->setRandomLastPosition();
  }
  applyDepthRule(mHungryman, 0);
}

void clsLevel::makePigeon() {
  mPigeonAnim = new swtAnimation(swtString("animfx/bonus_store/bonus_store.anibin"));
  mPigeonAnim->setCurrentAnimation(swtString("pigeon"));
  mPigeonAnim->play(true);
  mPigeonTimer = 60000;
  // No path is chosen yet.
  mPigeonPath = -1;
  // Each row is four x, y points. The first eight rows are four routes, each followed by its
  // reverse; the ninth has no reverse.
  static const int kPaths[9][8] = {
      {-107, 258, 234, 246, 483, 118, 699, -70}, {699, -70, 483, 118, 234, 246, -107, 258},
      {99, -59, 242, 158, 725, 250, 900, 256},   {900, 256, 725, 250, 242, 158, 99, -59},
      {-83, 212, 176, 58, 687, 67, 894, 214},    {894, 214, 687, 67, 176, 58, -83, 212},
      {-35, -49, 104, 142, 683, 127, 803, -47},  {803, -47, 683, 127, 104, 142, -35, -49},
      {-77, 316, 1468, -7, -632, -72, 889, 313}};
  for (const auto& p : kPaths) {
    mPigeonPaths.emplace_back(TGameUnit(p[0]), TGameUnit(p[1]), TGameUnit(p[2]), TGameUnit(p[3]), TGameUnit(p[4]),
                              TGameUnit(p[5]), TGameUnit(p[6]), TGameUnit(p[7]));
  }
}

void clsLevel::makeEffectsAndMetrics(dtLevel* record) {
  mHairFx = new swtAnimation(swtString("animfx/hair/hair.anibin"));
  mMakeupFx = new swtAnimation(swtString("animfx/makeup/makeup.anibin"));
  mWardrobeFx = new swtAnimation(swtString("animfx/wardrobe/rure_wardrobe.anibin"));
  for (swtAnimation* fx : {mHairFx, mMakeupFx, mWardrobeFx}) fx->play(true);

  QL51::TGameState* states = QL51::TGameState::GetInstance();
  // The effects above are made regardless; only the metrics are skipped when there is no game
  // state.
  if (!states) return;
  states->SetState("EndState", -1);
  // Each location has ten numbers: location 0, level index 0 gives 1, and location 2, level index
  // 4 gives 25. The numbers stay distinct only while the index is below 10.
  states->SetState("LevelNumber", mLocation->id * 10 + mLevel + 1);
  states->SetState("PlayTime", "restart");
  states->SetState("PlayTime", 1);
  states->SetState("SceneCount", int(record->scenes.size()));
  // Read after makeActors has filled the list; in store mode it is 0.
  states->SetState("ActorCount", int(mActors.size()));
  states->SetState("TutorialEnd", -1);
  for (int i = 0; i <= 5; ++i) states->SetState(swtString::getFormatted("CustomerHeart_%i", i), 0);
  for (int i = 2; i <= 5; ++i) states->SetState(swtString::getFormatted("Color_%i", i), 0);
  states->SetState("TwoHand", 0);
  states->SetState("Queuing", 0);
  states->SetState("Multitask", 0);
  // A store visit leaves this state untouched.
  if (!mStoreMode) states->SetState("StoryModeSessionTime", 1);
}
