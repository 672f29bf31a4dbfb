// The framework's custom button built by window scripts ("swtCustomButton")
// on the real window manager, pressed by pointer events: the press on the
// mouse-down with its sound, command and close message, radio groups and
// toggles, the alpha test, the feedback animations on a clock the test
// moves, and what its style sets up (pixels read back).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework_widget_fixture.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/text_window.h"

namespace {

using QL51::TColor32;
using QL51::TEvent;

// Each button picture is one solid colour of its own, so a single pixel read back tells which
// picture was drawn.
const TColor32 kIdle(255, 0, 0, 255), kDown(0, 255, 0, 255), kOver(0, 0, 255, 255), kOn(255, 255, 0, 255),
    kDisabled(128, 128, 128, 255);

// Both lists are filled before the base SetUp runs, so that it finds them complete. The tests name
// these entries in their scripts.
class CustomButtonTest : public zvtest::FrameworkWidgetFixture {
 public:
  void SetUp() override {
    // The pictures are 40 x 20, the size most of the test buttons ask for, so a point in such a
    // button matches the same point in its picture.
    images = {Solid("idle", 40, 20, kIdle),   Solid("down", 40, 20, kDown), Solid("over", 40, 20, kOver),
              Solid("on", 40, 20, kOn),       Solid("disabled", 40, 20, kDisabled),
              // Opaque on its left half, transparent on its right half.
              Image{"half", 40, 20, [](int x, int) { return x < 20 ? kIdle : TColor32(0, 0, 0, 0); }}};
    // Besides the click there is one sound for each starting state in the roll-over test, so a
    // sound still playing from one case cannot pass for that of another.
    sounds = {"click", "over_idle", "over_down", "over_pressed"};
    FrameworkWidgetFixture::SetUp();
  }
  swtCustomButton* Button(const char* name) { return Find<swtCustomButton>(name); }
  bool On(const char* name) { return Button(name)->getOn(); }
};

// The two buttons differ in what follows the press: 'stay' leaves the dialog open, so its down
// look and its message can be checked, while 'ok' closes it and returns its name as the result.
TEST_F(CustomButtonTest, APressOnTheMouseDownPlaysItsSoundRunsItsCommandAndClosesItsDialog) {
  OpenDialog(
      "swtCustomButton { name = 'stay', x = 100, y = 30, w = 40, h = 20, graphics = { 'idle', 'down' } },"
      "swtCustomButton { name = 'ok', x = 20, y = 30, w = 40, h = 20, graphics = { 'idle', 'down' },"
      "  soundClick = 'click', close = true,"
      "  command = function() pressed = GetButtonName() seen = gReturnValue end }");
  // Kept only to be compared after the close; the pointer is not followed again, since the dialog
  // may be gone by then.
  QL51::TModalWindow* dialog = manager->GetTopModalWindow();
  manager->DrawStack();
  EXPECT_EQ(Pixel(30, 35).value, kIdle.value);

  // A button that leaves its dialog on top stays down until the mouse
  // leaves it, and tells the script it was pressed.
  Send(TEvent::kMouseDown, 110, 35);
  EXPECT_EQ(Button("stay")->getState(), swtCustomButton::MOUSE_DOWN);
  // The update lets the dialog's script receive the press message, and the draw renews the pixels
  // before they are read.
  manager->Update();
  manager->DrawStack();
  EXPECT_EQ(Pixel(110, 35).value, kDown.value);
  // Joins the two message fields into one global string, which the next line can compare at once.
  EXPECT_TRUE(Lua("last = gLastMessage.type .. ' ' .. gLastMessage.name"));
  EXPECT_EQ(Global("last"), "3 stay") << "the dialog's wait got kButtonPress";
  Send(TEvent::kMouseUp, 110, 35);

  // No frame runs between this event and the next three checks, so the command and the sound must
  // come from the mouse-down itself and not from a later update.
  Send(TEvent::kMouseDown, 30, 35);
  EXPECT_EQ(Global("pressed"), "ok") << "pressed on the mouse-down, GetButtonName names it";
  EXPECT_EQ(Global("seen"), "ok") << "gReturnValue is set before the command runs";
  EXPECT_TRUE(app->getSoundManager()->isPlaying("click")) << "through the framework sound manager";
  // The close is checked only after a few frames, unlike the command, which has already run by
  // now.
  Frames(3, 2);
  EXPECT_NE(manager->GetTopModalWindow(), dialog);
  EXPECT_EQ(Global("result"), "ok");
}

// A touch on a button's label is the button's: it presses at once, even
// where it also moves the keyboard focus to a focusable window around it.
TEST_F(CustomButtonTest, ATouchOnTheLabelPressesTheButtonWhereverTheFocusWas) {
  OpenDialog(
      "TextEdit { name = 'field', x = 0, y = 0, w = 300, h = 100,"
      "  swtCustomButton { name = 'ok', x = 20, y = 30, w = 80, h = 40, graphics = { 'idle' }, label = '#OK',"
      "    font = { '__DEFAULT', 16, Color(255, 255, 255) }, command = function() pressed = (pressed or 0) + 1 end } }");
  // Starting without any focus makes the click both move the focus to the field and press the
  // button, the case in which the press could get lost.
  manager->SetFocus(nullptr);
  // The button covers x 20 to 100 and y 30 to 70, so (60, 50) is its centre, where the label lies.
  // The command counts, so a second press would show as 2.
  Send(TEvent::kMouseDown, 60, 50);
  Send(TEvent::kMouseUp, 60, 50);
  EXPECT_EQ(Global("pressed"), "1");
  EXPECT_EQ(manager->GetFocus(), Find<QL51::TWindow>("field")) << "the focus moves as before";
}

// While a screen change covers the screen its buttons take no press; they
// take presses again once it is over.
TEST_F(CustomButtonTest, AButtonNotAcceptingPressesIgnoresMouseDownAndPress) {
  OpenDialog(
      "swtCustomButton { name = 'ok', x = 20, y = 30, w = 40, h = 20, graphics = { 'idle', 'down' },"
      "  soundClick = 'click', command = function() presses = (presses or '') .. 'x' end }");
  swtCustomButton* ok = Button("ok");
  EXPECT_TRUE(ok->getAcceptPress()) << "from construction";
  ok->setAcceptPress(false);
  Send(TEvent::kMouseDown, 30, 35);
  EXPECT_EQ(ok->getState(), swtCustomButton::MOUSE_IDLE);
  // A refused press must also leave the button unregistered as a mouse listener, not just leave
  // its state idle.
  EXPECT_FALSE(manager->GetTopModalWindow()->IsMouseListener(ok));
  Send(TEvent::kMouseUp, 30, 35);
  // The flag holds for direct calls too, not only for pointer events.
  EXPECT_FALSE(ok->Press());
  EXPECT_FALSE(ok->DoubleClick());
  // Gives anything put off to a later frame the chance to show up before the checks that nothing
  // happened. An unset global reads as an empty string.
  Frames(1, 2);
  EXPECT_EQ(Global("presses"), "");
  EXPECT_FALSE(app->getSoundManager()->isPlaying("click"));

  ok->setAcceptPress(true);
  Send(TEvent::kMouseDown, 30, 35);
  EXPECT_EQ(Global("presses"), "x");
  EXPECT_TRUE(app->getSoundManager()->isPlaying("click"));
}

// With send to parent the press goes to the window under the dialog, not to
// the dialog the button sits in.
TEST_F(CustomButtonTest, SendToParentPostsThePressBelowTheDialog) {
  // Pushed before the dialog so that it lies directly under it; it logs the messages it gets under
  // its own name.
  Push("below");
  OpenDialog(
      "swtCustomButton { name = 'up', x = 20, y = 30, w = 40, h = 20, graphics = { 'idle' }, sendToParent = true },"
      "swtCustomButton { name = 'here', x = 100, y = 30, w = 40, h = 20, graphics = { 'idle' } }");
  // Presses both buttons, 'up' at x 30 and 'here' at x 110, so that the second shows the default
  // of not reaching the window below.
  for (int x : {30, 110}) {
    Send(TEvent::kMouseDown, x, 35);
    Send(TEvent::kMouseUp, x, 35);
  }
  Frames(1, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "below: msg 3 up"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "below: msg 3 here"), 0);
}

