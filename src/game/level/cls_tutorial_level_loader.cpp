// The tutorial's loader: the script file read into objects (with their
// windows), presets and steps.
#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "game/data/data_reading.h"
#include "game/level/cls_tutorial_button.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_function_reader.h"
#include "game/level/tutorial_level_services.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/game/swt_game.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/game_state.h"
#include "zv/image_window.h"
#include "zv/string_table.h"
#include "zv/tinyxml_loader.h"

namespace {

using gamedata::Int;
using gamedata::IsNamed;
using gamedata::Text;

// The XML loader's report function receives only a text, so load() leaves the file's name here
// before it starts to read.
swtString gFileOfReport;

// Writes two warnings: first the loader's own reason, then the file concerned and what follows
// from it.
void ReportFromTutorialLoader(const QL51::str& text) {
  QL51::zvWriteWarning(text);
  QL51::zvWriteWarning(swtString::getFormatted("tutorial %s cannot be read; the game runs without it", gFileOfReport));
}

}  // namespace

clsTutorialLevel::clsTutorialLevel(clsTutorialLevelServices* level, const swtString& file, bool contextual,
                                   QL51::TWindow* parent)
    : mAssetManager(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr),
      mLevel(level),
      mFile(file),
      mContextual(contextual) {
  // An empty name is a tutorial switched off on purpose.
  if (file.empty()) return;
  // A parent handed in wins over the game's host window. It has to be settled before load(),
  // because readObjects() hangs the windows on it and readPresets() looks for the mini-game
  // interface in it. It may stay null, and then the windows belong to this tutorial.
  mParent = parent;
  if (!mParent && swtApplication::mInstance && swtApplication::mInstance->getGame()) {
    mParent = swtApplication::mInstance->getGame()->hostWindow;
  }
  load(file);
}

// After endTutorial() the object list is empty, so nothing is deleted twice.
clsTutorialLevel::~clsTutorialLevel() {
  // Windows adopted by a window belong to the window tree, which may have
  // deleted them already (a screen closed before its level or store goes):
  // they are not touched. Only the ones nothing adopted are this
  // tutorial's own.
  for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
    if (it->ownWindow) delete it->window;
  }
}

// Each early return comes before mEnabled is set, so a file that cannot be used costs a warning
// and no more. The elements are handled in the order of the file, and readSteps() looks objects up
// as it goes, so "objects" must stand before the "steps" that name them.
void clsTutorialLevel::load(const swtString& file) {
  TiXmlDocument document;
  gFileOfReport = file;
  if (!QL51::zvLoadXmlFile(document, file, ReportFromTutorialLoader)) {
    // The loader says nothing of a file that is not there.
    if (!zv_exists(file.get_utf8())) {
      QL51::zvWriteWarning(swtString::getFormatted("tutorial %s is missing; the game runs without it", file));
    }
    return;
  }
  const TiXmlElement* root = document.RootElement();
  if (!IsNamed(root, "tutorial")) {
    QL51::zvWriteWarning(
        swtString::getFormatted("tutorial %s has no \"tutorial\" root; the game runs without it", file));
    return;
  }
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (IsNamed(e, "objects")) {
      readObjects(e);
    } else if (IsNamed(e, "steps")) {
      readSteps(e);
    } else {
      // Any element other than these two is offered to readPresets(), which passes over names it
      // does not know without a warning.
      readPresets(e);
    }
  }
  // onUpdate() indexes mSteps without a range check of its own, so a tutorial with no steps must
  // not be enabled.
  mEnabled = !mSteps.empty();
  if (!mEnabled) {
    QL51::zvWriteWarning(swtString::getFormatted("tutorial %s has no steps; the game runs without it", file));
  }
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    states->SetState("TutorialTextNumber", 0);
    // -1 stands for an exit not yet decided. skip() turns it into 1 and endTutorial() into 0, each
    // only while it is still -1, so the first of them wins.
    states->SetState("TutorialTextExitState", -1);
    states->SetState("TutorialTextTime", "restart");
    states->SetState("NumInvalidClick", 0);
  }
}

