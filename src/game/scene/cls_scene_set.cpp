/*
 * Takes a set through one scene at a time as a state machine: idle, preparing, ready, filming,
 * untidy, tidying and back to idle. While preparing, entries are erased from the set's own copy of
 * the scene as actors and props arrive, so empty role and prop lists mean that nothing more is to
 * come. Readiness is tested on arrivals and again in update(), because an actor may still be busy
 * when the last entry goes. Filming waits on the camera, then hands over to the level; tidying
 * runs on a timer here. Calls such as startFilming() and startTidyScene() have no effect in the
 * wrong state.
 */
#include "game/scene/cls_scene_set.h"

#include "game/base/cls_station_actor.h"
#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/level/score_events.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_hungryman.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"

const char* const clsSceneSet::FILE_LOSE_SCENE = "animfx/lose_scene_fx/lose_scene_fx.anibin";
const char* const clsSceneSet::FILE_CLEANUP = "gpx/characters/dorov/rure_dorov_animations.anibin";

namespace {

const int kSoundTakeClean = 15;
const eScoreEvents kScorePropPlaced = eScoreEvents(5);
const eScoreEvents kScoreSceneFilmed = eScoreEvents(6);
const eScoreEvents kScoreSetTidied = eScoreEvents(7);
// The id of the season finale's climax scene in a level's scene list.
const int kFinaleSceneId = 9999;

// Needs that do not hold up a scene. An actor who is gone counts as settled, otherwise one
// departure would keep isReady() false for good.
bool IsWaitingNeed(int need) {
  return need == clsStationActor::NEED_NONE || need == clsStationActor::NEED_READY ||
         need == clsStationActor::NEED_GONE;
}

}  // namespace

namespace {

// A station whose look is a plain image shows the set record's image
// instead; it is chosen before the station is built so that the colour
// layer hangs on the look that is drawn.
swtString SetLook(const dtSet* set, const dtSceneriesFurnitures* placement) {
  const dtFurnituresUpgrade* upgrade = clsFurniture::upgradeOf(placement);
  const swtString look = upgrade ? upgrade->gpx : swtString();
  swtAssetManager* assets = swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
  // This applies only when the asset manager knows the upgrade's look as an image; for other asset
  // types, or without a set or manager, the upgrade's own look stands.
  if (set && assets && assets->exists(look) && assets->getAssetType(look) == swtAssetManager::IMAGE) return set->gpx;
  return look;
}

}  // namespace

clsSceneSet::clsSceneSet(dtSet* set, clsFloorLevel* level, dtSceneriesFurnitures* placement)
    : clsFurniture(level, placement, SetLook(set, placement)), mSet(set) {
  mScene.sceneId = -1;
  mLoseScene = new swtAnimation(swtString(FILE_LOSE_SCENE));
  mLoseScene->setVisible(false);
  mSilhouette = floorSprite(swtString("actor_silhouette"));
  mCleanup = new swtAnimation(swtString(FILE_CLEANUP));
  mCleanup->setCurrentAnimation(swtString("cleanup"));
  // The cleanup loops from here on, but update() advances it only while tidying.
  mCleanup->play(true);
  reset();
}

clsSceneSet::~clsSceneSet() {
  delete mLoseScene;
  delete mSilhouette;
  delete mCleanup;
}

// ---- Scenes, roles and props

void clsSceneSet::reset() {
  mScene.roles.clear();
  mActors.clear();
  // An idle set stays idle, which the constructor and setDataScenes() rely on. From another state
  // the set becomes untidy, so it has to be tidied before it accepts a new scene.
  if (mState != STATE_IDLE) mState = STATE_UNTIDY;
  clearProps();
}

void clsSceneSet::clearProps() {
  for (clsObject* object : mSetObjects) {
    // The level's object list holds these objects too, so they are hidden and flagged for removal
    // instead of being deleted here.
    object->setVisible(false);
    object->setRemove(true);
  }
  mSetObjects.clear();
}

