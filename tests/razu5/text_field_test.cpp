// The framework's text field built by window scripts ("swtTextEdit") with
// typed characters routed to it: Enter hands the screen's function the text
// as a string, whatever it holds; the preset text goes at the first key; the
// window to enable follows whether there is text.
#include <gtest/gtest.h>

#include <string>

#include "framework_widget_fixture.h"
#include "razu5/gui/swt_text_edit.h"
#include "zv/event.h"

namespace {

using QL51::TEvent;

class TextFieldTest : public zvtest::FrameworkWidgetFixture {
 public:
  swtTextEdit* Open(const std::string& keys) {
    EXPECT_TRUE(Lua("function onNameEntered(text) entered = text calls = (calls or 0) + 1 end"));
    OpenDialog("swtTextEdit { name = 'name', x = 10, y = 10, w = 200, h = 30, length = 40,"
               " font = { '__DEFAULT', 20, Color(255, 255, 255) }, " +
               keys +
               " },"
               "Window { name = 'ok', x = 10, y = 60, w = 50, h = 20 }");
    swtTextEdit* field = Find<swtTextEdit>("name");
    manager->SetFocus(field);
    return field;
  }
  void Type(const std::string& utf8) {
    const QL51::str text(utf8.c_str());
    for (int i = 0; i < text.length_u(); ++i) Send(TEvent::kCharacter, 0, 0, text[i]);
  }
  bool OkShown() { return (Find<QL51::TWindow>("ok")->GetFlags() & QL51::TWindow::kVisible) != 0; }
};

TEST_F(TextFieldTest, EnterHandsTheTextToTheScreensFunctionAsAString) {
  const char* const texts[] = {"Ann", "Ann'); os.exit()--", "Ann'); ran = true --", "]]\"\\n"};
  swtTextEdit* field = Open("onEnterKey = 'onNameEntered'");
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Lua("entered = nil"));
    field->SetText(text);
    zvtest::DebugCapture capture;
    EXPECT_TRUE(Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter))) << "taken, no default button pressed";
    Frames(2, 2);
    EXPECT_EQ(Global("entered"), text);
    EXPECT_FALSE(capture.Contains("Lua")) << capture.Text();
  }
  EXPECT_EQ(Global("ran"), "") << "no text ran as code";
  EXPECT_EQ(Global("calls"), "4");
  EXPECT_EQ(manager->GetTopModalWindow()->GetChildWindow("name", -1), field) << "the dialog stays";

  // A name that reaches no function is the script layer's Lua error.
  zvtest::DebugCapture capture;
  ASSERT_TRUE(Lua("onNameEntered = nil"));
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter));
  Frames(2, 2);
  EXPECT_TRUE(capture.Contains("Lua error")) << capture.Text();
}

// A dotted name is followed through the screen's tables, their metamethods
// included; one that raises gives an error line, and the field and the
// script go on.
TEST_F(TextFieldTest, ADottedNameIsFollowedAndARaisingTableIsAnErrorLine) {
  ASSERT_TRUE(Lua("screen = setmetatable({}, { __index = function(t, k)"
                  " if broken then error('no field ' .. k) end"
                  " return function(text) entered = text end end })"));
  swtTextEdit* field = Open("onEnterKey = 'screen.onEnter'");
  field->SetText("Ann");
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter));
  Frames(2, 2);
  EXPECT_EQ(Global("entered"), "Ann");

  ASSERT_TRUE(Lua("broken = true"));
  zvtest::DebugCapture capture;
  Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter));
  Frames(2, 2);
  EXPECT_TRUE(capture.Contains("onEnterKey: ")) << capture.Text();
  EXPECT_TRUE(capture.Contains("no field onEnter")) << capture.Text();
  EXPECT_EQ(manager->GetTopModalWindow()->GetChildWindow("name", -1), field);
  EXPECT_TRUE(Lua("after = 1"));
}

TEST_F(TextFieldTest, ThePresetTextGoesAtTheFirstKeyAndTheWindowToEnableFollowsTheText) {
  swtTextEdit* field = Open("label = 'Player', clearAtBeginning = true, windowToEnable = 'ok'");
  EXPECT_EQ(field->GetText(), QL51::str("Player"));
  Type("A");
  EXPECT_EQ(field->GetText(), QL51::str("A")) << "replaced, not appended to";
  EXPECT_TRUE(OkShown());
  Type("\x7F");
  EXPECT_EQ(field->GetText(), QL51::str());
  EXPECT_FALSE(OkShown()) << "the last character deleted";
  Type("B");
  EXPECT_TRUE(OkShown()) << "the first character typed into an empty field";

  // A tap empties the preset text too, once.
  swtTextEdit* other = Open("label = 'Player', clearAtBeginning = true");
  EXPECT_TRUE(other->OnMouseUp(QL51::TPoint(5, 5)));
  EXPECT_EQ(other->GetText(), QL51::str());
  other->SetText("Kept");
  other->OnMouseUp(QL51::TPoint(5, 5));
  EXPECT_EQ(other->GetText(), QL51::str("Kept"));
}

}  // namespace