// Passes settings on at load time, before any step has run: the hungryman's position goes to the
// level, the wanted looks go to the mini-game window.
void clsTutorialLevel::readPresets(const TiXmlElement* e) {
  if (IsNamed(e, "hungryman")) {
    if (mLevel) mLevel->setHungrymanRestPosition(Int(e, "posid"));
    return;
  }
  const bool male = IsNamed(e, "minigame_male_hair");
  const bool femaleHair = IsNamed(e, "minigame_female_hair");
  const bool femaleMakeup = IsNamed(e, "minigame_female_makeup");
  if (!male && !femaleHair && !femaleMakeup) return;
  // Works only if the parent window itself implements the presets interface. With a null parent
  // the cast is null too, and the preset is reported and dropped.
  clsTutorialMinigamePresets* presets = dynamic_cast<clsTutorialMinigamePresets*>(mParent);
  if (!presets) {
    QL51::zvWriteWarning(swtString::getFormatted("tutorial %s: \"%s\" needs a mini-game window; it is left out",
                                                 mFile, e->Value()));
  } else if (male) {
    presets->setWantedHair(Int(e, "hair"));
    presets->setWantedBeard(Int(e, "beard"));
  } else if (femaleHair) {
    presets->setWantedHairColor(Int(e, "color"));
    presets->setWantedHair(Int(e, "style"));
  } else {
    presets->setWantedEyes(Int(e, "eyes"));
    presets->setWantedLips(Int(e, "lips"));
  }
}

// Turns each "object" into an entry of mObjects. The steps refer to entries by index, which stays
// valid while the vector grows; a pointer taken during loading might not.
void clsTutorialLevel::readObjects(const TiXmlElement* objects) {
  gamedata::ForEach(objects, "object", [this](const TiXmlElement* e) {
    TUTORIAL_OBJECT object;
    object.name = Text(e, "name");
    if (gamedata::AttributeIs(e, "type", "image")) {
      object.type = TUTORIAL_OBJECT_IMAGE;
      const swtString gpx = Text(e, "gpx");
      auto texture = mAssetManager ? mAssetManager->getTexture(gpx) : boost::shared_ptr<QL51::TTexture>();
      if (!texture) {
        // A missing picture is only reported. The image window is made all the same, so functions
        // that name the object still find it.
        QL51::zvWriteWarning(swtString::getFormatted("tutorial %s: image \"%s\" shows \"%s\", which the catalogue has not",
                                                     mFile, object.name, gpx));
      }
      QL51::TImage* image = new QL51::TImage(false);
      image->SetTexture(texture, 1.0f);
      object.window = image;
    } else if (gamedata::AttributeIs(e, "type", "button")) {
      object.type = TUTORIAL_OBJECT_BUTTON;
      clsTutorialButton* button = new clsTutorialButton();
      button->setButtonStates("medium_n", "medium_d", "medium_h", "medium_i");
      swtString caption;
      // The result is not needed: if the key is missing, translate() has already put the raw text
      // into the caption, and the button shows that.
      translate(Text(e, "text"), &caption, object.name.get_utf8());
      button->setText(caption);
      object.window = button;
    } else if (gamedata::AttributeIs(e, "type", "integer")) {
      object.type = TUTORIAL_OBJECT_INTEGER;
      // An integer has no window; its x field holds the number that TF_INCREMENT, TF_DECREMENT and
      // TF_COMPARESAME work on.
      object.x = Int(e, "value");
    } else {
      QL51::zvWriteWarning(swtString::getFormatted("tutorial %s: object \"%s\" has the unknown type \"%s\"; it is left out",
                                                   mFile, object.name, Text(e, "type")));
      // Leaves only the lambda, so the next object is still read.
      return;
    }
    if (object.window) {
      // Every window starts hidden and appears when a TF_SHOW with its flag set fires.
      object.window->SetFlag(QL51::TWindow::kVisible, false);
      // Only objects read earlier can be found, so a parent must stand before its children in the
      // file. endTutorial() relies on this order when it deletes the list from the back.
      const int parent = gamedata::Attribute(e, "parent") ? findObject(Text(e, "parent")) : -1;
      // An unknown parent, or an integer, which has no window, falls back to the tutorial's own
      // parent window.
      QL51::TWindow* adopter = parent >= 0 && mObjects[size_t(parent)].window ? mObjects[size_t(parent)].window : mParent;
      if (adopter) {
        adopter->AdoptChild(object.window, true);
      } else {
        // Nothing adopted the window, so the destructor has to delete it.
        object.ownWindow = true;
      }
    }
    mObjects.push_back(object);
  });
}

