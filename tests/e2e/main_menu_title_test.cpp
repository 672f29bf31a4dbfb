// The main menu's title on the real game, as drawn: the title figure stands
// behind the game's name, and its bird, which rests off the screen between
// its flights (the first after two minutes), leaves no part of itself on
// the screen meanwhile: the top edge shows the menu's backdrop on every
// frame of its wing beat.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/game_run.h"

namespace {

// The menu's backdrop (gpx/art/screen_menu) and where the name stands.
constexpr unsigned kMenuBackdrop = 0x3E5C76;
constexpr int kNameTop = 264, kNameBottom = 360;

unsigned Rgb(const hostkit::Image& frame, int x, int y) {
  const uint8_t* p = &frame.Rgba()[(size_t(y) * frame.Width() + x) * 4];
  return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

TEST(MainMenuTitle, TheTitleStandsBehindTheNameAndTheRestingBirdLeavesTheTopEdgeClear) {
  e2e::GameRun run;
  run.DrawFrames();
  // Four frames a twelfth of a second apart: the bird's wing beat.
  std::string input;
  for (int i = 0; i < 4; ++i) input += std::to_string(2000 + i * 84) + " screenshot menu" + std::to_string(i) + "\n";
  run.Input(input);
  const e2e::RunResult result = run.StartGame(150);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::filesystem::path shots = std::filesystem::path(run.Screenshot()).parent_path();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::shared_ptr<hostkit::Image> frame = e2e::DrawnFrame((shots / ("menu" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(frame);
    // Above the badge and the buttons, nothing but the backdrop.
    int stray = 0;
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < frame->Width(); ++x) stray += Rgb(*frame, x, y) != kMenuBackdrop;
    }
    EXPECT_EQ(stray, 0) << "pixels of something else along the top edge";
    // The title figure fills the name's band on both sides of the name.
    int title = 0;
    for (int y = kNameTop; y < kNameBottom; ++y) {
      for (int x : {270, 300, 660, 690}) title += Rgb(*frame, x, y) != kMenuBackdrop;
    }
    EXPECT_GT(title, 4 * (kNameBottom - kNameTop) * 3 / 4);
  }
  e2e::KeepFrame((shots / "menu0.png").string(), std::filesystem::current_path() / "game_screen_shots", "main_menu_title");
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

}  // namespace
