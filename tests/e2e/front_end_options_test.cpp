// The options, reached by taps on the real game: from the main menu, where
// a player mutes the music, turns the effects down (the test tone plays
// when the slider is let go) and tells a friend; a second launch on the
// same folder plays the menu without its music and the tone at the volume
// kept, and shows both on the screen. And from the pause dialog of a level.
// What is heard is read from the audio output the run keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/coarse_frames.h"
#include "e2e/services_sight.h"
#include "support/file_bytes.h"
#include "support/wave_output.h"

namespace {

using namespace e2e;

// The menu's music is a chord (its lowest note 294 Hz); the test tone is
// 2100 Hz.
constexpr double kMusicNote = 294, kTestTone = 2100;

size_t Sample(int ms) { return size_t(ms) * zvtest::kWaveRate / 1000; }

// The power of a tone in the output between two moments of the game.
double Heard(const std::vector<int>& wave, double tone, int fromMs, int toMs) {
  return zvtest::TonePower(wave, Sample(fromMs), Sample(toMs) - Sample(fromMs), tone);
}

// The text of a label in the built bundle's game texts.
std::string GameText(const std::string& label) {
  const std::string table = zvtest::ReadFile(std::string(ZV_BUNDLE_DIR) + "/assets/loc/en/strings.xml");
  const std::string cell = "<Data Type=\"String\">";
  const size_t at = table.find(cell + label + "</Data>");
  if (at == std::string::npos) return std::string();
  const size_t text = table.find(cell, at + cell.size()) + cell.size();
  return table.substr(text, table.find("</Data>", text) - text);
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

std::string ShotsDir(const std::string& name) { return std::string(ZV_E2E_SHOTS_DIR) + "/services/" + name; }

TEST(Options, AMutedMusicAndAVolumeTurnedDownAreKeptAndPlayedAfterARestart) {
  LiveGame first;
  OnCoarseFrames(first);
  const std::string firstWave = first.dir.file("first.wav");
  first.env["HOSTKIT_WAVE_FILE"] = firstWave;
  first.Begin();
  FloorSight player(first);
  int musicMutedAt = 0, releasedAt = 0, knobX = 0;
  [&] {
    MenuToOptions(player);
    if (::testing::Test::HasFatalFailure()) return;
    const int openedAt = first.Now();
    E2E_FIND(panel, player, kDialogPanel, kWholeFrame, 100000);
    E2E_FIND(soundOn, player, kSwitchOn, kSoundSwitchArea, 2000);
    E2E_FIND(musicOn, player, kSwitchOn, kMusicSwitchArea, 2000);
    const FrameRegion knob = Knob(player, kEffectsSliderArea);
    ASSERT_TRUE(knob.Found()) << player.Where();
    (void)panel, (void)soundOn;
    // The kept volume, 75 %, on a rail 560 long (from x 200) for a knob 44
    // wide.
    EXPECT_NEAR(knob.MiddleX(), 200 + (560 - 44) * 3 / 4 + 22, 3) << player.Where();

    player.Tap(musicOn);
    musicMutedAt = first.Now() + 100;
    player.Look(800, "options_music_muted");
    EXPECT_TRUE(player.Find(kSwitchOff, kMusicSwitchArea, 2000).Found()) << player.Where();
    // The effects down to a third: the tone plays as the knob is let go.
    first.DragAt(first.Now() + 100, knob.MiddleX(), knob.MiddleY(), 200 + 172 + 22, knob.MiddleY());
    releasedAt = first.Now() + 100 + 440;
    player.Look(1200, "options_effects_down");
    const FrameRegion moved = Knob(player, kEffectsSliderArea);
    ASSERT_TRUE(moved.Found()) << player.Where();
    knobX = moved.MiddleX();
    EXPECT_NEAR(knobX, 200 + 172 + 22, 3) << player.Where();

    E2E_FIND(tell, player, kFrontKey, kPanelLowerLeft, 2000);
    player.Tap(tell);
    player.Look(600, "options_told");
    E2E_FIND(done, player, kFrontKey, kPanelLowerRight, 2000);
    player.Tap(done);
    player.Look(800, "options_done");
    EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 100000).Found()) << "the menu again " << player.Where();
    EXPECT_GT(musicMutedAt, openedAt);
  }();
  const RunResult one = first.Finish();
  first.KeepFrames(ShotsDir("options_first_run"));
  ASSERT_EQ(one.status, 0) << one.output;
  EXPECT_TRUE(Errors(one).empty()) << one.output;

