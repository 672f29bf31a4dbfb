// The tutorial file read into objects, presets and steps: every one of the
// 64 functions with its attributes, defaults and switches; object types,
// parents and names; the game states a load writes; and the files and
// references the loader refuses, each with a line saying why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/cls_tutorial_button.h"
#include "game/level/tutorial_function_reader.h"
#include "razu5/game/swt_game.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "tutorial_fixture.h"
#include "zv/image_window.h"
#include "zv/text_window.h"

namespace {

using zvtest::TutorialTest;
using Expect = std::function<void(TUTORIAL_FUNCTION&)>;

// The rows and expectations refer to these objects by position: img is 0, btn is 1 and num is 2.
// Adding or reordering objects here breaks the indices given to Obj() and those set in Bare().
const char* const kTutorialObjects =
    "<objects><object type='image' name='img' gpx='panel'/>"
    "<object type='button' name='btn' text='#tut_ok#'/>"
    "<object type='integer' name='num' value='7'/></objects>";

// One function under test: the element as written in a file, the type it must read as, and a
// callback that sets on a default record just the fields the element should change. A field the
// callback leaves alone is expected to keep its default.
struct Row {
  std::string element;
  eTutorialFunction code;
  Expect expect;
};

// The expected record holds the object's index in the list, not its name.
void Obj(TUTORIAL_FUNCTION& f, int index) { f.object = index; }

// The rows stand in the order of the function codes, since the test compares row i with code i +
// 1; a new function goes in at its code's place. Each goto number appears in one row only, so a
// jump taken from the wrong element shows up as a wrong number.
std::vector<Row> FullRows() {
  // Positions are expected in converted units, not as the raw 100 and 50 of the file. The
  // "setposition" row captures both by value because its callback runs after this function has
  // returned.
  const int gx = TGameUnit(100), gy = TGameUnit(50);
  // In the "settext" row only the first key between # signs is replaced: "#tut_hello# and
  // #tut_two#" becomes "Hello there and #tut_two#", the second key staying as it was written.
  return {
      {"<settext time='250' obj='img' text='#tut_hello# and #tut_two#'/>", TF_SETTEXT,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 0); f.time = 250; f.text = "Hello there and #tut_two#"; }},
      {"<setposition time='250' obj='img' x='100' y='50'/>", TF_SETPOSITION,
       [=](TUTORIAL_FUNCTION& f) { Obj(f, 0); f.time = 250; f.x = gx; f.y = gy; }},
      {"<setalpha time='250' obj='img' a='128'/>", TF_SETALPHA,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 0); f.time = 250; f.value = 128; }},
      {"<show time='250' obj='img' show='true'/>", TF_SHOW,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 0); f.time = 250; f.flag = true; }},
      {"<nextstep time='250'/>", TF_NEXTSTEP, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<pausegame time='250' pause='true'/>", TF_PAUSEGAME, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.flag = true; }},
      {"<endtutorial time='250'/>", TF_ENDTUTORIAL, [](TUTORIAL_FUNCTION&) {}},
      {"<addtime time='250'/>", TF_ADDTIME, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<waitforbutton time='250' obj='btn' goto='4'/>", TF_WAITFORBUTTON,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 1); f.time = 250; f.gotoId = 4; }},
      {"<waitforactor time='250' place='Hair' color='0' goto='5' minigame='true'/>", TF_WAITFORACTOR,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_HAIR; f.value = 0; f.gotoId = 5; f.flag = true; }},
      {"<waitforrosie time='250' action='Script' id='-1' place='Hair' goto='6' blink='true'/>", TF_WAITFORROSIE,
       [](TUTORIAL_FUNCTION& f) {
         // Here "id" goes into value and "blink" into flag. The row gives the id as -1, so the
         // minus sign has to survive the reading.
         f.time = 250; f.action = SCENE_ITEM_SCRIPT; f.value = -1; f.place = SCENE_ITEM_HAIR; f.gotoId = 6; f.flag = true;
       }},
      {"<waitforminigame time='250' place='Makeup' goto='7'/>", TF_WAITFORMINIGAME,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_MAKEUP; f.gotoId = 7; }},
      {"<waitstartfilming time='250' goto='8'/>", TF_WAITSTARTFILMING, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 8; }},
      {"<waitfinishfilming time='250' goto='9'/>", TF_WAITFINISHFILMING, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 9; }},
      {"<waitsceneclean time='250' goto='10'/>", TF_WAITSCENECLEAN, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 10; }},
      {"<waitselectobject time='250' action='Camera' goto='11'/>", TF_WAITSELECTOBJECT,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.action = SCENE_ITEM_CAMERA; f.gotoId = 11; }},
      {"<actorcancomein time='250' id='2' value='true'/>", TF_ACTORCANCOMEIN,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.value = 2; f.flag = true; }},
      {"<animation time='250' obj='img' value='true' dir='hor'/>", TF_ANIMATION,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 0); f.time = 250; f.flag = true; f.flag2 = true; }},
      {"<waitforevent time='250' mode='true' actorcancomein='false'/>", TF_WAITFOREVENT,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.flag = true; f.flag2 = true; }},
      {"<waitactoraskfor time='250' action='Food' goto='12'/>", TF_WAITACTORASKFOR,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.action = SCENE_ITEM_FOOD; f.gotoId = 12; }},
      {"<waitcolornotmatch time='250' goto='13'/>", TF_WAITCOLORNOTMATCH, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 13; }},
      {"<waitcolormatch time='250' goto='14'/>", TF_WAITCOLORMATCH, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 14; }},
      {"<waitactorhalfheart time='250' goto='15'/>", TF_WAITACTORHALFHEART, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 15; }},
      {"<waitrosiecantpickup time='250' goto='16'/>", TF_WAITROSIECANTPICKUP, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 16; }},
      {"<waitrosiecantdostation time='250' goto='17'/>", TF_WAITROSIECANTDOSTATION,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 17; }},
      {"<increment time='250' obj='num'/>", TF_INCREMENT, [](TUTORIAL_FUNCTION& f) { Obj(f, 2); f.time = 250; }},
      {"<decrement time='250' obj='num'/>", TF_DECREMENT, [](TUTORIAL_FUNCTION& f) { Obj(f, 2); f.time = 250; }},
      {"<comparesame time='250' obj='num' value='3' true='20' false='21'/>", TF_COMPARESAME,
       [](TUTORIAL_FUNCTION& f) { Obj(f, 2); f.time = 250; f.value = 3; f.x = 20; f.y = 21; }},
      {"<actorreceivefood time='250' goto='18'/>", TF_ACTORRECEIVEFOOD, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 18; }},
      {"<actorreceivedrink time='250' goto='19'/>", TF_ACTORRECEIVEDRINK, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 19; }},
      {"<fanappear time='250' goto='20'/>", TF_FANAPPEAR, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 20; }},
      {"<fantimeout time='250' goto='21'/>", TF_FANTIMEOUT, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 21; }},
      {"<waitforfantoactor time='250' goto='22'/>", TF_WAITFORFANTOACTOR, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 22; }},
      {"<criticappear time='250' goto='23'/>", TF_CRITICAPPEAR, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 23; }},
      {"<waitforcritic time='250' place='WaitChair' goto='24'/>", TF_WAITFORCRITIC,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_WAIT_CHAIR; f.gotoId = 24; }},
      {"<criticaskfor time='250' action='Food' goto='25'/>", TF_CRITICASKFOR,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.action = SCENE_ITEM_FOOD; f.gotoId = 25; }},
      {"<criticreceivefood time='250' goto='26'/>", TF_CRITICRECEIVEFOOD, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 26; }},
      // Stored inverted: "true" hides.
      {"<hideprops time='250' hide='true'/>", TF_HIDEPROPS, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.flag = false; }},
      {"<helperfreehair time='250'/>", TF_HELPERFREEHAIR, [](TUTORIAL_FUNCTION&) {}},
      {"<helperfreemakeup time='250'/>", TF_HELPERFREEMAKEUP, [](TUTORIAL_FUNCTION&) {}},
      {"<helperfreecook time='250'/>", TF_HELPERFREECOOK, [](TUTORIAL_FUNCTION&) {}},
      {"<waitauntaskforcamera time='250' goto='27'/>", TF_WAITAUNTASKFORCAMERA, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 27; }},
      {"<waitauntaskforclean time='250' goto='28'/>", TF_WAITAUNTASKFORCLEAN, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 28; }},
      {"<waitauntaskforprops time='250' goto='29'/>", TF_WAITAUNTASKFORPROPS, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 29; }},
      {"<waitauntaskforattention time='250' goto='30'/>", TF_WAITAUNTASKFORATTENTION,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 30; }},
      {"<waitdragdropprop time='250' goto='31'/>", TF_WAITDRAGDROPPROP, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 31; }},
      {"<hungrymode time='250' value='true'/>", TF_HUNGRYMODE, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.flag = true; }},
      {"<callfan time='250'/>", TF_CALLFAN, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<callcritic time='250'/>", TF_CALLCRITIC, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<dragdropprop time='250' value='false'/>", TF_DRAGDROPPROP, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<waitactivateminigame time='250' goto='32'/>", TF_WAITACTIVATEMINIGAME, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 32; }},
      {"<actorslosehearts time='250' value='false'/>", TF_ACTORSLOSEHEARTS, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<auntethellosepatience time='250' value='false'/>", TF_AUNTETHELLOSEPATIENCE, [](TUTORIAL_FUNCTION& f) { f.time = 250; }},
      {"<setglow time='250' action='Drink' value='false'/>", TF_SETGLOW,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.action = SCENE_ITEM_DRINK; }},
      {"<waitforbroken time='250' place='Wardrobe' goto='33'/>", TF_WAITFORBROKEN,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_WARDROBE; f.gotoId = 33; }},
      {"<waitforreparing time='250' place='Camera' goto='34'/>", TF_WAITFORREPARING,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_CAMERA; f.gotoId = 34; }},
      {"<waittobuysomething time='250' goto='35'/>", TF_WAITTOBUYSOMETHING, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 35; }},
      {"<breakfurniture time='250' place='Hair'/>", TF_BREAKFURNITURE,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.place = SCENE_ITEM_HAIR; }},
      {"<waitforrosiepickupdrink time='250' goto='36'/>", TF_WAITFORROSIEPICKUPDRINK,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 36; }},
      {"<waitforrosiepickupfood time='250' goto='37'/>", TF_WAITFORROSIEPICKUPFOOD,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 37; }},
      {"<setglowstar time='250' action='ActorChair' value='false'/>", TF_SETGLOWSTAR,
       [](TUTORIAL_FUNCTION& f) { f.time = 250; f.action = SCENE_ITEM_ACTOR_CHAIR; }},
      {"<skipaskforfood time='250' value='true'/>", TF_SKIPASKFORFOOD, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.flag = true; }},
      {"<buywindowactive time='250' goto='38'/>", TF_BUYWINDOWACTIVE, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 38; }},
      {"<buywindowinactive time='250' goto='39'/>", TF_BUYWINDOWINACTIVE, [](TUTORIAL_FUNCTION& f) { f.time = 250; f.gotoId = 39; }},
  };
}

