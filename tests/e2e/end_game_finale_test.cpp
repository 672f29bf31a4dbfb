// The end-of-game level's finale in the real game, as the player sees it:
// once the credits are skipped, each role's presentation shows at its own
// colours (the shade laid under the credits went with them), and a role
// line breaks between its words only, its long word set smaller to fit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

// A player past the last studio with every role cast, and a map that goes
// straight on to the end of the game.
const char kFinaleEveryRoleCast[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 3)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role % 6) end
)";

// The level screen's Finish (its Skip in the end game), in screen points.
constexpr int kFinaleFinishX = 447, kFinaleFinishY = 341;
// The presentation's role line, white, and the actor's name, yellow, in
// pixels: left, top, right, bottom.
constexpr int kFinaleRoleLine[] = {380, 60, 580, 260};
constexpr int kFinaleActorName[] = {400, 420, 560, 460};
constexpr unsigned kFinaleWhite = 0xFFFFFF, kFinaleYellow = 0xFFFF00;

// How many bands of rows with white ink the role line's box holds: its
// lines of text.
int FinaleLinesOfText(const std::string& png) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return -1;
  int bands = 0;
  bool above = false;
  for (int y = kFinaleRoleLine[1]; y < kFinaleRoleLine[3]; ++y) {
    bool ink = false;
    for (int x = kFinaleRoleLine[0]; x < kFinaleRoleLine[2] && !ink; ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      ink = ((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) == kFinaleWhite;
    }
    if (ink && !above) ++bands;
    above = ink;
  }
  return bands;
}

TEST(EndGameFinale, ARolesPresentationShowsAtItsOwnColoursWithItsWordsWhole) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kFinaleEveryRoleCast);
  MapRuns(run, "gfn_onNextLevel()");
  // Play; Skip on the closing comic; Finish while the credits roll: the
  // finale. Its third presentation is the competitor's.
  const int finish = 9000, third = finish + 2450;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4300, kComicSkipX, kComicButtonY) + Tap(finish, kFinaleFinishX, kFinaleFinishY) +
            std::to_string(third) + " screenshot competitor\n");
  const RunResult result = run.StartGame(third / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string frame = NamedFrame(run, "competitor");
  KeepFrame(frame, std::filesystem::current_path() / "game_screen_shots", "finale_competitor");
  EXPECT_GT(ColourInBox(frame, kFinaleWhite, kFinaleRoleLine[0], kFinaleRoleLine[1], kFinaleRoleLine[2], kFinaleRoleLine[3]), 500);
  EXPECT_GT(ColourInBox(frame, kFinaleYellow, kFinaleActorName[0], kFinaleActorName[1], kFinaleActorName[2], kFinaleActorName[3]), 100);
  // "as the" and "competitor": two lines, the long word whole on the second.
  EXPECT_EQ(FinaleLinesOfText(frame), 2);
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
