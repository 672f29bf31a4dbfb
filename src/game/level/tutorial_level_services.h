#pragma once
// What a running tutorial asks of the level it runs in: skipping the level's
// tutorial, the blinking, glowing and hiding of floor objects, breaking a
// station, calling a fan or a critic, the helpers it frees, the hungry man's
// rest place, and two look-ups (the current set's props, a critic's state).
// The level implements it; a tutorial made without a level (the mini-game
// windows, the hands-full and garbage lessons) does none of this.
// A mini-game window that hosts a tutorial implements the presets, which
// fix the look its lesson asks for.

#include "game/data/scene_item.h"
#include "razu5/application/swt_string.h"

class clsObject;

class clsTutorialLevelServices {
 public:
  virtual ~clsTutorialLevelServices() = default;

  // The level's (or the store's) skip of its main tutorial; "endtutorial"
  // of a main tutorial calls it.
  virtual void skipTutorial() = 0;
  // A prop of that id of the current scene set, or the scripts of that
  // colour id (-1 every script), start or stop blinking.
  virtual void setPropBlink(int propId, bool blink) = 0;
  virtual void setScriptBlink(int colourId, bool blink) = 0;
  virtual void setPropHide(bool hide) = 0;
  // Every object of the kind glows (or stops); the star form marks the
  // star stations.
  virtual void setObjectGlow(eSceneItem kind, bool glow) = 0;
  virtual void setObjectGlowStar(eSceneItem kind, bool glow) = 0;
  // Breaks the first free station of that kind; nothing for other kinds.
  virtual void breakFurniture(eSceneItem kind) = 0;
  // A fan at once (forced) and a critic now.
  virtual void addFan(bool forced) = 0;
  virtual void addCritic() = 0;
  // Frees the hair, makeup or cook helper for the level (the class-wide
  // helper switches); the kind is SCENE_ITEM_HELPER_HAIR, _MAKEUP or _COOK.
  virtual void enableFreeHelper(eSceneItem helper) = 0;
  // Moves the hungry man to his rest position of that number.
  virtual void setHungrymanRestPosition(int positionId) = 0;
  // Whether the prop list of the current scene set (in the location data)
  // holds a prop of that id under that name.
  virtual bool isPropOfCurrentSet(int propId, const swtString& name) = 0;
  // The critic's state (2: waiting to be served food); -1 when the object
  // is no critic.
  virtual int getCriticState(clsObject* critic) = 0;
};

// The wanted look a mini-game's lesson fixes while the window is set up.
class clsTutorialMinigamePresets {
 public:
  virtual ~clsTutorialMinigamePresets() = default;
  virtual void setWantedHair(int style) = 0;
  virtual void setWantedBeard(int beard) = 0;
  virtual void setWantedHairColor(int colour) = 0;
  virtual void setWantedEyes(int eyes) = 0;
  virtual void setWantedLips(int lips) = 0;
};
