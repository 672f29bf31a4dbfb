#pragma once
// Aunt Dodir, the director. She watches the set of the scene in preparation
// and asks through her bubble for what it lacks: its props once every actor
// is placed, the camera man once it is ready, a clean-up after filming.
// Each request runs her patience; once it has run out she costs points at
// a fixed interval. A lost scene makes her angry: she wants the heroine,
// and if that patience runs out too she shuts the studio down and the level
// is cancelled.
//
// Her class-wide tuning comes from the game data: her looks, patience per
// upgrade level, the penalty interval and the store entries.

#include <cstdint>

#include "game/base/cls_person.h"
#include "razu5/application/swt_string.h"

class clsSceneSet;
class swtAnimation;
class swtSoundManager;
class swtSprite;
class swtTextureFont;

class clsSceneAuntDodir : public clsPerson {
 public:
  enum eStates : int32_t {
    STATE_IDLE = 0,
    STATE_PROPS = 1,
    STATE_CLEAN = 2,
    STATE_CAMERA = 3,
    STATE_ANGRY = 4,
    STATE_SHUTDOWN = 5,
  };

  static swtString ASSET_NAME;
  // Per upgrade level, milliseconds.
  static int32_t PATIENCE[3];
  static int32_t PATIENCEPROPS[3];
  static int32_t PATIENCE_SCORE;
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;

  static const int VOICE_INTERVAL = 6000;

  clsSceneAuntDodir();
  ~clsSceneAuntDodir() override;

  void update(int ms) override;

  int getState() const { return mState; }
  bool isShutdown() const { return mShutdown; }
  void setDataScenes(clsSceneSet* set);
  void askForProps();
  void askForCamera();
  void askForClean();
  void setAngry();
  void startCalming();
  void calmDown();
  void startFilming();
  void startCleaning();
  void reset();
  void finishLevel() { reset(); }

  clsSceneSet* getSceneSet() const { return mSet; }
  bool isCameraAsked() const { return mCameraAsked; }
  int getPenaltyCountdown() const { return mPenaltyCountdown; }
  swtSprite* getPropsSprite() const { return mPropsSprite; }
  swtTextureFont* getPropsText() const { return mPropsText; }

 private:
  void showRequest(const char* wish);
  void updateAnimation();
  void updateVoice(int ms);
  void followSet();
  void updatePenalty(int ms);
  // Her patience at her upgrade level (held to the table).
  static int patience();

  int32_t mState = STATE_IDLE;
  clsSceneSet* mSet = nullptr;
  bool mCameraAsked = false;
  bool mShutdown = false;
  int32_t mPenaltyCountdown = 0;
  int32_t mSoundCountdown = VOICE_INTERVAL;
  swtAnimation* mAnimation = nullptr;
  swtSoundManager* mSounds = nullptr;
  swtTextureFont* mPropsText = nullptr;
  swtSprite* mPropsSprite = nullptr;
};