// The roll-over sound plays as the mouse comes over the button from outside
// it, never as a press ends over it.
TEST_F(CustomButtonTest, TheRollOverSoundPlaysOnlyWhenTheMouseArrives) {
  struct Case {
    const char* sound;
    swtCustomButton::eMouseState from;
    bool plays;
  };
  const Case cases[] = {{"over_idle", swtCustomButton::MOUSE_IDLE, true},
                        {"over_down", swtCustomButton::MOUSE_DOWN, false},
                        {"over_pressed", swtCustomButton::MOUSE_PRESSED, false}};
  // The three buttons may share one place because their states are set directly and no pointer
  // event has to choose between them.
  std::string buttons;
  for (const Case& c : cases) {
    buttons += std::string("swtCustomButton { name = '") + c.sound + "', x = 20, y = 30, w = 40, h = 20, soundRollOver = '" +
               c.sound + "' },";
  }
  OpenDialog(buttons);
  for (const Case& c : cases) {
    swtCustomButton* button = Button(c.sound);
    button->SetState(c.from);
    // Entering the starting state must be silent, otherwise the check after MOUSE_OVER could not
    // tell which step played the sound.
    EXPECT_FALSE(app->getSoundManager()->isPlaying(c.sound)) << c.sound;
    button->SetState(swtCustomButton::MOUSE_OVER);
    EXPECT_EQ(app->getSoundManager()->isPlaying(c.sound), c.plays) << c.sound;
  }
}

