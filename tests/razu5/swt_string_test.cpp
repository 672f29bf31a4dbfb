/*
 * Checks byte-based searching and lenient number parsing in the framework's string, and that the
 * framework's key codes match the engine's after they are copied.
 */
#include "razu5/application/swt_string.h"
#include "razu5/application/swt_event.h"

#include <gtest/gtest.h>

#include "zv/event.h"

namespace {

TEST(SwtString, FindStringAnswersBytePositionsFromTheStart) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int expected;
  } cases[] = {
      {"xxabc", "abc", 0, 2}, {"xxabc", "abc", 3, -1}, {"xxabc", "abc", 2, 2},
      {"abc", "", 3, 3},      {"abc", "", 4, -1},      {"ab", "abc", 0, -1},
      {"gpx/characters/male", "male", 0, 15},          {"", "", 0, 0},
      // UTF-8: positions count bytes, and a character of several bytes is
      // found whole.
      {"\xC3\xA9\xC3\xA9", "\xC3\xA9", 0, 0},           {"\xC3\xA9\xC3\xA9", "\xC3\xA9", 1, 2},
      {"Zo\xC3\xAB.png", ".png", 0, 4},               {"Zo\xC3\xAB", "\xC3\xAB", 3, -1},
  };
  // An empty text is found at the start position itself, up to and including the length: 3 in
  // "abc" gives 3, 4 gives -1. A start inside a character skips it: from byte 3 the two-byte
  // character at byte 2 is no longer found.
  for (const Case& c : cases) {
    EXPECT_EQ(swtString(c.text).findString(c.sub, c.start), c.expected)
        << '"' << c.text << "\" find \"" << c.sub << "\" from " << c.start;
  }
}

// Parsing stops at the first character that is no digit, and text with no leading number gives 0.
TEST(SwtString, ParsesNumbersAndSharesTheEngineString) {
  EXPECT_EQ(swtString::toInt("42abc"), 42);
  EXPECT_EQ(swtString::toInt("x"), 0);
  EXPECT_FLOAT_EQ(swtString::toFloat("2.5"), 2.5f);
  QL51::str engine("take 1");
  swtString framework(engine);
  EXPECT_EQ(framework.get_utf8(), engine.get_utf8());
  EXPECT_TRUE(swtString().empty());
}

TEST(SwtEvent, KeyCodesAreTheEnginesOnceCopied) {
  // The copy must come before the comparisons, which read the copied values.
  swtEvent::copyEngineKeyCodes();
  EXPECT_EQ(swtEvent::KEY_ENTER, QL51::TEvent::kEnter);
  EXPECT_EQ(swtEvent::KEY_PAGE_UP, QL51::TEvent::kPageUp);
  EXPECT_EQ(swtEvent::KEY_F1, QL51::TEvent::kFnBase);
  EXPECT_EQ(swtEvent::KEY_F11, QL51::TEvent::kFnBase + 10);
  EXPECT_EQ(swtEvent::EVENT_FULLSCREEN_TOGGLE, 13);
}

}  // namespace
