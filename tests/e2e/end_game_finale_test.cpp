// The end-of-game level's credits and finale in the real game, as the
// player sees them: the credits roll to their last line over the last
// studio's floor, the stage (not the first studio's); once they are
// skipped, each role's presentation shows at its own colours (the shade
// laid under the credits went with them), with the actor's name and the
// role's line whole on the board under the set, none of their words over
// the set's art.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "e2e/store_run.h"
#include "e2e/studio_colours.h"

namespace {

using namespace e2e;

// A player past the last studio with every role cast, and a map that goes
// straight on to the end of the game.
const char kFinaleEveryRoleCast[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
)";

// The level screen's Finish (its Skip in the end game), in screen points.
constexpr int kFinaleFinishX = 447, kFinaleFinishY = 341;
// The presentation's role line, white, and the actor's name, yellow, on the
// board under the set, and the set's picture above it, in pixels: left,
// top, right, bottom.
constexpr int kFinaleRoleLine[] = {252, 509, 708, 595};
constexpr int kFinaleActorName[] = {252, 463, 708, 509};
constexpr int kFinaleSet[] = {240, 72, 720, 456};
constexpr unsigned kFinaleWhite = 0xFFFFFF, kFinaleYellow = 0xFFFF00;
// The bonus level's top bar (the sample art's colour).
constexpr unsigned kBonusBarEdge = 0x3A1E38;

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

TEST(EndGameFinale, ARolesPresentationShowsItsCaptionsWholeUnderTheSet) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kFinaleEveryRoleCast);
  MapRuns(run, "if not gEnded then gEnded = true gfn_onNextLevel() end");
  // Play; Skip on the closing comic; Finish while the credits roll: the
  // finale, a presentation a second. Its first presentation is the first
  // lover's, its third the competitor's.
  const int finish = 9000, first = finish + 500, third = finish + 2450;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4300, kComicSkipX, kComicButtonY) + Tap(finish, kFinaleFinishX, kFinaleFinishY) +
            std::to_string(first) + " screenshot first_lover\n" + std::to_string(third) + " screenshot competitor\n");
  const RunResult result = run.StartGame(third / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* presentation : {"first_lover", "competitor"}) {
    const std::string frame = NamedFrame(run, presentation);
    KeepFrame(frame, std::filesystem::current_path() / "game_screen_shots", std::string("finale_captions_") + presentation);
    EXPECT_GT(ColourInBox(frame, kFinaleWhite, kFinaleRoleLine[0], kFinaleRoleLine[1], kFinaleRoleLine[2], kFinaleRoleLine[3]),
              500)
        << presentation;
    EXPECT_GT(
        ColourInBox(frame, kFinaleYellow, kFinaleActorName[0], kFinaleActorName[1], kFinaleActorName[2], kFinaleActorName[3]),
        100)
        << presentation;
    // "as the first lover", "as the competitor": one line, its words whole.
    EXPECT_EQ(FinaleLinesOfText(frame), 1) << presentation;
    // Nothing of either caption over the set's art.
    EXPECT_EQ(ColourInBox(frame, kFinaleWhite, kFinaleSet[0], kFinaleSet[1], kFinaleSet[2], kFinaleSet[3]), 0) << presentation;
    EXPECT_EQ(ColourInBox(frame, kFinaleYellow, kFinaleSet[0], kFinaleSet[1], kFinaleSet[2], kFinaleSet[3]), 0) << presentation;
  }
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The rows of the frame within the shade under the credits that hold ink
// of that colour, as bands of consecutive rows: top, bottom (left out) and
// the width of the ink in the band.
struct CreditsInkBand {
  int top, bottom, left, right;
  bool operator==(const CreditsInkBand& other) const {
    return top == other.top && bottom == other.bottom && left == other.left && right == other.right;
  }
};
std::vector<CreditsInkBand> CreditsInkBands(const std::string& png, unsigned colour) {
  std::vector<CreditsInkBand> bands;
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return bands;
  bool above = false;
  for (int y = 0; y < image->Height(); ++y) {
    int left = image->Width(), right = -1;
    for (int x = 180; x < 780; ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      if (((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) != colour) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
    const bool ink = right > left;
    if (ink && !above) bands.push_back(CreditsInkBand{y, y + 1, left, right});
    if (ink) {
      bands.back().bottom = y + 1;
      bands.back().left = std::min(bands.back().left, left);
      bands.back().right = std::max(bands.back().right, right);
    }
    above = ink;
  }
  return bands;
}

// The sample's credits roll whole: from the foot of the screen up to their
// stop, where the last section, the thanks, and the farewell under it rest
// in view until the finale; no line is left unread and nothing is said.
TEST(EndGameFinale, TheCreditsRollToTheirLastLineAndRestThereBeforeTheFinale) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kFinaleEveryRoleCast);
  MapRuns(run, "if not gEnded then gEnded = true gfn_onNextLevel() end");
  // The credits rise 1520 pixels in 12.7 s and rest 5 s at their stop: a
  // frame each second over their roll and rest.
  std::string input = Tap(1500, kPlayX, kPlayY) + Tap(4300, kComicSkipX, kComicButtonY);
  const int first = 8000, last = 22000;
  for (int ms = first; ms <= last; ms += 1000) input += std::to_string(ms) + " screenshot credits_" + std::to_string(ms) + "\n";
  run.Input(input);
  const RunResult result = run.StartGame(last / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Lines("Warning: wndCredits").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // The first frame of the rest: the same lines of the sections' colour as
  // the frame a second before.
  std::string rest;
  std::vector<CreditsInkBand> sections, before;
  for (int ms = first; ms <= last && rest.empty(); ms += 1000) {
    const std::string frame = NamedFrame(run, "credits_" + std::to_string(ms));
    sections = CreditsInkBands(frame, 0x8CC8FF);
    if (!sections.empty() && sections == before) rest = frame;
    before = sections;
  }
  ASSERT_FALSE(rest.empty()) << "the credits never came to rest";
  KeepFrame(rest, std::filesystem::current_path() / "game_screen_shots", "credits_end");
  // Under the credits lies the last studio's stage (its set and backdrop),
  // where the story ends, and nothing of the first studio's hospital.
  const std::string art = run.bundle + "/assets/gpx/art/";
  auto both = [&](const char* set, const char* floor) {
    Histogram colours = ColoursOf(art + set + ".png");
    for (const auto& [colour, n] : ColoursOf(art + floor + ".png")) colours[colour] += n;
    return colours;
  };
  const Histogram stage = both("set_stage", "backdrop_stage"), hospital = both("set_hospital", "studio_floor");
  const Histogram credits = ColoursOf(NamedFrame(run, "credits_" + std::to_string(first)));
  EXPECT_GT(CountOf(credits, OwnColours(stage, {hospital})), 50000) << "the end game is not on the stage";
  EXPECT_LT(CountOf(credits, OwnColours(hospital, {stage})), 100) << "the end game is on the hospital's floor";
  // The top bar is hidden, the piece of it a bonus level shows at the
  // screen's corner too.
  EXPECT_EQ(ColourInBox(NamedFrame(run, "credits_" + std::to_string(first)), kBonusBarEdge, 0, 0, 84, 64), 0);
  // Two lines in the sections' colour: "Thanks" and, the file's last line,
  // "See you next season!" below it, wider, on the screen's middle rows; no
  // text of the credits below it.
  ASSERT_EQ(sections.size(), 2u) << rest;
  const CreditsInkBand& farewell = sections[1];
  EXPECT_GT(farewell.right - farewell.left, 2 * (sections[0].right - sections[0].left));
  EXPECT_GT(farewell.top, 200);
  EXPECT_LT(farewell.bottom, 520);
  for (const CreditsInkBand& band : CreditsInkBands(rest, 0xFFFFFF)) EXPECT_LT(band.bottom, farewell.top) << band.top;
}

// Finish tapped twice in quick succession while the credits roll (a double
// tap): the credits end and the finale plays, its first presentation shown;
// Finish tapped again a moment later ends the finale, as a single tap does.
TEST(EndGameFinale, ADoubleTapOnFinishEndsTheCreditsAndNotTheFinale) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kFinaleEveryRoleCast);
  MapRuns(run, "if not gEnded then gEnded = true gfn_onNextLevel() end");
  const int finish = 9000, first = finish + 500, again = finish + 1200, after = again + 700;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4300, kComicSkipX, kComicButtonY) + Tap(finish, kFinaleFinishX, kFinaleFinishY) +
            Tap(finish + 150, kFinaleFinishX, kFinaleFinishY) + std::to_string(first) + " screenshot double_tapped\n" +
            Tap(again, kFinaleFinishX, kFinaleFinishY) + std::to_string(after) + " screenshot finished\n");
  const RunResult result = run.StartGame(after / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string tapped = NamedFrame(run, "double_tapped"), finished = NamedFrame(run, "finished");
  for (const char* name : {"double_tapped", "finished"}) {
    KeepFrame(NamedFrame(run, name), std::filesystem::current_path() / "game_screen_shots", std::string("finish_") + name);
  }
  EXPECT_GT(ColourInBox(tapped, kFinaleWhite, kFinaleRoleLine[0], kFinaleRoleLine[1], kFinaleRoleLine[2], kFinaleRoleLine[3]),
            500)
      << "the finale's first presentation";
  EXPECT_GT(ColourInBox(tapped, kFinaleYellow, kFinaleActorName[0], kFinaleActorName[1], kFinaleActorName[2],
                        kFinaleActorName[3]),
            100);
  EXPECT_EQ(ColourInBox(finished, kFinaleYellow, kFinaleActorName[0], kFinaleActorName[1], kFinaleActorName[2],
                        kFinaleActorName[3]),
            0)
      << "the finale ended by the next tap";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