const dtSetProp* clsSceneSet::propOf(const dtScenesProps& needed) const {
  // A needed prop's id is an index into the set's prop list, so with three props the ids 0 to 2
  // are valid and 3 gives the warning and null.
  if (mSet && needed.id >= 0 && needed.id < int(mSet->props.size())) return &mSet->props[size_t(needed.id)];
  QL51::zvWriteWarning(swtString::getFormatted("scene set: scene %i names prop %i, which the set does not have",
                                               mScene.sceneId, needed.id));
  return nullptr;
}

void clsSceneSet::setDataScenes(dtScenes* scene) {
  if (mState != STATE_IDLE || !scene) return;
  reset();
  mState = STATE_PREPARING;
  // A copy, because placing actors and props erases entries from it and the level's record must
  // keep them. It is also taken before propOf() runs, so that a warning names the new scene.
  mScene = *scene;
  gmSpindrell* game = level() ? level()->getGame() : nullptr;
  // A prop the set lacks can never be brought: it is not waited for.
  std::vector<dtScenesProps> props;
  for (const dtScenesProps& needed : mScene.props) {
    const dtSetProp* prop = propOf(needed);
    if (!prop) continue;
    // Kept before the item lookup: a prop without an item record gets no outline but is still
    // waited for.
    props.push_back(needed);
    const dtItems* item = game ? game->getLocationDataItem(prop->name) : nullptr;
    if (!item || !level()) continue;
    clsObject* outline = new clsObject(item->mask);
    outline->setName(item->gpx);
    level()->addToObjectList(outline);
    outline->setPosition(float(prop->scenex) + getX(), float(prop->sceney) + getY());
    outline->setDepth(int(getY() + getHalfHeight() - TGameUnitf(500.0f) + float(prop->sceneOffsetDepth)));
    outline->setBlink(true);
    mSetObjects.push_back(outline);
  }
  mScene.props = props;
}

int clsSceneSet::roleIdOf(clsStationActor* actor) const {
  const dtRoles* role = actor ? actor->getDataRol() : nullptr;
  return role ? role->id : -1;
}

bool clsSceneSet::needActor(clsStationActor* actor) {
  if (mState != STATE_PREPARING || !actor) return false;
  const bool bonus = level() && level()->isPlayingBonus();
  const dtLevel* data = level() ? level()->getDataLevel() : nullptr;
  // The season finale makes stars of its own cast: each plays its role.
  const bool finale = mScene.sceneId == kFinaleSceneId;
  for (const dtScenesRoles& role : mScene.roles) {
    // Outside bonus play and the finale, a star is matched by the level's star scene and star
    // role, not by its own role. The continue below keeps it from being accepted for an ordinary
    // role.
    if (actor->isStarActor() && !bonus && !finale) {
      if (data && mScene.sceneId == data->starActorSceneId && role.id == data->starActorRoleId) return true;
      continue;
    }
    if (role.id == roleIdOf(actor)) return true;
  }
  return false;
}

bool clsSceneSet::needProp(clsObject* object) {
  if (mState != STATE_PREPARING || !object) return false;
  for (const dtScenesProps& needed : mScene.props) {
    const dtSetProp* prop = propOf(needed);
    if (prop && prop->name == object->getName()) return true;
  }
  return false;
}

// Call this only after selectScoreEvent() has returned true: it shows the level's last score and
// text, and it uses level() without a null check.
void clsSceneSet::showScore() {
  level()->addScoreText(int(getX()), int(getY()), level()->getLastScore(), TUnit(24), level()->getLastScoreText(),
                        TUnit(13));
}

bool clsSceneSet::placeProp(clsObject* object) {
  if (mState != STATE_PREPARING || !object) return false;
  for (clsObject* outline : mSetObjects) {
    if (outline->getName() == object->getName()) outline->setVisible(false);
  }
  gmSpindrell* game = level() ? level()->getGame() : nullptr;
  for (size_t i = 0; i < mScene.props.size(); ++i) {
    const dtSetProp* prop = propOf(mScene.props[i]);
    if (!prop || prop->name != object->getName()) continue;
    const dtItems* item = game ? game->getLocationDataItem(object->getName()) : nullptr;
    clsObject* copy = new clsObject(item ? item->gpx : swtString());
    level()->addToObjectList(copy);
    copy->setPosition(float(prop->scenex) + getX(), float(prop->sceney) + getY());
    copy->setDepth(int(copy->getY() + copy->getHalfHeight() + float(prop->sceneOffsetDepth)));
    mSetObjects.push_back(copy);
    // The copy stands on the set from now on; the object that was brought is hidden and moved to
    // the same spot.
    object->setVisible(false);
    object->setPosition(copy->getX(), copy->getY());
    if (level()->selectScoreEvent(kScorePropPlaced, 1.0f, -1)) showScore();
    // One call fills one entry and then returns, so the loop never goes on with an index shifted
    // by the erase.
    mScene.props.erase(mScene.props.begin() + long(i));
    if (isReady()) enterReady();
    return true;
  }
  return false;
}

