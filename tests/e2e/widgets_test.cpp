// The game started for real on a bundle whose first screen, opened through
// DoModal, is made of every window type: the screen as drawn, then a run in
// which the player types a name into the framework's text field, presses
// Return, and closes the screen with its custom button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"

namespace {

// The display is 960 x 720 pixels at scale 2: touches are in points.
const unsigned kBackground = 0x208040, kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00, kGrey = 0x404040;

unsigned PixelOf(const std::shared_ptr<hostkit::Image>& frame, int x, int y) {
  if (!frame || frame->Width() != 960 || frame->Height() != 720) return 1u << 24;
  const uint8_t* p = &frame->Rgba()[(size_t(y) * frame->Width() + x) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

e2e::RunResult Start(e2e::Run& run, int frames) {
  run.env["HOSTKIT_BUNDLE"] = ZV_WIDGETS_BUNDLE_DIR;
  run.env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
  return run.Start(ZV_SPINDRELL_EXE);
}

TEST(WidgetsScreen, EveryWidgetIsDrawn) {
  e2e::Run run;
  run.DrawFrames();
  const e2e::RunResult result = Start(run, 30);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  EXPECT_EQ(result.Lines("first game: "),
            std::vector<std::string>{
                "first game: Studio Two <u><font color=\"ffff00\"><a id='xsellbutton1'>Play</a></font></u>"});
  const std::shared_ptr<hostkit::Image> frame = e2e::DrawnFrame(run.Screenshot());
  // The slider at (40, 120), 600 long: blue ends, the red middle, and the
  // green thumb at the stored effects volume, 75 % of 530.
  const std::pair<int, unsigned> slider[] = {{60, kBlue}, {300, kRed}, {470, kGreen}, {620, kBlue}};
  for (const auto& s : slider) EXPECT_EQ(PixelOf(frame, s.first, 140), s.second) << "slider at x " << s.first;
  EXPECT_EQ(PixelOf(frame, 420, 140), kRed) << "the thumb starts at x 437";
  EXPECT_EQ(PixelOf(frame, 440, 340), kGrey) << "the custom image, four times its size";
  EXPECT_EQ(PixelOf(frame, 735, 325), kRed) << "the bitmap";
  EXPECT_EQ(PixelOf(frame, 835, 425), kRed) << "the engine button's up look";
  EXPECT_EQ(PixelOf(frame, 40, 560), kBackground) << "the panel's third slot is hidden";
}

TEST(WidgetsScreen, ANameTypedAndReturnedReachesTheScreenAndItsButtonClosesIt) {
  e2e::Run run;
  run.DrawFrames();
  // A tap on the text field brings up the keyboard; then "Done".
  run.Input(
      "300 down 1 100 162\n"
      "350 up 1 100 162\n"
      "500 text Bo\n"
      "600 return\n"
      "800 down 1 400 320\n"
      "850 up 1 400 320\n");
  const e2e::RunResult result = Start(run, 100);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  EXPECT_EQ(result.Lines("entered "), std::vector<std::string>{"entered AnnBo"}) << result.output;
  EXPECT_TRUE(result.Has("done pressed by done\n")) << result.output;
  EXPECT_TRUE(result.Has("widgets screen closed by done\n")) << result.output;
  const std::shared_ptr<hostkit::Image> frame = e2e::DrawnFrame(run.Screenshot());
  EXPECT_EQ(PixelOf(frame, 300, 140), kBackground) << "the screen is closed";
}

}  // namespace
