// A pausable millisecond clock on platform time. Clocks are always held by
// shared pointer (Create); one is made paused at 0 and never started, the
// first Start begins it at 0, and Pause/Start freeze and resume it without a
// jump. Readings are unsigned 32-bit and wrap.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"

namespace QL51 {

class TClock : public boost::enable_shared_from_this<TClock> {
  ZV_ROOT_CLASS_IDENTITY(TClock)

 public:
  static boost::shared_ptr<TClock> Create();

  virtual ~TClock();
  TClock(const TClock&) = delete;
  TClock& operator=(const TClock&) = delete;

  // Does nothing while running. The first Start of the clock's life begins
  // it at 0, whatever SetTime gave it before; a later one resumes from the
  // time at which it was paused.
  virtual void Start();
  // Freezes the clock; returns true (and changes nothing) when it was
  // already paused.
  virtual bool Pause();
  // Back to 0 and paused; the next Start resumes from 0.
  virtual void Reset();
  virtual unsigned GetTime() const;
  // Moves the clock to `ms` without changing whether it runs.
  virtual void SetTime(unsigned ms);

 protected:
  TClock();

 private:
  bool mPaused;
  bool mStarted;
  // Platform time at the last SetTime.
  unsigned mBaseTime;
  // Clock time given to the last SetTime.
  unsigned mSetTime;
  // Clock time at the last pause (or SetTime); the reading while paused.
  unsigned mPauseTime;
  // Time spent paused since the last SetTime.
  unsigned mPausedTotal;
};

}  // namespace QL51