QL51::TPoint clsSceneSet::markOf(int pos) const {
  QL51::TPoint mark;
  if (!mSet) return mark;
  for (const dtSetActor& a : mSet->actors) {
    if (a.pos == pos) mark = QL51::TPoint(a.x, a.y);
  }
  return mark;
}

bool clsSceneSet::placeActor(clsStationActor* actor) {
  if (mState != STATE_PREPARING || !actor) return false;
  for (size_t i = 0; i < mScene.roles.size(); ++i) {
    if (mScene.roles[i].id != roleIdOf(actor)) continue;
    // The actor stays listed until the set is reset or tidied: isReady() checks its need and
    // filmScene() counts its hearts.
    mActors.push_back(actor);
    const QL51::TPoint mark = markOf(mScene.roles[i].pos);
    actor->moveLastPosition(int(float(mark.x) + getX()), int(float(mark.y) + getY()));
    mScene.roles.erase(mScene.roles.begin() + long(i));
    // An actor who arrives with another need pending leaves the set preparing; update() picks up
    // the change later.
    if (isReady()) enterReady();
    return true;
  }
  return false;
}

void clsSceneSet::placeGoneActor(clsStationActor* actor) {
  if (!actor) return;
  clsFurniture* place = actor->getCurrentPlace();
  if (!place || place->getKind() != SCENE_ITEM_SCENE_SET) {
    // The actor left before reaching a set, so its roles are filled as if it had come, each with a
    // silhouette mark. The index stays put after an erase: with role ids 2, 7, 2 and an actor of
    // role 2, entry 0 goes, 7 is passed over, the last 2 goes, and 7 remains.
    for (size_t i = 0; i < mScene.roles.size();) {
      if (mScene.roles[i].id != roleIdOf(actor)) {
        ++i;
        continue;
      }
      mActors.push_back(actor);
      mGoneMarks.push_back(markOf(mScene.roles[i].pos));
      mScene.roles.erase(mScene.roles.begin() + long(i));
    }
  } else {
    for (clsStationActor* onSet : mActors) {
      // The actor was already on the set, so the mark is where it stands now, stored relative to
      // the set as markOf() does.
      if (onSet == actor) mGoneMarks.push_back(QL51::TPoint(int(actor->getX() - getX()), int(actor->getY() - getY())));
    }
  }
  // The scene is cancelled once no role is open and each listed actor has the need "gone" or
  // "none". One actor still in the ready need is enough to keep it.
  bool nobodyLeft = mScene.roles.empty();
  for (clsStationActor* onSet : mActors) {
    const int need = onSet->getCurrentState();
    nobodyLeft = nobodyLeft && (need == clsStationActor::NEED_GONE || need == clsStationActor::NEED_NONE);
  }
  if (nobodyLeft) {
    if (level()) level()->cancelCurrentScene();
  } else if (isReady()) {
    enterReady();
  }
}

bool clsSceneSet::isReady() {
  if (!mScene.roles.empty() || !mScene.props.empty()) return false;
  for (clsStationActor* actor : mActors) {
    if (!IsWaitingNeed(actor->getCurrentState())) return false;
  }
  return true;
}

bool clsSceneSet::isActorGone(int actorId) {
  for (clsStationActor* actor : mActors) {
    const dtActors* record = actor->getDataActor();
    if (record && record->id == actorId && actor->getCurrentState() == clsStationActor::NEED_GONE) return true;
  }
  return false;
}

