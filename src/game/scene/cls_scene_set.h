#pragma once
// The set on which the level's scenes are filmed. For the scene on it the
// set knows which roles still want an actor and which props are missing
// (blinking outlines mark them), takes actors and props as they come, and
// calls for the camera operator once nothing is missing. Filming scores the
// scene by the actors' hearts and leaves the set untidy; tidying scores
// again and asks the level for the next scene. Actors who left while their
// role was on the set show as silhouettes during filming.

#include <vector>

#include "game/base/cls_furniture.h"
#include "zv/geometry.h"

class clsObjectRepair;
class clsSceneHungryman;

class clsSceneSet : public clsFurniture {
 public:
  enum eStates : int32_t {
    STATE_IDLE = 0,
    STATE_PREPARING = 1,
    STATE_READY = 2,
    STATE_FILMING = 3,
    STATE_UNTIDY = 4,
    STATE_TIDYING = 5,
  };

  static const char* const FILE_LOSE_SCENE;
  static const char* const FILE_CLEANUP;

  clsSceneSet(dtSet* set, clsFloorLevel* level, dtSceneriesFurnitures* placement);
  ~clsSceneSet() override;

  void update(int ms) override;
  void render() override;
  // Drawn by the level after every object.
  void renderExtra();

  void setCamera(clsObjectRepair* camera) { mCamera = camera; }
  void setHungryman(clsSceneHungryman* hungryman) { mHungryman = hungryman; }
  void setState(eStates state) { mState = state; }
  eStates getState() const { return mState; }

  // Puts the scene on an idle set; otherwise nothing happens.
  void setDataScenes(dtScenes* scene);
  bool needActor(clsStationActor* actor);
  bool needProp(clsObject* object);
  bool placeActor(clsStationActor* actor);
  bool placeProp(clsObject* object);
  // An actor of the current scene left the level.
  void placeGoneActor(clsStationActor* actor);
  bool isReady();
  // Whether an actor of that id left while on the set's scene.
  bool isActorGone(int actorId);

  void startFilming();
  void filmScene();
  void untidyScene(bool lost);
  void startTidyScene(bool showCleanup, int durationMs);
  void finishTidyScene();
  void reset();
  void clearProps();

  const dtScenes& getCurrentScene() const { return mScene; }
  const std::vector<clsStationActor*>& getActors() const { return mActors; }
  const std::vector<clsObject*>& getSetObjects() const { return mSetObjects; }
  const std::vector<QL51::TPoint>& getGoneMarks() const { return mGoneMarks; }
  swtAnimation* getLoseSceneEffect() const { return mLoseScene; }
  swtAnimation* getCleanup() const { return mCleanup; }
  int getTidyTimer() const { return mTidyTimer; }

 private:
  void enterReady();
  void showScore();
  // The set's prop a needed prop names, null (with a line) when it names
  // none.
  const dtSetProp* propOf(const dtScenesProps& needed) const;
  // The offset of the last actor mark at that position, (0, 0) when none.
  QL51::TPoint markOf(int pos) const;
  int roleIdOf(clsStationActor* actor) const;

  std::vector<clsObject*> mSetObjects;
  std::vector<clsStationActor*> mActors;
  clsObjectRepair* mCamera = nullptr;
  clsSceneHungryman* mHungryman = nullptr;
  swtAnimation* mLoseScene = nullptr;
  dtSet* mSet;
  swtSprite* mSilhouette = nullptr;
  std::vector<QL51::TPoint> mGoneMarks;
  swtAnimation* mCleanup = nullptr;
  int mTidyTimer = 0;
  dtScenes mScene;
  eStates mState = STATE_IDLE;
};
