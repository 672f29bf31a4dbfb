// The game started for real on the profiles test bundle: a player's profile
// and music volume chosen on the first screen are there when the game runs
// again, and a preferences database that cannot be used does not keep the
// game from its first screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"
#include "support/wave_output.h"

namespace {

// The new-player screen's buttons are red when up: "Music 40" covers pixels
// (50, 230) to (120, 280), "Ann" (125, 230) to (195, 280). Touches are in
// points, half the pixels.
const unsigned kButtonUpRed = 0xFF0000;
const int kAnnX = 160, kAnnY = 255;
const char kNewPlayerInput[] =
    "300 down 1 42 127\n"
    "350 up 1 42 127\n"
    // The music button keeps listening to the mouse after its press, as the
    // engine's buttons do, and would take the next press wherever it lands:
    // a tap on empty space lets go of it first.
    "500 down 1 300 250\n"
    "550 up 1 300 250\n"
    "700 down 1 80 127\n"
    "750 up 1 80 127\n";

unsigned Pixel(const std::string& png, int x, int y) {
  const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(png);
  if (!image || x >= image->Width() || y >= image->Height()) return 0xFFFFFFFFu;
  const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

void OnTheProfilesBundle(e2e::Run& run) { run.env["HOSTKIT_BUNDLE"] = ZV_PROFILES_BUNDLE_DIR; }

// The second run plays the music tone (1 kHz, 3 s, music group) and the
// effect tone (1.5 kHz, 1 s, effects group) together, both made at the same
// level. On the virtual clock the device's output is rendered with the
// frames and kept in a wave file: each tone is as long as it was made, and
// the ratio of their amplitudes is that of the groups' volumes, 0.40 for the
// music the player chose against the effects' 0.75.
TEST(Profiles, AProfileAndAMusicVolumeChosenInOneRunAreThereInTheNext) {
  e2e::Run first;
  OnTheProfilesBundle(first);
  first.Input(kNewPlayerInput);
  first.env["HOSTKIT_FRAME_LIMIT"] = "100";
  const e2e::RunResult created = first.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(created.status, 0) << created.output;
  EXPECT_EQ(created.Lines("profiles: "), std::vector<std::string>{"profiles: 0"});
  EXPECT_EQ(created.Lines("music volume "), std::vector<std::string>{"music volume 40"}) << created.output;
  EXPECT_TRUE(created.Has("created Ann\n")) << created.output;
  EXPECT_TRUE(created.Has("new player screen closed by ann\n")) << created.output;

  e2e::Run second;
  second.DrawFrames();
  OnTheProfilesBundle(second);
  second.env["HOSTKIT_HOME"] = first.Home();
  const std::string wave = second.dir.file("out.wav");
  second.env["HOSTKIT_WAVE_FILE"] = wave;
  // 4 s of game time.
  second.env["HOSTKIT_FRAME_LIMIT"] = "250";
  const e2e::RunResult again = second.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.Lines("profiles: "), std::vector<std::string>{"profiles: 1"});
  EXPECT_EQ(again.Lines("current profile: "), std::vector<std::string>{"current profile: Ann"}) << again.output;
  EXPECT_NE(Pixel(second.Screenshot(), kAnnX, kAnnY), kButtonUpRed) << "the new-player screen is not shown again";

  const std::vector<int> out = zvtest::ReadWaveLeftChannel(wave);
  const size_t rate = zvtest::kWaveRate;
  EXPECT_NEAR(double(out.size()) / rate, 4.0, 0.05) << "the output holds the run's game time";
  // Each tone's stretch: the 20 ms windows that hold it at a hundredth of
  // its strongest power or more.
  const size_t window = rate / 50;
  const auto stretch = [&](double frequency, double* strongest) {
    *strongest = 0;
    for (size_t at = 0; at + window <= out.size(); at += window) {
      *strongest = std::max(*strongest, zvtest::TonePower(out, at, window, frequency));
    }
    size_t from = out.size(), to = 0;
    for (size_t at = 0; at + window <= out.size(); at += window) {
      if (zvtest::TonePower(out, at, window, frequency) < *strongest / 100) continue;
      from = std::min(from, at);
      to = at + window;
    }
    return std::make_pair(from, to);
  };
  double music = 0, effect = 0;
  const auto musicSpan = stretch(1000, &music);
  const auto effectSpan = stretch(1500, &effect);
  ASSERT_GT(effect, 0) << "the effect was heard";
  ASSERT_GT(music, 0) << "the music was heard";
  EXPECT_EQ(musicSpan.first, effectSpan.first) << "both start on one frame";
  EXPECT_NEAR(double(musicSpan.second - musicSpan.first) / rate, 3.0, 0.03);
  EXPECT_NEAR(double(effectSpan.second - effectSpan.first) / rate, 1.0, 0.03);
  EXPECT_NEAR(std::sqrt(music / effect), 0.40 / 0.75, 0.02) << "the ratio of the tones' amplitudes";
}

// The preferences layer's recovery: a damaged file, or a folder in its
// place, is set aside (kept as it was); there is a line saying so, the
// defaults hold, and the first screen shows.
TEST(Profiles, AnUnusablePreferencesDatabaseStillReachesTheFirstScreen) {
  const std::string kDamage = std::string("not a database, ") + std::string(5000, 'x');
  const struct {
    const char* name;
    std::function<void(const std::string& file)> damage;
    const char* line;
  } cases[] = {
      {"damaged", [&](const std::string& file) { std::ofstream(file, std::ios::binary) << kDamage; },
       "Warning: damaged file \""},
      {"a folder in its place", [](const std::string& file) { std::filesystem::create_directories(file + "/x"); },
       "is not a regular file); the preferences start afresh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Run run;
    run.DrawFrames();
    OnTheProfilesBundle(run);
    const std::string folder = run.Home() + "/Documents";
    std::filesystem::create_directories(folder);
    c.damage(folder + "/prefsdb.dat");
    const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.Has(c.line)) << result.output;
    EXPECT_EQ(result.Lines("profiles: "), std::vector<std::string>{"profiles: 0"}) << result.output;
    EXPECT_EQ(Pixel(run.Screenshot(), kAnnX, kAnnY), kButtonUpRed) << "the new-player screen";
    std::vector<std::string> setAside;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefsdb.dat.damaged-", 0) == 0) setAside.push_back(entry.path().string());
    }
    ASSERT_EQ(setAside.size(), 1u);
    if (std::string(c.name) == "damaged") {
      EXPECT_EQ(zvtest::ReadFile(setAside[0]), kDamage);
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(setAside[0] + "/x"));
    }
  }
}

}  // namespace
