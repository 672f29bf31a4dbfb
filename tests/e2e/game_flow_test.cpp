// A new player's way into the first level on the real game: Play on the
// main menu, the still cover with the loading dialog over it, the intro
// comic with its three buttons, and the level screen; restarting and
// quitting the level as reported, and the profile kept for the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "hostkit/image.h"

namespace {

// The colour of the level screen (tools/sample_art.txt), seen at the
// middle of the frame.
constexpr unsigned kGameScreen = 0x30473A;
constexpr int kMiddleX = 480, kMiddleY = 400;

// What page n of the first comic shows at the middle of the frame, read from
// its picture in the run's bundle: a colour of that page only.
unsigned ComicPageColour(const e2e::GameRun& run, int page) {
  const auto picture =
      hostkit::Image::FromFile(run.bundle + "/assets/gpx/art/vyr_comic_venue1_init_" + std::to_string(page) + ".png");
  if (!picture) return 0xFFFFFFFFu;
  const uint8_t* p = &picture->Rgba()[(size_t(kMiddleY) * picture->Width() + kMiddleX) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

// A level screen for the test with three buttons, in place of the least one.
const char kTestGameScreen[] = R"(
SWT_TRACE('game ' .. gfn_getCurrentLocationLevel())
local font = { '__DEFAULT', 30, Color(0, 0, 0) }
MakeDialog {
  name = "game",
  Bitmap { name = "bmpGame", image = "gpx/art/screen_game", x = 0, y = 0, w = 960, h = 720 },
  swtCustomButton { name = "btnRestart", x = 0, y = 0, w = 200, h = 100, graphics = { "button_play" },
    command = function() gfn_onRestartLevel() end },
  swtCustomButton { name = "btnQuit", x = 300, y = 0, w = 200, h = 100, graphics = { "button_play" },
    command = function() gfn_onQuitLevel() end },
}
)";

// The comic page by page, in one run: Next to the last page, Back to page 2
// and Next to the last again, where Next ends the comic.
TEST(GameFlow, PlayLoadsTheLocationAndShowsTheComicPageByPageWithButtonsOnlyWhereTheyLead) {
  e2e::GameRun run;
  run.DrawFrames();
  run.Input(e2e::PlayAsANewPlayer(1500) + e2e::Tap(4000, e2e::kComicNextX, e2e::kComicButtonY) +
            e2e::Tap(4400, e2e::kComicNextX, e2e::kComicButtonY) + "4700 screenshot last_page\n" +
            e2e::Tap(4800, e2e::kComicPrevX, e2e::kComicButtonY) + "5100 screenshot back_to_page_2\n" +
            e2e::Tap(5200, e2e::kComicNextX, e2e::kComicButtonY) + "5500 screenshot last_page_again\n" +
            e2e::Tap(5600, e2e::kComicNextX, e2e::kComicButtonY));
  const e2e::RunResult result = run.StartGame(390);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> traces = result.Lines("trace: ");
  const std::vector<std::string> expected = {"trace: init finished", "trace: e-mail sign-up",
                                             "trace: loading finished", "trace: comic closed"};
  ASSERT_GE(traces.size(), expected.size()) << result.output;
  EXPECT_EQ(std::vector<std::string>(traces.begin(), traces.begin() + expected.size()), expected) << result.output;
  EXPECT_EQ(result.Lines("trace: comic closed").size(), 1u) << result.output;
  ASSERT_NE(ComicPageColour(run, 2), ComicPageColour(run, 1));
  ASSERT_NE(ComicPageColour(run, 2), ComicPageColour(run, 3));
  EXPECT_EQ(run.Pixel(kMiddleX, kMiddleY, "last_page"), ComicPageColour(run, 3));
  EXPECT_EQ(run.Pixel(kMiddleX, kMiddleY, "back_to_page_2"), ComicPageColour(run, 2));
  EXPECT_EQ(run.Pixel(kMiddleX, kMiddleY, "last_page_again"), ComicPageColour(run, 3));
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

TEST(GameFlow, SkippingTheComicOpensTheLevelAndRestartAndQuitAreReported) {
  e2e::GameRun run;
  run.DrawFrames();
  zvtest::WriteFile(run.Script("game.lua"), kTestGameScreen);
  // A profile to keep the progress in.
  run.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end");
  // Play, Skip, Restart (the comic skipped does not come again), Quit.
  run.Input(e2e::Tap(1500, e2e::kPlayX, e2e::kPlayY) + e2e::Tap(4000, e2e::kComicSkipX, e2e::kComicButtonY) +
            e2e::Tap(5000, 50, 25) + e2e::Tap(7000, 200, 25));
  const e2e::RunResult result = run.StartGame(470);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> expected = {"trace: init finished", "trace: loading finished",
                                             "trace: comic closed",  "trace: game 0",
                                             "trace: game 0"};
  EXPECT_EQ(result.Lines("trace: "), expected) << result.output;
  EXPECT_EQ(run.Pixel(kMiddleX, kMiddleY), kGameScreen);
  const std::string reports = zvtest::ReadFile(run.Home() + "/Documents/metrics.txt");
  // Level number 1, play time, then the end state: restarted 4, quit 3.
  const size_t restarted = reports.find("LevelCompleteStory,");
  ASSERT_NE(restarted, std::string::npos) << reports;
  const size_t quit = reports.find("LevelCompleteStory,", restarted + 1);
  ASSERT_NE(quit, std::string::npos) << reports;
  auto endState = [&](size_t at) {
    // name, date, time, session, level number, play time, end state
    size_t field = at;
    for (int i = 0; i < 6; ++i) field = reports.find(',', field) + 1;
    return reports.substr(field, reports.find(',', field) - field);
  };
  EXPECT_EQ(endState(restarted), "4") << reports;
  EXPECT_EQ(endState(quit), "3") << reports;

  // The next process reads what the first kept: the comic of location 1 seen.
  e2e::GameRun next(run.Home());
  next.AfterMain("print('lua: ' .. gsw_getCurrentUserString('swtName', '') .. ' comic ' ..\n"
                 "      gsw_getCurrentUserInt('SETTING_SHOW_COMIC_0', 0))");
  const e2e::RunResult read = next.StartGame(5);
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.Lines("lua: "), std::vector<std::string>{"lua: Ann comic 1"}) << read.output;
}

}  // namespace
