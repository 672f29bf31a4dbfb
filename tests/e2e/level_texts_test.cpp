// The texts the floor writes itself, in the real game: the slate's scene
// number and Aunt Dodir's props bubble have pixels once the first level is
// up, a mini-game's first lesson lies over the actress's face, and the
// goal's and the expert goal's banners rise whole over the floor. None of
// the sample game's runs reports a font it cannot open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// How many pixels of the run's frame kept by that name, in the box
// (pixels, left top right bottom), have exactly that colour.
int CountInBox(const GameRun& run, const std::string& frame, unsigned colour, int left, int top, int right, int bottom) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(run.Frame(frame));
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

// One run serves the floor's texts and the hair game's lesson: the floor is
// kept as a frame 2.8 s after the goal summary's OK, the hair game opened
// from the strip 100 ms later and its lesson read at the run's last frame,
// 3 s after. Coarse frames: only those two frames are read.
class LevelTexts : public ::testing::Test {
 protected:
  static constexpr int kOk = kSummaryOpens + 600, kFloorKept = kOk + 2800, kHairOpened = kFloorKept + 100;

  static void SetUpTestSuite() {
    run = new GameRun;
    run->DrawFrames();
    run->env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    run->AfterMain(kHairGameStrip);
    run->Input(IntoTheFirstLevelAsANewPlayer() + Tap(kOk, kGoalSummaryOkX, kGoalSummaryOkY) +
               std::to_string(kFloorKept) + " screenshot floor_texts\n" + Tap(kHairOpened, 4, 150));
    result = new RunResult(run->StartGame((kHairOpened + 3000) / 100));
  }
  static void TearDownTestSuite() {
    delete result;
    delete run;
    result = nullptr;
    run = nullptr;
  }

  static GameRun* run;
  static RunResult* result;
};
GameRun* LevelTexts::run = nullptr;
RunResult* LevelTexts::result = nullptr;

TEST_F(LevelTexts, TheSlateNumberAndTheDirectorsPropsBubbleAreWritten) {
  ASSERT_EQ(result->status, 0) << result->output;
  KeepScreenshot(*run, "floor_texts", "floor_texts");
  // The slate's "1", white on the clapperboard of the prop table right of
  // the set; Aunt Dodir's "Props!" in black inside her bubble, over the set.
  EXPECT_GT(CountInBox(*run, "floor_texts", 0xFFFFFF, 744, 264, 788, 298), 20);
  EXPECT_GT(CountInBox(*run, "floor_texts", 0x000000, 480, 172, 560, 206), 20);
  EXPECT_EQ(UnreadableLines(*result), std::vector<std::string>{}) << result->output;
  EXPECT_TRUE(Errors(*result).empty()) << result->output;
}

// The game's look is drawn after its windows; its first lesson's note,
// drawn over the screen at the top, leaves the face in view.
TEST_F(LevelTexts, TheHairGamesFirstLessonLeavesTheFaceInView) {
  ASSERT_EQ(result->status, 0) << result->output;
  KeepScreenshot(*run, "hair_game_lesson");
  // The note (tools/sample_art.txt "lesson_note") by its top left
  // corner, over the screen's title; the face's chin, below the mouth, is
  // not under it.
  EXPECT_EQ(run->Pixel(165, 20), 0xF4E6C8u) << result->output;
  EXPECT_NE(run->Pixel(450, 400), 0xF4E6C8u) << result->output;
  EXPECT_EQ(UnreadableLines(*result), std::vector<std::string>{}) << result->output;
  EXPECT_TRUE(Errors(*result).empty()) << result->output;
}

// The banners the score raises over the floor, in their main colour, and
// the band of the floor they rise in.
constexpr unsigned kBannerInk = 0xFFF587;
constexpr FrameBox kBannerBand = {0, 240, 960, 440};

// The box of the banner's ink in the frame: its letters, however many
// pieces; nothing when none shows.
FrameRegion BannerInk(const FloorSight& floor) {
  FrameRegion ink;
  for (const FrameRegion& piece : ColourPieces(floor.Frame(), kBannerInk, kBannerBand, 20, 6)) {
    ink = ink.Found() ? FrameRegion{std::min(ink.left, piece.left), std::min(ink.top, piece.top),
                                    std::max(ink.right, piece.right), std::max(ink.bottom, piece.bottom),
                                    ink.count + piece.count}
                      : piece;
  }
  return ink;
}

