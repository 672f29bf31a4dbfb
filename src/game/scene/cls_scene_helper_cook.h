#pragma once
// The cook, hired in the store: he keeps the food maker going, cooks when
// the player taps it, and carries the cooked food, one item at a time, to
// every actor who asks for food; with food ready and nobody hungry he
// waits at home. The end-game level drives a cook of its own through the
// same operations.

#include <cstdint>
#include <vector>

#include "game/scene/cls_carrying_person.h"
#include "razu5/application/swt_string.h"

class clsObjectMaker;
class clsPerson;
class clsSceneActor;

class clsSceneHelperCook : public clsCarryingPerson {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  static int32_t STORE_COST;

  explicit clsSceneHelperCook(bool servesActors);
  ~clsSceneHelperCook() override;

  void update(int ms) override;
  // One item at a time.
  bool canPickupObject() override;

  void setFoodMaker(clsObjectMaker* maker) { mMaker = maker; }
  // An actor asking for food (never a star actor).
  void addActor(clsSceneActor* actor);
  void activateHelper();
  // The player tapped the maker: he goes and cooks.
  void prepareFood();
  void startCooking(bool on);
  bool isCooking() const { return mCooking; }
  void giveFood(clsPerson* receiver);
  void updateWalkAnimation();

  const std::vector<clsSceneActor*>& getHungryActors() const { return mHungryActors; }
  bool isReady() const { return mReady; }

 private:
  void planNext();
  void workAtTarget(ACTION& action);

  std::vector<clsSceneActor*> mHungryActors;
  clsObjectMaker* mMaker = nullptr;
  bool mCooking = false;
  bool mServesActors;
  bool mReady = true;
};