// Lists the functions that do not fill gotoId; one missing from the list counts as jumping, so a
// new function without a goto has to be added. "comparesame" belongs here although it branches:
// its two targets are kept in x (true) and y (false), not in gotoId.
bool HasGoto(eTutorialFunction code) {
  switch (code) {
    case TF_SETTEXT: case TF_SETPOSITION: case TF_SETALPHA: case TF_SHOW: case TF_NEXTSTEP: case TF_PAUSEGAME:
    case TF_ENDTUTORIAL: case TF_ADDTIME: case TF_ACTORCANCOMEIN: case TF_ANIMATION: case TF_WAITFOREVENT:
    case TF_INCREMENT: case TF_DECREMENT: case TF_COMPARESAME: case TF_HIDEPROPS: case TF_HELPERFREEHAIR:
    case TF_HELPERFREEMAKEUP: case TF_HELPERFREECOOK: case TF_HUNGRYMODE: case TF_CALLFAN: case TF_CALLCRITIC:
    case TF_DRAGDROPPROP: case TF_ACTORSLOSEHEARTS: case TF_AUNTETHELLOSEPATIENCE: case TF_SETGLOW:
    case TF_BREAKFURNITURE: case TF_SETGLOWSTAR: case TF_SKIPASKFORFOOD:
      return false;
    default:
      return true;
  }
}