// BeginGroup splits the radio buttons into 'lone', then 'a', 'b' and 'c', then 'd'. Type 2 buttons
// switch off the others of their group, while the type 1 button flips by itself.
TEST_F(CustomButtonTest, RadioGroupsRunFromTheirStartToTheNextAndTogglesFlip) {
  OpenDialog(
      "swtCustomButton { name = 'lone', type = 2, x = 0, y = 0, w = 40, h = 20, graphics = { 'idle', 'on' } },"
      "BeginGroup(), swtCustomButton { name = 'a', type = 2, x = 50, y = 0, w = 40, h = 20,"
      "  graphics = { 'idle', 'on' } },"
      "swtCustomButton { name = 'b', type = 2, x = 100, y = 0, w = 40, h = 20, graphics = { 'idle', 'on' } },"
      "swtCustomButton { name = 'c', type = 2, x = 150, y = 0, w = 40, h = 20, graphics = { 'idle', 'on' } },"
      "BeginGroup(), swtCustomButton { name = 'd', type = 2, x = 200, y = 0, w = 40, h = 20,"
      "  graphics = { 'idle', 'on' } },"
      "swtCustomButton { name = 't', type = 1, x = 0, y = 50, w = 40, h = 20, graphics = { 'idle', 'on' } }");
  // One button is switched on in each group, and 'a' before 'c' in the same one, so only 'a'
  // should go off again.
  Button("lone")->setOn(true);
  Button("a")->setOn(true);
  Button("c")->setOn(true);
  Button("d")->setOn(true);
  EXPECT_FALSE(On("a")) << "c switched its group off";
  // The first press moves the group from 'c' to 'b'; the second hits 'b' while it is on and must
  // not flip it as a toggle would.
  for (int press = 0; press < 2; ++press) {
    Send(TEvent::kMouseDown, 110, 5);
    Send(TEvent::kMouseUp, 110, 5);
    EXPECT_TRUE(On("b")) << "a radio button already on stays on";
    EXPECT_FALSE(On("a"));
    EXPECT_FALSE(On("c"));
    EXPECT_TRUE(On("d")) << "the next group";
    EXPECT_TRUE(On("lone")) << "before the first group start";
  }
  // The pointer leaves first, so the pixels show the buttons at rest: 'b', which is on, draws its
  // second picture and 'a' its first.
  Send(TEvent::kMouseLeave, 0, 0);
  manager->DrawStack();
  EXPECT_EQ(Pixel(110, 5).value, kOn.value);
  EXPECT_EQ(Pixel(60, 5).value, kIdle.value);

  Send(TEvent::kMouseDown, 10, 55);
  EXPECT_TRUE(On("t"));
  // A second mouse-down without a mouse-up between them still flips the toggle, since the press
  // happens on the way down.
  Send(TEvent::kMouseDown, 10, 55);
  EXPECT_FALSE(On("t"));
}

// The button starts at x 0, so the window x is also the picture's column: 30 falls on the
// transparent right half and 10 on the opaque left half. Both points lie inside the button's
// rectangle, so only the alpha test can tell them apart.
TEST_F(CustomButtonTest, AnAlphaTestedButtonMissesOnATransparentPixel) {
  OpenDialog(
      "swtCustomButton { name = 'round', x = 0, y = 100, w = 40, h = 20, graphics = { 'half' }, alphaTest = true,"
      "  command = function() hits = (hits or 0) + 1 end }");
  swtCustomButton* round = Button("round");
  Send(TEvent::kMouseDown, 30, 110);
  EXPECT_EQ(Global("hits"), "");
  EXPECT_EQ(round->getState(), swtCustomButton::MOUSE_IDLE) << "back to idle";
  EXPECT_FALSE(manager->GetTopModalWindow()->IsMouseListener(round));
  Send(TEvent::kMouseDown, 10, 110);
  EXPECT_EQ(Global("hits"), "1");
}

