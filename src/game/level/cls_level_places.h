#pragma once
// Where the floor's two halves meet. An actor sits at an `clsActorPlace`
// and a station holds a `clsStationActor`; the level keeps one place for
// every station it builds and one station-side actor for every actor it
// casts, each answering from the object it stands for.
//
// The station-side actor is a person of its own (the stations read its
// position, depth, hearts and work time as a person's); the level copies
// those from the actor before the floor moves (`follow`), and whatever a
// station does to its position or depth goes on to the actor.

#include "game/base/cls_station_actor.h"
#include "game/scene/actor_floor_services.h"

class clsFurniture;
class clsLevel;
class clsSceneActor;
class clsSceneSet;

class clsLevelPlace : public clsActorSceneSet {
 public:
  clsLevelPlace(clsLevel* level, clsFurniture* furniture);

  eSceneItem getPlaceKind() const override;
  void setActor(clsSceneActor* actor) override;
  bool isStarFurniture() const override;
  dtColors* getPlaceColor() const override;
  float getColorBonus(dtColors* colour) override;
  float getPatienceFactor() const override;
  float getWorkFactor() const override;
  clsActorSceneSet* asSceneSet() override { return mSet ? this : nullptr; }

  // Only for the scene set's place.
  void placeActor(clsSceneActor* actor) override;
  bool needActor(clsSceneActor* actor) override;
  int getState() const override;
  dtSet* getDataSet() const override;

  clsFurniture* getFurniture() const { return mFurniture; }

 private:
  clsLevel* mLevel;
  clsFurniture* mFurniture;
  // The furniture as a scene set, null for any other station.
  clsSceneSet* mSet;
};

class clsLevelStationActor : public clsStationActor {
 public:
  clsLevelStationActor(clsLevel* level, clsSceneActor* actor);

  // Takes the actor's position, depth, hearts and work time.
  void follow();
  clsSceneActor* getSceneActor() const { return mActor; }

  bool isStarActor() const override;
  dtColors* getActorColor() const override;
  dtRoles* getDataRol() const override;
  dtActors* getDataActor() const override;
  int getCurrentState() const override;
  clsFurniture* getCurrentPlace() const override;
  int getAssignedSceneId() const override;

  void setLastPosition(int x, int y) override;
  void moveLastPosition(int x, int y) override;
  void setDepth(int depth) override;

 private:
  clsLevel* mLevel;
  clsSceneActor* mActor;
};
