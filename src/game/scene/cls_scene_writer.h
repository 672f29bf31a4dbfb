#pragma once
// The writer at his desk keeps the floor's script spots filled: whenever a
// spot lies empty he writes a script of its colour, in a time given by his
// upgrade level, and the level places it there. A round timer over his head
// shows his progress in the script's colour; his upgrades give him a
// typewriter and then a laptop, and with a device he types.

#include <cstdint>
#include <vector>

#include "game/base/cls_person.h"
#include "game/data/dt_location_records.h"
#include "razu5/application/swt_string.h"

class swtAnimation;
class swtSprite;

class clsSceneWriter : public clsPerson {
 public:
  static const char* const FILE_TIMER;

  static swtString ASSET_NAME;
  // Per upgrade level: milliseconds to write one script.
  static int32_t WRITING_SPEED[3];
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
  static int32_t BONUSLEVEL;

  // One spot where a script of a colour lies on the floor.
  struct SCRIPTS {
    int32_t x;
    int32_t y;
    int32_t offsetDepth;
    int32_t colorId;
  };

  clsSceneWriter();
  ~clsSceneWriter() override;

  void render() override;
  void update(int ms) override;

  void addScript(int x, int y, int offsetDepth, int colorId);
  void setLaptop(bool on) { mHasDevice = on; }
  // The device of his upgrade level: none, the typewriter or the laptop.
  void configureLevel();
  void setWriting(bool on);

  bool isWriting() const { return mWriting; }
  bool hasDevice() const { return mHasDevice; }
  int getWriteCountdown() const { return mWriteCountdown; }
  const dtSceneriesItems& getPendingItem() const { return mPending; }
  const std::vector<SCRIPTS>& getScripts() const { return mScripts; }
  swtSprite* getDeviceSprite() const { return mDevice; }
  swtAnimation* getTimer() const { return mTimer; }

 private:
  // Writing time at his upgrade level (held to the table).
  static int writingTime();
  void startWriting();

  std::vector<SCRIPTS> mScripts;
  dtSceneriesItems mPending;
  int32_t mWriteCountdown = 0;
  bool mWriting = false;
  bool mHasDevice = false;
  swtSprite* mDevice = nullptr;
  swtAnimation* mTimer = nullptr;
  swtAnimation* mAnimation = nullptr;
};
