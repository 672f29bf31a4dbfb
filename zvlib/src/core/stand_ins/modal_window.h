// A window and a modal window as far as the application shell needs them:
// a named rectangle with flags that draws itself, and a dialog with its own
// task list and clock. The windows subsystem replaces both (window tree,
// styles, input handlers, children).
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/clock.h"
#include "zv/event.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/task.h"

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

class TModalWindow : public TWindow {
  ZV_CLASS_IDENTITY(TModalWindow)

 public:
  TModalWindow();
  ~TModalWindow() override;

  TTaskList& GetTaskList() { return mTaskList; }
  const boost::shared_ptr<TClock>& GetClock() const { return mClock; }

 private:
  TTaskList mTaskList;
  boost::shared_ptr<TClock> mClock;
};

}  // namespace QL51
