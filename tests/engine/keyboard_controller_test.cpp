#include "iphone/keyboard_controller.h"

#include <gtest/gtest.h>

using QL51::TEvent;

TEST(KeyboardController, KeystrokesGiveWholeCodePoints) {
  const struct {
    std::u16string replacement;
    uint32_t code;
    bool hides;
  } cases[] = {
      {u"a", 97, false},
      // A deletion is an empty replacement.
      {u"", 127, false},
      // Return hides the keyboard and reads as Enter.
      {u"\n", 13, true},
      {u"\u00e9", 0xE9, false},
      // Beyond the basic plane: the surrogate pair joined, not its first half.
      {u"\U0001F3AC", 0x1F3AC, false},
      // A paste sends its first character only.
      {u"xyz", 'x', false},
      // A lone high surrogate has nothing to join.
      {std::u16string(1, char16_t(0xD83C)), 0xD83C, false},
  };
  for (const auto& c : cases) {
    bool hides = !c.hides;
    EXPECT_EQ(TKeyboardController::KeyCodeForReplacement(c.replacement, &hides), c.code);
    EXPECT_EQ(hides, c.hides) << c.code;
  }
}

TEST(KeyboardController, OneKeystrokeIsKeyDownCharacterKeyUp) {
  bool hides = false;
  const std::vector<TEvent> events = TKeyboardController::EventsForKeystroke(u"a", &hides);
  ASSERT_EQ(events.size(), 3u);
  const uint32_t types[] = {TEvent::kKeyDown, TEvent::kCharacter, TEvent::kKeyUp};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].mType, types[i]);
    EXPECT_EQ(events[i].mParam, 97u);
    EXPECT_EQ(events[i].mFlags, 0u);
    EXPECT_FALSE(events[i].mTouches);
  }
}
