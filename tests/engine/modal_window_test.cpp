// Modal windows: their clock and tasks while covered, hot keys, and Enter and
// Escape pressing the default and cancel buttons.
#include <gtest/gtest.h>

#include "support/debug_capture.h"
#include "window_fixture.h"
#include "zv/button.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace modal_window_test {

using QL51::str;
using QL51::TButton;
using QL51::TEvent;
using QL51::TModalWindow;
using QL51::TRect;
using QL51::TWindow;
using zvtest::TLog;
using zvtest::TTestModal;
using zvtest::TTestWindow;

// Logs a button press as "pressed" plus the button's name in the log that the test windows also
// write to, so one ordered list shows how commands, key events and messages interleave. The
// fixture's Button hangs such an action on the buttons it makes; the tests then send events or
// touches, let the manager deliver what is queued, and compare the log. The optional body runs
// last, after the entry is written, because it may close the modal that holds the button. The log
// is held by pointer and must outlive the action.
class CountingAction : public TButton::Action {
 public:
  CountingAction(TLog* log, std::function<void(TButton*)> body = nullptr) : mLog(log), mBody(body) {}
  void DoAction(TButton* button) override {
    mLog->push_back(std::string("pressed ") + button->GetName().get_utf8());
    if (mBody) mBody(button);
  }

 private:
  TLog* mLog;
  std::function<void(TButton*)> mBody;
};

class ModalWindowTest : public zvtest::WindowFixture {
 protected:
  // Makes a 20 by 20 button whose command writes to the fixture's log and hands it to the parent;
  // the tests do not delete it, save for one that does so on purpose. The flags are added to the
  // button's own, so its defaults stay in force.
  TButton* Button(TWindow* parent, const char* name, uint32_t flags = 0,
                  std::function<void(TButton*)> body = nullptr) {
    TButton* button = new TButton();
    button->SetName(name);
    button->SetWindowSize(20, 20);
    button->SetFlags(button->GetFlags() | flags);
    button->SetCommand(new CountingAction(&log, body));
    parent->AdoptChild(button, true);
    return button;
  }
};

TEST_F(ModalWindowTest, TheClockAndTheTasksOfACoveredModalStandStill) {
  TTestModal* game = Push("game");
  TTestWindow* actor = Add(game, "actor", TRect(0, 0, 10, 10));
  actor->StartWindowAnimation(0, QL51::TAnimTask::kRepeatNone);
  manager->Update();
  EXPECT_EQ(actor->Animations(), 1);

  TTestModal* pause = Push("pause");
  // Read after the push, when the clock should already stand still; a reading from before it could
  // differ by the time the push itself took.
  const unsigned frozen = game->GetClock()->GetTime();
  QL51::TPlatform::Sleep(30);
  manager->Update();
  manager->DrawStack();
  EXPECT_EQ(actor->Animations(), 1) << "its tasks do not run while another modal lies above";
  EXPECT_EQ(game->GetClock()->GetTime(), frozen) << "its clock is paused";
  EXPECT_GT(pause->GetClock()->GetTime(), 0u) << "the new top's clock runs";

  manager->PopModal("pause");
  manager->Update();
  EXPECT_EQ(actor->Animations(), 2);
  // Gives the resumed clock time to move, since the check below asks for strictly more than the
  // frozen value.
  QL51::TPlatform::Sleep(5);
  EXPECT_GT(game->GetClock()->GetTime(), frozen);
}

TEST_F(ModalWindowTest, KeyTextsNormalise) {
  // The cases fix these rules: modifiers become lower case, "control" becomes "ctrl", shift comes
  // before alt, a single letter becomes upper case and a longer key name lower case. After an
  // at-sign no modifiers are split off, so "@shift-a" stays whole, and a lone "-" is a key and not
  // a separator.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Ctrl-s", "ctrl-S"},        {"control-S", "ctrl-S"}, {"ALT-SHIFT-a", "shift-alt-A"},
               {"Escape", "escape"},        {"shift-F1", "shift-f1"}, {"@a", "@A"},
               {"@shift-a", "@shift-a"},    {"a", "A"},               {"-", "-"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(TModalWindow::NormalizeKeyString(c.in).get_utf8()), c.out) << c.in;
}

