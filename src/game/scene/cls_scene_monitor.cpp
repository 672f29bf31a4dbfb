/*
 * Shows the cast of a scene as post-its that fly to their places on a board. setSceneSet or
 * prepareNextScene announces a scene, and update shows it once the queue of moves is empty, so
 * post-its of a removed scene leave first. Each post-it remembers its actor, colour and scene;
 * followTheSet compares these with the roles left in the set's current scene and marks those that
 * are settled. mMonitors and mHomes run in parallel: the first homes are the places, the later
 * ones the starting points of the flights.
 */
#include "game/scene/cls_scene_monitor.h"

#include <algorithm>
#include <string>

#include "game/base/cls_object_color.h"
#include "game/base/cls_station_actor.h"
#include "game/base/floor_level.h"
#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/profile/role_cast.h"
#include "game/scene/cls_monitor_note.h"
#include "game/scene/cls_scene_set.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"

namespace {

const int kMoveTime = 1000;
// The board's places when the scenery registers fewer than two for each.
const size_t kPlaces = 4;

int ColourId(const dtScenesRoles& role) { return role.colorData ? role.colorData->id : -1; }

bool StartsWith(const swtString& text, const char* prefix) {
  return std::string(text.get_utf8()).rfind(prefix, 0) == 0;
}

}  // namespace

void clsSceneMonitor::addMonitor(clsObjectColor* object) {
  if (object) mMonitors.push_back(MONITOR{object, -1, -1, -1, false, false, false});
}

void clsSceneMonitor::setSceneSet(clsSceneSet* set) {
  mSet = set;
  mHomes.clear();
  // The homes are the positions at this moment, so all monitors must be added before this call and
  // none may have been moved yet. A monitor added later has no home and is left out by the size
  // checks.
  for (const MONITOR& m : mMonitors) mHomes.push_back(QL51::TPoint(int(m.object->getX()), int(m.object->getY())));
  if (set) mAnnounced = &set->getCurrentScene();
}

void clsSceneMonitor::prepareNextScene(dtScenes* scene) { mAnnounced = scene; }

int clsSceneMonitor::getCurrentSceneId() const { return mShown ? mShown->sceneId : -1; }

size_t clsSceneMonitor::placesFor(size_t registered) {
  // From 8 objects on, half are places and half starting points, so 10 give 5 places. Below that
  // up to 4 are places: 6 objects give 4, with 2 starting points left.
  return registered >= 2 * kPlaces ? registered / 2 : std::min(registered, kPlaces);
}

// Three roles need 4 + 3 = 7 objects, five need 5 + 5 = 10; with these counts placesFor yields 4
// and 5 places.
size_t clsSceneMonitor::objectsNeeded(size_t roles) { return std::max(kPlaces, roles) + roles; }

size_t clsSceneMonitor::places() const { return placesFor(std::min(mMonitors.size(), mHomes.size())); }

int clsSceneMonitor::actorFor(const dtScenesRoles& role) const {
  clsFloorLevel* level = clsFloorLevel::current();
  gmSpindrell* game = level ? level->getGame() : nullptr;
  // Roles from 100 up have their actor fixed in the data record; lower ones depend on the cast
  // within the player's reach. Without a record the result is -1.
  if (role.id >= 100) {
    const dtRoles* record = game ? game->getDataRol(role.id) : nullptr;
    return record ? record->actorId : -1;
  }
  // Whom the floor has play the role.
  return gmCast::atReach(game, level ? level->getPlayer() : nullptr).role(role.id).actor;
}

void clsSceneMonitor::queueMove(clsObject* object, float x, float y, bool playAtEnd) {
  mAnimations.push_back(ANIMATION{object, object->getX(), object->getY(), x, y, kMoveTime, 0, true, playAtEnd});
}