// The actor under a chair's bubble handed the script its bubble asks for;
// then looks every 100 ms, for two seconds at most, until a banner shows,
// and checks it whole: one line of letters at least `width` wide, centred
// on the floor, with nothing of it cut away. The banner is gone once it
// has risen.
void ServeUntilTheBanner(FloorSight& floor, const FrameRegion& bubble, int width, const std::string& name) {
  const FrameRegion script = floor.ScriptOnTheShelf(floor.AsksForRed(bubble) ? kSightRedScriptBand : kSightBlueScriptBand);
  const FrameRegion actor = floor.FigureUnder(bubble);
  ASSERT_TRUE(script.Found() && actor.Found()) << name << " " << floor.Where();
  EXPECT_FALSE(BannerInk(floor).Found()) << "a banner before the score " << floor.Where();
  floor.Tap(script);
  floor.Tap(actor, 300);
  FrameRegion ink;
  for (int waited = 0; waited < 6000 && !ink.Found(); waited += 100) {
    floor.Look(100, name);
    ink = BannerInk(floor);
  }
  ASSERT_TRUE(ink.Found()) << "no banner " << floor.Where();
  // Its letters' whole height: a line of 60-pixel letters, not the foot of
  // one cut off by the box it is written in.
  EXPECT_GE(ink.Height(), 36) << ink.Describe() << " " << floor.Where();
  EXPECT_LE(ink.Height(), 70) << "more than one line " << ink.Describe() << " " << floor.Where();
  EXPECT_GE(ink.Width(), width) << ink.Describe() << " " << floor.Where();
  EXPECT_NEAR(ink.MiddleX(), 480, 30) << ink.Describe() << " " << floor.Where();
  floor.Look(2500, name + "_risen");
  EXPECT_FALSE(BannerInk(floor).Found()) << "the banner stays " << floor.Where();
}

// What the bar says of the goal, printed at a tap on the strip at the
// level screen's left edge (pixels 0-16, 200-300).
void SayTheBarsGoal(FloorSight& floor, LiveGame& game) {
  game.TapAt(game.Now() + 50, 8, 250);
  floor.Look(300, "bar_goal");
}

// The first script a player hands over passes a goal of 5 points, the
// second an expert goal of 100: "Goal reached!" then "Expert goal
// reached!" rise over the floor, each whole, on one line, in front of what
// stands there, and none shows before its score. The bar names the goal
// ahead, then the expert goal, and once that is passed says it is met
// rather than naming a figure already behind.
TEST_F(LevelTexts, TheGoalAndTheExpertBannersRiseWholeOverTheFloor) {
  LiveGame game;
  PreloadGameProbe(game);
  game.AfterMain(LevelProbeStrip("btnBarGoal", "print('bar: ' .. game_probe.window('txtGameGoal').text)"));
  // Frames of 100 ms up to a second before the floor is looked at, of 50 ms
  // from then on: the banners rise at the pace of their frames, and are
  // looked at every 100 ms.
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  game.ReplaceInAsset("config.xml", "<levelgoal location=\"1\" level=\"1\" goal=\"400\" expert=\"700\"/>",
                      "<levelgoal location=\"1\" level=\"1\" goal=\"5\" expert=\"100\"/>");
  game.Begin();
  game.Send(IntoTheFloorWithoutItsLesson() + std::to_string(kFloorRuns + 5000) + " frame-step 50\n");
  FloorSight floor(game);
  [&] {
    floor.LookAtFloor(kFloorRuns + 6000, "seated");
    const std::vector<FrameRegion> bubbles = floor.ChairBubbles();
    ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
    SayTheBarsGoal(floor, game);
    ServeUntilTheBanner(floor, bubbles[0], 300, "goal_banner");
    SayTheBarsGoal(floor, game);
    ServeUntilTheBanner(floor, bubbles[1], 480, "expert_banner");
    SayTheBarsGoal(floor, game);
  }();
  const RunResult result = game.FinishKeepingFrames("level_banners");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("bar: "),
            (std::vector<std::string>{"bar: Goal: 5", "bar: Expert goal: 100", "bar: Expert goal met"}))
      << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
