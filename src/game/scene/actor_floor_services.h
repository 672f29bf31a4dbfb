#pragma once
// What an actor asks of the floor around it: the place it sits at (a chair,
// a station or a scene set), the level that scores and counts for it, the
// level's tutorial, and the mini-game screens that may hold it. Each is the
// least the actor needs; the stations, the level and the tutorial implement
// them.

#include <cstdint>

#include "game/data/scene_item.h"
#include "razu5/application/swt_string.h"

class clsSceneActor;
struct dtColors;
struct dtLevel;
struct dtSet;
struct dtScoreEvents;

class clsActorSceneSet;

// A chair, a station or a scene set an actor can be seated at.
class clsActorPlace {
 public:
  virtual ~clsActorPlace() = default;
  virtual eSceneItem getPlaceKind() const = 0;
  // Seats the actor (null frees the place); the place's position becomes
  // the actor's rest position.
  virtual void setActor(clsSceneActor* actor) = 0;
  virtual bool isStarFurniture() const = 0;
  // Null for a place without a colour.
  virtual dtColors* getPlaceColor() const = 0;
  // The colour chain's bonus for an actor of that colour (0 none).
  virtual float getColorBonus(dtColors* colour) = 0;
  virtual float getPatienceFactor() const = 0;
  virtual float getWorkFactor() const = 0;
  // The scene set behind a place of kind 6, else null.
  virtual clsActorSceneSet* asSceneSet() { return nullptr; }
};

// A scene set as the actor sees it.
class clsActorSceneSet : public clsActorPlace {
 public:
  static constexpr int STATE_READY = 2;
  virtual void placeActor(clsSceneActor* actor) = 0;
  virtual bool needActor(clsSceneActor* actor) = 0;
  virtual int getState() const = 0;
  // The set record of the scene on it (its clothes), null when none.
  virtual dtSet* getDataSet() const = 0;
  clsActorSceneSet* asSceneSet() override { return this; }
};

// The hooks a running tutorial steps on with; each does nothing while no
// tutorial is active.
class clsActorTutorial {
 public:
  virtual ~clsActorTutorial() = default;
  virtual bool isHungryMode() = 0;
  virtual bool isSkipAskForFood() = 0;
  virtual bool canActorLoseHearts() = 0;
  virtual void onActorAskFor(int code) = 0;
  virtual void onActorReceiveFood() = 0;
  virtual void onActorReceiveDrink() = 0;
  virtual void onActorHalfHeart() = 0;
  virtual void onColorMatch() = 0;
  virtual void onColorNotMatch() = 0;
  virtual void onActorSetCurrentPlace(clsSceneActor* actor) = 0;
  virtual bool checkActorSetCurrentPlace(clsActorPlace* place) = 0;
  virtual bool checkActorSetCurrentPlaceMinigame(clsActorPlace* place) = 0;
};

// The level's services an actor uses. The level being played registers
// itself as the current one for as long as it lives.
class clsActorLevel {
 public:
  virtual ~clsActorLevel() = default;

  // Null while no level is played.
  static clsActorLevel* current();
  static void setCurrent(clsActorLevel* level);

  // Non-zero when points were scored (a score text is then due).
  virtual int selectScoreEvent(int event, float factor, int points) = 0;
  virtual void addScoreText(int x, int y, int score, int size, swtString text, int size2) = 0;
  virtual int getLastScore() = 0;
  virtual swtString getLastScoreText() = 0;
  virtual int hairStationCount() = 0;
  virtual int wardrobesCount() = 0;
  virtual int makeupStationCount() = 0;
  // -1 when the monitor shows none.
  virtual int getCurrentMonitorsScene() = 0;
  virtual dtLevel* getDataLevel() = 0;
  // The number of the scene being prepared.
  virtual int getSceneCount() = 0;
  // The scene id the level is playing (9999 for the season finale), -1 none.
  virtual int getCurrentSceneId() = 0;
  // Null when the level has no set in play.
  virtual clsActorSceneSet* getCurrentSceneSet() = 0;
  // Null when the level has no tutorial object.
  virtual clsActorTutorial* getTutorial() = 0;
  virtual void onActorHungry(clsSceneActor* actor) = 0;
  virtual void onActorOnion() = 0;
  virtual void onActorIsHalfHeart() = 0;
  virtual void onActorLeave(clsSceneActor* actor) = 0;
  // The actor's patience has just run out (before it loses its half heart
  // and waits again, or leaves).
  virtual void onActorPatienceOut(clsSceneActor*) {}
  virtual void checkActorsGotStuck() = 0;
  virtual void activateMinigame() = 0;
  virtual void actorReadyToSet(clsSceneActor* actor) = 0;
  virtual void addScriptDeliveredCorrectly() = 0;
  virtual void addJuiceDelivered() = 0;
  // One of the game's numbered sound effects.
  virtual void playSoundEffect(int effect) = 0;
};

// The actors the three mini-game screens hold: set when a station hands an
// actor to a mini-game, cleared by the screen when it lets the actor go.
struct clsActorMinigameSeats {
  static clsSceneActor* female;
  // The female mini-game runs at a hair station (else at a makeup station).
  static bool femaleHairStationMode;
  static clsSceneActor* male;
  static clsSceneActor* wardrobe;
  // The screen's climax-scene gift, read by the season finale's acting.
  static int climaxGiftId;
};
