#pragma once
// One tutorial: a script of steps read from a tutorial file (its loader is
// the constructor), run once per frame beside a level, the store or a
// mini-game window (onUpdate), told what happens in the game through its
// hooks and asked by the floor before the player or a character may do
// something it gates. A tutorial made from an empty file name, or whose
// file cannot be used, is disabled: it answers every query as if there were
// no tutorial and ignores every hook.

#include <vector>

#include "game/scene/character_floor_services.h"
#include "game/level/tutorial_records.h"
#include "game/scene/actor_floor_services.h"
#include "minigame/minigame_level_services.h"
#include "razu5/application/swt_string.h"

namespace QL51 {
class TWindow;
}
class clsFurniture;
class clsObject;
class clsPerson;
class clsSceneActor;
class clsTutorialLevelServices;
class swtAssetManager;
struct ACTION;
class TiXmlElement;

// The actors, the characters and a mini-game screen each hold it through
// the one interface they know.
class clsTutorialLevel : public clsActorTutorial, public clsCharacterTutorial, public clsMinigameTutorial {
 public:
  // `level` is null for the mini-game windows and the hands-full and
  // garbage lessons; `parent` (null: the game's level screen) adopts the
  // tutorial's windows.
  clsTutorialLevel(clsTutorialLevelServices* level, const swtString& file, bool contextual,
                   QL51::TWindow* parent = nullptr);
  ~clsTutorialLevel() override;
  clsTutorialLevel(const clsTutorialLevel&) = delete;
  clsTutorialLevel& operator=(const clsTutorialLevel&) = delete;

  bool isEnable() const { return mEnabled; }
  // The first object of that name; null when none.
  TUTORIAL_OBJECT* getObject(const swtString& name);

  // ---- Interpreter
  // One frame: `time` (ms) is the owner's frame time, left at 0 while the
  // tutorial pauses the game and raised by "addtime".
  void onUpdate(int& time) override;
  // The windows the tutorial's parent adopted (with what they hold), drawn
  // again over whatever the parent drew after its children.
  void drawOver() override;
  bool crossesRow(int y, int left, int right) const override;
  // To the first step of that id; nothing (and a line) when there is none.
  void gotoStep(int id);
  // The owner's skip command: to step 9999.
  void skip();
  // Whether any of its windows is shown (while it is enabled).
  bool isShowing() const;
  // Hides what it shows while another tutorial's panel is up (`aside`),
  // and shows it again afterwards: only one panel asks the player for
  // anything at a time.
  void stepAside(bool aside);
  bool isAside() const { return !mAsideWindows.empty(); }
  // Whether it shows something while it holds the floor still: the floor
  // then takes no touch of the player's.
  bool holdsFloor() const { return mPauseGame && !isAside() && isShowing(); }
  // Ends it at once, its windows gone, as its own "endtutorial" would (the
  // floor it stood over is going).
  void close();

  // ---- Hooks (events the game reports)
  void onActorSetCurrentPlace(clsSceneActor* actor) override;
  void onMinigameFinish(clsSceneActor* actor);
  void onStartFilming();
  void onFinishFilming();
  void onCleanScene() override;
  void onStoreSelect(clsObject* object);
  void onActorAskFor(int kind) override;
  void onColorNotMatch() override;
  void onColorMatch() override;
  void onActorHalfHeart() override;
  void onDorovCantPickUp();
  void onDorovCantDoStation();
  void onActorReceiveFood() override;
  void onActorReceiveDrink() override;
  // The fan's patience is cleared when a step waits for it.
  void onFanAppear(clsPerson* fan);
  void onFanTimeOut() override;
  void onWaitForFanToActor();
  void onCriticAppear();
  void onCriticMoveTo(int kind) override;
  void onCriticAskFor(int kind) override;
  void onCriticReceiveFood() override;
  void onAuntDodirAskForCamera() override;
  void onAuntDodirAskForClean() override;
  void onAuntDodirAskForProps() override;
  void onAuntDodirAskForAttention() override;
  void onDragedProp();
  void onActivateMinigame();
  void onBrokenFurniture(clsFurniture* furniture);
  void onStartReparing(clsFurniture* furniture);
  void onBuySomething();
  void onDorovPickUpDrink() override;
  void onDorovPickUpFood() override;
  void onBuyWindowActive();
  void onBuyWindowInactive();

