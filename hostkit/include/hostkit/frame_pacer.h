// Keeps the application's presented frames to a frame rate when the display's
// vertical blank does not. A swap interval of 1 is no proof that swaps wait:
// under some display servers (a virtual framebuffer, some drivers) they
// return at once and the application would draw as fast as it can. So while
// the vertical blank is trusted the pacer measures the intervals between
// presents, and when frames come at more than twice the frame rate it stops
// trusting it and keeps the rate itself.
#pragma once

#include <chrono>
#include <vector>

namespace hostkit {

class FramePacer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Presents measured before deciding that the vertical blank does not pace
  // them.
  static constexpr size_t kMeasuredFrames = 30;

  // Whether presents are believed to wait for the vertical blank; measuring
  // starts afresh.
  void SetVsync(bool vsync);
  bool TrustsVsync() const { return mVsync; }

  // Called right after each present at `now`, with the frame rate to keep
  // (frames a second, 0 for none). Answers when the next frame may start:
  // `now` or earlier means at once, a later time is the wait that keeps the
  // rate. The pacer assumes the caller waits until then.
  TimePoint Presented(TimePoint now, int fps);

 private:
  bool mVsync = false;
  bool mHaveLast = false;
  TimePoint mLast{};
  std::vector<std::chrono::steady_clock::duration> mIntervals;
};

}  // namespace hostkit
