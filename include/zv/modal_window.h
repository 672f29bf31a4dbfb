// A modal window as far as the application shell needs it: a dialog with its
// own task list and clock. The windows subsystem's modal window replaces it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/clock.h"
#include "zv/task.h"
#include "zv/window.h"

namespace QL51 {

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