// The record of the bare element (no attributes but "obj"): the defaults,
// with an absent goto reading 0, absent colour and actor id -1, and the
// false-switches (and the inverted "hideprops") true.
TUTORIAL_FUNCTION Bare(eTutorialFunction code) {
  // Starts from the record's own defaults, so the lines below state only where a bare element
  // differs from them.
  TUTORIAL_FUNCTION f;
  f.type = code;
  if (HasGoto(code)) f.gotoId = 0;
  // Here -1 keeps "not given" apart from 0, which is a real colour for "waitforactor".
  if (code == TF_WAITFORACTOR || code == TF_ACTORCANCOMEIN) f.value = -1;
  // These switches start true and go false only when told to, so leaving the attribute out must
  // give true. "hideprops" ends up here through its inversion: nothing said means not hidden.
  switch (code) {
    case TF_DRAGDROPPROP: case TF_ACTORSLOSEHEARTS: case TF_AUNTETHELLOSEPATIENCE: case TF_SETGLOW:
    case TF_SETGLOWSTAR: case TF_HIDEPROPS:
      f.flag = true;
      break;
    default:
      break;
  }
  // Must agree with the obj attribute the test below writes into the bare element: btn is index 1,
  // num is 2, and the remaining functions that take an object get img, index 0.
  if (code == TF_WAITFORBUTTON) f.object = 1;
  else if (code == TF_INCREMENT || code == TF_DECREMENT || code == TF_COMPARESAME) f.object = 2;
  else if (tutorial_reader::UsesObject(code)) f.object = 0;
  return f;
}

