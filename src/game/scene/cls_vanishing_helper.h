#pragma once
// What the hair, makeup and cleaning helpers share: they wait at home,
// vanish with "disappear", walk unseen (standing still while an animation
// plays) and reappear with "appear" where they work.

#include "game/scene/cls_carrying_person.h"

class clsVanishingHelper : public clsCarryingPerson {
 public:
  // Queues the work he sees waiting.
  virtual void activateHelper() = 0;

 protected:
  clsVanishingHelper(swtString assetName, eSceneItem kind);

  // He stands still while "appear" or "disappear" plays.
  void walkAfterAnimation(float speed);
  // Arrived: "appear" when nothing plays, else "stand" next unless he
  // keeps what he shows.
  void reappear(bool keep);
  void vanish();
  // Home when farther than that, vanishing on the way.
  void vanishHome(float farther);
  // Off to the queue's front action, vanishing on the way.
  void vanishToAction();
  // His step of the frame: look for work and go home when farther than
  // that, set off to the next action, or work at the one he reached.
  void followQueue(float homeDistance);
  virtual void workAt(ACTION& action) = 0;
};

// The hair and makeup helpers: each serves the actors who wait for him at
// his stations, in the order the stations were added.
class clsSceneChairStation;
class clsSceneActor;

class clsChairHelper : public clsVanishingHelper {
 public:
  void update(int ms) override;
  void activateHelper() override;

  const std::vector<clsSceneChairStation*>& getStations() const { return mStations; }

 protected:
  // Serves actors in that need with that work animation.
  clsChairHelper(swtString assetName, eSceneItem kind, int need, const char* work, const float* speed);
  void addStation(clsSceneChairStation* station) { mStations.push_back(station); }

 private:
  void workAt(ACTION& action) override;

  std::vector<clsSceneChairStation*> mStations;
  int mNeed;
  const char* mWork;
  // The class-wide speed, read every frame: the store may raise it.
  const float* mSpeed;
};
