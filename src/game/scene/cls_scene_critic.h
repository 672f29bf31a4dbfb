#pragma once
// The critic who visits some levels: he waits to be dropped on a waiting
// chair, writes a while, asks for a sandwich, eats and writes his review,
// which scores, and leaves. While a request of his has run out of patience
// he costs points at a fixed interval.

#include <cstdint>

#include "game/scene/cls_visitor.h"
#include "razu5/application/swt_string.h"

class clsSceneWaitChair;

class clsSceneCritic : public clsVisitor {
 public:
  enum eStates : int32_t {
    STATE_WAIT_CHAIR = 0,
    STATE_SEATED = 1,
    STATE_WANTS_FOOD = 2,
    STATE_EATING = 3,
    STATE_LEAVING = 4,
  };

  static swtString ASSET_NAME;
  // Milliseconds.
  static int32_t TOTAL_PATIENCE;
  static int32_t POINTS_LOSE_INTERVAL;

  clsSceneCritic();
  ~clsSceneCritic() override;

  void update(int ms) override;

  void askForChair();
  void moveToChair(clsSceneWaitChair* chair);
  bool needFood() const { return mState == STATE_WANTS_FOOD; }
  void giveFood();
  int getState() const { return mState; }

  clsSceneWaitChair* getChair() const { return mChair; }
  // Lets go of the chair without touching it (the level deletes its floor,
  // chairs before the critics on them).
  void forgetChair() { mChair = nullptr; }
  int getTimer() const { return mTimer; }
  int getPenaltyCountdown() const { return mPenaltyCountdown; }

 protected:
  void removeFromLevel() override;

 private:
  void updatePenalty(int ms);

  int32_t mState = STATE_WAIT_CHAIR;
  clsSceneWaitChair* mChair = nullptr;
  int32_t mTimer = 0;
  int32_t mPenaltyCountdown = 0;
  int32_t mReminderCountdown = 5000;
  bool mUnhappyReported = false;
};
