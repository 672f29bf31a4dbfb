// The level screen's and the noise screen's scripts changed in the real
// game: children a script lacks are each named and the screens go on; a
// noise without a frame time still ends, with one line.
#include <gtest/gtest.h>

#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

// Opens the noise screen straight from start-up, once per case, and judges the end by one pixel of
// the run's last frame. Each case gets its own GameRun, so one case's script edit can't reach the
// next.
TEST(GameScreenBadInput, TheNoiseEndsOnTheControlOffWhateverItsFrameTime) {
  struct Case {
    const char* name;
    const char* frameTime;
    // Lines the run writes about the style.
    size_t lines;
  };
  // The second case puts back the text it replaces, so it is the unchanged script and must give no
  // warning.
  const Case cases[] = {
      {"frame time 0", "frametime = 0", 1},
      {"frame time 33", "frametime = 33", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    run.DrawFrames();
    std::string noise = zvtest::ReadFile(run.Script("noise.lua"));
    const size_t at = noise.find("frametime = 33");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "frametime = 33"; a different search text needs a different count.
    noise.replace(at, 14, c.frameTime);
    zvtest::WriteFile(run.Script("noise.lua"), noise);
    // AfterMain rewrites main.lua whole, so a second call would drop this override.
    run.AfterMain("function onInitFinished() SwapToModal('scripts/noise.lua') end");
    const RunResult result = run.StartGame(120);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(run.Pixel(kNoiseLampX, kNoiseLampY), kControlOff);
    EXPECT_EQ(result.Lines("Warning: wndNoise:").size(), c.lines) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
}

TEST(GameScreenBadInput, ChildrenTheScriptsLackAreEachNamedAndTheScreensGoOn) {
  GameRun run;
  run.AfterMain(kTimedTraces);
  // Erases the first match only, and the piece must match the script byte for byte, line breaks
  // and indents included. ASSERT_NE returns from this lambda, not from the test.
  auto remove = [&run](const std::string& script, const std::string& piece) {
    std::string text = zvtest::ReadFile(run.Script(script));
    const size_t at = text.find(piece);
    ASSERT_NE(at, std::string::npos) << piece;
    text.erase(at, piece.size());
    zvtest::WriteFile(run.Script(script), text);
  };
  // This one call accounts for two of the names expected below, bmpGameSlate3 and txtGameSlate3.
  remove("game.lua", "Slate(3), ");
  // The banner with its words.
  remove("game.lua",
         "Bitmap { name = \"bmpGameSeasonFinale\", image = \"gpx/art/hud_season_finale\", x = 280, y = -60, w = 400, "
         "h = 60,\n"
         "      swtCustomText { name = \"txtGameSeasonFinale\", label = \"event_climaxscene_reached\", x = 0, y = 0, "
         "w = 400, h = 60,\n"
         "        font = { '__DEFAULT', 32, Color(255, 255, 255) }, flags = kHAlignCenter + kVAlignCenter },\n"
         "    },");
  remove("goal_summary.lua", "Bitmap { name = \"lblGoalSummaryImageUser\", x = 160, y = 185, w = 568, h = 483 },");
  run.Input(IntoTheFirstLevelAsANewPlayer());
  // Runs 100 ms past the summary's opening, to 5100 ms, so that goal_summary.lua's missing child
  // is met too.
  const RunResult result = run.StartGame(FramesUntil(kSummaryOpens + 100));
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* child :
       {"\"bmpGameSlate3\"", "\"txtGameSlate3\"", "\"bmpGameSeasonFinale\"", "\"lblGoalSummaryImageUser\""}) {
    bool named = false;
    for (const std::string& line : result.Lines("Warning: wnd")) named = named || line.find(child) != std::string::npos;
    EXPECT_TRUE(named) << child << "\n" << result.output;
  }
  // The exact count rules out repeats and a separate line for txtGameSeasonFinale, which went with
  // its banner.
  EXPECT_EQ(result.Lines("Warning: wnd").size(), 4u) << result.output;
  EXPECT_GE(TimeOf(Traces(result), "goal summary"), 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
