#pragma once
// The heroine, the character the player directs. Each tap on the floor
// queues an action for her (at most nine); she walks the walk graph to it,
// works there for the time the level gives her and carries up to two items
// (scripts, props, cleaning things, food, drinks, onions), which she hands
// to actors, critics, the hungry man and the set, or throws away. Repeating
// one kind of work earns a growing chain bonus. Her shoes leave a particle
// trail while she walks, stronger with her upgrade level.
//
// Her class-wide tuning comes from the game data: looks, animations by the
// number of items carried, speeds and store entries per upgrade level, and
// the times of her kinds of work.

#include <cstdint>

#include "game/scene/cls_carrying_person.h"
#include "game/fx/cls_fx_shoes.h"
#include "game/level/score_events.h"
#include "razu5/application/swt_string.h"

class clsPerson;
class clsSceneSet;

class clsSceneDorov : public clsCarryingPerson {
 public:
  static constexpr int MAX_ACTIONS = 9;

  static swtString ASSET_NAME;
  // Each indexed by the number of items carried (0 to 2).
  static swtString ANIMATION_STAND[3];
  static swtString ANIMATION_WALK_FRONT[3];
  static swtString ANIMATION_WALK_BACK[3];
  static swtString ANIMATION_WALK_SIDE[3];
  static swtString ANIMATION_CLEANUP;
  static swtString ANIMATION_COOKING;
  static swtString ANIMATION_CALMING;
  static swtString ANIMATION_WORKING_FRONT;
  static swtString ANIMATION_WORKING_BACK;
  static swtString ANIMATION_WIN;
  static swtString ANIMATION_LOSE;
  // Per upgrade level; speeds in device pixels per millisecond.
  static float SPEED[4];
  static int32_t COST[4];
  static swtString TITLE[4];
  static swtString DESCRIPTION[4];
  // Milliseconds.
  static int32_t TIME_CLEAN_SET;
  static int32_t TIME_TALK_HUNGRYMAN;
  static int32_t TIME_CALM_AUNTETHEL;
  static int32_t TIME_PICKUP_SCRIPT;
  static int32_t TIME_GIVE_SCRIPT;
  static int32_t TIME_PICKUP_PROP;
  static int32_t TIME_PUT_PROP;
  static int32_t TIME_DROP_PROP;
  static int32_t TIME_PICKUP_ITEM;
  static int32_t TIME_DROP_ITEM;
  static int32_t TIME_DIALOG_SHOW;
  // Set by the scenery of the last location file read.
  static int32_t MAXLEVEL;
  // The upgrade level the next level builds the character at (set by the
  // game object's level flows).
  static int32_t LEVEL;
  static int32_t BONUSLEVEL;

  // At the speed of her upgrade level (held to the four speeds: the level
  // comes from stored preferences).
  clsSceneDorov();
  ~clsSceneDorov() override;

  void render() override;
  void update(int ms) override;
  using clsCarryingPerson::addAction;
  // Refused at the end of the level or with a full queue.
  void addAction(clsObject* object, int x, int y, bool showMarker) override;
  void pickupObject(clsObject* object) override;

  bool hasProp() { return hasObjectType(SCENE_ITEM_PROP); }
  bool hasScript() { return hasObjectType(SCENE_ITEM_SCRIPT); }
  bool hasClean() { return hasObjectType(SCENE_ITEM_CLEAN); }
  bool hasPropForScene(clsSceneSet* set);

  void giveFood(clsPerson* receiver);
  // The script of the actor's colour if she holds one, else any.
  void giveScript(clsSceneActor* actor);
  // Places every prop in her hands that the set takes.
  void giveProp(clsSceneSet* set);
  // Props and cleaning things go back to their places (scored like thrown
  // items); they stay on the floor.
  void dropPropsClean();
  void showHandsFullDialog();

  // The chain count of the event: 1 for a new event, one more for each
  // repetition.
  int getChainActionBonus(eScoreEvents event);

  void startFilming();
  void endFilming();
  void startCooking(bool on);
  bool isCooking() const { return mCooking; }
  void startCalmingAuntDodir(bool on);
  bool isCalmingAuntDodir() const { return mCalming; }
  void setItemsGlow(bool on);
  void setEndLevel(bool won);
  bool isEndLevel() const { return mEndLevel; }
  // Empties her hands without touching the items (the level deletes them).
  void free();

  clsFxShoes& getShoes() { return mShoes; }
  int getQueuedInRow() const { return mQueuedInRow; }
  int getLongestQueue() const { return mLongestQueue; }
  int getDialogTimeLeft() const { return mDialogTimeLeft; }

 private:
  static constexpr int SOUND_HANDS_FULL = 37;

  void updateAnimation(int ms);
  void updateStanding();
  void updateWalking(float dx, float dy);

  clsFxShoes mShoes;
  int mChainEvent = -1;
  int32_t mChainCount = 0;
  int32_t mQueuedInRow = 0;
  int32_t mLongestQueue = 0;
  bool mCooking = false;
  bool mCalming = false;
  bool mGroup2BeforeFilming = true;
  bool mEndLevel = false;
  bool mWon = true;
  int32_t mDialogTimeLeft = 0;
};
