#pragma once
// The cleaner, bought in the store: after filming he vanishes, reappears at
// the untidy set, tidies it in the time of his upgrade level and goes home.
// An actor leaving the studio makes him tidy at once.
//
// His class-wide tuning comes from the game data.

#include <cstdint>

#include "game/scene/cls_vanishing_helper.h"
#include "razu5/application/swt_string.h"

class clsSceneAuntDodir;
class clsSceneSet;

class clsSceneHelperCleaner : public clsVanishingHelper {
 public:
  static swtString ASSET_NAME;
  // Device pixels per millisecond.
  static float SPEED;
  // Per upgrade level.
  static int32_t COST[3];
  static swtString TITLE[3];
  static swtString DESCRIPTION[3];
  // Milliseconds to tidy the set.
  static int32_t CLEANSETTIME[3];
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;

  clsSceneHelperCleaner();
  ~clsSceneHelperCleaner() override;

  void update(int ms) override;

  void addSceneSet(clsSceneSet* set) { mSet = set; }
  void addAuntDodir(clsSceneAuntDodir* aunt) { mAunt = aunt; }
  void activateHelper() override;
  void forceClean() { mForceClean = true; }
  bool isForceClean() const { return mForceClean; }
  // Cleaning things in his hands go back to their places.
  void resetClean();
  // While a scene is filmed on the set, or the cast lines up at the
  // level's end, his home on the set's front edge would put him in front
  // of them: idle there, he vanishes until it is over, then reappears.
  void standAside(bool aside);
  // The tidying time of his upgrade level (held to the table).
  static int cleanTime();

 private:
  void workAt(ACTION& action) override;

  clsSceneSet* mSet = nullptr;
  clsSceneAuntDodir* mAunt = nullptr;
  bool mForceClean = false;
  bool mAside = false;
};