// Turns a record into one line of text, so that a single comparison covers the whole record and a
// failure prints both sides in full. A field not written here is not compared, so a field added to
// the record has to be added here too.
std::string Describe(const TUTORIAL_FUNCTION& f) {
  return "type " + std::to_string(f.type) + " obj " + std::to_string(f.object) + " time " + std::to_string(f.time) +
         " text '" + f.text.get_utf8() + "' x " + std::to_string(f.x) + " y " + std::to_string(f.y) + " value " +
         std::to_string(f.value) + " flag " + std::to_string(f.flag) + " action " + std::to_string(f.action) +
         " place " + std::to_string(f.place) + " goto " + std::to_string(f.gotoId) + " flag2 " +
         std::to_string(f.flag2) + " active " + std::to_string(f.active);
}

// Builds one file with a step per function. Each step holds the full element followed by the bare
// one, so a value left over from the element read before would show up in the second record.
TEST_F(TutorialTest, EachOfTheSixtyFourFunctionsReadsItsAttributesDefaultsAndSwitches) {
  const std::vector<Row> rows = FullRows();
  // Together with the check of row i against code i + 1 further down, this proves that the rows
  // cover codes 1 to 64 with no gap and no code twice.
  ASSERT_EQ(rows.size(), 64u);
  std::string steps;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The tag of the bare element comes from the reader's own table of names, while the tag of the
    // full element is typed by hand in the row; both have to read as the same function.
    std::string bare = "<" + std::string(tutorial_reader::FunctionName(rows[i].code));
    const eTutorialFunction code = rows[i].code;
    if (tutorial_reader::UsesObject(code)) {
      // The object has to be of a kind the function can use: a button to wait for, an integer to
      // count with. The range test relies on the codes of "increment", "decrement" and
      // "comparesame" following one another.
      bare += code == TF_WAITFORBUTTON ? " obj='btn'" : (code >= TF_INCREMENT && code <= TF_COMPARESAME ? " obj='num'" : " obj='img'");
    }
    // For i = 25 this gives step 25 with <increment time='250' obj='num'/> followed by <increment
    // obj='num'/>.
    steps += "<step id='" + std::to_string(i) + "'>" + rows[i].element + bare + "/></step>";
  }
  clsTutorialLevel& t = Load(kTutorialObjects + std::string("<steps>") + steps + "</steps>");
  // Stops the test here if a step is lost, because the loop below indexes the steps by row.
  ASSERT_EQ(t.getSteps().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const TUTORIAL_STEP& step = t.getSteps()[i];
    // An element the reader dropped would move the bare record into first place, so the count is
    // settled before either record is looked at.
    ASSERT_EQ(step.functions.size(), 2u) << rows[i].element;
    // Ties the numbers themselves down: TF_SETTEXT in row 0 has to be 1 and TF_BUYWINDOWINACTIVE
    // in row 63 has to be 64.
    EXPECT_EQ(rows[i].code, int(i) + 1) << rows[i].element;
    EXPECT_STREQ(tutorial_reader::FunctionName(rows[i].code), tutorial_reader::FunctionName(step.functions[0].type));
    TUTORIAL_FUNCTION full;
    full.type = rows[i].code;
    // For "endtutorial" and the three "helperfree" functions the callback is empty. Their elements
    // do say time='250', so these rows expect the time not to be stored.
    rows[i].expect(full);
    EXPECT_EQ(Describe(step.functions[0]), Describe(full)) << rows[i].element;
    EXPECT_EQ(Describe(step.functions[1]), Describe(Bare(rows[i].code))) << "bare " << rows[i].element;
  }
}