void clsSceneMonitor::showAnnouncedScene() {
  // A scene announced while moves are running stays in mAnnounced and is taken up by a later
  // update.
  if (!mAnnounced || !mAnimations.empty()) return;
  const dtScenes& scene = *mAnnounced;
  mShown = mAnnounced;
  mAnnounced = nullptr;
  const float above = TGameUnitf(-50.0f);
  for (size_t i = 0; i < mMonitors.size() && i < mHomes.size(); ++i) {
    mMonitors[i].object->setPosition(float(mHomes[i].x), above);
    // All post-its are parked above the board first, so none stays behind when the new scene has
    // fewer roles than the last.
    mMonitors[i].shown = false;
    if (auto* note = dynamic_cast<clsMonitorNote*>(mMonitors[i].object)) note->setCastActor(-1, -1);
  }
  const size_t registered = std::min(mMonitors.size(), mHomes.size());
  const size_t placeCount = placesFor(registered);
  if (placeCount < scene.roles.size() || registered < placeCount + scene.roles.size()) {
    // Roles past the places get no post-it; post-its without a place to
    // fly in from start above their own.
    QL51::zvWriteWarning(swtString::getFormatted(
        "scene monitor: %i monitor objects for a scene of %i roles; %i are needed", int(registered),
        int(scene.roles.size()), int(objectsNeeded(scene.roles.size()))));
  }
  clsFloorLevel* level = clsFloorLevel::current();
  gmSpindrell* game = level ? level->getGame() : nullptr;
  const dtLevel* data = level ? level->getDataLevel() : nullptr;
  const bool bonus = level && level->isPlayingBonus();
  for (size_t i = 0; i < scene.roles.size() && i < placeCount; ++i) {
    const dtScenesRoles& role = scene.roles[i];
    MONITOR& m = mMonitors[i];
    m.actorId = actorFor(role);
    m.colorId = ColourId(role);
    m.sceneId = scene.sceneId;
    m.shown = true;
    m.object->setColor(role.colorData);
    // With 8 objects there are 4 places, so post-it 0 flies from home 4 to home 0. If that home
    // does not exist, it drops in from above its own place.
    const size_t from = i + placeCount;
    const float fromX = float(from < registered ? mHomes[from].x : mHomes[i].x);
    const float fromY = from < registered ? float(mHomes[from].y) : above;
    m.object->setPosition(fromX, fromY);
    m.active = true;
    // In a bonus level every post-it is a star's; otherwise only the one whose scene and role both
    // match the level's star actor.
    m.star = bonus || (data && data->starActor && data->starActorSceneId == scene.sceneId &&
                       data->starActorRoleId == role.id);
    m.object->stopAnimation();
    m.object->setAnimation(swtString(m.star ? "postit_star" : "postit_actors"));
    const dtActors* actor = game ? game->getDataActor(m.actorId) : nullptr;
    if (actor) m.object->setAnimationGroup(swtString("icon"), actor->name);
    if (auto* note = dynamic_cast<clsMonitorNote*>(m.object)) note->setCastActor(m.actorId, m.sceneId);
    queueMove(m.object, float(mHomes[i].x), float(mHomes[i].y), true);
  }
}

void clsSceneMonitor::runMoves(int ms) {
  for (size_t i = 0; i < mAnimations.size(); ++i) {
    ANIMATION& move = mAnimations[i];
    // A waiting move runs only at the front of the queue. queueMove marks its moves as waiting, so
    // post-its fly one after another: at 250 of 1000 ms the first has covered a quarter of its way
    // and the second has not begun.
    if (move.wait && i != 0) break;
    move.elapsed += ms;
    // A move that leads nowhere ends at once instead of holding up the queue for its full
    // duration.
    if (move.startX == move.targetX && move.startY == move.targetY) move.elapsed = move.duration;
    if (move.elapsed < move.duration) {
      const float t = float(move.elapsed) / float(move.duration);
      move.object->setPosition(move.startX + (move.targetX - move.startX) * t,
                               move.startY + (move.targetY - move.startY) * t);
    } else {
      move.object->setPosition(move.targetX, move.targetY);
    }
    if (move.wait) break;
  }
  for (size_t i = 0; i < mAnimations.size(); ++i) {
    if (mAnimations[i].elapsed < mAnimations[i].duration) continue;
    // Copied because the erase invalidates references into the queue. At most one finished move is
    // taken out per call.
    const ANIMATION done = mAnimations[i];
    mAnimations.erase(mAnimations.begin() + long(i));
    if (done.playAtEnd) done.object->playAnimation(false);
    break;
  }
}

