#pragma once
// The board of post-its that shows the roles of the scene in preparation:
// one post-it per role, tinted with the role's colour, showing the actor
// cast in it, with a star look for the star role. They fly in one after
// another when a scene is announced, turn to "ok" when their actor reaches
// the set or "off" when it leaves, and fly off when the level removes the
// scene. The post-its are the level's monitor objects, registered in the
// scenery's order: the first half are the board's places (four when the
// scenery registers fewer than eight), and entry i + places marks where
// post-it i flies in from. A studio whose scenes have five roles registers
// ten.

#include <cstddef>
#include <vector>

#include "zv/geometry.h"

class clsObject;
class clsObjectColor;
class clsSceneSet;
class clsStationActor;
struct dtScenes;
struct dtScenesRoles;

class clsSceneMonitor {
 public:
  struct MONITOR {
    clsObjectColor* object;
    int actorId;
    int sceneId;
    int colorId;
    bool shown;
    bool active;
    bool star;
  };

  struct ANIMATION {
    clsObject* object;
    float startX;
    float startY;
    float targetX;
    float targetY;
    int duration;
    int elapsed;
    // Runs only at the head of the queue.
    bool wait;
    // Plays the object's animation once when the move ends.
    bool playAtEnd;
  };

  clsSceneMonitor() = default;
  virtual ~clsSceneMonitor() = default;
  clsSceneMonitor(const clsSceneMonitor&) = delete;
  clsSceneMonitor& operator=(const clsSceneMonitor&) = delete;

  void addMonitor(clsObjectColor* object);
  void setSceneSet(clsSceneSet* set);
  // Shown by the next update in which no move runs.
  void prepareNextScene(dtScenes* scene);
  void removeScene(int sceneId);
  void setActorGone(clsStationActor* actor);
  int getCurrentSceneId() const;
  void update(int ms);

  // The post-its a board of that many monitor objects shows at once.
  static size_t placesFor(size_t registered);
  // The monitor objects a scene of that many roles needs: a place and a
  // mark to fly in from for each role, and never fewer than four places.
  static size_t objectsNeeded(size_t roles);

  const std::vector<MONITOR>& getMonitors() const { return mMonitors; }
  const std::vector<ANIMATION>& getAnimations() const { return mAnimations; }

 private:
  // The places of the board as registered when the set was given.
  size_t places() const;
  void showAnnouncedScene();
  void runMoves(int ms);
  void followTheSet();
  // The actor cast in the role, else its default actor; -1 when none.
  int actorFor(const dtScenesRoles& role) const;
  void showSettled(MONITOR& monitor, bool gone);
  void queueMove(clsObject* object, float x, float y, bool playAtEnd);

  clsSceneSet* mSet = nullptr;
  std::vector<QL51::TPoint> mHomes;
  std::vector<MONITOR> mMonitors;
  std::vector<ANIMATION> mAnimations;
  int mRoleCount = -1;
  const dtScenes* mAnnounced = nullptr;
  const dtScenes* mShown = nullptr;
};