// A raw touch presses once, at its start: moves over the button do not press
// again, a move off it ends the down look, and the lock is given back.
TEST_F(CustomButtonTest, ARawTouchPressesOnceWhereverItMoves) {
  OpenDialog(
      "swtCustomButton { name = 'ok', x = 20, y = 30, w = 40, h = 20, graphics = { 'idle', 'down' },"
      "  command = function() presses = (presses or 0) + 1 end }");
  // The handler is called directly, without the window manager, so the test decides exactly which
  // touch steps it sees.
  swtCustomButton::TButtonTouchHandler* handler = Button("ok")->getTouchHandler();
  ASSERT_TRUE(handler->HandleUncaptured(zvtest::Touch(0, 30, 35)));
  EXPECT_EQ(Global("presses"), "1");
  // These points all lie within the button, which spans x 20 to 60.
  for (int x : {31, 33, 35}) handler->HandleCaptured(zvtest::Touch(1, x, 36));
  Frames(2, 2);
  EXPECT_EQ(Global("presses"), "1") << "moves over the button press nothing";
  EXPECT_EQ(Button("ok")->getState(), swtCustomButton::MOUSE_DOWN);
  handler->HandleCaptured(zvtest::Touch(1, 120, 36));
  EXPECT_EQ(Button("ok")->getState(), swtCustomButton::MOUSE_IDLE);
  handler->HandleCaptured(zvtest::Touch(1, 30, 36));
  handler->HandleCaptured(zvtest::Touch(2, 30, 36));
  Frames(2, 2);
  EXPECT_EQ(Global("presses"), "1") << "nor does coming back over it";
  // The lock belongs to the class and not to one handler, so a value left behind would outlast
  // this button.
  EXPECT_FALSE(swtCustomButton::TButtonTouchHandler::mGlobalLock);
  EXPECT_FALSE(manager->GetTopModalWindow()->IsMouseListener(Button("ok")));
}

// Each Frames call gives a number of frames and the milliseconds each one lasts, so the expected
// scales can be worked out from the summed time.
TEST_F(CustomButtonTest, FeedbackAnimationsRunOnTheDialogsClock) {
  OpenDialog(
      "swtCustomButton { name = 'grow', x = 100, y = 200, w = 40, h = 20, graphics = { 'idle' }, animation = 'scale' },"
      "swtCustomButton { name = 'pop', x = 100, y = 300, w = 40, h = 20, graphics = { 'idle' }, animation = 'pop' },"
      "swtCustomButton { name = 'shake', x = 200, y = 400, w = 40, h = 20, graphics = { 'idle' },"
      "  animation = 'shake' }");
  swtCustomButton* grow = Button("grow");
  // The button is 40 x 20 with its centre at (120, 210). A tenth more makes 44 x 22, which reaches
  // from (98, 199) to (142, 221).
  EXPECT_EQ(grow->GetRect(), QL51::TRect(98, 199, 142, 221)) << "grown by a tenth about its centre";
  // The comma makes the draw happen before the ink is measured; this is the resting size that
  // later counts are compared with.
  const Ink still = (manager->DrawStack(), InkIn(QL51::TRect(90, 190, 150, 230)));

  grow->SetState(swtCustomButton::MOUSE_OVER);
  Button("pop")->SetState(swtCustomButton::MOUSE_OVER);
  Frames(1, 100);
  // Growth is linear, a tenth in 250 ms: after 100 ms it is 0.1 x 100 / 250 = 0.04.
  EXPECT_NEAR(grow->getScale(), 1.04f, 1e-5);
  EXPECT_NEAR(Button("pop")->getScale(), 1.04f, 1e-5) << "the wobble starts from nothing";
  // The shake starts only now, after the 100 ms frame, so its phase counts from here.
  Button("shake")->SetState(swtCustomButton::MOUSE_OVER);
  Frames(1, 5);
  // Shake: phase 5 ms, amplitude 9.8, 9.8 x sin(5 x 2 pi x 10 / 1000) = 3.03.
  EXPECT_EQ(Button("shake")->GetRect().left, 203);
  Frames(1, 45);
  // The frames of 100, 5 and 45 ms add up to 150 ms, and 0.1 x 150 / 250 = 0.06.
  EXPECT_NEAR(grow->getScale(), 1.06f, 1e-5);
  // Pop: 150 of 250 ms grown, wobble 0.1 - 0.01 at a quarter turn.
  EXPECT_NEAR(Button("pop")->getScale(), 1.06f + 0.09f, 1e-4);
  // Brings the total to 350 ms, past the 250 ms of growth, to show that the scale stops there.
  Frames(2, 100);
  EXPECT_NEAR(grow->getScale(), 1.1f, 1e-5) << "held at a tenth";
  // Going from 40 x 20 to 44 x 22 adds 168 pixels, so asking for more than 100 leaves room for how
  // the edges are drawn.
  EXPECT_GT(InkIn(QL51::TRect(90, 190, 150, 230)).count, still.count + 100) << "drawn larger";

  grow->SetState(swtCustomButton::MOUSE_IDLE);
  Button("shake")->SetState(swtCustomButton::MOUSE_IDLE);
  Frames(3, 100);
  EXPECT_NEAR(grow->getScale(), 1.0f, 1e-5);
  EXPECT_EQ(Button("shake")->GetRect().left, 200);
  EXPECT_EQ(InkIn(QL51::TRect(90, 190, 150, 230)).count, still.count);
}

