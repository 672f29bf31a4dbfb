#pragma once
// The hungry man, the camera man. The player drops him on the ready set's
// camera to film a scene or on a broken station to repair it; he is busy
// for the time of his upgrade level. Left idle he falls asleep after his
// sleep time and asks for a sandwich; between jobs he walks back to one of
// his home spots. The scene set tells him when it waits to be filmed, and
// then he stays awake.

#include <cstdint>
#include <vector>

#include "game/base/cls_person.h"
#include "razu5/application/swt_string.h"
#include "zv/geometry.h"

class swtAnimation;

class clsSceneHungryman : public clsPerson {
 public:
  enum eState : int32_t { STATE_IDLE = 0, STATE_BUSY = 1, STATE_ASLEEP = 2 };

  static const char* const FILE_FILM;

  static swtString ASSET_NAME;
  static swtString ASSET_NAME_MASK;
  static swtString ASSET_SILHOUETTE;
  // Device pixels per millisecond.
  static float SPEED;
  // Per upgrade level.
  static int32_t TIME_FILM[3];
  static int32_t TIME_REPAIR[3];
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  static int32_t MAXLEVEL;
  // The upgrade level he works at (0 to 2).
  static int32_t LEVEL;

  // The filming and repair times at his upgrade level, the level held to
  // the tables (it comes from stored preferences).
  static int filmTime();
  static int repairTime();

  clsSceneHungryman();
  ~clsSceneHungryman() override;

  void render() override;
  void update(int ms) override;
  void grab() override;
  void ungrab() override;
  void setWorkTime(int ms) override;

  void addPosition(int x, int y);
  // Each does nothing while he has no home spot.
  void setLastPositionId(int index);
  void setRandomLastPosition();
  void moveRandomLastPosition();

  void setSleepTimer(int ms);
  void waitingToFilm();
  int getState() const { return mState; }
  void startFilming();
  void startRepearing();
  // The camera or station he works on; its repair starts.
  void setReparing(clsObject* object);
  // Only while asleep: he eats for 3000 ms.
  void giveFood();
  void setStoreMode();

  bool isFilming() const { return mFilming; }
  bool isRepairing() const { return mRepairing; }
  bool isWaitingToFilm() const { return mWaitingToFilm; }
  int getSleepCountdown() const { return mSleepCountdown; }
  clsObject* getWorkObject() const { return mWorkObject; }
  const std::vector<QL51::TPoint>& getPositions() const { return mPositions; }
  swtAnimation* getFilmEffect() const { return mFilmEffect; }
  // How many times he has snored.
  int getSnores() const { return mSnores; }

 private:
  void show(const char* animation);
  // The home spot to go to next, null without spots.
  const QL51::TPoint* randomPosition();

  int mState = STATE_IDLE;
  clsObject* mWorkObject = nullptr;
  int mSleepTime = 0;
  int mSleepCountdown = 0;
  bool mWaitingToFilm = false;
  bool mFilming = false;
  bool mRepairing = false;
  int mSnoreCountdown = 6000;
  int mSnores = 0;
  std::vector<QL51::TPoint> mPositions;
  swtAnimation* mFilmEffect = nullptr;
};
