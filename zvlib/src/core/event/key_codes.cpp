// The key codes of the handheld device, which has only three keys of its own.
#include "zv/event.h"

namespace QL51 {

namespace {

const int kNoSuchKey = static_cast<int>(0x80000000u);

}  // namespace

const int TEvent::kEnter = 13;
const int TEvent::kEscape = 14;
const int TEvent::kBackspace = 127;
const int TEvent::kUp = kNoSuchKey;
const int TEvent::kDown = kNoSuchKey;
const int TEvent::kLeft = kNoSuchKey;
const int TEvent::kRight = kNoSuchKey;
const int TEvent::kTab = kNoSuchKey;
const int TEvent::kPageUp = kNoSuchKey;
const int TEvent::kPageDown = kNoSuchKey;
const int TEvent::kDelete = kNoSuchKey;
const int TEvent::kPaste = kNoSuchKey;
const int TEvent::kShiftKey = kNoSuchKey;
const int TEvent::kAltKey = kNoSuchKey;
const int TEvent::kControlKey = kNoSuchKey;
const int TEvent::kFnBase = kNoSuchKey;

}  // namespace QL51