// There are two kinds of switch. One starts false and turns true only on "true"; the other starts
// true and turns false only on "false". Any other spelling, such as "TRUE", "yes", "no" or
// "False", leaves the starting value, so each kind is tried with near misses.
TEST_F(TutorialTest, SwitchesAreTrueOrFalseOnlyForTheExactWord) {
  const struct {
    const char* element;
    bool flag;
    // The second switch belongs to "animation", where dir='hor' sets it, and to "waitforevent",
    // where it is stored inverted: actorcancomein='false' makes it true, while 'true' leaves it
    // false.
    bool flag2;
  } cases[] = {
      {"<show obj='img' show='TRUE'/>", false, false},        {"<show obj='img' show='yes'/>", false, false},
      {"<dragdropprop value='no'/>", true, false},            {"<dragdropprop value='False'/>", true, false},
      {"<hideprops hide='false'/>", true, false},             {"<hideprops hide='yes'/>", true, false},
      {"<animation obj='img' value='1' dir='vertical'/>", false, false},
      {"<waitforevent mode='true' actorcancomein='true'/>", true, false},
      {"<waitforevent actorcancomein='false'/>", false, true},
  };
  for (const auto& c : cases) {
    clsTutorialLevel& t = Load(kTutorialObjects + std::string("<steps><step id='1'>") + c.element + "</step></steps>");
    // The element has to be read as a function even when its switch word is not understood; only
    // the switch falls back.
    ASSERT_EQ(t.getSteps()[0].functions.size(), 1u) << c.element;
    EXPECT_EQ(t.getSteps()[0].functions[0].flag, c.flag) << c.element;
    EXPECT_EQ(t.getSteps()[0].functions[0].flag2, c.flag2) << c.element;
  }
  // A colour of 0 is colour 0; not a number reads 0; an unknown kind matches nothing.
  clsTutorialLevel& t = Load("<steps><step id='1'><waitforactor color='0' place='Sofa' goto='x'/></step></steps>");
  // This must not come out as -1, the value Bare() expects when the colour is left out.
  EXPECT_EQ(t.getSteps()[0].functions[0].value, 0);
  EXPECT_EQ(t.getSteps()[0].functions[0].place, SCENE_ITEM_NONE);
  EXPECT_EQ(t.getSteps()[0].functions[0].gotoId, 0);
}