void clsSceneMonitor::showSettled(MONITOR& m, bool gone) {
  const char* name = m.star ? (gone ? "postit_star_off" : "postit_star_ok")
                            : (gone ? "postit_actors_off" : "postit_actors_ok");
  m.object->playAnimation(swtString(name), true);
}

void clsSceneMonitor::followTheSet() {
  const std::vector<dtScenesRoles>& roles = mSet->getCurrentScene().roles;
  const int count = int(roles.size());
  // Nothing is compared until the number of roles changes, so settled animations are not restarted
  // on each update.
  if (count == mRoleCount) return;
  mRoleCount = count;
  int k = 0;
  const size_t shown = places();
  for (size_t i = 0; i < shown; ++i) {
    MONITOR& m = mMonitors[i];
    if (!m.active) continue;
    const int actor = k < count ? actorFor(roles[size_t(k)]) : -1;
    const int colour = k < count ? ColourId(roles[size_t(k)]) : -1;
    // Roles and post-its are walked in the same order. If roles A, B, C become A, C, post-it A
    // matches, B is compared with C and settles, and C then matches. Once the roles have run out,
    // the remaining active post-its settle as well.
    if (k < count && actor == m.actorId && colour == m.colorId) {
      ++k;
      continue;
    }
    showSettled(m, mSet->isActorGone(m.actorId));
  }
}

void clsSceneMonitor::update(int ms) {
  if (mMonitors.empty()) return;
  if (ms < 0) ms = 0;
  showAnnouncedScene();
  if (!mSet) return;
  // Post-its change to their looping picture only when all flights are over and their own
  // animation has ended. Names with a further suffix were already switched on, off or ok and are
  // left alone, so this happens once for each post-it.
  if (mAnimations.empty()) {
    for (MONITOR& m : mMonitors) {
      if (!m.shown || m.object->isAnimationPlaying()) continue;
      const bool gone = mSet->isActorGone(m.actorId);
      const swtString current = m.object->getCurrentAnimation();
      if (current == swtString("postit_star")) {
        m.object->playNextAnimation(swtString(gone ? "postit_star_off" : "postit_star_on"), true);
      } else if (!StartsWith(current, "postit_star_") && !StartsWith(current, "postit_actors_")) {
        m.object->playNextAnimation(swtString(gone ? "postit_actors_off" : "postit_actors_on"), true);
      }
    }
  }
  runMoves(ms);
  followTheSet();
}

void clsSceneMonitor::removeScene(int sceneId) {
  for (MONITOR& m : mMonitors) {
    if (m.sceneId != sceneId) continue;
    // The post-it flies up out of the board. Clearing its actor and active flag at once keeps
    // followTheSet and setActorGone from marking it during the flight.
    queueMove(m.object, m.object->getX(), TGameUnitf(-50.0f), false);
    m.actorId = -1;
    m.colorId = -1;
    m.active = false;
  }
}

void clsSceneMonitor::setActorGone(clsStationActor* actor) {
  // An actor assigned to another scene than the one on the set has no post-it here to mark.
  if (mMonitors.empty() || !mSet || !actor || actor->getAssignedSceneId() != mSet->getCurrentScene().sceneId) return;
  const dtActors* record = actor->getDataActor();
  if (!record) return;
  const size_t shown = places();
  for (size_t i = 0; i < shown; ++i) {
    MONITOR& m = mMonitors[i];
    if (m.active && m.actorId == record->id) showSettled(m, true);
  }
}
