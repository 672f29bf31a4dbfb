// What the map and the banners tell a new player: the venue keys name what
// they open and the bonus row says what it is; a tap on a locked bonus level
// says how to get it, and the next button put the note away; a lost level
// shows what it scored and the judges' verdicts (one lost without a point
// shows the goals, as one never played); a studio's overview says what its
// figures count, its votes among them; the banners page says how a banner
// is earned, and back from it the map's balloon shows the chosen level at
// once, each time.
#include <gtest/gtest.h>

#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The first studio up to its fourth level: the first won, the second lost
// with 100 points, the third lost without a point (its score card kept only
// its last score, 0); no banner, no bonus level bought.
const char kLostLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 1000)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 1000)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_1', 100)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_1', 100)\n"
    "  gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_2', 0)\n"
    "end\n"
    "gProbeNames = { 'bmpMetagameVenue1H', 'bmpMetagameVenue2H', 'bmpMetagameVenue3H', 'bmpMetagameVenue4H',\n"
    "                'bmpMetagameVenue5H', 'btnMetamapBanners', 'lblMetamapFinaleLocked', 'lblMetamapBonusRow', 'btnBonusLevel2', 'bmpMetamapBonusNote',\n"
    "                'lblMetamapScoreNumber', 'lblMetamapGoalNumber', 'lblMetagameAbout', 'bmpMetamapVenueJudges',\n"
    "                'lblMetamapVenueJudgesTitle', 'lblMetamapVenueJudges' }\n";

// Colours of the sample art: the locked bonus level's note and the
// balloon's red "no" of a judge.
constexpr unsigned kBonusNote = 0xFFF3C4, kJudgeNo = 0xC03030;
constexpr Rect kNote{20, 556, 620, 636}, kJudges{636, 440, 924, 484};
inline Rect BonusButton(int entry) { return Rect{20 + entry * 62, 640, 76 + entry * 62, 696}; }

int ColourIn(const hostkit::Image& frame, unsigned colour, const Rect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += PixelOf(frame, x, y) == colour;
  }
  return n;
}

TEST(FrontEnd, TheMapSaysWhatItsKeysAreHowToGetALockedBonusLevelAndWhatALostLevelScored) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kLostLevels);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3300);
  Shoot(run, 3400, "map_keys");
  // The third bonus level, not bought.
  TapAt(run, 3600, BonusButton(2));
  run.Probe(3900);
  Shoot(run, 4000, "map_bonus_locked");
  // The second level, lost with 100 points; the note goes.
  TapAt(run, 4200, LevelButton(1));
  run.Probe(4500);
  Shoot(run, 4600, "map_lost_level");
  // The third, lost without a point.
  TapAt(run, 4800, LevelButton(2));
  run.Probe(5100);
  Shoot(run, 5200, "map_lost_level_no_points");
  // The studio's key: its figures, each said for what it is; a level, whose
  // balloon has no votes; the key again.
  TapAt(run, 5400, VenueSlot(1));
  run.Probe(5700);
  Shoot(run, 5800, "map_studio_votes");
  TapAt(run, 6000, LevelButton(1));
  run.Probe(6300);
  TapAt(run, 6500, VenueSlot(1));
  run.Probe(6800);
  const e2e::RunResult result = run.Play(450);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The keys name the studios, the banners and the finale; the bonus row
  // has its caption; no note yet.
  const char* const studios[] = {"Hospital", "Courtroom", "Space", "Western", "Gala"};
  for (int slot = 1; slot <= 5; ++slot) {
    const std::string name = "bmpMetagameVenue" + std::to_string(slot) + "H";
    EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, name)).substr(4), studios[slot - 1]) << name << "\n" << result.output;
  }
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnMetamapBanners")), "110 Banners") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapFinaleLocked")), "110 Finale") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapBonusRow")), "110 Bonus levels") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "bmpMetamapBonusNote")).substr(0, 1), "0") << result.output;
  const std::string selected = ProbeOf(result, 0, "metamap");

  // The locked bonus level: its button stays locked and the map's choice as
  // it was; the note above the row says where to buy it.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnBonusLevel2")).substr(0, 3), "100") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), selected) << result.output;
  const std::string note = FlagsAndText(ProbeOf(result, 1, "bmpMetamapBonusNote"));
  EXPECT_EQ(note.substr(0, 1), "1") << result.output;
  EXPECT_NE(note.find("Bonus level 3 is locked"), std::string::npos) << note;
  EXPECT_NE(note.find("Bonus store"), std::string::npos) << note;
  const auto before = ReadShot(run, "map_keys");
  const auto locked = ReadShot(run, "map_bonus_locked");
  const auto lost = ReadShot(run, "map_lost_level");
  const auto nothing = ReadShot(run, "map_lost_level_no_points");
  ASSERT_TRUE(before && locked && lost && nothing);
  EXPECT_EQ(ColourIn(*before, kBonusNote, kNote), 0);
  EXPECT_GT(ColourIn(*locked, kBonusNote, kNote), 20000);
  const Rect ink = InkBox(*locked, Rect{kNote.left + 8, kNote.top + 8, kNote.right - 8, kNote.bottom - 8}, DarkInk);
  EXPECT_LT(ink.left, ink.right) << "no text on the note";

  // A lost level: the balloon shows its score and the judges who said no,
  // and the note has gone.
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 1 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblMetamapScoreNumber")), "110 100") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpMetamapBonusNote")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(ColourIn(*lost, kBonusNote, kNote), 0);
  EXPECT_GT(ColourIn(*lost, kJudgeNo, kJudges), 500);
  // Lost without a point: its high score is 0, so the balloon is that of a
  // level not yet played, with the goal to reach.
  EXPECT_EQ(ProbeOf(result, 3, "metamap"), "selected 2 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "lblMetamapGoalNumber")).substr(0, 3), "110") << result.output;
  EXPECT_EQ(ColourIn(*nothing, kJudgeNo, kJudges), 0);

  // The studio's overview says what its numbers count: its score, and the
  // judges' votes won of all its levels hold (none yet of 50), the second
  // time as the first; a level's balloon shows no votes.
  for (int probe : {4, 6}) {
    EXPECT_EQ(ProbeOf(result, probe, "metamap").substr(0, 20), "selected 3 balloon 3") << probe << "\n" << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapScoreNumber")), "110 1100") << probe;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "bmpMetamapVenueJudges")).substr(0, 1), "1") << probe;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapVenueJudgesTitle")), "110 Votes") << probe;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapVenueJudges")), "110 0 / 50") << probe;
  }
  EXPECT_EQ(ProbeOf(result, 5, "metamap").substr(0, 20), "selected 1 balloon 2") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 5, "bmpMetamapVenueJudges")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 5, "lblMetamapVenueJudges")).substr(0, 1), "0") << result.output;
  // The votes' caption is drawn beside their mark, left of the number.
  const auto votes = ReadShot(run, "map_studio_votes");
  ASSERT_TRUE(votes);
  const Rect caption = InkBox(*votes, Rect{674, 460, 778, 506}, DarkInk);
  EXPECT_GT(caption.right - caption.left, 50) << "no caption drawn before the votes";
}