// Covers parents, names and types in one list. The order of the objects matters: "early" names a
// parent that comes after it, and "count" appears twice.
TEST_F(TutorialTest, ObjectsAreMadeHiddenAdoptedByTheirParentAndFoundByTheirFirstName) {
  clsTutorialLevel& t = Load(
      "<objects><object type='image' name='panel' gpx='panel'/>"
      "<object type='button' name='ok' parent='panel' text='Press #tut_ok# now'/>"
      "<object type='image' name='early' parent='later' gpx='panel'/>"
      "<object type='image' name='later' gpx='panel'/>"
      "<object type='integer' name='count' value='4'/>"
      "<object type='integer' name='count' value='9'/>"
      "<object type='sofa' name='odd'/></objects>"
      "<steps><step id='1'><increment obj='count'/></step></steps>");
  // Seven elements give six objects. The unknown type "sofa" makes none, while the second "count"
  // is kept even though its name is taken.
  ASSERT_EQ(t.getObjects().size(), 6u);
  const TUTORIAL_OBJECT& panel = t.getObjects()[0];
  const TUTORIAL_OBJECT& ok = t.getObjects()[1];
  // Both windows are dereferenced below, so a missing one ends the test here instead of crashing
  // it.
  ASSERT_TRUE(panel.window && ok.window);
  EXPECT_FALSE(panel.window->GetFlags() & QL51::TWindow::kVisible);
  EXPECT_FALSE(ok.window->GetFlags() & QL51::TWindow::kVisible);
  // The panel names no parent, so it goes to the window the tutorial was made on; the button names
  // the panel, which is already in the list when the button is read.
  EXPECT_EQ(panel.window->GetParent(), modal);
  EXPECT_EQ(ok.window->GetParent(), panel.window);
  // A parent defined later is not found: the tutorial's window adopts it.
  EXPECT_EQ(t.getObjects()[2].window->GetParent(), modal);
  EXPECT_EQ(panel.window->GetWindowWidth(), 200);
  // The object holds a pointer to the base window class, so only the cast shows that type "button"
  // really made a clsTutorialButton with a caption and an image.
  clsTutorialButton* button = dynamic_cast<clsTutorialButton*>(ok.window);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->getCaption());
  // A key is replaced in place, with the words on both sides kept.
  EXPECT_EQ(std::string(button->getCaption()->GetText().get_utf8()), "Press OK now");
  // The element names no picture, so this is the image a button takes by default.
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_n");
  // Index 4 is the "count" with value 4; the later one with value 9 sits at index 5 and is not
  // reached by name.
  EXPECT_EQ(t.getObject("count"), &t.getObjects()[4]);
  // An integer object keeps its number in x, the field that "increment" and "decrement" work on.
  EXPECT_EQ(t.getObject("count")->x, 4);
  EXPECT_EQ(t.getObject("nothing"), nullptr);
  // A function's obj is resolved by the same rule as getObject(): the first object of that name.
  EXPECT_EQ(t.getSteps()[0].functions[0].object, 4);
}

// The windows a window adopted belong to the window tree: a screen closed
// (and deleted with everything it holds) before its tutorial goes leaves the
// tutorial nothing to read. Windows nothing adopted are the tutorial's own
// and go with it.
TEST_F(TutorialTest, ATutorialGoesAfterItsScreenWithoutTouchingTheScreensWindows) {
  const std::string body =
      "<objects><object type='image' name='panel' gpx='panel'/>"
      "<object type='button' name='ok' parent='panel' text='#tut_ok#'/></objects>"
      "<steps><step id='1'><show obj='panel' show='true'/></step></steps>";
  // The tutorial gets a screen of its own below the modal window, so the test can delete that
  // screen alone and leave the fixture's window standing.
  QL51::TWindow* screen = new QL51::TWindow();
  modal->AdoptChild(screen, true);
  tutorial.reset(new clsTutorialLevel(&level, File(body), false, screen));
  ASSERT_EQ(tutorial->getObjects()[0].window->GetParent(), screen);
  // Lets the tutorial run first, so the screen disappears under one that has already worked with
  // its objects.
  Step(20);
  // The order is the point of the test. The panel and the button go with the screen, so by the
  // time the tutorial is destroyed its pointers to them are stale and its destructor must not
  // follow them.
  delete screen;
  tutorial.reset();
  // Without a window to adopt them they are the tutorial's, deleted with it
  // (the sanitizer build reports a leak otherwise).
  swtGame* game = app->getGame();
  QL51::TWindow* host = game ? game->hostWindow : nullptr;
  // The game's host window could otherwise take the objects in, and this case needs them to have
  // no parent at all. It is put back at the end, after the tutorial is gone.
  if (game) game->hostWindow = nullptr;
  tutorial.reset(new clsTutorialLevel(nullptr, File(body), false, nullptr));
  ASSERT_TRUE(tutorial->getObjects()[0].window);
  // No parent means no window will delete the panel, which leaves that to the tutorial.
  EXPECT_EQ(tutorial->getObjects()[0].window->GetParent(), nullptr);
  tutorial.reset();
  if (game) game->hostWindow = host;
}

