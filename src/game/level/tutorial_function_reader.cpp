/*
 * Turns one XML element of a tutorial script into a TUTORIAL_FUNCTION record and maps element
 * names to function codes and back. One table, kForms, drives it: FunctionCode finds the row by
 * the element's name, and ReadFunction resets the record, stores the code and lets the row's
 * reader fill in the rest. The record's general fields (value, flag, x, y, place) mean something
 * different for each code, so a reader here and the code that acts on the record must agree.
 * HoldValues is a separate step for after ReadFunction, since it picks its limits by the record's
 * type.
 */
#include "game/level/tutorial_function_reader.h"

#include <cstring>

#include "game/data/data_reading.h"
#include "game/gm_spindrell.h"

namespace tutorial_reader {

namespace {

using gamedata::Attribute;
using gamedata::AttributeIs;
using gamedata::Int;

// A missing attribute gives SCENE_ITEM_NONE without asking gmSpindrell; a word that is there is
// cast as getSceneItemString returns it.
eSceneItem Kind(const TiXmlElement* e, const char* name) {
  const char* word = Attribute(e, name);
  return word ? static_cast<eSceneItem>(gmSpindrell::getSceneItemString(word)) : SCENE_ITEM_NONE;
}

// Keeps "not written" apart from a written 0, which a plain Int read would not promise.
int32_t IntOr(const TiXmlElement* e, const char* name, int32_t absent) {
  return Attribute(e, name) ? Int(e, name) : absent;
}

// A plain function pointer, so the lambdas in the table must stay without captures to convert to
// it.
typedef void (*ReadAttributes)(const TiXmlElement*, TUTORIAL_FUNCTION&);

// One row of the table. `usesObject` is only reported through UsesObject, as ReadFunction never
// reads "obj" itself; `readsTime` makes ReadFunction read "time" before it calls `read`.
struct FunctionForm {
  const char* name;
  bool usesObject;
  bool readsTime;
  ReadAttributes read;
};

// Stands in for forms with no attributes of their own, so that ReadFunction can call `read`
// without a null check.
void None(const TiXmlElement*, TUTORIAL_FUNCTION&) {}
// Overwrites the record's default of -1 whether or not "goto" is written; the -1 survives only in
// forms that do not come through here.
void Goto(const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.gotoId = Int(e, "goto"); }
void PlaceGoto(const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
  f.place = Kind(e, "place");
  Goto(e, f);
}
void ActionGoto(const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
  f.action = Kind(e, "action");
  Goto(e, f);
}
void Place(const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.place = Kind(e, "place"); }
// ValueOn and ValueOff differ in what an unexpected word means: value="1" gives false here and
// true in ValueOff.
void ValueOn(const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.flag = TrueSwitch(e, "value"); }
void ValueOff(const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.flag = FalseSwitch(e, "value"); }
void ActionValueOff(const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
  f.action = Kind(e, "action");
  ValueOff(e, f);
}

// Indexed by code - 1.
const FunctionForm kForms[] = {
    {"settext", true, true, [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.text = gamedata::Text(e, "text"); }},
    {"setposition", true, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       f.x = gamedata::GameUnits(e, "x");
       f.y = gamedata::GameUnits(e, "y");
     }},
    {"setalpha", true, true, [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.value = Int(e, "a"); }},
    {"show", true, true, [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.flag = TrueSwitch(e, "show"); }},
    {"nextstep", false, true, None},
    {"pausegame", false, true, [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.flag = TrueSwitch(e, "pause"); }},
    {"endtutorial", false, false, None},
    {"addtime", false, true, None},
    {"waitforbutton", true, true, Goto},
    {"waitforactor", false, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       f.place = Kind(e, "place");
       // Without "color" the value is -1, so colour 0 can still be asked for.
       f.value = IntOr(e, "color", -1);
       f.flag = TrueSwitch(e, "minigame");
       Goto(e, f);
     }},
    {"waitforrosie", false, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       f.action = Kind(e, "action");
       f.value = Int(e, "id");
       f.place = Kind(e, "place");
       f.flag = TrueSwitch(e, "blink");
       Goto(e, f);
     }},
    {"waitforminigame", false, true, PlaceGoto},
    {"waitstartfilming", false, true, Goto},
    {"waitfinishfilming", false, true, Goto},
    {"waitsceneclean", false, true, Goto},
    {"waitselectobject", false, true, ActionGoto},
    {"actorcancomein", false, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       // As with the colour above, -1 marks an element that names no id.
       f.value = IntOr(e, "id", -1);
       f.flag = TrueSwitch(e, "value");
     }},
    {"animation", true, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       f.flag = TrueSwitch(e, "value");
       // Only "hor" sets flag2; every other direction leaves it false.
       f.flag2 = AttributeIs(e, "dir", "hor");
     }},
    {"waitforevent", false, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       f.flag = TrueSwitch(e, "mode");
       // The reverse of its attribute: flag2 is true only when the script says exactly "false".
       f.flag2 = AttributeIs(e, "actorcancomein", "false");
     }},
    {"waitactoraskfor", false, true, ActionGoto},
    {"waitcolornotmatch", false, true, Goto},
    {"waitcolormatch", false, true, Goto},
    {"waitactorhalfheart", false, true, Goto},
    {"waitrosiecantpickup", false, true, Goto},
    {"waitrosiecantdostation", false, true, Goto},
    {"increment", true, true, None},
    {"decrement", true, true, None},
    {"comparesame", true, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) {
       // Here x and y carry the numbers of "true" and "false", not a position: value="3" true="5"
       // false="7" is stored as value 3, x 5, y 7. HoldValues therefore leaves them alone for this
       // code.
       f.value = Int(e, "value");
       f.x = Int(e, "true");
       f.y = Int(e, "false");
     }},
    {"actorreceivefood", false, true, Goto},
    {"actorreceivedrink", false, true, Goto},
    {"fanappear", false, true, Goto},
    {"fantimeout", false, true, Goto},
    {"waitforfantoactor", false, true, Goto},
    {"criticappear", false, true, Goto},
    {"waitforcritic", false, true, PlaceGoto},
    {"criticaskfor", false, true, ActionGoto},
    {"criticreceivefood", false, true, Goto},
    // Stored inverted: "true" hides the props when the function fires.
    {"hideprops", false, true,
     [](const TiXmlElement* e, TUTORIAL_FUNCTION& f) { f.flag = !AttributeIs(e, "hide", "true"); }},
    {"helperfreehair", false, false, None},
    {"helperfreemakeup", false, false, None},
    {"helperfreecook", false, false, None},
    {"waitauntaskforcamera", false, true, Goto},
    {"waitauntaskforclean", false, true, Goto},
    {"waitauntaskforprops", false, true, Goto},
    {"waitauntaskforattention", false, true, Goto},
    {"waitdragdropprop", false, true, Goto},
    {"hungrymode", false, true, ValueOn},
    {"callfan", false, true, None},
    {"callcritic", false, true, None},
    {"dragdropprop", false, true, ValueOff},
    {"waitactivateminigame", false, true, Goto},
    {"actorslosehearts", false, true, ValueOff},
    {"auntethellosepatience", false, true, ValueOff},
    {"setglow", false, true, ActionValueOff},
    {"waitforbroken", false, true, PlaceGoto},
    {"waitforreparing", false, true, PlaceGoto},
    {"waittobuysomething", false, true, Goto},
    {"breakfurniture", false, true, Place},
    {"waitforrosiepickupdrink", false, true, Goto},
    {"waitforrosiepickupfood", false, true, Goto},
    {"setglowstar", false, true, ActionValueOff},
    {"skipaskforfood", false, true, ValueOn},
    {"buywindowactive", false, true, Goto},
    {"buywindowinactive", false, true, Goto},
};
// Checks the number of rows only, 64 against the last code. Their order must follow
// eTutorialFunction by hand: two swapped rows would still compile, and each name would give the
// other's code.
static_assert(sizeof kForms / sizeof kForms[0] == TF_BUYWINDOWINACTIVE, "one form per function code");

