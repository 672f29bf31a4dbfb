#pragma once
// The four bonus levels (least forms until the bonus levels land): each a
// level made with its play time and its bonus index, which clears the
// game object's bonus counters.

#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"

class clsBonusLevel : public clsLevel {
 public:
  clsBonusLevel(gmSpindrell* game, int time, int bonus) : clsLevel(game, bonus, false), mTime(time) {
    if (game) game->clearBonusLevelData();
  }
  int getTime() const { return mTime; }

 private:
  int mTime;
};

class clsBonusLevel1 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
};
class clsBonusLevel2 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
};
class clsBonusLevel3 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
};
class clsBonusLevel4 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
};
