// A window as far as the application shell needs it: a named rectangle with
// flags that draws itself. The windows subsystem's window (window tree,
// styles, input handlers, children) replaces it.
#pragma once

#include <cstdint>

#include "zv/class_identity.h"
#include "zv/event.h"
#include "zv/geometry.h"
#include "zv/str.h"

namespace QL51 {

class TWindow {
  ZV_ROOT_CLASS_IDENTITY(TWindow)

 public:
  enum EFlags : uint32_t { kEnabled = 0x100, kVisible = 0x200, kOpaque = 0x1000 };

  TWindow();
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  virtual void Draw() {}
  // Not handled here: the windows subsystem maps events to handlers.
  virtual bool HandleEvent(const TEvent* event, bool) {
    (void)event;
    return false;
  }
  // Told when the window manager takes the window in.
  virtual void OnNewParent() {}

  void SetWindowSize(unsigned width, unsigned height);
  const TRect& GetWindowRect() const { return mRect; }
  void SetWindowRect(const TRect& rect) { mRect = rect; }
  const str& GetWindowName() const { return mName; }
  void SetWindowName(const str& name) { mName = name; }
  uint32_t GetWindowFlags() const { return mFlags; }
  void SetWindowFlags(uint32_t flags) { mFlags = flags; }

 protected:
  str mName;
  TRect mRect;
  uint32_t mFlags;
};

}  // namespace QL51