// The ids run 5, then 2, on purpose: the start is the first step in the file, not the one with the
// lowest id.
TEST_F(TutorialTest, ALoadWritesTheTutorialsGameStatesAndStartsAtTheFirstStep) {
  clsTutorialLevel& t = Load("<steps><step id='5'><nextstep time='100'/></step><step id='2'/></steps>");
  EXPECT_TRUE(t.isEnable());
  EXPECT_EQ(t.getCurrentStepId(), 5);
  // The states are compared as text, since numbers and words such as "restart" are kept side by
  // side.
  EXPECT_EQ(State("TutorialTextNumber"), "0");
  EXPECT_EQ(State("TutorialTextExitState"), "-1");
  EXPECT_EQ(State("TutorialTextTime"), "restart");
  EXPECT_EQ(State("NumInvalidClick"), "0");
}

// Loads the presets three ways: on an ordinary window with a level, without a level, and on a
// window that offers the mini-game setters.
TEST_F(TutorialTest, PresetsMoveTheHungryManOnlyWithALevelAndNeedAMiniGameWindow) {
  zvtest::DebugCapture capture;
  Load("<hungryman posid='2'/><minigame_male_hair hair='1' beard='2'/><steps><step id='1'/></steps>");
  // Exactly one call: the hungry man is moved, and the hair preset refused for want of a mini-game
  // window makes no call on the level.
  EXPECT_EQ(level.calls, std::vector<std::string>{"hungryman 2"});
  EXPECT_TRUE(capture.Contains("\"minigame_male_hair\" needs a mini-game window")) << capture.Text();
  // Cleared so that the check after the next load sees only what that load did.
  level.calls.clear();
  Load("<hungryman posid='2'/><steps><step id='1'/></steps>", false, false);
  EXPECT_TRUE(level.calls.empty());

  // A mini-game window takes the wanted look.
  struct Presets : QL51::TWindow, clsTutorialMinigamePresets {
    // All the setters append to one string, so the final comparison checks the order of the calls
    // as well as their values.
    void setWantedHair(int v) override { said += "hair " + std::to_string(v) + ";"; }
    void setWantedBeard(int v) override { said += "beard " + std::to_string(v) + ";"; }
    void setWantedHairColor(int v) override { said += "colour " + std::to_string(v) + ";"; }
    void setWantedEyes(int v) override { said += "eyes " + std::to_string(v) + ";"; }
    void setWantedLips(int v) override { said += "lips " + std::to_string(v) + ";"; }
    std::string said;
  };
  // The modal window adopts it and thereby owns it, so the test does not delete it.
  Presets* window = new Presets();
  modal->AdoptChild(window, true);
  tutorial.reset(new clsTutorialLevel(nullptr,
                                      File("<minigame_male_hair hair='1' beard='2'/><minigame_female_hair color='3' style='5'/>"
                                           "<minigame_female_makeup eyes='4' lips='0'/><steps><step id='1'/></steps>"),
                                      false, window));
  // Three elements make six calls. The female "style" goes through the same setter as the male
  // "hair", after the colour, and lips='0' is passed on as a value like any other.
  EXPECT_EQ(window->said, "hair 1;beard 2;colour 3;hair 5;eyes 4;lips 0;");
}