TEST_F(ModalWindowTest, HotKeysPressTheirButtonsAndSwallowTheFollowingCharacter) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* panel = Add(dialog, "panel", TRect(0, 0, 100, 100));
  Button(panel, "save");
  Button(dialog, "big");
  TTestWindow* field = Add(dialog, "field", TRect(0, 0, 10, 10));
  dialog->AddHotkey("Ctrl-S", "save");
  dialog->AddHotkey("@A", "big");
  manager->SetFocus(field);

  log.clear();
  // The modifier value 2 has to count as Ctrl for this to match. The focused field sees the key
  // first, then the dialog, whose hot key finds "save" although it lies inside the panel; the
  // press message then climbs from the panel to the dialog.
  Send(TEvent::kKeyDown, 0, 0, 's', 2);
  Send(TEvent::kCharacter, 0, 0, 's');
  EXPECT_EQ(log, (TLog{"field: key 115", "dialog: key 115", "pressed save", "panel: msg 3 save", "dialog: msg 3 save"}))
      << "the character is swallowed";

  log.clear();
  // Key 65 matches "@A" in spite of the modifier bits 1 and 4. Key 97 further down does not match,
  // so its character is not swallowed and arrives at the field and then the dialog, first as
  // message 4 and then as a character.
  Send(TEvent::kKeyDown, 0, 0, 'A', 1 | 4);
  Send(TEvent::kCharacter, 0, 0, 'A');
  Send(TEvent::kKeyDown, 0, 0, 'a');
  Send(TEvent::kCharacter, 0, 0, 'a');
  EXPECT_EQ(log, (TLog{"field: key 65", "dialog: key 65", "pressed big", "dialog: msg 3 big", "field: key 97",
                       "dialog: key 97", "field: msg 4 raw:a", "dialog: msg 4 raw:a", "field: char a", "dialog: char a"}))
      << "an at-sign key ignores modifiers and matches the key's own name only";

  // Written in lower case on purpose: it normalises to the same "ctrl-S" as the "Ctrl-S" added
  // above, so it reaches that entry.
  dialog->AddHotkey("ctrl-s", "");
  dialog->AddHotkey("f2", "missing");
  log.clear();
  Send(TEvent::kKeyDown, 0, 0, 's', 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pressed save"), 0) << "an empty button name removes the key";
  zvtest::DebugCapture capture;
  // Goes straight to the lookup by name, without a key event, to get the report for a name no
  // button bears.
  dialog->PressButton("missing");
  EXPECT_TRUE(capture.Contains("ERROR: Hot key button not found. Button:'missing'"));
}

TEST_F(ModalWindowTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* panel = Add(dialog, "panel", TRect(0, 0, 100, 100));
  // Placed in the panel and not in the dialog itself, so the search for the default button has to
  // go below the direct children.
  Button(panel, "ok", TWindow::kDefaultButton);
  TButton* cancel = Button(dialog, "cancel", TWindow::kCancelButton);
  manager->SetFocus(nullptr);

  log.clear();
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter));
  manager->Update();
  EXPECT_EQ(log, (TLog{"dialog: char \r", "pressed ok", "dialog: msg 2 ", "panel: msg 3 ok", "dialog: msg 3 ok"}))
      << "the command runs, then kDefaultAction goes to the modal (no focus); the press follows from the queue";
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"2 ", "3 ok"}))
      << "both end in the script";

  log.clear();
  // With the button disabled, Escape still ends in message 2 to the dialog; only the press is left
  // out.
  cancel->SetFlag(TWindow::kEnabled, false);
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEscape));
  EXPECT_EQ(log, (TLog{"dialog: char \x0e", "dialog: msg 2 "})) << "a disabled cancel button is not used";

  // A command that closes the dialog removes the button: nothing more is sent.
  cancel->SetFlag(TWindow::kEnabled, true);
  // Replaces the logging command with one that also pops the dialog, so the button goes away in
  // the middle of its own press. The code that ran the command must notice this before it sends
  // anything further.
  cancel->SetCommand(new CountingAction(&log, [&](TButton*) { manager->PopModal("dialog"); }));
  log.clear();
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEscape));
  EXPECT_EQ(log, (TLog{"dialog: char \x0e", "pressed cancel", "panel: popped"})) << "no kDefaultAction";
  EXPECT_EQ(manager->GetTopModalWindow(), static_cast<TModalWindow*>(screen));
}