  // Tell a friend: the mail composer with the game's subject and a body
  // whose first two places name the game's pages.
  std::string body = GameText("tellafriendbody");
  ASSERT_FALSE(body.empty());
  ReplaceFirst(body, "FULL_VERSION_URL", GameText("tellafriendurl0"));
  ReplaceFirst(body, "LITE_VERSION_URL", GameText("tellafriendurl1"));
  const std::string mail = "mail composer: \"" + GameText("tellafriendsubject") + "\" to 0 recipient(s), body of " +
                           std::to_string(std::string("<html><body>" + body + "</body></html>").size()) + " bytes";
  EXPECT_EQ(one.Lines("mail composer:"), std::vector<std::string>{mail}) << one.output;

  // The first run: the menu's music until the player muted it, silence
  // after; the tone at the volume the knob was let go at.
  const std::vector<int> heard1 = zvtest::ReadWaveLeftChannel(firstWave);
  const double music = Heard(heard1, kMusicNote, 2000, 2400);
  EXPECT_GT(music, 10000.0) << "the menu's music plays";
  EXPECT_LT(Heard(heard1, kMusicNote, musicMutedAt + 200, musicMutedAt + 600), music / 100);
  const double tone1 = Heard(heard1, kTestTone, releasedAt + 60, releasedAt + 340);
  EXPECT_GT(tone1, 100000.0) << "the test tone as the effects slider is let go";

  // The second launch: no music on the menu, the options as they were left,
  // and the tone, at the knob let go where it lies, as loud as before.
  LiveGame second(first.Home());
  OnCoarseFrames(second);
  // The online profiles' mutes, which the ad glue reads, went with the
  // switches.
  second.AfterMain("print('online mutes ' .. tostring(GetSavedGlobalFlag('effectsmute')) .. ' ' .. "
                   "tostring(GetSavedGlobalFlag('musicmute')))");
  const std::string secondWave = second.dir.file("second.wav");
  second.env["HOSTKIT_WAVE_FILE"] = secondWave;
  second.Begin();
  FloorSight again(second);
  int tappedAt = 0;
  [&] {
    MenuToOptions(again);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(again.Find(kSwitchOff, kMusicSwitchArea, 2000).Found()) << again.Where();
    EXPECT_TRUE(again.Find(kSwitchOn, kSoundSwitchArea, 2000).Found()) << again.Where();
    const FrameRegion knob = Knob(again, kEffectsSliderArea);
    ASSERT_TRUE(knob.Found()) << again.Where();
    EXPECT_NEAR(knob.MiddleX(), knobX, 2) << again.Where();
    again.Tap(knob);
    tappedAt = second.Now() + 150;
    again.Look(800, "options_again");
  }();
  const RunResult two = second.Finish();
  second.KeepFrames(ShotsDir("options_second_run"));
  EXPECT_EQ(two.Lines("online mutes "), std::vector<std::string>{"online mutes false true"}) << two.output;
  ASSERT_EQ(two.status, 0) << two.output;
  const std::vector<int> heard2 = zvtest::ReadWaveLeftChannel(secondWave);
  EXPECT_LT(Heard(heard2, kMusicNote, 2000, 2400), music / 100) << "the menu plays without its music";
  const double tone2 = Heard(heard2, kTestTone, tappedAt + 60, tappedAt + 340);
  // At the default 75 % the tone would have (0.75 / 0.33)^2, five times the power.
  EXPECT_GT(tone2, tone1 * 0.6);
  EXPECT_LT(tone2, tone1 * 1.6);
}

TEST(Options, ThePauseDialogOpensThemOverTheLevel) {
  LiveGame game;
  OnCoarseFrames(game);
  game.Begin();
  FloorSight player(game);
  [&] {
    MenuToFirstLevel(player);
    if (::testing::Test::HasFatalFailure()) return;
    PauseTheLevel(player);
    if (::testing::Test::HasFatalFailure()) return;
    // The options key is the lowest of the pause dialog's keys.
    E2E_FIND(options, player, kPauseKey, FrameBox{280, 560, 680, 680}, 2000);
    player.Tap(options);
    player.Look(1000, "pause_options");
    EXPECT_TRUE(player.Find(kDialogPanel, kWholeFrame, 100000).Found()) << player.Where();
    EXPECT_TRUE(player.Find(kSwitchOn, kMusicSwitchArea, 2000).Found()) << player.Where();
    E2E_FIND(done, player, kFrontKey, kPanelLowerRight, 2000);
    player.Tap(done);
    player.Look(800, "pause_again");
    EXPECT_TRUE(player.Find(kPauseDialogPanel, kWholeFrame, 50000).Found()) << "back on the pause dialog " << player.Where();
    EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 100000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  game.KeepFrames(ShotsDir("options_from_pause"));
}

}  // namespace
