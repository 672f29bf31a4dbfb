#pragma once
// Folder game/level: the level and its variants (bonus, end game, store, tutorial).
// One playable studio level: it owns every object, station and character of
// the floor, builds them from the current location's data and the player's
// upgrades, lets the actors in over time, runs the floor, books every score
// event into the game object's result block and ends won, lost or cancelled.
// Built in store mode it is the floor the upgrade store shows; the bonus
// levels and the end-of-game level derive from it.
//
// It is the level both halves of the floor ask for: the stations through
// `clsFloorLevel`, the actors through `clsActorLevel`. The actors sit at
// places (`clsActorPlace`) and the stations hold actors (`clsStationActor`);
// the level keeps one of each per station and per actor (cls_level_places.h)
// so that the two halves meet.
//
// The results (score, goals, the score card's categories and the judges'
// counters) live in the game object, so the static getters answer also after
// the level object is deleted, which happens before the score card opens.
//
// Sources: cls_level.cpp (pieces, look-ups, destruction),
// cls_level_construction.cpp, cls_level_characters.cpp, cls_level_loop.cpp,
// cls_level_actors.cpp (arrival, fans, critics, leaving), cls_level_scenes.cpp,
// cls_level_scoring.cpp.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/base/floor_level.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/scene/character_floor_services.h"
#include "game/level/score_events.h"
#include "game/level/tutorial_lessons.h"
#include "game/level/tutorial_level_services.h"
#include "game/scene/actor_floor_services.h"
#include "game/scene/refused_touch_signs.h"
#include "minigame/minigame_level_services.h"
#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game_level.h"

class clsFurniture;
struct ACTION;
class clsLevelPlace;
class clsLevelStationActor;
class clsLevelScreen;
class clsObject;
class clsObjectColor;
class clsObjectList;
class clsObjectMaker;
class clsObjectRepair;
class clsObjectText;
class clsSceneActor;
class clsSceneAuntDodir;
class clsSceneChairStation;
class clsSceneCritic;
class clsSceneDorov;
class clsSceneFan;
class clsSceneHelperCleaner;
class clsSceneHelperCook;
class clsSceneHelperHair;
class clsSceneHelperMakeup;
class clsSceneHungryman;
class clsSceneMonitor;
class clsSceneSet;
class clsSceneWaitChair;
class clsSceneWardrobe;
class clsSceneWriter;
class clsSpline;
class clsText;
class clsTutorialLevel;
class gmCast;
class clsWalkingPerson;
class gmSpindrell;
class swtAnimation;
class swtClip;
class swtSprite;