TEST(FrontEnd, TheBannersPageSaysHowABannerIsEarnedAndBackFromItTheMapsBalloonShowsTheLevel) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kLostLevels);
  TapAt(run, 1500, kMenuPlay);
  TapAt(run, 3300, kMapBanners);
  run.Probe(4800);
  Shoot(run, 4900, "banners_none_yet");
  TapAt(run, 5100, kBack);
  run.Probe(6500);
  Shoot(run, 6600, "map_back_from_banners");
  // The second time as the first.
  TapAt(run, 6800, kMapBanners);
  Shoot(run, 8300, "banners_again");
  TapAt(run, 8500, kBack);
  run.Probe(9900);
  Shoot(run, 10000, "map_back_from_banners_again");
  const e2e::RunResult result = run.Play(660);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The page with no banner yet says how one is earned.
  EXPECT_NE(ProbeOf(result, 0, "metagame").find("metagame 1"), std::string::npos) << result.output;
  const std::string about = FlagsAndText(ProbeOf(result, 0, "lblMetagameAbout"));
  EXPECT_EQ(about.substr(0, 1), "1") << result.output;
  EXPECT_NE(about.find("tenth level"), std::string::npos) << about;
  const auto page = ReadShot(run, "banners_none_yet");
  const auto back = ReadShot(run, "map_back_from_banners");
  const auto pageAgain = ReadShot(run, "banners_again");
  const auto backAgain = ReadShot(run, "map_back_from_banners_again");
  ASSERT_TRUE(page && back && pageAgain && backAgain);
  const Rect text = InkBox(*page, Rect{40, 590, 760, 700}, LightInk);
  EXPECT_LT(text.left, text.right) << "no text under the banners";

  // Back on the map the balloon shows the chosen level (the furthest, not
  // played yet: its goals), each time; nothing of it over the banners.
  const Rect balloonText{kBalloon.left + 10, kBalloon.top + 10, kBalloon.right - 10, kBalloon.bottom - 10};
  for (const int probe : {1, 2}) {
    EXPECT_EQ(ProbeOf(result, probe, "metamap"), "selected 3 balloon 1 unlock 0 metagame 0 trophy 0")
        << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, probe, "lblMetamapGoalNumber")).substr(0, 3), "110") << result.output;
  }
  for (const auto* frame : {back.get(), backAgain.get()}) {
    const Rect shown = InkBox(*frame, balloonText, DarkInk);
    EXPECT_LT(shown.left, shown.right) << "no text in the balloon";
  }
  for (const auto* frame : {page.get(), pageAgain.get()}) {
    const Rect over = InkBox(*frame, balloonText, DarkInk);
    EXPECT_GE(over.left, over.right) << "the balloon's text over the banners";
  }
}

}  // namespace
