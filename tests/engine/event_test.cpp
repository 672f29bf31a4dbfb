/*
 * Checks the engine's event value from three sides: what a fresh one holds, how copies treat the
 * touch list, and which codes and names keys have. The tests share no state. A weak pointer
 * watches the list, so its end can be seen without keeping it alive.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/weak_ptr.hpp>

#include "zv/event.h"

using QL51::TEvent;

TEST(Event, NewEventIsAllZeroWithNoTouches) {
  const TEvent event;
  EXPECT_EQ(event.mType, 0u);
  EXPECT_EQ(event.mParam, 0u);
  EXPECT_EQ(event.mPos, QL51::TPoint(0, 0));
  EXPECT_EQ(event.mFlags, 0u);
  EXPECT_FALSE(event.mTouches);
}

TEST(Event, CopiesShareTheTouchListUntilTheLastGoes) {
  boost::weak_ptr<TEvent::TTouchList> watch;
  {
    // Declared outside the inner block, so that once `event` is gone `copy` alone owns the list.
    TEvent copy;
    {
      TEvent event(TEvent::kTouchList, 0, QL51::TPoint(), 0);
      event.mTouches.reset(new TEvent::TTouchList);
      event.mTouches->Add(TEvent::TTouchInfo{7, 1500, TEvent::kTouchBegan, 201, 100});
      watch = event.mTouches;
      copy = event;
    }
    ASSERT_FALSE(watch.expired());
    // Changes through one copy show in the other.
    TEvent second = copy;
    second.mTouches->Add(TEvent::TTouchInfo{8, 1510, TEvent::kTouchMoved, 5, 6});
    EXPECT_EQ(copy.mTouches->Size(), 2);
    TEvent::TTouchInfo& first = copy.mTouches->GetIter().GetNext();
    EXPECT_EQ(first.mId, 7u);
    EXPECT_EQ(first.mX, 201);
  }
  EXPECT_TRUE(watch.expired());
}

TEST(Event, KeyNames) {
  // A code above ASCII is named in UTF-8: 0xE9 gives the two bytes C3 A9.
  const struct {
    int key;
    const char* name;
  } cases[] = {
      {13, "Enter"},
      {14, "Escape"},
      {127, "Backspace"},
      {65, "A"},
      {'z', "z"},
      {0xE9, "\xC3\xA9"},
      // Every key this device lacks shares one code: it names the first
      // in the look-up order.
      {static_cast<int>(0x80000000u), "Tab"},
      {static_cast<int>(0x80000000u) + 1, "F2"},
      {static_cast<int>(0x80000000u) + 11, "F12"},
      // Negative codes (signed 8-bit keys) name nothing.
      {-23, ""},
      {0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(TEvent::GetKeyName(c.key).get_utf8(), c.name) << c.key;
  }
}

TEST(Event, MissingKeysAllShareTheCodeNoKeyProduces) {
  // kFnBase has this code too, and function keys count up from it: +1 is F2 and +11 is F12, while
  // +0 falls together with Tab.
  const int missing = static_cast<int>(0x80000000u);
  for (int code : {TEvent::kUp, TEvent::kDown, TEvent::kLeft, TEvent::kRight, TEvent::kTab,
                   TEvent::kPageUp, TEvent::kPageDown, TEvent::kDelete, TEvent::kPaste,
                   TEvent::kShiftKey, TEvent::kAltKey, TEvent::kControlKey, TEvent::kFnBase}) {
    EXPECT_EQ(code, missing);
  }
}
