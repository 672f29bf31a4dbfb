// A double tap acts once on what the player saw. The second tap of a double
// tap comes soon after the first and where the first came down: it was aimed
// at what the first one tapped. When the first one changed the screen (a
// modal opened or closed, or the window that took it was hidden, disabled
// or destroyed), the second would land on whatever took that place, a screen
// opening next or one lying beneath, before the player could have seen it.
// Such a tap is dropped whole: its down, its moves and its up reach no window.
// Taps elsewhere, taps after a moment and taps that changed nothing act as
// ever. The window manager keeps one guard and asks it about every pointer
// event; only events made from a finger (they carry its time) are guarded.
#pragma once

#include "zv/event.h"
#include "zv/geometry.h"

namespace QL51 {

class TWindow;

class TTapGuard {
 public:
  // A player's double-tap time, on the platform clock the touches carry: a
  // second tap sooner than this after the one before counts as its double.
  static const unsigned kDoubleTapMs = 500;

  // Whether the pointer event reaches the windows. `slop` is how far (in
  // the event's pixels, along either axis) a down may lie from the one
  // before and still count as the same spot. A finger's down that is let
  // through is being routed until Routed.
  bool Admit(const TEvent& event, int slop);
  void Routed();
  // A window's mouse-down handler is about to be offered the down being
  // routed, and has answered whether it took it.
  void TakingDown(TWindow* window);
  void TookDown(TWindow* window, bool took);
  // The modal stack changed.
  void ScreenChanged() { mChanged = true; }
  // `window` was hidden, disabled or is being destroyed: a screen change
  // when the window that took the last admitted down is inside it.
  void Withdrawn(const TWindow* window);

 private:
  bool mMarked = false;
  // The last down, admitted or dropped.
  unsigned mTime = 0;
  TPoint mPos;
  // The screen changed since the last admitted down.
  bool mChanged = false;
  // The finger down now was dropped: its moves and its up are too.
  bool mDropping = false;
  // A finger's down is being routed; the window whose handler has it.
  bool mRouting = false;
  TWindow* mTaking = nullptr;
  // The window that took the last admitted down, while it stands.
  TWindow* mTaken = nullptr;
};

}  // namespace QL51