TEST_F(ModalWindowTest, ACloseButtonPostsTheCloseOfItsModalBeforeItsPress) {
  TTestModal* dialog = Push("dialog");
  TButton* close = Button(dialog, "close", TWindow::kCloseButton);
  EXPECT_TRUE(close->Press()) << "the close waits in the queue: its modal is still on top";
  manager->Update();
  EXPECT_EQ(manager->GetTopModalWindow(), static_cast<TModalWindow*>(screen));
  EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{"3 close"}))
      << "the press, delivered after the close, lost its closed target and ended in the script";
  // The closing button's name is left in this script global, where a script can read which button
  // ended the modal.
  EXPECT_STREQ(manager->GetScript()->GetGlobalString("gReturnValue").get_utf8(), "close");
}

TEST_F(ModalWindowTest, TheDefaultFocusTakesTheFocusWheneverTheModalWould) {
  TTestModal* dialog = Push("dialog");
  TTestWindow* field = Add(dialog, "field", TRect(0, 0, 10, 10));
  EXPECT_EQ(manager->GetFocus(), dialog);
  dialog->SetDefaultFocus(field);
  // The modal held the focus itself, so naming a default moves the focus at once, without waiting
  // for the next push or pop.
  EXPECT_EQ(manager->GetFocus(), field);
  TTestModal* over = Push("over");
  (void)over;
  manager->_PopModal();
  EXPECT_EQ(manager->GetFocus(), field) << "back on top, the modal passes the focus on";
  manager->SetFocus(nullptr);
  EXPECT_TRUE(Send(TEvent::kMouseDown, 300, 300)) << "a click on the modal itself focuses its default";
  EXPECT_EQ(manager->GetFocus(), field);
}

TEST(ButtonTouchHandler, IsRegisteredForTheButtonsLife) {
  QL51::TTouchManager& touches = QL51::TTouchManager::GetInstance();
  // The manager is shared by the whole process, so the test compares with a starting count and not
  // with zero. An update comes before each reading, so that pending changes are in the list when
  // it is counted.
  touches.UpdateRegisteredTouchHandlers();
  const size_t before = touches.GetRegistered().size();
  {
    TButton button;
    touches.UpdateRegisteredTouchHandlers();
    EXPECT_EQ(touches.GetRegistered().size(), before + 1);
  }
  touches.UpdateRegisteredTouchHandlers();
  EXPECT_EQ(touches.GetRegistered().size(), before);
}