void clsSceneSet::enterReady() {
  mState = STATE_READY;
  // The camera's break state gates the filming: update() does not report the scene as filmed while
  // isBreak() is true.
  if (mCamera) mCamera->setBreak();
  if (mHungryman) mHungryman->waitingToFilm();
}

// ---- Filming and tidying

void clsSceneSet::startFilming() {
  if (mState == STATE_READY) mState = STATE_FILMING;
}

void clsSceneSet::filmScene() {
  if (mState != STATE_FILMING) return;
  float factor = 1.0f;
  if (!mActors.empty()) {
    float hearts = 0;
    // Half hearts become hearts and are averaged against a full five. Two actors with 10 and 6
    // half hearts give 5 + 3 = 8 out of 10, a factor of 0.8. With no actors the factor stays 1,
    // which also avoids dividing by zero.
    for (clsStationActor* actor : mActors) hearts += float(actor->getHalfHearts()) * 0.5f;
    factor = hearts / (5.0f * float(mActors.size()));
  }
  if (level() && level()->selectScoreEvent(kScoreSceneFilmed, factor, -1)) showScore();
  untidyScene(false);
}

// Has no state check, so a scene can be lost at any stage. The effect restarts at frame 0 and
// stays visible until finishTidyScene() hides it.
void clsSceneSet::untidyScene(bool lost) {
  mState = STATE_UNTIDY;
  mLoseScene->setCurrentAnimation(swtString(lost ? "lose_scene" : "finish_scene"));
  mLoseScene->setCurrentFrame(0);
  mLoseScene->setVisible(true);
  mLoseScene->play(false);
}

void clsSceneSet::startTidyScene(bool showCleanup, int durationMs) {
  if (mState != STATE_UNTIDY) return;
  mCleanup->setVisible(showCleanup);
  mState = STATE_TIDYING;
  mTidyTimer = durationMs;
  if (level()) level()->playSound(kSoundTakeClean);
}

void clsSceneSet::finishTidyScene() {
  if (mState != STATE_TIDYING) return;
  mActors.clear();
  mScene.props.clear();
  mScene.roles.clear();
  mGoneMarks.clear();
  if (level() && level()->selectScoreEvent(kScoreSetTidied, 1.0f, -1)) showScore();
  mLoseScene->setVisible(false);
  clearProps();
  // The set must be idle before the level is asked for the next scene, since setDataScenes()
  // ignores a set in any other state.
  mState = STATE_IDLE;
  if (level()) level()->prepareNextSceneSet();
}

// ---- Frame

void clsSceneSet::update(int ms) {
  clsFurniture::update(ms);
  // The base class has already received the raw time; the effects and the tidy timer below use the
  // converted one.
  ms = floorElapsed(ms);
  mLoseScene->update(ms);
  if (mState == STATE_TIDYING) mCleanup->update(ms);
  if (mState == STATE_PREPARING && isReady()) enterReady();
  // The state is not changed here, so the level is told again each frame until something such as
  // filmScene() ends the filming.
  if (mState == STATE_FILMING && mCamera && !mCamera->isBreak() && level()) level()->sceneSetFilmed();
  if (mState == STATE_TIDYING) {
    mTidyTimer -= ms;
    // Tidying ends below zero, not at zero: a timer of 100 with steps of 50 goes 50, 0, -50 and
    // finishes on the third step.
    if (mTidyTimer < 0) {
      mTidyTimer = 0;
      finishTidyScene();
    }
  }
}

void clsSceneSet::render() {
  clsFurniture::render();
  if (mLoseScene->isVisible()) {
    mLoseScene->setPosition(getX(), getY());
    mLoseScene->render();
  }
  if (mState == STATE_TIDYING) {
    mCleanup->setPosition(getX(), getY());
    mCleanup->render();
  }
}

void clsSceneSet::renderExtra() {
  if (mState != STATE_FILMING || !mSilhouette) return;
  mSilhouette->setVisible(true);
  // One sprite serves all the marks, moved and drawn once for each.
  for (const QL51::TPoint& mark : mGoneMarks) {
    mSilhouette->setPosition(getX() + float(mark.x), getY() + float(mark.y));
    mSilhouette->render();
  }
}
