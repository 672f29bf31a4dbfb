#pragma once
// What the stations ask of an actor placed on them: its records, colour,
// star flag, current need, place and scene. The actor (clsSceneActor)
// answers it; the stations know no more of an actor than this and the
// person it is.

#include "game/base/cls_person.h"

class clsFurniture;
struct dtActors;
struct dtColors;
struct dtRoles;

class clsStationActor : public clsPerson {
 public:
  // The needs the stations look at, numbered as the actor's need states.
  enum eStationNeed : int32_t {
    NEED_NONE = 0,
    NEED_WARDROBE = 5,
    NEED_READY = 12,
    NEED_GONE = 17,
  };

  using clsPerson::clsPerson;

  virtual bool isStarActor() const = 0;
  // The colour the actor is matched by, null when it has none.
  virtual dtColors* getActorColor() const = 0;
  virtual dtRoles* getDataRol() const = 0;
  virtual dtActors* getDataActor() const = 0;
  // The need on top of its need stack.
  virtual int getCurrentState() const = 0;
  // The station, chair or set it is at; null when none.
  virtual clsFurniture* getCurrentPlace() const = 0;
  // The scene it is cast for, -1 when none.
  virtual int getAssignedSceneId() const = 0;
};
