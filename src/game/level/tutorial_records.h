#pragma once
// A loaded tutorial script as records: its objects (images, buttons and
// integers), its steps and the functions of each step, with the codes of
// the 64 functions the script language has.

#include <cstdint>
#include <vector>

#include "game/data/scene_item.h"
#include "razu5/application/swt_string.h"

namespace QL51 {
class TText;
class TWindow;
}  // namespace QL51

enum eTutorialObjectType : int32_t {
  TUTORIAL_OBJECT_IMAGE = 1,
  TUTORIAL_OBJECT_BUTTON = 2,
  TUTORIAL_OBJECT_INTEGER = 3,
};

enum eTutorialFunction : int32_t {
  TF_NONE = 0,
  TF_SETTEXT = 1,
  TF_SETPOSITION = 2,
  TF_SETALPHA = 3,
  TF_SHOW = 4,
  TF_NEXTSTEP = 5,
  TF_PAUSEGAME = 6,
  TF_ENDTUTORIAL = 7,
  TF_ADDTIME = 8,
  TF_WAITFORBUTTON = 9,
  TF_WAITFORACTOR = 10,
  TF_WAITFORROSIE = 11,
  TF_WAITFORMINIGAME = 12,
  TF_WAITSTARTFILMING = 13,
  TF_WAITFINISHFILMING = 14,
  TF_WAITSCENECLEAN = 15,
  TF_WAITSELECTOBJECT = 16,
  TF_ACTORCANCOMEIN = 17,
  TF_ANIMATION = 18,
  TF_WAITFOREVENT = 19,
  TF_WAITACTORASKFOR = 20,
  TF_WAITCOLORNOTMATCH = 21,
  TF_WAITCOLORMATCH = 22,
  TF_WAITACTORHALFHEART = 23,
  TF_WAITROSIECANTPICKUP = 24,
  TF_WAITROSIECANTDOSTATION = 25,
  TF_INCREMENT = 26,
  TF_DECREMENT = 27,
  TF_COMPARESAME = 28,
  TF_ACTORRECEIVEFOOD = 29,
  TF_ACTORRECEIVEDRINK = 30,
  TF_FANAPPEAR = 31,
  TF_FANTIMEOUT = 32,
  TF_WAITFORFANTOACTOR = 33,
  TF_CRITICAPPEAR = 34,
  TF_WAITFORCRITIC = 35,
  TF_CRITICASKFOR = 36,
  TF_CRITICRECEIVEFOOD = 37,
  TF_HIDEPROPS = 38,
  TF_HELPERFREEHAIR = 39,
  TF_HELPERFREEMAKEUP = 40,
  TF_HELPERFREECOOK = 41,
  TF_WAITAUNTASKFORCAMERA = 42,
  TF_WAITAUNTASKFORCLEAN = 43,
  TF_WAITAUNTASKFORPROPS = 44,
  TF_WAITAUNTASKFORATTENTION = 45,
  TF_WAITDRAGDROPPROP = 46,
  TF_HUNGRYMODE = 47,
  TF_CALLFAN = 48,
  TF_CALLCRITIC = 49,
  TF_DRAGDROPPROP = 50,
  TF_WAITACTIVATEMINIGAME = 51,
  TF_ACTORSLOSEHEARTS = 52,
  TF_AUNTETHELLOSEPATIENCE = 53,
  TF_SETGLOW = 54,
  TF_WAITFORBROKEN = 55,
  TF_WAITFORREPARING = 56,
  TF_WAITTOBUYSOMETHING = 57,
  TF_BREAKFURNITURE = 58,
  TF_WAITFORROSIEPICKUPDRINK = 59,
  TF_WAITFORROSIEPICKUPFOOD = 60,
  TF_SETGLOWSTAR = 61,
  TF_SKIPASKFORFOOD = 62,
  TF_BUYWINDOWACTIVE = 63,
  TF_BUYWINDOWINACTIVE = 64,
};

// One tutorial object. Functions refer to objects by their index in the
// tutorial's object list, which only grows while the file is read, so a
// reference stays valid however the list reallocates.
struct TUTORIAL_OBJECT {
  swtString name;
  eTutorialObjectType type = TUTORIAL_OBJECT_IMAGE;
  // The image or button window; null for an integer. Owned by the window
  // that adopted it, or by the tutorial when no window was there to adopt it
  // (`ownWindow`).
  QL51::TWindow* window = nullptr;
  bool ownWindow = false;
  // Position in pixels last reached by "setposition"; an integer's value.
  int32_t x = 0;
  int32_t y = 0;
  int32_t alpha = 0;
  QL51::TText* text = nullptr;
  QL51::TText* nextText = nullptr;
  bool bobbing = false;
  int32_t bobX = 0;
  int32_t bobY = 0;
  bool bobHorizontal = false;
};

struct TUTORIAL_FUNCTION {
  eTutorialFunction type = TF_NONE;
  // Index into the tutorial's objects; -1 for none.
  int32_t object = -1;
  int32_t time = 0;
  bool active = false;
  swtString text;
  int32_t x = 0;
  int32_t y = 0;
  int32_t value = 0;
  bool flag = false;
  eSceneItem action = SCENE_ITEM_NONE;
  eSceneItem place = SCENE_ITEM_NONE;
  int32_t gotoId = -1;
  bool flag2 = false;
};

struct TUTORIAL_STEP {
  int32_t id = 0;
  std::vector<TUTORIAL_FUNCTION> functions;
};
