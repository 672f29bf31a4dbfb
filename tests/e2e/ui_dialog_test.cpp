// The game started for real on the dialog test bundle: its start-up script
// opens the dialog, a scripted touch presses a button, and the frame and the
// script's own output show what happened.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"

namespace {

// The game's display is its 800 x 600 game units at scale 2: 960 x 720
// pixels, drawn from the top left of the 480 x 320 point screen (touches are
// in points, half the pixels). The dialog's panel lies at
// pixel (40, 100); its "ok" button (red when up) covers (50, 230) to
// (120, 280), its label "Yes" on the top edge; the white title lies in
// (50, 110) to (270, 150).
const int kOkButtonX = 85, kOkButtonY = 268;
const unsigned kOkUpRed = 0xFF0000, kBundleBackground = 0x208040;

class Frame {
 public:
  explicit Frame(const std::string& png) : mImage(e2e::DrawnFrame(png)) {}
  bool Read() const { return mImage && mImage->Width() == 960 && mImage->Height() == 720; }
  // 0xRRGGBB
  unsigned Pixel(int x, int y) const {
    const uint8_t* p = &mImage->Rgba()[(size_t(y) * mImage->Width() + x) * 4];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }
  // Near-white pixels of the title's box: its glyphs.
  int TitleGlyphPixels() const {
    int lit = 0;
    for (int y = 110; y < 150; ++y) {
      for (int x = 50; x < 270; ++x) {
        const unsigned p = Pixel(x, y);
        lit += (p >> 16) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200 ? 1 : 0;
      }
    }
    return lit;
  }

 private:
  std::shared_ptr<hostkit::Image> mImage;
};

e2e::RunResult StartOnTheDialogBundle(e2e::Run& run) {
  run.env["HOSTKIT_BUNDLE"] = ZV_UI_DIALOG_BUNDLE_DIR;
  run.env["HOSTKIT_FRAME_LIMIT"] = "40";
  return run.Start(ZV_SPINDRELL_EXE);
}

TEST(UiDialog, TheStartUpScriptOpensTheDialogWithItsTitleAndButtons) {
  e2e::Run run;
  run.DrawFrames();
  const e2e::RunResult result = StartOnTheDialogBundle(run);
  ASSERT_EQ(result.status, 0) << result.output;
  const Frame frame(run.Screenshot());
  ASSERT_TRUE(frame.Read());
  EXPECT_GT(frame.TitleGlyphPixels(), 100) << "the title's glyphs";
  EXPECT_EQ(frame.Pixel(kOkButtonX, kOkButtonY), kOkUpRed) << "the ok button's up look";
  EXPECT_EQ(frame.Pixel(600, 400), kBundleBackground);
  EXPECT_FALSE(result.Has("dialog closed")) << result.output;
}

TEST(UiDialog, ATouchOnTheButtonClosesTheDialogAndDoModalReturnsItsName) {
  e2e::Run run;
  run.DrawFrames();
  // Points: half the pixels.
  run.Input(
      "300 down 1 42 134\n"
      "350 up 1 42 134\n");
  const e2e::RunResult result = StartOnTheDialogBundle(run);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("dialog closed by "), std::vector<std::string>{"dialog closed by ok"}) << result.output;
  const Frame frame(run.Screenshot());
  ASSERT_TRUE(frame.Read());
  EXPECT_EQ(frame.TitleGlyphPixels(), 0) << "the title is gone";
  EXPECT_EQ(frame.Pixel(kOkButtonX, kOkButtonY), kBundleBackground) << "the button is gone";
}

// A start-up script that does not compile is reported; the game runs on, on
// its bare screen.
TEST(UiDialog, AStartUpScriptThatDoesNotCompileIsReportedAndTheGameRunsOn) {
  e2e::Run run;
  run.DrawFrames();
  const std::string bundle = run.CopyBundle(ZV_UI_DIALOG_BUNDLE_DIR);
  std::ofstream(bundle + "/assets/scripts/main.lua") << "return function(";
  run.env["HOSTKIT_FRAME_LIMIT"] = "20";
  const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("Lua error: ").size(), 1u) << result.output;
  const Frame frame(run.Screenshot());
  ASSERT_TRUE(frame.Read());
  EXPECT_EQ(frame.Pixel(kOkButtonX, kOkButtonY), kBundleBackground);
}

}  // namespace
