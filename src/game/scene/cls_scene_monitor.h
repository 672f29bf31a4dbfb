#pragma once
// The board of post-its that shows the roles of the scene in preparation:
// one post-it per role (at most four), tinted with the role's colour,
// showing the actor cast in it, with a star look for the star role. They
// fly in one after another when a scene is announced, turn to "ok" when
// their actor reaches the set or "off" when it leaves, and fly off when the
// level removes the scene. The post-its are the level's monitor objects,
// registered in the scenery's order: entries 0 to 3 are the four places,
// and entry i + 4 marks where post-it i flies in from.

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

  const std::vector<MONITOR>& getMonitors() const { return mMonitors; }
  const std::vector<ANIMATION>& getAnimations() const { return mAnimations; }

 private:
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
