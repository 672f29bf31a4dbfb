#pragma once
// The fan who visits some levels: he wants an autograph from one actor and
// leaves scoring when dropped on that actor, or unserved once his patience
// has run out.

#include <cstdint>

#include "game/scene/actor_portrait.h"
#include "game/scene/cls_visitor.h"
#include "razu5/application/swt_string.h"

class clsSceneActor;

class clsSceneFan : public clsVisitor {
 public:
  static constexpr int SERVE_TIME = 2000;
  static swtString ASSET_NAME;

  clsSceneFan();
  ~clsSceneFan() override;

  void update(int ms) override;
  // His bubble shows the actor he wants as that actor looks now (a visit
  // to the hair station or the wardrobe changes a look); the actor's own
  // picture while the actor is not on the floor.
  void render() override;

  // The id of the actor record he wants and how long he waits.
  void setActorId(int actorId, int patience);
  bool needActor(clsSceneActor* actor) const;
  void moveToActor(clsSceneActor* actor);

  int getActorId() const { return mActorId; }
  bool isServed() const { return mServed; }
  bool isLeaving() const { return mLeaving; }
  const clsActorPortrait& getPortrait() const { return mPortrait; }

 protected:
  void removeFromLevel() override;

 private:
  int32_t mActorId = -1;
  bool mServed = false;
  bool mLeaving = false;
  bool mLeaveSoundPlayed = false;
  clsActorPortrait mPortrait;
};
