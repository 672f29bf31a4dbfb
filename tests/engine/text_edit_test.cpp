// The text edit on the real window manager with typed characters routed to
// the focus window: the key filter and what it is told, password stars,
// insertion at the cursor, pasting, Tab between the edits of one dialog, the
// cursor's blink on a clock the test moves, and typed markup shown as the
// characters typed (pixels read back).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "widget_fixture.h"
#include "zv/event.h"
#include "zv/text_edit.h"
#include "zv/text_graphic.h"

namespace {

using QL51::TEvent;
using QL51::TTextEdit;

// Notes every KeyHit as "<kind> <code>".
class RecordingEdit : public TTextEdit {
 public:
  bool KeyHit(eKeyType type, int code) override {
    hits.push_back(std::to_string(int(type)) + " " + std::to_string(code));
    return TTextEdit::KeyHit(type, code);
  }
  std::vector<std::string> hits;
};

const char* const kBox = "name = 'edit', x = 10, y = 20, w = 300, h = 40, font = { '__DEFAULT', 24, Color(255, 255, 255) }";

class TextEditTest : public zvtest::WidgetFixture {
 public:
  // An edit in a new dialog, set up from the box and the extra keys, with
  // the focus.
  RecordingEdit* MakeEdit(const std::string& keys, zvtest::TTestModal* dialog = nullptr) {
    if (!dialog) dialog = Push("dialog");
    RecordingEdit* edit = new RecordingEdit();
    dialog->AdoptChild(edit, true);
    InitFromStyle(edit, "{ " + std::string(kBox) + (keys.empty() ? "" : ", " + keys) + " }");
    manager->SetFocus(edit);
    edit->hits.clear();
    return edit;
  }
  void Type(const std::string& utf8) {
    const QL51::str text(utf8.c_str());
    for (int i = 0; i < text.length_u(); ++i) Send(TEvent::kCharacter, 0, 0, text[i]);
  }
  static std::string Shown(TTextEdit* edit) { return edit->QL51::TText::GetText().get_utf8(); }
  // How many kTextEditChanged messages reached the UI script.
  int ChangedMessages() {
    manager->Update();
    int count = 0;
    for (const std::string& m : ScriptMessages()) count += m.rfind("7 edit", 0) == 0 ? 1 : 0;
    return count;
  }
};

TEST_F(TextEditTest, TypingGoesThroughTheKeyFilter) {
  struct Case {
    const char* what;
    const char* keys;
    std::function<void(TextEditTest*, RecordingEdit*)> act;
    const char* text;
    const char* shown;
    std::vector<std::string> hits;
    int messages;
  };
  const Case cases[] = {
      {"the eleventh character and an accented one are refused and reported", "",
       [](TextEditTest* t, RecordingEdit*) { t->Type("abcdefghijk\xC3\xA9"); }, "abcdefghij", "abcdefghij",
       {"0 97", "0 98", "0 99", "0 100", "0 101", "0 102", "0 103", "0 104", "0 105", "0 106", "0 107", "5 107",
        "0 233", "5 -23"},
       10},
      {"an ignored blank changes nothing but is reported as handled", "ignore = ' '",
       [](TextEditTest* t, RecordingEdit*) { t->Type("a b"); }, "ab", "ab", {"0 97", "0 98"}, 3},
      {"password mode shows stars", "password = true", [](TextEditTest* t, RecordingEdit*) { t->Type("abc"); },
       "abc", "***", {"0 97", "0 98", "0 99"}, 3},
      {"without UTF-8 an accented letter is refused before the filter", "utf8 = false",
       [](TextEditTest* t, RecordingEdit*) { t->Type("a\xC3\xA9"); }, "a", "a", {"0 97"}, 1},
      {"password mode takes it anyway", "utf8 = false, password = true",
       [](TextEditTest* t, RecordingEdit*) { t->Type("\xC3\xA9"); }, "\xC3\xA9", "*", {"0 233"}, 1},
      {"a character goes in at the cursor", "label = 'bc'",
       [](TextEditTest* t, RecordingEdit* e) {
         e->SetCursor(0);
         t->Type("a");
       },
       "abc", "abc", {"0 97"}, 1},
      {"backspace at the start does nothing and is reported", "label = 'ab'",
       [](TextEditTest* t, RecordingEdit* e) {
         e->SetCursor(0);
         t->Type("\x7F");
       },
       "ab", "ab", {"5 127"}, 0},
      {"backspace removes the character before the cursor", "label = 'ab'",
       [](TextEditTest* t, RecordingEdit*) { t->Type("\x7F"); }, "a", "a", {"1 127"}, 1},
      {"a paste is cut to the limit before tabs and line feeds go", "length = 4",
       [](TextEditTest*, RecordingEdit* e) { EXPECT_TRUE(e->Paste("a\tb\nc")); }, "ab", "ab", {"0 32"}, 0},
      {"with room for it all the paste keeps every printable character", "",
       [](TextEditTest*, RecordingEdit* e) { EXPECT_TRUE(e->Paste("a\tb\nc")); }, "abc", "abc", {"0 32"}, 0},
      {"the paste key finds the device's clipboard empty and changes nothing", "label = 'ab'",
       [](TextEditTest* t, RecordingEdit*) { EXPECT_FALSE(t->Send(TEvent::kKeyDown, 0, 0, 'V', 2)); }, "ab", "ab",
       {"4 0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingEdit* edit = MakeEdit(c.keys);
    ClearScriptMessages();
    c.act(this, edit);
    EXPECT_EQ(edit->GetText(), QL51::str(c.text));
    EXPECT_EQ(Shown(edit), c.shown) << "clock at 0: the cursor mark is hidden";
    EXPECT_EQ(edit->hits, c.hits);
    EXPECT_EQ(ChangedMessages(), c.messages);
    manager->_PopModal();
  }
}

// A character the field's font cannot show is refused, and the player sees
// that it was: a red mark at the cursor for a moment, which then goes; the
// text stays as it was.
TEST_F(TextEditTest, ACharacterTheFontCannotShowIsRefusedWithASignThatGoes) {
  RecordingEdit* edit = MakeEdit("label = 'ab'");
  const unsigned start = sNow;
  manager->DrawStack();
  const Ink before = InkIn(QL51::TRect(10, 20, 310, 60));
  auto red = [] {
    int count = 0;
    for (int y = 20; y < 60; ++y) {
      for (int x = 10; x < 310; ++x) {
        const QL51::TColor32 p = Pixel(x, y);
        count += p.Red() > 150 && p.Green() < 100 && p.Blue() < 100;
      }
    }
    return count;
  };
  EXPECT_EQ(red(), 0);
  Type("\xE7\x8E\x8B");  // a Chinese letter
  EXPECT_EQ(edit->GetText(), QL51::str("ab"));
  EXPECT_EQ(edit->hits, (std::vector<std::string>{"0 29579", "5 -117"}));
  manager->DrawStack();
  EXPECT_GT(red(), 20) << "the sign is shown";
  EXPECT_GT(InkIn(QL51::TRect(10, 20, 310, 60)).Width(), before.Width());
  sNow = start + TTextEdit::kRefusedSignMs - 1;
  edit->UpdateText();
  manager->DrawStack();
  EXPECT_GT(red(), 20) << "still shown";
  sNow = start + TTextEdit::kRefusedSignMs;
  edit->UpdateText();
  manager->DrawStack();
  EXPECT_EQ(red(), 0) << "gone " << Shown(edit);
  EXPECT_EQ(edit->GetText(), QL51::str("ab"));
  // A character refused for the length limit is not such a sign.
  edit->SetLengthLimit(2);
  Type("c");
  manager->DrawStack();
  EXPECT_EQ(red(), 0);
}

TEST_F(TextEditTest, TypedMarkupIsShownAsTheCharactersTyped) {
  RecordingEdit* edit = MakeEdit("");
  Type("<b>x</b>");
  EXPECT_EQ(edit->GetText(), QL51::str("<b>x</b>"));
  manager->SetFocus(nullptr);
  edit->UpdateText();
  EXPECT_EQ(Shown(edit), "\\<b>x\\</b>");
  manager->DrawStack();
  const Ink typed = InkIn(QL51::TRect(10, 20, 310, 60));

  edit->SetText("x");
  manager->DrawStack();
  const Ink single = InkIn(QL51::TRect(10, 20, 310, 60));
  ASSERT_GT(single.Width(), 0);
  EXPECT_GT(typed.Width(), 5 * single.Width()) << "eight characters drawn, not one bold x";
}

TEST_F(TextEditTest, TabMovesTheFocusAlongTheDialogsEditsPastDisabledOnes) {
  ASSERT_TRUE(Lua("return function() PushModal('form') MakeDialog {"
                  " TextEdit { name = 'first', x = 0, y = 0, w = 100, h = 30 },"
                  " TextEdit { name = 'off', x = 0, y = 40, w = 100, h = 30 },"
                  " TextEdit { name = 'last', x = 0, y = 80, w = 100, h = 30 } }"
                  " DoFitToChildren() WaitForCloseMessage('never') end"));
  QL51::TModalWindow* form = manager->GetTopModalWindow();
  auto edit = [form](const char* name) { return form->GetChildWindow(name, -1)->GetCast<TTextEdit>(); };
  ASSERT_TRUE(edit("first") && edit("off") && edit("last"));
  EXPECT_EQ(edit("first")->GetEditList(), edit("last")->GetEditList());
  EXPECT_EQ(edit("first")->GetEditList()->size(), 3u);
  edit("off")->SetFlag(QL51::TWindow::kEnabled, false);

  // A mouse-down gives an edit the focus; Tab (a key this device lacks,
  // given by its code) moves it on.
  Send(TEvent::kMouseDown, 5, 5);
  ASSERT_EQ(manager->GetFocus(), edit("first"));
  EXPECT_TRUE(edit("first")->IsFocused());
  EXPECT_FALSE(edit("first")->HandleCharacter(TEvent::kTab, QL51::str()));
  EXPECT_EQ(manager->GetFocus(), edit("last"));
  EXPECT_FALSE(edit("last")->HandleCharacter(TEvent::kTab, QL51::str()));
  EXPECT_EQ(manager->GetFocus(), edit("first")) << "from the last back to the first";

  // An edit that goes leaves the list.
  QL51::TWindow* gone = edit("off");
  form->OrphanChild(gone);
  delete gone;
  EXPECT_EQ(edit("first")->GetEditList()->size(), 2u);
}

// One line: a text wider than the field shows its end, where typing goes
// on, focused or not; the whole text is kept, and shown whole again once it
// fits.
TEST_F(TextEditTest, ATextWiderThanTheFieldShowsItsEndOnOneLine) {
  RecordingEdit* edit = MakeEdit("length = 254");
  const std::string typed = "ann.with.a.long.address.at.the.second.floor@example.org";
  Type(typed);
  EXPECT_EQ(edit->GetText().get_utf8(), typed);
  for (const bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    manager->SetFocus(focused ? edit : nullptr);
    edit->UpdateText();
    std::string shown = Shown(edit);
    const size_t cursor = shown.find("<cursor>");
    if (cursor != std::string::npos) shown.erase(cursor, 8);
    EXPECT_EQ(edit->GetTextGraphic()->GetLineCount(), 1);
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(typed.compare(typed.size() - shown.size(), shown.size(), shown), 0) << shown;
  }
  manager->SetFocus(edit);
  for (size_t i = 0; i < typed.size() - 8; ++i) Send(TEvent::kCharacter, 0, 0, TEvent::kBackspace);
  manager->SetFocus(nullptr);
  edit->UpdateText();
  EXPECT_EQ(Shown(edit), typed.substr(0, 8));
}

TEST_F(TextEditTest, TheCursorShowsFor399AndHidesFor401MsOfEvery800WhileFocused) {
  RecordingEdit* edit = MakeEdit("label = 'ab'");
  const unsigned start = sNow;
  const std::pair<unsigned, bool> cases[] = {{0, false},    {400, false},  {401, true},   {799, true},
                                             {800, false},  {1200, false}, {1201, true},  {1599, true}};
  for (const auto& c : cases) {
    sNow = start + c.first;
    edit->UpdateText();
    EXPECT_EQ(Shown(edit).find("<cursor>") != std::string::npos, c.second) << c.first << " ms";
  }
  sNow = start + 2100;
  edit->UpdateText();
  EXPECT_EQ(Shown(edit), "ab<cursor>");
  edit->SetCursor(1);
  EXPECT_EQ(Shown(edit), "a<cursor>b");
  manager->DrawStack();
  const Ink withCursor = InkIn(QL51::TRect(10, 20, 310, 60));
  sNow = start + 2500;
  edit->UpdateText();
  manager->DrawStack();
  EXPECT_LT(InkIn(QL51::TRect(10, 20, 310, 60)).count, withCursor.count) << "the cursor's bar is drawn";

  // The window's task keeps the blink going on the frame's update.
  sNow = start + 2900;
  manager->Update();
  EXPECT_NE(Shown(edit).find("<cursor>"), std::string::npos);
  // Without the focus there is no mark.
  manager->SetFocus(nullptr);
  edit->UpdateText();
  EXPECT_EQ(Shown(edit), "ab");
}

}  // namespace