  // ---- Switch queries
  bool isHungryMode() override;
  bool isSkipAskForFood() override;
  bool canDragAndDropProp();
  bool canActorLoseHearts() override;
  bool canAuntDodirLosePatience() override;
  bool isTypeGlow(int kind);
  bool checkActorCanComeIn();
  bool checkActorCanComeIn(int actorId);
  bool checkActorSetCurrentPlaceMinigame(clsActorPlace* place) override;
  bool canGrabHungryman();
  bool canGrabActor();
  bool canGrabProp();

  // ---- Gating checks (a refusal is counted in "NumInvalidClick")
  bool checkDorovCanPickUpFood();
  bool checkDorovCanPickUpDrink();
  bool checkStartFilming();
  bool checkStoreSelect(clsObject* object);
  bool checkMinigameFinish(clsSceneActor* actor);
  bool checkActorSetCurrentPlace(clsActorPlace* place) override;
  bool checkDorovAction(ACTION* action);
  void onDorovAction(ACTION* action);

  // ---- State, for the owner and for tests
  const std::vector<TUTORIAL_STEP>& getSteps() const { return mSteps; }
  const std::vector<TUTORIAL_OBJECT>& getObjects() const { return mObjects; }
  // The id of the current step; -1 when the tutorial is disabled (a step
  // may have the id -1 as well).
  int getCurrentStepId() const;
  // The current step's place in getSteps().
  int getCurrentStepIndex() const { return mCurrentStep; }
  int getStepTime() const { return mStepTime; }
  bool isPauseGame() const { return mPauseGame; }
  bool isEventMode() const { return mEventMode; }

 private:
  // ---- Loader
  void load(const swtString& file);
  void readPresets(const TiXmlElement* element);
  void readObjects(const TiXmlElement* objects);
  void readSteps(const TiXmlElement* steps);
  // The text with its "#key#" replaced; a line, and false, when the key is
  // not in the string table.
  bool translate(const swtString& text, swtString* out, const char* where);
  int findObject(const swtString& name) const;

  // ---- Interpreter
  // False when the frame ends (the tutorial was ended).
  bool runFunction(TUTORIAL_FUNCTION& function, float progress, bool firing, int& time);
  void applySetText(TUTORIAL_FUNCTION& function, float progress, bool firing);
  void endTutorial();
  void bob();
  void setGlowKind(eSceneItem kind, bool glow);
  TUTORIAL_OBJECT* objectOf(const TUTORIAL_FUNCTION& function);

  // ---- Hooks
  TUTORIAL_STEP* currentStep();
  // Jumps for the first function of the code in the current step that has
  // fired (or any, when `firedOnly` is false) and matches; the scan goes on
  // in the step jumped to.
  template <class Match>
  void jumpOn(eTutorialFunction code, Match match, bool firedOnly = true);
  void jumpOn(eTutorialFunction code);
  // Whether the current step has a function of the code, fired or not.
  bool hasFunction(eTutorialFunction code) const;
  bool hasFiredFunction(eTutorialFunction code) const;
  // Answers the check: true, or false with the refusal counted.
  bool gate(bool allowed);
  static void countInvalidClick();
  // Whether the current step allows the heroine's action; `waiting` is the
  // waiting function it satisfies (null when allowed without a jump).
  bool matchDorovAction(ACTION* action, const TUTORIAL_FUNCTION** waiting);

  swtAssetManager* mAssetManager;
  clsTutorialLevelServices* mLevel;
  QL51::TWindow* mParent = nullptr;
  swtString mFile;
  bool mEnabled = false;
  std::vector<TUTORIAL_STEP> mSteps;
  std::vector<TUTORIAL_OBJECT> mObjects;
  int mCurrentStep = 0;
  int mStepTime = 0;
  bool mPauseGame = false;
  bool mActorCanComeIn = false;
  int mActorId = -1;
  float mBobPhase = 0;
  bool mEventMode = false;
  bool mEventModeBlocksActors = false;
  bool mContextual;
  bool mHungryMode = false;
  bool mCanDragDropProp = true;
  bool mActorsLoseHearts = false;
  bool mAuntDodirLosesPatience = true;
  bool mSkipAskForFood = false;
  std::vector<eSceneItem> mGlowKinds;
  // The windows hidden by stepAside, shown again when it ends.
  std::vector<QL51::TWindow*> mAsideWindows;
};