// The cases fail at successive stages: text that cannot be parsed, a wrong root, then a root
// without steps. In each, the line has to give the reason and the file's name, and the tutorial
// has to stay off without getting in the game's way.
TEST_F(TutorialTest, AnUnusableFileLeavesTheTutorialOffWithALineSayingWhy) {
  const struct {
    const char* name;
    std::string text;
    const char* said;
  } cases[] = {
      {"damaged", "<?xml version='1.0'?><tutorial><steps><step id='1'>", "cannot be read"},
      {"other root", "<?xml version='1.0'?><script><steps><step id='1'/></steps></script>", "has no \"tutorial\" root"},
      {"no steps", "<?xml version='1.0'?><tutorial><objects/></tutorial>", "has no steps"},
      {"empty steps", "<?xml version='1.0'?><tutorial><steps/></tutorial>", "has no steps"},
      {"not UTF-8", std::string("<?xml version='1.0'?><tutorial>\xff\xfe</tutorial>"), "cannot be read"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line from the case before cannot satisfy the check.
    zvtest::DebugCapture capture;
    // Written as it stands, since these texts bring their own declaration and root or lack them on
    // purpose. Each case overwrites the file of the one before.
    zvtest::WriteFile(services->UserDir() + "/bad.txt", c.text);
    clsTutorialLevel t(&level, "user:bad.txt", false, modal);
    EXPECT_FALSE(t.isEnable()) << c.name;
    EXPECT_TRUE(capture.Contains(c.said)) << c.name << "\n" << capture.Text();
    EXPECT_TRUE(capture.Contains("user:bad.txt")) << c.name;
    int time = 40;
    t.onUpdate(time);
    // The time is passed by reference, and a tutorial that pauses the game sets it to 0. One that
    // is off has to hand it back unchanged, or a bad file would stop the level.
    EXPECT_EQ(time, 40) << c.name;
    // For the same reason it must not hold back the filming.
    EXPECT_TRUE(t.checkStartFilming()) << c.name;
  }
  zvtest::DebugCapture capture;
  clsTutorialLevel missing(&level, "tutorial/nowhere.txt", false, modal);
  EXPECT_FALSE(missing.isEnable());
  EXPECT_TRUE(capture.Contains("tutorial tutorial/nowhere.txt is missing")) << capture.Text();
  // No name is a tutorial switched off on purpose: nothing to say.
  capture.Clear();
  clsTutorialLevel none(&level, "", false, modal);
  EXPECT_FALSE(none.isEnable());
  // Compares the whole captured text, so a line about anything at all fails the test.
  EXPECT_EQ(capture.Text(), "");
}

// One file with several mistakes: a misspelt object, absent keys, an unknown picture, and objects
// of the wrong type. The load still succeeds, and each function concerned is left without effect.
TEST_F(TutorialTest, UnknownObjectsAndMissingKeysAreSaidAndTheirFunctionsDoNothing) {
  zvtest::DebugCapture capture;
  clsTutorialLevel& t = Load(
      "<objects><object type='image' name='panel' gpx='panel'/><object type='image' name='ghost' gpx='nothing'/>"
      "<object type='button' name='ok' text='#tut_missing#'/></objects>"
      "<steps><step id='1'><show obj='pannel' show='true'/><settext obj='panel' text='#tut_absent#'/>"
      "<increment obj='panel'/><waitforbutton obj='panel' goto='2'/></step></steps>");
  EXPECT_TRUE(capture.Contains("\"show\" names the object \"pannel\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("names the key \"tut_absent\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("names the key \"tut_missing\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("\"ghost\" shows \"nothing\"")) << capture.Text();
  // An index of -1 marks a function with no object to work on.
  EXPECT_EQ(t.getSteps()[0].functions[0].object, -1);
  // The panel does exist here; it is the missing key that takes the object away, so the raw key
  // never reaches the screen.
  EXPECT_EQ(t.getSteps()[0].functions[1].object, -1);
  // None of the functions has a time, so three rounds of 100 give each of them the chance to act
  // if it still could.
  for (int i = 0; i < 3; ++i) Step(100);
  const TUTORIAL_OBJECT& panel = *t.getObject("panel");
  EXPECT_FALSE(panel.window->GetFlags() & QL51::TWindow::kVisible);
  EXPECT_EQ(panel.text, nullptr);
  // x is where an integer object counts, so an "increment" carried out on the image would have
  // left a 1 here.
  EXPECT_EQ(panel.x, 0);
  // Waiting for a button that is only an image must not jump to step 2.
  EXPECT_EQ(t.getCurrentStepId(), 1);
}

}  // namespace
