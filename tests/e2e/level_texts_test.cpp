// The texts the floor writes itself, in the real game: the slate's scene
// number and Aunt Dodir's props bubble have pixels once the first level is
// up, and a mini-game's first lesson lies over the actress's face. None of
// the sample game's runs reports a font it cannot open.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_screen_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// How many pixels in the box (pixels, left top right bottom) have exactly
// that colour.
int CountInBox(const GameRun& run, unsigned colour, int left, int top, int right, int bottom) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(run.Screenshot());
  if (!image) return -1;
  int count = 0;
  for (int y = top; y < bottom && y < image->Height(); ++y) {
    for (int x = left; x < right && x < image->Width(); ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      if (((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) == colour) ++count;
    }
  }
  return count;
}

// The lines of a run that say a font or a file could not be used.
std::vector<std::string> UnreadableLines(const RunResult& result) {
  std::vector<std::string> lines;
  for (const std::string& line : result.Lines("")) {
    if (Has(line, "texture font") || Has(line, "cannot be read")) lines.push_back(line);
  }
  return lines;
}

TEST(LevelTexts, TheSlateNumberAndTheDirectorsPropsBubbleAreWritten) {
  GameRun run;
  run.DrawFrames();
  // Coarse frames: only the last one is read.
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  const int ok = kSummaryOpens + 600;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY));
  const RunResult result = run.StartGame((ok + 800) / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  KeepScreenshot(run, "floor_texts");
  // The slate's "1", white on the clapperboard of the prop table right of
  // the set; Aunt Dodir's "Props!" in black inside her bubble, over the set.
  EXPECT_GT(CountInBox(run, 0xFFFFFF, 744, 264, 788, 298), 20);
  EXPECT_GT(CountInBox(run, 0x000000, 480, 172, 560, 206), 20);
  EXPECT_EQ(UnreadableLines(result), std::vector<std::string>{}) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A player, and a strip along the level screen's left edge that opens the
// hair game over the level (as the level opens it, without an actress).
const char kHairGameStrip[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    table.insert(t, swtCustomButton { name = 'btnOpenHairGame', x = 0, y = 200, w = 16, h = 200, command = function()
      minigame = 0
      PushModal('scripts/minigame_female.lua')
      ReadFile('scripts/minigame_female.lua')
      DoFitToChildren()
    end })
  end
  return makeDialog(t)
end
)";

// The game's look is drawn after its windows; its first lesson's note,
// drawn over the screen at the top, leaves the face in view.
TEST(LevelTexts, TheHairGamesFirstLessonLeavesTheFaceInView) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(kHairGameStrip);
  const int ok = kSummaryOpens + 600;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok + 600, 4, 150));
  const RunResult result = run.StartGame((ok + 1600) / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  KeepScreenshot(run, "hair_game_lesson");
  // The note (tools/sample_art.txt "lesson_note") by its top left
  // corner, over the screen's title; the face's chin, below the mouth, is
  // not under it.
  EXPECT_EQ(run.Pixel(165, 20), 0xF4E6C8u) << result.output;
  EXPECT_NE(run.Pixel(450, 400), 0xF4E6C8u) << result.output;
  EXPECT_EQ(UnreadableLines(result), std::vector<std::string>{}) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
