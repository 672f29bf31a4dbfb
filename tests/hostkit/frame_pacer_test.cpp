#include "hostkit/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using hostkit::FramePacer;
using std::chrono::milliseconds;
using Duration = std::chrono::steady_clock::duration;

// A presenter on a fake clock: either its present waits for the next vertical
// blank of a display refreshing every `refresh`, or it returns at once.
struct FakePresenter {
  Duration refresh;
  bool waitsForBlank;
  FramePacer::TimePoint Present(FramePacer::TimePoint now) const {
    if (!waitsForBlank) return now;
    const auto since = now.time_since_epoch();
    return FramePacer::TimePoint((since / refresh + 1) * refresh);
  }
};

// Frames presented in `seconds` of the fake clock, each taking `work` to draw,
// waiting as the pacer says.
int FramesIn(int seconds, FakePresenter presenter, bool vsync, Duration work = milliseconds(5)) {
  FramePacer pacer;
  pacer.SetVsync(vsync);
  FramePacer::TimePoint now{};
  const FramePacer::TimePoint end = now + std::chrono::seconds(seconds);
  int frames = 0;
  while (now < end) {
    now = presenter.Present(now + work);
    ++frames;
    now = std::max(now, pacer.Presented(now, 60));
  }
  return frames;
}

// Whatever the swap interval claims, the application draws about 60 frames a
// second: paced by the display when it waits, by the pacer when it does not.
TEST(FramePacer, KeepsAbout60FramesASecondWhetherOrNotTheDisplayPaces) {
  const Duration sixty = std::chrono::microseconds(16667);
  const struct {
    const char* name;
    FakePresenter presenter;
    bool vsync;
  } cases[] = {
      {"paced 60 Hz display", {sixty, true}, true},
      {"swap interval claimed but not kept", {sixty, false}, true},
      {"no vertical blank", {sixty, false}, false},
      {"display faster than twice the rate", {milliseconds(3), true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = FramesIn(10, c.presenter, c.vsync);
    EXPECT_GE(frames, 590);
    // Frames measured before the pacer takes over come on top.
    EXPECT_LE(frames, 610 + int(FramePacer::kMeasuredFrames));
  }
}

TEST(FramePacer, TrustsThePacedDisplayAndDropsTheUnpacedOneAfterMeasuring) {
  FramePacer pacer;
  pacer.SetVsync(true);
  FramePacer::TimePoint now{};
  pacer.Presented(now, 60);
  // A few slow frames among quick ones do not hide the unpaced display.
  for (size_t i = 0; i + 1 < FramePacer::kMeasuredFrames; ++i) {
    now += (i % 10 == 0) ? milliseconds(40) : milliseconds(4);
    EXPECT_LE(pacer.Presented(now, 60), now) << "after " << i << " frames";
  }
  EXPECT_TRUE(pacer.TrustsVsync());
  // The frame that decides already waits for a 60th of a second after the
  // one before it.
  const FramePacer::TimePoint before = now;
  now += milliseconds(4);
  EXPECT_EQ(pacer.Presented(now, 60) - before, Duration(std::chrono::seconds(1)) / 60);
  EXPECT_FALSE(pacer.TrustsVsync());

  // A display refreshing at 60 Hz, with an occasional quick frame, keeps it.
  pacer.SetVsync(true);
  for (size_t i = 0; i < 4 * FramePacer::kMeasuredFrames; ++i) {
    now += (i % 10 == 0) ? milliseconds(1) : milliseconds(17);
    EXPECT_LE(pacer.Presented(now, 60), now);
  }
  EXPECT_TRUE(pacer.TrustsVsync());

  // Without a rate to keep there is nothing to fall back to.
  pacer.SetVsync(true);
  for (size_t i = 0; i < 2 * FramePacer::kMeasuredFrames; ++i) pacer.Presented(now += milliseconds(1), 0);
  EXPECT_TRUE(pacer.TrustsVsync());
}

}  // namespace