class clsLevel : public swtGameLevel,
                 public clsFloorLevel,
                 public clsActorLevel,
                 public clsCharacterLevel,
                 public clsTutorialLevelServices,
                 public clsMinigameLevel {
 public:
  // The scene id that makes a level a season finale.
  static constexpr int CLIMAX_SCENE_ID = 9999;

  clsLevel(gmSpindrell* game, int levelIndex, bool storeMode);
  ~clsLevel() override;

  // ---- Life cycle and loop (cls_level_loop.cpp)
  void onStart() override;
  // Going to the background pauses the level and opens the pause dialog
  // over it while it is played; a level that is over and the store's floor
  // only pause, and go on when the game comes back.
  void onPause(bool paused) override;
  // Escape opens the pause dialog once two seconds are played, while the
  // game state "pause" reads "0".
  bool onKeyDown(char key, unsigned int flags) override;
  // The level is over (its end, or Aunt Dodir's shut-down, under way): its
  // score card is to come, which nothing may skip by restarting or
  // leaving the level.
  bool isOver() const { return mLevelEnding || mLevelCancelled; }
  // The developer's ends (the level cheat's tap, the cheat mode's keys):
  // won at the goal (end state 1) or the expert goal (0), or lost (2) with
  // the score as it is below the goal. The level ends by its own end, as
  // its last scene would end it: over at once, its card next. Nothing
  // happens to a level already over.
  virtual void endAsDeveloper(int endState);
  void update(int ms) override;
  // Draws the floor's objects in depth order.
  void postRender() override;
  virtual void onMenuPause();
  // The tutorial's skip; also taken when a level has no tutorial.
  void skipTutorial() override;
  virtual void updateHud();
  void cancelLevel() override;
  void closeMinigame() override { mMinigameOpen = false; }
  // Refused on load: the data lacks what the level needs (a line named it);
  // such a level builds nothing and sends the player back to the map.
  bool isRefused() const { return mRefused; }

  // ---- Actors, fans and critics (cls_level_actors.cpp)
  void checkActorEnter(int ms);
  // Hides an actor waiting at the door whose performer is shown already.
  void showWaitingActors();
  bool isActorStuck(clsSceneActor* actor, std::vector<clsSceneActor*>& visited);
  void checkActorsGotStuck() override;
  bool noCurrentSceneActorsAvailable();
  void onActorHungry(clsSceneActor* actor) override;
  void onActorOnion() override;
  void onActorIsHalfHeart() override;
  void onActorLeave(clsSceneActor* actor) override;
  void activateMinigame() override;
  void addFan(bool forced) override;
  void addCritic() override;
  void removeFan(clsSceneFan* fan) override;
  void removeCritic(clsSceneCritic* critic) override;

  // ---- The scene cycle (cls_level_scenes.cpp)
  void actorReadyToSet(clsSceneActor* actor) override;
  void prepareNextSceneSet() override;
  void sceneSetFilmed() override;
  void cancelCurrentScene() override;
  void removeTheActorsFromScene(const dtScenes* scene);
  int getCurrentMonitorsScene() override;
  int getCurrentSceneId() override { return mCurrentSceneId; }
  int getSceneCount() override { return mScenesStarted; }
  clsActorSceneSet* getCurrentSceneSet() override;

  // ---- Scoring (cls_level_scoring.cpp)
  virtual int selectScoreEvent(eScoreEvents event, float factor, int value) override;
  // The actors name events by number; the same booking.
  int selectScoreEvent(int event, float factor, int value) override {
    return selectScoreEvent(eScoreEvents(event), factor, value);
  }
  virtual void addText(int x, int y, swtString text, int size);
  void addScoreText(int x, int y, int value, int valueSize, swtString text, int textSize) override;
  int getLastScore() override;
  swtString getLastScoreText() override;
  void addUnhappyCritic() override;
  void addScriptDeliveredCorrectly() override;
  void addJuiceDelivered() override;
  void addUsedTrashCan() override;
  const std::vector<clsText*>& getTexts() const { return mTexts; }

  // Read from the game object's result block, also between levels.
  static int getLevelScore();
  static int getLevelScoreScenesShots();
  static int getLevelScoreScenesShotsCount();
  static int getLevelScoreColorMatch();
  static int getLevelScoreColorMatchCount();
  static int getLevelScoreChaining();
  static int getLevelScoreExtras();
  static int getLevelScoreUnhappyActors();
  static int getLevelScoreUnhappyActorsCount();
  static int getLevelScoreScenesLost();
  static int getLevelScoreScenesLostCount();
  static int getLevelScoreSeasonFinale();
  static bool getLevelSeasonFinaleEnable();
  static int getLevelGoal();
  static int getLevelExpert();
  // The value the judge of that id compares; 0 for an unknown judge or
  // without a game.
  static int getJudgeValue(int judgeId);
  // How many of the cook, hair and makeup helpers the level had.
  static int getHelpersCount();
  // The record of the level being played (the game object's level index in
  // the current location); null when there is no game or no such level.
  static dtLevel* getCurrentDataLevel();

  // ---- Pieces (cls_level.cpp)
  clsFurniture* addFurniture(dtSceneriesFurnitures* record);
  clsObject* addItem(dtSceneriesItems* record) override;
  clsObject* addObject(dtSceneriesObjects* record) override;
  bool checkItem(dtSceneriesItems* record) override;
  void addToObjectList(clsObject* object) override;
  void removeItem(clsObject* object) override;
  int wardrobesCount() override { return int(mWardrobes.size()); }
  int hairStationCount() override { return int(mHairStations.size()); }
  int makeupStationCount() override { return int(mMakeupStations.size()); }

  // ---- What the floor asks of its level
  gmSpindrell* getGame() override { return mGame; }
  clsPlayer* getPlayer() override;
  bool isStoreMode() override { return mStoreMode; }
  bool isPlayingBonus() override;
  dtLevel* getDataLevel() override;
  void playSound(int effect) override;
  void playSoundEffect(int effect) override { playSound(effect); }
  void onBrokenFurniture(clsFurniture* furniture) override;
  void onStartReparing(clsFurniture* furniture) override;
  clsStationActor* getWardrobeMinigameActor() override;
  bool tutorialHoldsWaiting() override;
  // Null while the level has no tutorial (none in its data, or its file
  // missing): every gate then lets the player do what the floor allows.
  clsActorTutorial* getTutorial() override;

  // The place an actor is seated at for that station (null for none), and
  // the actor a station holds.
  clsActorPlace* placeOf(clsFurniture* furniture);
  clsSceneActor* actorOf(clsStationActor* held);
  clsStationActor* stationActorOf(clsSceneActor* actor);
  clsFurniture* furnitureOf(clsActorPlace* place);
  // The location's set dressed on the scene set, null when none.
  dtSet* getSetRecord() const;

  // ---- What a level built at that index stands on its floor: the rules
  // construction follows, which the store's opening test reads as well.
  // A furniture placement made into a station (kinds 3 to 9).
  static bool furnitureStands(const dtSceneriesFurnitures& placement, int levelIndex, bool storeMode);
  // An item placement made into an item or a maker.
  static bool itemStands(const dtSceneriesItems& placement, int levelIndex, bool storeMode);
  // A helper: free in the level's record, hired (the class-wide switch) or,
  // for the store's floor, one the coming level lets the player hire.
  static bool helperStands(bool free, bool hired, bool canBuy, bool storeMode);

  // ---- What tests and the screens read
  clsObjectList* getObjectList() const { return mObjectList; }
  const std::vector<clsSceneActor*>& getActors() const { return mActors; }
  const std::vector<clsSceneActor*>& getCast() const { return mCast; }
  const std::vector<clsSceneActor*>& getSceneActors() const { return mSceneActors; }
  const std::vector<clsObject*>& getProps() const { return mProps; }
  const std::vector<clsObjectColor*>& getScripts() const { return mScripts; }
  const std::vector<clsObject*>& getCleanItems() const { return mCleanItems; }
  const std::vector<clsObjectMaker*>& getMakers() const { return mMakers; }
  const std::vector<clsObject*>& getGarbageCans() const { return mGarbageCans; }
  const std::vector<clsSceneWardrobe*>& getWardrobes() const { return mWardrobes; }
  const std::vector<clsSceneChairStation*>& getHairStations() const { return mHairStations; }
  const std::vector<clsSceneChairStation*>& getMakeupStations() const { return mMakeupStations; }
  const std::vector<clsFurniture*>& getActorChairs() const { return mActorChairs; }
  const std::vector<clsFurniture*>& getStarChairs() const { return mStarChairs; }
  const swtAnimation* getClimaxSceneAnim() const { return mClimaxSceneAnim; }
  const std::vector<clsSceneWaitChair*>& getWaitChairs() const { return mWaitChairs; }
  const std::vector<clsSceneFan*>& getFans() const { return mFans; }
  const std::vector<clsSceneCritic*>& getCritics() const { return mCritics; }
  const std::vector<dtLevelScene>& getSceneQueue() const { return mSceneQueue; }
  clsSceneSet* getSceneSet() const { return mSceneSet; }
  clsObjectRepair* getCamera() const { return mCamera; }
  clsSceneHungryman* getHungryman() const { return mHungryman; }
  clsSceneMonitor* getMonitor() const { return mMonitor; }
  clsObjectText* getSlateText() const { return mSlateText; }
  int getLevelIndex() const { return mLevel; }
  int getSetIndex() const { return mSetIndex; }
  int getPlayTime() const { return mPlayTime; }
  int getActorsEntered() const { return mActorsEntered; }
  int getActorEnterTimer() const { return mActorEnterTimer; }
  int getGoalSummaryTimer() const { return mGoalSummaryTimer; }
  int getFanTimer() const { return mFanTimer; }
  int getFanInterval() const { return mFanInterval; }
  int getCriticTimer() const { return mCriticTimer; }
  int getCriticInterval() const { return mCriticInterval; }
  int getEndTimer() const { return mEndTimer; }
  bool isLevelEnding() const { return mLevelEnding; }
  bool isLevelCancelled() const { return mLevelCancelled; }
  bool isGoalReached() const { return mGoalReached; }
  bool isExpertReached() const { return mExpertReached; }
  const dtScoreEvents& getLastScoreEvent() const { return mLastScoreEvent; }
  void setSpeedFactor(float factor) { mSpeedFactor = factor; }
  // ---- What the bonus content's tests read (cls_bonus_level.h)
  // The pigeon of special feature 8, null without the feature.
  swtAnimation* getPigeon() const { return mPigeonAnim; }

  // ---- The characters (cls_level_characters.cpp)
  clsCharacterTutorial* getCharacterTutorial() override;
  clsSceneActor* getSeatedActor(clsFurniture* station) override;
  clsSceneActor* getFloorActor(int actorId) override;
  clsSceneActor* getSceneActor(int actorId, int sceneId) override;
  void playSoundVariant(int effect, int variant) override;
  clsSceneDorov* getDorov() const { return mDorov; }
  clsSceneAuntDodir* getAuntDodir() const { return mAuntDodir; }
  clsSceneWriter* getWriter() const { return mWriter; }
  clsSceneHelperCook* getHelperCook() const { return mHelperCook; }
  clsSceneHelperHair* getHelperHair() const { return mHelperHair; }
  clsSceneHelperMakeup* getHelperMakeup() const { return mHelperMakeup; }
  clsSceneHelperCleaner* getHelperCleaner() const { return mHelperCleaner; }

  // ---- Touch input (cls_level_input.cpp)
  bool onMouseDown(int x, int y) override;
  bool onMouseMove(int x, int y) override;
  bool onMouseUp(int x, int y) override;
  // Code 0 empties the heroine's queue; nothing else is sent by a touch
  // screen.
  bool onExtendedMouseEvent(int x, int y, int code) override;
  clsObject* getGrabbed() const { return mGrabbed; }
  clsSceneActor* getWardrobeActor() const { return mWardrobeActor; }
  // A touch the floor does not take: the "no" sign over what refused it.
  void showTouchRefused(clsObject* refusing);
  const clsRefusedTouchSigns& getRefusedTouchSigns() const { return mRefusedTouchSigns; }
  bool isMouseDown() const { return mMouseDown; }

  // ---- The heroine's actions (cls_level_heroine_actions.cpp)
  void updateDorov();

  // ---- Highlights, cursor and drawing (cls_level_drawing.cpp)
  void setItemsGlow();
  void clearItemsGlow();
  void setFurnitureGlow();
  void clearFurnituresGlow();
  void updateMouseCursor();
  // The cursor last chosen ("rure_cursor_click" before any).
  const swtString& getCursorName() const { return mCursorName; }
  // The number frame each queued touch action shows, in queue order (0 to
  // 8, the last repeated past nine).
  std::vector<int> getMarkerFrames();
  // The same for another walker's queue (the end game's cook).
  std::vector<int> getMarkerFrames(clsWalkingPerson* walker);
  // Where each queued touch's marker stands, with its number frame.
  struct QueueMarker {
    int frame;
    float x, y;
  };
  std::vector<QueueMarker> getQueueMarkers(clsWalkingPerson* walker);

  static bool HELPER_COOK_ENABLE;
  static bool HELPER_HAIR_ENABLE;
  static bool HELPER_MAKEUP_ENABLE;
  static swtString tutorialGarbage;
  static swtString tutorialHandsFull;
  static swtString tutorialHalfHeart;
  static swtString tutorialOnion;
  static swtString tutorialMinigame;

  // ---- The tutorials and the mini-games (cls_level_tutorial.cpp)
  // The skip button's command ("gfn_skipTutorialLevel"): the player ended
  // the tutorial.
  void skipTutorialButton();
  // The first-time lesson of that kind, unless the player has had it.
  void startLesson(eTutorialLesson lesson);
  clsTutorialLevel* getMainTutorial() const { return mTutorial; }
  const clsTutorialLevel* getLesson(eTutorialLesson lesson) const;
  // Whether a lesson's panel (a first-time lesson's or the level's own)
  // holds the floor still: a touch on the floor then does nothing.
  bool lessonHoldsFloor() const;
  void setPropBlink(int propId, bool blink) override;
  void setScriptBlink(int colourId, bool blink) override;
  void setPropHide(bool hide) override;
  void setObjectGlow(eSceneItem kind, bool glow) override;
  void setObjectGlowStar(eSceneItem kind, bool glow) override;
  void breakFurniture(eSceneItem kind) override;
  void enableFreeHelper(eSceneItem helper) override;
  void setHungrymanRestPosition(int positionId) override;
  bool isPropOfCurrentSet(int propId, const swtString& name) override;
  int getCriticState(clsObject* critic) override;
  bool checkMinigameFinish(clsSceneActor* actor) override;
  void onMinigameFinish(clsSceneActor* actor) override;
  dtSet* getCurrentDataSet() override { return getSetRecord(); }
  clsMinigameTutorial* makeMinigameTutorial(const swtString& file, QL51::TWindow* parent) override;
  bool isMinigameOpen() const { return mMinigameOpen; }

 protected:
  // Escape opens the pause dialog once the level has run 2000 ms and no
  // pause is open; true for Escape whether it opened or not. Every kind of
  // level shares it; the developer keys are each kind's own.
  bool pauseOnEscape(char key);
  // The record's scenes that have roles to film, in order; each other one
  // is named in a line and left out (no actor would ever come for it, and
  // the level would never end).
  std::vector<dtLevelScene> playableScenes(const dtLevel* record) const;
  // The depth of an object at its place: its bottom edge plus the offset.
  static void applyDepthRule(clsObject* object, int offsetDepth);
  // The level screen, null while none shows the level.
  clsLevelScreen* screen() const;
  void runScript(const char* text);
  // The heroine's multiplier for a chained event (1 without a chain).
  virtual int heroineChainBonus(eScoreEvents event);
  // The window that adopts a first-time lesson's panel: null for the level
  // screen, under whatever the level's screen script lays over it.
  virtual QL51::TWindow* lessonWindow() { return nullptr; }

  gmSpindrell* mGame = nullptr;
  dtLocation* mLocation = nullptr;
  int mLevel = 0;
  int mSetIndex = 0;
  bool mStoreMode = false;
  bool mRefused = false;
  bool mRefusalSent = false;

  swtSprite* mClimaxGiftButton = nullptr;
  swtAnimation* mClimaxSceneAnim = nullptr;
  // The finale's clapperboard: ms it has been shown on the running floor.
  int mClimaxBoardShownMs = 0;
  static const int kClimaxBoardMs = 3000;
  swtAnimation* mClimaxObjectAnim = nullptr;
  swtAnimation* mPigeonAnim = nullptr;
  int mPigeonTimer = 0;
  std::vector<clsSpline> mPigeonPaths;
  int mPigeonPath = -1;
  int mActorEnterTimer = 0;
  int mGoalSummaryTimer = 0;

  clsObjectList* mObjectList = nullptr;
  std::vector<clsObject*> mProps;
  std::vector<clsObjectColor*> mScripts;
  std::vector<clsObject*> mCleanItems;
  std::vector<clsObject*> mOnions;
  std::vector<clsObject*> mGarbageCans;
  std::vector<clsObjectMaker*> mMakers;
  std::vector<clsSceneWardrobe*> mWardrobes;
  std::vector<clsSceneChairStation*> mHairStations;
  std::vector<clsSceneChairStation*> mMakeupStations;
  std::vector<clsFurniture*> mActorChairs;
  std::vector<clsFurniture*> mStarChairs;
  std::vector<clsSceneWaitChair*> mWaitChairs;
  std::vector<clsSceneCritic*> mCritics;
  std::vector<clsSceneFan*> mFans;
  clsSceneMonitor* mMonitor = nullptr;
  clsSceneSet* mSceneSet = nullptr;
  clsObjectRepair* mCamera = nullptr;
  clsSceneDorov* mDorov = nullptr;
  clsSceneHungryman* mHungryman = nullptr;
  clsSceneAuntDodir* mAuntDodir = nullptr;
  clsSceneWriter* mWriter = nullptr;
  std::vector<clsSceneActor*> mActors;
  std::vector<clsSceneActor*> mSceneActors;
  clsObject* mGrabbed = nullptr;
  clsSceneActor* mWardrobeActor = nullptr;
  swtAnimation* mHairFx = nullptr;
  swtAnimation* mMakeupFx = nullptr;
  swtAnimation* mWardrobeFx = nullptr;
  clsSceneHelperCook* mHelperCook = nullptr;
  clsSceneHelperHair* mHelperHair = nullptr;
  clsSceneHelperMakeup* mHelperMakeup = nullptr;
  clsSceneHelperCleaner* mHelperCleaner = nullptr;
  clsObjectText* mSlateText = nullptr;
  clsObject* mActorsQueueObject = nullptr;
  bool mLevelEnding = false;
  bool mLevelCancelled = false;
  std::vector<clsSceneActor*> mCast;
  int mFinalePositions[9][2] = {};
  int mEndTimer = 0;
  float mSpeedFactor = 1.0f;
  bool mShutdownStarted = false;
  bool mEndSoundPlayed = false;
  std::vector<dtLevelScene> mSceneQueue;
  int mCurrentSceneId = -1;
  dtScenes* mCurrentScene = nullptr;
  bool mMouseDown = false;
  int mMouseX = 0;
  int mMouseY = 0;
  bool mGoalReached = false;
  bool mExpertReached = false;
  int mActorsEntered = 0;
  int mScenesStarted = 0;
  bool mPropsHidden = false;
  int mFanInterval = 0;
  int mFanTimer = 0;
  int mFanPatience = 0;
  int mFanChance = 0;
  int mCriticInterval = 0;
  int mCriticTimer = 0;
  int mMaxCritics = 2;
  int mMinigameDelay = 0;
  bool mMinigameOpen = false;
  int mPlayTime = 0;
  // The level's tutorial, owned by the level; null without one.
  clsTutorialLevel* mTutorial = nullptr;
  swtSprite* mCheck1 = nullptr;
  swtSprite* mCheck2 = nullptr;
  std::vector<clsText*> mTexts;
  dtScoreEvents mLastScoreEvent;

 private:
  // ---- Construction steps (cls_level_construction.cpp)
  // Whether the data holds what the level needs; each gap gets a line
  // naming the level and the missing record.
  bool validateData(const dtLevel* record, const gmCast& cast);
  void makeActors(dtLevel* record, const gmCast& cast);
  void makeScenery(dtLevel* record);
  void makeStarStations();
  void makeHungryman(dtLevel* record);
  void makeEffectsAndMetrics(dtLevel* record);
  void makePigeon();

  // ---- The characters (cls_level_characters.cpp): the one place that
  // makes and calls the heroine, Aunt Dodir, the writer, the helpers, the
  // fan and the critic.
  void makeCharacters(dtLevel* record);
  clsSceneFan* makeFan(clsSceneActor* actor, int patience);
  clsSceneCritic* makeCritic(int x, int y);
  bool heroineIsWorking();
  void heroineUpdate();
  void heroineEndLevel(bool won);
  void heroineClearActions();
  bool heroineHolds(clsObject* object);
  void heroineForget(clsObject* object);
  void heroineEndFilming();
  void heroineFree();
  void auntDodirFinishLevel();
  bool auntDodirIsShutdown();
  void auntDodirTakeScene();
  void auntDodirReset(bool askForClean);
  void auntDodirSetAngry();
  // Angry after a lost scene, or shutting the studio down.
  bool auntDodirIsAngry();
  void cleanerForceClean();
  void cookTakeHungryActor(clsSceneActor* actor);

  // ---- Loop steps (cls_level_loop.cpp)
  void updateMinigames(int ms);
  void updateVisitors(int ms);
  void updateTexts(int ms);
  void detectEnd();
  // Both the end of the end sequence and the cancelled end.
  void finishLevel(bool cancelled);
  void closeStationStreaks();
  void updateEffects(int ms);
  void sendRefusalOnce();

  // ---- Scene steps (cls_level_scenes.cpp)
  void applySceneSettings(const dtLevel* record, bool climax);
  // The season finale: the climax scene's props, roles, gift and costumes,
  // made once when the level is built.
  void configureClimaxScene(dtLevel* record);
  void startSeasonFinale();
  void endClimaxAnimation();

  // ---- Touch input, actions and drawing (cls_level_input.cpp,
  // cls_level_heroine_actions.cpp, cls_level_drawing.cpp)
  // Queues the heroine's action on the target; false when she refused it
  // (a full queue, the level's end).
  bool sendHeroine(clsObject* target, int sound);
  // A tap on a thing the heroine cannot do an errand for: its "no" sign,
  // nothing queued.
  void refuseTouch(clsObject* refusing);
  // What the heroine will hold once the errands queued so far are done, as
  // the floor stands now (cls_level_errands.cpp).
  struct HeldAfterErrands {
    int scripts = 0, food = 0, drinks = 0, onions = 0, others = 0;
    // The actors a queued errand serves.
    std::vector<const clsSceneActor*> served;
    int count() const;
    // Into a free hand, when one is left.
    void take(int kind);
    // Whether a walk to the actor queued after these errands would serve it.
    bool serves(clsSceneActor* actor) const;
    void giveTo(clsSceneActor* actor);
  };
  HeldAfterErrands heroineHoldsAfterErrands();
  // The hands the errand to the target needs free when she gets there: 0,
  // 1 (she takes something) or 2 (her work there, a batch she cooks,
  // calming Aunt Dodir).
  int handsForErrand(clsObject* target);
  bool cookingThere(const ACTION* action, const clsObjectMaker* maker);
  // Whether her hands, as the errands before leave them, let her do it.
  bool handsAllowErrand(clsObject* target, const HeldAfterErrands& held);
  // Whether what she holds now already fills the hands it needs.
  bool handsFullNow(clsObject* target);
  // An errand her hands will be too full for: refused at the tap, and
  // when they are full already, her bubble and the lesson say what to do.
  void refuseForFullHands(clsObject* target);
  bool sendHeroineIfHandsAllow(clsObject* target, int sound);
  bool heroineQueueHas(const std::function<bool(const ACTION&)>& such);
  bool heroineGoesFor(const clsObject* thing);
  bool heroineFetchesDrink();
  void grabObject(clsObject* object, int sound);
  // Finger-down rules for Aunt Dodir's props alert; true when a prop is
  // held afterwards.
  bool offerPropsFromAlert();
  void onPropAccepted(clsObject* prop);
  void countMultitask();
  void dropActor(clsSceneActor* actor, bool& placed, bool& tried);
  void dropHungryman(bool& placed, bool& tried);
  void dropFan(clsSceneFan* fan, int x, int y, bool& placed, bool& tried);
  void startFilmingScene();
  bool sceneActorsStandOnTheSet();
  void lightStarPlaces(clsSceneActor* star);
  void showClimaxObjectAt(clsObject* prop);
  // The hands-full handling of the heroine's actions: the station form
  // (both hands needed) or the pick-up form (one hand needed).
  void heroineHandsFull(bool station);
  // Her hands-full bubble, and the tutorial's step and the first-time
  // lesson of that form: what to do with hands full.
  void tellHandsFull(bool station);
  // One pass's work on the front action; false when the action stays
  // queued.
  bool heroineActOn(ACTION* action);
  bool heroinePickUp(ACTION* action, clsObject* item);
  void tellTutorialsOfAction(ACTION* action);
  void drawMarkers();
  // Whether the tutorial keeps that kind lit.
  bool glowForced(int kind);

  swtClip* mCheckNumbers = nullptr;
  swtString mCursorName;
  clsRefusedTouchSigns mRefusedTouchSigns;
  // A star refused by a place that is not hers: the star chairs she takes
  // light up while its sign shows, the reason read on the floor.
  int mStarPlacesLitMs = 0;
  std::unique_ptr<clsCharacterTutorial> mCharacterTutorial;
  // ---- The bonus rounds and the end-of-game level (cls_bonus_level.cpp,
  // cls_end_game_level.cpp) run their own frames from the level's steps.
  friend class clsBonusLevel;
  friend class clsEndGameLevel;
  // ---- The end-of-game level's cook (cls_level_characters.cpp,
  // cls_level_drawing.cpp)
  // Makes the cook as a hired one is made, without his food maker.
  void makeHelperCook();
  // The markers of a walker's queued touches; the number stands
  // `numberLeft` game units left of the touch.
  void drawMarkers(clsWalkingPerson* walker, int numberLeft);
  // The makers' timers, over the figures in front of them.
  void drawMakerTimers();

  std::map<clsFurniture*, std::unique_ptr<clsLevelPlace>> mPlaces;
  std::map<clsSceneActor*, std::unique_ptr<clsLevelStationActor>> mStationActors;
  std::vector<dtSceneriesItems> mWriterScripts;

  // ---- The tutorials (cls_level_tutorial.cpp)
  void makeTutorial();
  void registerTutorialFunctions();
  // One frame of the lessons, then of the main tutorial; each may hold the
  // floor (ms 0) or add time.
  void updateTutorials(int& ms);
  void releaseTutorials();
  // The lessons by eTutorialLesson, owned; null until one starts.
  clsTutorialLevel* mLessons[5] = {};
  swtLuaGlobals mLuaGlobals;
};
