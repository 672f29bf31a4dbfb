#pragma once
// What the game screens share: the arrow cursor, running script text on the
// UI script, the screen-time metrics, and their frame time on the clock of
// their own window animation.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_application.h"
#include "zv/clock.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/text_window.h"
#include "zv/game_state.h"
#include "zv/window.h"
#include "zv/window_manager.h"

// Sets or clears the visible flag only (the enabled state is kept).
inline void wndSetVisible(QL51::TWindow* window, bool visible) {
  if (window) window->SetFlag(QL51::TWindow::kVisible, visible);
}

inline void wndSetText(QL51::TText* text, const swtString& value) {
  if (text) text->SetText(value);
}

// A point of the window's own area in screen coordinates.
inline QL51::TPoint wndToScreen(const QL51::TWindow* window, QL51::TPoint point) {
  window->ClientToScreen(point);
  return point;
}

inline swtString wndNumber(int value) { return QL51::str::getFormatted("%i", value); }

inline void wndSetArrowCursor() {
  if (swtApplication* application = swtApplication::mInstance) application->setCursor("rure_cursor_arrow", 0, 0);
}

inline void wndDoScript(const swtString& text) {
  if (swtApplication* application = swtApplication::mInstance) application->doScript(text);
}

inline void wndSetGameState(const char* name, int value) {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState(name, value);
}

inline void wndInvalidateScreen() {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->InvalidateScreen();
}

// The clock of the window's animation task (which this makes when missing);
// empty outside a modal window.
inline boost::shared_ptr<QL51::TClock> wndAnimationClock(QL51::TWindow* window) {
  QL51::TWindowAnim* anim = window->GetWindowAnim();
  return anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
}

inline unsigned wndClockTime(const boost::shared_ptr<QL51::TClock>& clock) { return clock ? clock->GetTime() : 0; }

// The descendant of that name (at any depth below `parent`) when it is a T.
// A screen goes on without a child its script lacks; the line names the
// child so that the script can be mended.
template <class T>
T* wndFindChild(QL51::TWindow* parent, const char* screen, const swtString& name) {
  swtApplication* application = swtApplication::mInstance;
  T* child = application ? application->getChild<T>(parent, name, -1) : nullptr;
  if (!child) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("%s: the screen script has no \"%s\"; the screen goes on without it", screen, name));
  }
  return child;
}