TEST_F(ModalWindowTest, ARawTouchIsFollowedByOneButtonAtATimeAndPressesOnItsEnd) {
  TTestModal* dialog = Push("dialog");
  TButton* ok = Button(dialog, "ok");
  TButton* other = Button(dialog, "other");
  // Moves it clear of the first button, to x from 40 to 60, so a touch at 45 can belong to this
  // one alone.
  other->SetWindowPos(40, 0);
  TButton::TButtonTouchHandler* okTouch = ok->GetTouchHandler();
  TButton::TButtonTouchHandler* otherTouch = other->GetTouchHandler();

  EXPECT_FALSE(okTouch->HandleUncaptured(zvtest::Touch(1, 5, 5))) << "only a touch that begins is taken";
  EXPECT_FALSE(okTouch->HandleUncaptured(zvtest::Touch(0, 30, 5))) << "outside the button";
  ASSERT_TRUE(okTouch->HandleUncaptured(zvtest::Touch(0, 5, 5)));
  EXPECT_EQ(ok->GetState(), TButton::kDown);
  // The point lies inside the second button, so only the lock held by the first can be the reason
  // for the refusal; the same touch is taken once that lock is released.
  EXPECT_FALSE(otherTouch->HandleUncaptured(zvtest::Touch(0, 45, 5))) << "one button follows a touch at a time";

  log.clear();
  EXPECT_TRUE(okTouch->HandleCaptured(zvtest::Touch(2, 5, 5)));
  EXPECT_EQ(log.front(), "pressed ok") << "the end of the touch inside presses the button";
  EXPECT_FALSE(TButton::TButtonTouchHandler::IsLocked());
  EXPECT_TRUE(otherTouch->HandleUncaptured(zvtest::Touch(0, 45, 5))) << "the lock was given back";
  EXPECT_TRUE(otherTouch->HandleCaptured(zvtest::Touch(3, 45, 5)));
  EXPECT_EQ(other->GetState(), TButton::kUp) << "a cancelled touch presses nothing";
  EXPECT_FALSE(TButton::TButtonTouchHandler::IsLocked());

  // Only buttons of the top modal take touches; a button that goes while it
  // follows a touch gives the lock back.
  TTestModal* cover = Push("cover");
  // The very touch this button took earlier; the modal now lying above is what makes the
  // difference.
  EXPECT_FALSE(okTouch->HandleUncaptured(zvtest::Touch(0, 5, 5)));
  TButton* top = Button(cover, "top");
  ASSERT_TRUE(top->GetTouchHandler()->HandleUncaptured(zvtest::Touch(0, 5, 5)));
  // Deleted while it holds the lock, with no end or cancel of the touch to follow. The lock is
  // shared by all buttons, so if it stayed taken, no other button could follow a touch.
  delete top;
  EXPECT_FALSE(TButton::TButtonTouchHandler::IsLocked());
}

// A press leaves the button listening, so that a move back over it shows the
// over look; the next pointer event outside it ends that, and a mouse-down
// there reaches the window under the pointer, whether the press came from
// pointer events or from a raw touch.
TEST_F(ModalWindowTest, AfterAPressTheNextMouseDownOutsideReachesTheWindowUnderIt) {
  struct Case {
    const char* how;
    std::function<void(TButton*)> press;
  };
  const Case cases[] = {
      {"pointer", [this](TButton*) { Click(5, 5); }},
      {"touch", [](TButton* button) {
         // The assertion leaves only this lambda when it fails, not the test, which carries on
         // after the call.
         ASSERT_TRUE(button->GetTouchHandler()->HandleUncaptured(zvtest::Touch(0, 5, 5)));
         button->GetTouchHandler()->HandleCaptured(zvtest::Touch(2, 5, 5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TTestModal* dialog = Push("dialog");
    TButton* ok = Button(dialog, "ok");
    TTestWindow* field = Add(dialog, "field", TRect(100, 100, 200, 150));
    // Returning true marks the mouse-down as handled, so it stops at the field and the dialog adds
    // no entry of its own.
    field->onMouseDown = [](QL51::TPoint) { return true; };
    c.press(ok);
    ASSERT_EQ(log.front(), "pressed ok");
    EXPECT_EQ(ok->GetState(), TButton::kUp);
    // Delivers the messages still queued from the press, so that after the log is cleared only the
    // mouse-down can appear in it.
    manager->Update();

    log.clear();
    // The field starts at 100,100, so the point 150,120 reaches it as 50,20 in its own
    // coordinates.
    EXPECT_TRUE(Send(TEvent::kMouseDown, 150, 120));
    EXPECT_EQ(log, (TLog{"field: down 50,20"}));
    EXPECT_FALSE(dialog->IsMouseListener(ok));
    EXPECT_EQ(ok->GetState(), TButton::kUp);
  }
}

}  // namespace modal_window_test