void clsTutorialLevel::readSteps(const TiXmlElement* steps) {
  gamedata::ForEach(steps, "step", [this](const TiXmlElement* s) {
    TUTORIAL_STEP step;
    step.id = Int(s, "id");
    for (const TiXmlElement* e = s->FirstChildElement(); e; e = e->NextSiblingElement()) {
      TUTORIAL_FUNCTION function;
      // An element that ReadFunction() turns down takes no place in the step's list.
      if (!tutorial_reader::ReadFunction(e, &function)) continue;
      std::vector<swtString> held;
      tutorial_reader::HoldValues(function, &held);
      for (const swtString& value : held) {
        QL51::zvWriteWarning(
            swtString::getFormatted("tutorial %s: step %i: \"%s\": %s", mFile, step.id, e->Value(), value));
      }
      if (tutorial_reader::UsesObject(function.type)) {
        const swtString name = Text(e, "obj");
        // With -1 objectOf() gives null. The function still stays in the list and fires, but the
        // cases of runFunction() that need an object pass over it.
        function.object = findObject(name);
        if (function.object < 0) {
          QL51::zvWriteWarning(swtString::getFormatted(
              "tutorial %s: step %i: \"%s\" names the object \"%s\", which is not defined before it; it does nothing",
              mFile, step.id, e->Value(), name));
        }
      }
      // Panel texts are translated once here, so applySetText() can show function.text directly.
      if (function.type == TF_SETTEXT) {
        swtString text;
        const swtString where = swtString::getFormatted("step %i", step.id);
        // A text whose key the table lacks leaves the panel as it is.
        if (translate(function.text, &text, where.get_utf8())) {
          function.text = text;
        } else {
          // Cutting the link to the object is what keeps the panel unchanged, since runFunction()
          // calls applySetText() only if there is a window.
          function.object = -1;
        }
      }
      step.functions.push_back(function);
    }
    mSteps.push_back(step);
  });
}

// Looks for the first key between two # marks. In "Hi #KEY#" the marks are at 3 and 7, so the key
// has 7 - 3 - 1 = 3 characters. With fewer than two marks the text is taken as it is and the
// result is true. On false, out holds the untranslated text.
bool clsTutorialLevel::translate(const swtString& text, swtString* out, const char* where) {
  *out = text;
  const char* begin = text.get_utf8();
  const char* open = std::strchr(begin, '#');
  const char* close = open ? std::strchr(open + 1, '#') : nullptr;
  if (!close) return true;
  const swtString key = QL51::str(open + 1, static_cast<unsigned long>(close - open - 1));
  QL51::TStringTable* table = swtApplication::mInstance ? swtApplication::mInstance->getStringTable() : nullptr;
  // A missing string table counts as a missing key.
  if (!table || !table->HasString(key)) {
    QL51::zvWriteWarning(swtString::getFormatted(
        "tutorial %s: %s: the text \"%s\" names the key \"%s\", which the string table has not", mFile, where, text,
        key));
    return false;
  }
  *out = gamedata::Translate(text);
  return true;
}

// Gives the first entry if a name occurs more than once, and -1 if there is none.
int clsTutorialLevel::findObject(const swtString& name) const {
  for (size_t i = 0; i < mObjects.size(); ++i) {
    if (mObjects[i].name == name) return int(i);
  }
  return -1;
}

// The pointer leads into the vector: it holds only until another object is added or endTutorial()
// clears the list.
TUTORIAL_OBJECT* clsTutorialLevel::getObject(const swtString& name) {
  const int index = findObject(name);
  return index >= 0 ? &mObjects[size_t(index)] : nullptr;
}