// Checks the range before it indexes: code 1 gives row 0, code 64 row 63, and TF_NONE or 65 gives
// null.
const FunctionForm* Form(eTutorialFunction code) {
  return code >= TF_SETTEXT && code <= TF_BUYWINDOWINACTIVE ? &kForms[code - 1] : nullptr;
}

}  // namespace

bool TrueSwitch(const TiXmlElement* element, const char* name) { return AttributeIs(element, name, "true"); }
bool FalseSwitch(const TiXmlElement* element, const char* name) { return !AttributeIs(element, name, "false"); }

// Searches the rows in order and compares by exact case, so "show" in row 3 gives TF_SHOW (4) and
// "Show" gives TF_NONE. The name must not be null, as strcmp reads it.
eTutorialFunction FunctionCode(const char* elementName) {
  for (int code = TF_SETTEXT; code <= TF_BUYWINDOWINACTIVE; ++code) {
    if (std::strcmp(kForms[code - 1].name, elementName) == 0) return static_cast<eTutorialFunction>(code);
  }
  return TF_NONE;
}

// The name is a string literal of the table, so the pointer stays valid for the whole run and is
// not to be freed.
const char* FunctionName(eTutorialFunction code) {
  const FunctionForm* form = Form(code);
  return form ? form->name : nullptr;
}

