// One input or system event, a value record: the device layer builds it and
// hands it to the game's event callback, which passes it on to the windows.
// A touch-list event carries its touches in a list that copies of the event
// share.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/vector_list.h"
#include "zv/str.h"

namespace QL51 {

class TEvent {
 public:
  enum EType {
    kClose = 0,
    kMouseDown = 1,
    kMouseExtended = 2,
    kMouseUp = 3,
    kMouseMove = 4,
    kMouseLeave = 5,
    kMouseHover = 6,
    kKeyDown = 7,
    kKeyUp = 8,
    kCharacter = 9,
    kDropScreenCache = 11,
    // Parameter 1: became active; 0: about to become inactive.
    kActivate = 12,
    kFullScreenToggle = 13,
    kTouchList = 14,
    kMemoryWarning = 15,
    kOpenLinkFailed = 16,
    kLinkOpened = 17,
  };

  enum ETouchPhase { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };

  struct TTouchInfo {
    // The platform's touch identity: stable for one contact, never 0.
    uint32_t mId;
    // Platform time of the touch's last change, in milliseconds.
    uint32_t mTime;
    uint32_t mPhase;
    // Device pixels.
    int32_t mX;
    int32_t mY;
  };
  typedef ::TZvVectorList<TTouchInfo> TTouchList;

  // Key codes of this device. Keys the device does not have are 0x80000000,
  // a value no key produces.
  static const int kEnter;
  static const int kEscape;
  static const int kBackspace;
  static const int kUp;
  static const int kDown;
  static const int kLeft;
  static const int kRight;
  static const int kTab;
  static const int kPageUp;
  static const int kPageDown;
  static const int kDelete;
  static const int kPaste;
  static const int kShiftKey;
  static const int kAltKey;
  static const int kControlKey;
  // The first of twelve function keys.
  static const int kFnBase;

  TEvent() : mType(0), mParam(0), mPos(), mFlags(0), mTime(0) {}
  TEvent(uint32_t type, uint32_t param, TPoint pos, uint32_t flags, uint32_t time = 0)
      : mType(type), mParam(param), mPos(pos), mFlags(flags), mTime(time) {}

  // The display name of a key: "Enter", "Tab", ... for the named keys, "F1"
  // to "F12" for function keys, else the one character whose code is the key.
  static str GetKeyName(int key);

  uint32_t mType;
  // Meaning by type: key code, code point, activation flag, sub-event.
  uint32_t mParam;
  TPoint mPos;
  // Key modifiers; 0 from every sender on this device.
  uint32_t mFlags;
  // Platform time in milliseconds of the finger's change a mouse event was
  // made from; 0 in events no finger made.
  uint32_t mTime;
  // Empty except in a touch-list event.
  boost::shared_ptr<TTouchList> mTouches;
};

}  // namespace QL51
