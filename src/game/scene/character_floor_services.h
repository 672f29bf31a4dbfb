#pragma once
// What the floor's characters (the heroine, the helpers, Aunt Dodir, the
// visitors and the writer) ask of the level beyond what every floor object
// asks of it (`clsFloorLevel`): removing items they carried, the trash-can
// and critic counts, cancelling the level, letting go of visitors, the
// actor the level seated at a station, numbered sounds of a given variant
// and the hooks its tutorial listens to. The level being played registers
// itself as the current one for as long as it lives.

class clsFurniture;
class clsObject;
class clsSceneActor;
class clsSceneCritic;
class clsSceneFan;

// The tutorial's hooks the characters step on; the level hands out none
// while no tutorial runs.
class clsCharacterTutorial {
 public:
  virtual ~clsCharacterTutorial() = default;
  virtual void onDorovPickUpFood() = 0;
  virtual void onDorovPickUpDrink() = 0;
  virtual void onCleanScene() = 0;
  virtual void onAuntDodirAskForProps() = 0;
  virtual void onAuntDodirAskForCamera() = 0;
  virtual void onAuntDodirAskForClean() = 0;
  virtual void onAuntDodirAskForAttention() = 0;
  virtual bool canAuntDodirLosePatience() = 0;
  // The code names what the critic wants: 8 a waiting chair, 14 food.
  virtual void onCriticAskFor(int code) = 0;
  virtual void onCriticMoveTo(int code) = 0;
  virtual void onCriticReceiveFood() = 0;
  virtual void onFanTimeOut() = 0;
};

class clsCharacterLevel {
 public:
  // The level now on the floor, null when none.
  static clsCharacterLevel* current();
  // The tutorial of the level now on the floor, null when none.
  static clsCharacterTutorial* currentTutorial();

  clsCharacterLevel(const clsCharacterLevel&) = delete;
  clsCharacterLevel& operator=(const clsCharacterLevel&) = delete;

  // Null when the level runs no tutorial.
  virtual clsCharacterTutorial* getCharacterTutorial() = 0;
  // Takes a carried item off the floor: every queued action loses it and
  // the level's object list deletes it at its next update.
  virtual void removeItem(clsObject* item) = 0;
  // One more item thrown away.
  virtual void addUsedTrashCan() = 0;
  // A critic who cost points for the first time.
  virtual void addUnhappyCritic() = 0;
  // Ends the level as cancelled (the studio was shut down).
  virtual void cancelLevel() = 0;
  // A visitor is gone: the level lets go of him if he is being dragged and
  // drops him from its lists before his removal mark is set.
  virtual void removeCritic(clsSceneCritic* critic) = 0;
  virtual void removeFan(clsSceneFan* fan) = 0;
  // The actor the level seated at the station, null when none.
  virtual clsSceneActor* getSeatedActor(clsFurniture* station) = 0;
  // The actor on the floor played by that actor record, null when none.
  virtual clsSceneActor* getFloorActor(int actorId) {
    (void)actorId;
    return nullptr;
  }
  // The actor on the floor played by that actor record for that scene,
  // null when none.
  virtual clsSceneActor* getSceneActor(int actorId, int sceneId) {
    (void)actorId;
    (void)sceneId;
    return nullptr;
  }
  // A numbered sound effect of the game in that variant (0: one drawn).
  virtual void playSoundVariant(int effect, int variant) = 0;

 protected:
  clsCharacterLevel();
  virtual ~clsCharacterLevel();
};