bool UsesObject(eTutorialFunction code) {
  const FunctionForm* form = Form(code);
  return form && form->usesObject;
}

// Changes the record in place and appends one line to `held` for each number it had to move, so
// `held` must not be null and keeps what it already contained. A time of -5 becomes 0 and adds
// "\"time\" -5 is read as 0".
void HoldValues(TUTORIAL_FUNCTION& function, std::vector<swtString>* held) {
  // Takes the value by reference so that the kept number lands in the record; a value already in
  // range returns early and leaves no line.
  auto hold = [held](int32_t& value, int32_t low, int32_t high, const char* what) {
    const int32_t kept = value < low ? low : value > high ? high : value;
    if (kept == value) return;
    held->push_back(swtString::getFormatted("\"%s\" %i is read as %i", what, value, kept));
    value = kept;
  };
  // Held for every type: a form that does not read "time" has the default 0, which passes
  // unchanged.
  hold(function.time, 0, kTutorialTimeMax, "time");
  if (function.type == TF_SETPOSITION) {
    hold(function.x, -kTutorialPositionMax, kTutorialPositionMax, "x");
    hold(function.y, -kTutorialPositionMax, kTutorialPositionMax, "y");
  } else if (function.type == TF_SETALPHA) {
    // Limited to this type because `value` holds ids and colours elsewhere, where the -1 for "not
    // written" must survive.
    hold(function.value, 0, 255, "a");
  }
}

// On false the caller's record is untouched, since the name is checked before anything is written.
// On true nothing of the record's former content is left.
bool ReadFunction(const TiXmlElement* element, TUTORIAL_FUNCTION* function) {
  const eTutorialFunction code = FunctionCode(element->Value());
  if (code == TF_NONE) return false;
  // FunctionCode returns TF_NONE or a code of the table, so after the test above the index is in
  // range.
  const FunctionForm& form = kForms[code - 1];
  *function = TUTORIAL_FUNCTION();
  // Must follow the reset, which would set the type back to TF_NONE.
  function->type = code;
  // For forms that read no time, such as "endtutorial", it stays at the default 0.
  if (form.readsTime) function->time = Int(element, "time");
  form.read(element, *function);
  return true;
}

}  // namespace tutorial_reader