// Each button leaves out or varies one part of the style: 'six' gives every picture, 'short' a
// font without a colour, 'literal' a label starting with '#', and 'keyed' a label that is looked
// up in the string table.
TEST_F(CustomButtonTest, TheStyleSetsUpLayersLabelAndDisabledLook) {
  OpenDialog(
      "swtCustomButton { name = 'six', x = 0, y = 0, w = 10, h = 10,"
      "  graphics = { 'idle', 'down', 'over', 'on', 'disabled', 'idle' } },"
      "swtCustomButton { name = 'short', x = 0, y = 50, w = 40, h = 20, graphics = { 'idle' }, label = '#Hi',"
      "  font = { '__DEFAULT', 16 } },"
      "swtCustomButton { name = 'literal', x = 0, y = 100, w = 80, h = 20, graphics = { 'idle' }, label = '#Hi',"
      "  font = { '__DEFAULT', 16, Color(255, 255, 255) }, colorOn = Color(0, 255, 0) },"
      "swtCustomButton { name = 'keyed', x = 0, y = 150, w = 80, h = 20, label = 'lblOk',"
      "  font = { '__DEFAULT', 16, Color(255, 255, 255) } }");
  swtCustomButton* six = Button("six");
  for (int layer = 0; layer < swtCustomButton::LAYER_COUNT; ++layer) EXPECT_TRUE(six->getLayer(layer)) << layer;
  // The script asked for 10 x 10, but the pictures are 40 wide.
  EXPECT_EQ(six->GetWindowWidth(), 40) << "grown to its images";
  EXPECT_FALSE(Button("short")->getLabelWindow()) << "a font of two entries makes no label";
  // An assertion rather than an expectation, because the lines below follow this pointer.
  ASSERT_TRUE(Button("literal")->getLabelWindow());
  EXPECT_EQ(std::string(Button("literal")->getLabelWindow()->GetText().get_utf8()), "Hi");
  EXPECT_EQ(Button("literal")->getColorOff(), QL51::TColor(1, 1, 1, 1)) << "the font colour";
  EXPECT_EQ(Button("keyed")->getLabel(), app->getStringFromTable("lblOk"));

  six->setEnabled(false);
  EXPECT_EQ(six->getCurrentLayer(), six->getLayer(swtCustomButton::LAYER_DISABLED));
  manager->DrawStack();
  EXPECT_EQ(Pixel(5, 5).value, kDisabled.value);
  swtCustomButton* literal = Button("literal");
  literal->SetState(swtCustomButton::MOUSE_OVER);
  EXPECT_EQ(literal->getLabelWindow()->GetColor(), QL51::TColor(0, 1, 0, 1));
  // The state is still MOUSE_OVER here, so the change back to the off colour comes from disabling
  // alone.
  literal->setEnabled(false);
  EXPECT_EQ(literal->getLabelWindow()->GetColor(), QL51::TColor(1, 1, 1, 1)) << "a disabled label takes colour off";
}

}  // namespace
