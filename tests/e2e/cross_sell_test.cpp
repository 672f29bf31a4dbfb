// The game started for real on a bundle whose screen holds the
// cross-promotion panel: a scripted tap on its tab, and the last frame, a
// second later, shows the panel open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"

namespace {

// The game's display is its 800 x 600 game units at scale 2, 960 x 720
// pixels, where a design length is one pixel: the panel rests with its top at row 263 and opens to row 69; its
// first separator line lies 58 + 64 rows below its top.
const int kOpenTop = 69, kRestingTop = 263, kFirstLine = 69 + 58 + 64;
const unsigned kBody = 0x666666, kLine = 0x999999, kScreenBackground = 0x208040;

// 0xRRGGBB of the pixel, or 1 << 24 when the frame cannot be read.
unsigned FramePixel(const std::shared_ptr<hostkit::Image>& frame, int x, int y) {
  if (!frame || frame->Width() != 960 || frame->Height() != 720) return 1u << 24;
  const uint8_t* p = &frame->Rgba()[(size_t(y) * frame->Width() + x) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

e2e::RunResult StartOnTheCrossSellBundle(e2e::Run& run, int frames) {
  run.env["HOSTKIT_BUNDLE"] = ZV_CROSSSELL_BUNDLE_DIR;
  run.env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
  return run.Start(ZV_SPINDRELL_EXE);
}

TEST(CrossSellPanel, ATapOnTheTabOpensThePanel) {
  e2e::Run run;
  run.DrawFrames();
  // The tab, in points: half the pixels of a spot on the resting panel's
  // top strip, away from its text.
  run.Input(
      "300 down 1 300 145\n"
      "350 up 1 300 145\n");
  // 16 ms a frame: the last one comes more than a second after the tap.
  const e2e::RunResult result = StartOnTheCrossSellBundle(run, 100);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  const std::shared_ptr<hostkit::Image> frame = e2e::DrawnFrame(run.Screenshot());
  EXPECT_EQ(FramePixel(frame, 900, kOpenTop - 2), kScreenBackground);
  EXPECT_EQ(FramePixel(frame, 900, kOpenTop + 2), kBody) << "the panel is open";
  EXPECT_EQ(FramePixel(frame, 900, kFirstLine), kLine);
  EXPECT_EQ(FramePixel(frame, 900, kRestingTop + 100), kBody);
}

TEST(CrossSellPanel, WithoutATapThePanelStaysDown) {
  e2e::Run run;
  run.DrawFrames();
  const e2e::RunResult result = StartOnTheCrossSellBundle(run, 100);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::shared_ptr<hostkit::Image> frame = e2e::DrawnFrame(run.Screenshot());
  EXPECT_EQ(FramePixel(frame, 900, kOpenTop + 2), kScreenBackground);
  EXPECT_EQ(FramePixel(frame, 900, kRestingTop + 2), kBody);
}

}  // namespace
