#pragma once
// A post-it of the scene monitor that shows the actor cast in its role as
// that actor looks on the floor now (hair, beard, clothes and their
// colours, after whatever the stations and the look games changed), over
// its paper and under its marks; the face its art names stands in while no
// such actor is on the floor.

#include "game/base/cls_object_color.h"
#include "game/scene/actor_portrait.h"

class clsMonitorNote : public clsObjectColor {
 public:
  using clsObjectColor::clsObjectColor;

  // The actor record and the scene of the role the note shows; -1 for none.
  void setCastActor(int actorId, int sceneId) {
    mActorId = actorId;
    mSceneId = sceneId;
  }
  int getCastActorId() const { return mActorId; }

  void render() override;

 private:
  int mActorId = -1;
  int mSceneId = -1;
  clsActorPortrait mPortrait;
};
