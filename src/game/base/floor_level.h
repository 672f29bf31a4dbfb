#pragma once
// What the floor's stations, makers and characters ask of the level they
// stand in: the game's data, its object list, scoring, the scene flow and
// the hooks its tutorial listens to. The level answers it; between levels
// there is none. A level registers itself for its lifetime, so objects made
// without a level pointer (makers, the hungry man) find the current one.

#include <cstdint>

#include "razu5/application/swt_string.h"

class clsFurniture;
class clsObject;
class clsPlayer;
class clsStationActor;
class gmSpindrell;
struct dtLevel;
struct dtSceneriesItems;
struct dtSceneriesObjects;
enum eScoreEvents : int32_t;

class clsFloorLevel {
 public:
  // The level now on the floor, null when none.
  static clsFloorLevel* current();

  clsFloorLevel(const clsFloorLevel&) = delete;
  clsFloorLevel& operator=(const clsFloorLevel&) = delete;

  // The game object whose tables the look-ups read.
  virtual gmSpindrell* getGame() = 0;
  // The current player, null when there is none.
  virtual clsPlayer* getPlayer() = 0;
  // The upgrade store runs the floor in store mode: nothing respawns.
  virtual bool isStoreMode() = 0;
  // A bonus or end-game level is running.
  virtual bool isPlayingBonus() = 0;
  // The record of the level being played, null when none.
  virtual dtLevel* getDataLevel() = 0;

  // The level takes ownership, updates and draws the object.
  virtual void addToObjectList(clsObject* object) = 0;
  // Each makes, places and lists an object for the record; null when the
  // level makes none of that kind.
  virtual clsObject* addObject(dtSceneriesObjects* object) = 0;
  virtual clsObject* addItem(dtSceneriesItems* item) = 0;
  // Whether an object of the record's kind stands exactly at its place.
  virtual bool checkItem(dtSceneriesItems* item) = 0;

  // Non-zero when points were scored (a score text is then due).
  virtual int selectScoreEvent(eScoreEvents event, float factor, int points) = 0;
  virtual void addScoreText(int x, int y, int score, int size, swtString text, int size2) = 0;
  virtual int getLastScore() = 0;
  virtual swtString getLastScoreText() = 0;

  // The scene flow the scene set drives.
  virtual void cancelCurrentScene() = 0;
  virtual void prepareNextSceneSet() = 0;
  virtual void sceneSetFilmed() = 0;

  // A numbered sound effect of the game.
  virtual void playSound(int effect) = 0;
  // The tutorial's hooks; nothing happens while no tutorial runs.
  virtual void onBrokenFurniture(clsFurniture* furniture) = 0;
  virtual void onStartReparing(clsFurniture* furniture) = 0;
  // The actor the wardrobe mini-game dresses, null when it is closed.
  virtual clsStationActor* getWardrobeMinigameActor() = 0;
  // Whether a running tutorial keeps waiting on the floor from costing
  // anything (its actors lose no hearts while it teaches): the hungry man
  // does not fall asleep meanwhile either.
  virtual bool tutorialHoldsWaiting() { return false; }

 protected:
  clsFloorLevel();
  virtual ~clsFloorLevel();
};
