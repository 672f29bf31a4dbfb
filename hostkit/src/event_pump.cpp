/*
 * Drains SDL's event queue and turns the events into calls on the touch tracker, the text field
 * that has the keyboard, or the application. Touch positions become drawable pixels and are
 * stamped with the clock's seconds since start before they reach the tracker. The tracker is
 * flushed at the end of Poll, and earlier where typing or a focus loss has to come after the
 * touches before it. Wait and Wake belong together: Wake pushes an empty user event, which ends a
 * Wait.
 */
#include "event_pump.h"

#include <SDL.h>

#include "alert_input.h"
#include "hostkit/application.h"
#include "hostkit/clock.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/text_field.h"
#include "hostkit/window.h"
#include "touch_tracker.h"

namespace hostkit {

namespace {

// Window coordinates into drawable pixels.
Point PixelOf(Uint32 windowId, float x, float y) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  int ww = 0, wh = 0;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  Size d = Screen::Main().DrawableSize();
  // An unknown window, or one without a size, leaves the coordinates as they are, which also
  // avoids a division by zero. Otherwise a window 400 wide with a drawable 800 wide turns x = 100
  // into 200.
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * d.width / ww, y * d.height / wh};
}

}  // namespace

void EventPump::Poll() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  TouchTracker::Shared().Flush();
  // Layout comes after the events, so that what their handlers changed in the key window is laid
  // out in the same poll.
  if (Window* key = Window::Key()) key->LayoutIfNeeded();
}

bool EventPump::CanWake() const {
  return SDL_WasInit(SDL_INIT_VIDEO) && !Screen::Main().IsHeadless();
}

void EventPump::Wait(int64_t timeoutMicros) {
  if (timeoutMicros < 0) {
    // Given no event to fill, SDL leaves the one that ended the wait in the queue, and the next
    // Poll handles it.
    SDL_WaitEvent(nullptr);
  } else if (timeoutMicros > 0) {
    // Rounded up to whole milliseconds: 1 microsecond waits 1 ms, 1001 wait 2. Rounded down, a
    // short wait would return at once and keep the caller spinning.
    SDL_WaitEventTimeout(nullptr, int((timeoutMicros + 999) / 1000));
  }
}

void EventPump::Wake() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

// Losing the focus makes the application inactive as an incoming call would;
// getting it back makes active again only what the focus loss made inactive,
// so that a life cycle driven otherwise (scripted input) is left alone.
void EventPump::FocusChanged(bool focused) {
  Application* app = Application::Shared();
  // The focus is recorded before the early return, so a later loss still knows that the window had
  // it.
  bool had = mFocused;
  mFocused = focused;
  if (!app || !Settings::Current().focusPauses) return;
  if (!focused && had && app->IsActive()) {
    mPausedForFocus = true;
    app->ResignActive();
  } else if (focused && mPausedForFocus) {
    mPausedForFocus = false;
    if (!app->IsActive()) app->BecomeActive();
  }
}

void EventPump::Handle(const SDL_Event& e) {
  Application* app = Application::Shared();
  TouchTracker& touches = TouchTracker::Shared();
  double now = Clock::Shared().SecondsSinceStart();
  auto mouse = TouchTracker::Source::kMouse;
  auto screen = TouchTracker::Source::kTouchScreen;
  switch (e.type) {
    case SDL_QUIT:
      if (app) app->Terminate();
      break;
    case SDL_APP_LOWMEMORY:
      if (app) app->ReceiveMemoryWarning();
      break;
    case SDL_WINDOWEVENT:
      if (!app) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        app->Terminate();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        touches.Flush();
        FocusChanged(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        FocusChanged(true);
      }
      break;
    // Touch screens also report their fingers as mouse events; those are
    // left out, the fingers come on their own.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touches.Down(mouse, 0, 0, PixelOf(e.button.windowID, e.button.x, e.button.y), now);
      break;
    case SDL_MOUSEMOTION:
      // Motion without the left button held is hovering, not a touch.
      if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
        touches.Move(mouse, 0, 0, PixelOf(e.motion.windowID, e.motion.x, e.motion.y), now);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touches.Up(mouse, 0, 0, PixelOf(e.button.windowID, e.button.x, e.button.y), now);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Size d = Screen::Main().DrawableSize();
      // SDL gives finger positions as fractions of the window, so the drawable's size alone makes
      // pixels of them: 0.5 of 800 is 400.
      Point pixel{e.tfinger.x * d.width, e.tfinger.y * d.height};
      if (e.type == SDL_FINGERDOWN) touches.Down(screen, e.tfinger.touchId, e.tfinger.fingerId, pixel, now);
      if (e.type == SDL_FINGERMOTION) touches.Move(screen, e.tfinger.touchId, e.tfinger.fingerId, pixel, now);
      if (e.type == SDL_FINGERUP) touches.Up(screen, e.tfinger.touchId, e.tfinger.fingerId, pixel, now);
      break;
    }
    // An alert on screen takes the keyboard from the application.
    case SDL_TEXTINPUT:
      if (TextField* field = AlertHoldsInput() ? nullptr : TextField::FirstResponder()) {
        touches.Flush();
        field->TypeText(e.text.text);
      }
      break;
    case SDL_KEYDOWN:
      // Just the editing keys are taken here; characters come as SDL_TEXTINPUT, and typing them
      // from the key press too would double them.
      if (TextField* field = AlertHoldsInput() ? nullptr : TextField::FirstResponder()) {
        SDL_Keycode key = e.key.keysym.sym;
        touches.Flush();
        if (key == SDLK_BACKSPACE) field->TypeBackspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->TypeReturn();
      }
      break;
    default:
      break;
  }
}

}  // namespace hostkit
