// Input and the application life cycle through the real shell: scripted
// touches become mouse events, resigning and becoming active stop and resume
// the frames, memory warnings, and the on-screen keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

std::vector<std::string> Events(const e2e::RunResult& result, const std::string& prefix = "probe: event ") {
  return result.Lines(prefix);
}

TEST(ShellInput, ADragGivesDownMovesAndUpAndASecondFingerIsIgnored) {
  e2e::Run run;
  run.env["HOSTKIT_FRAME_LIMIT"] = "40";
  run.Input(
      "100 down 1 100 100\n"
      "150 move 1 120 110\n"
      "160 down 2 300 200\n"
      "200 move 1 140 120\n"
      "210 move 2 310 200\n"
      "250 up 1 150 125\n"
      "260 up 2 310 200\n");
  const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  // Positions are device pixels: the screen's points times its scale.
  const std::vector<std::string> expected = {
      "probe: event 12 1 at 0,0",   "probe: event 1 0 at 200,200", "probe: event 4 0 at 240,220",
      "probe: event 4 0 at 240,220", "probe: event 4 0 at 280,240", "probe: event 4 0 at 280,240",
      "probe: event 3 0 at 300,250",
  };
  EXPECT_EQ(Events(result), expected) << result.output;
}

TEST(ShellInput, ResigningStopsTheFramesAndBecomingActiveResumesWithTheWholeGap) {
  e2e::Run run;
  run.env["HOSTKIT_FRAME_LIMIT"] = "40";
  run.Input(
      "100 down 1 50 50\n"
      "300 resign-active\n"
      "2300 become-active\n");
  const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE);
  ASSERT_EQ(result.status, 0) << result.output;

  const std::vector<std::string> lines = result.Lines("probe: ");
  size_t resign = 0;
  while (resign < lines.size() && lines[resign] != "probe: touches [dadababa 3 0,0]") ++resign;
  ASSERT_LT(resign + 4, lines.size()) << result.output;
  // The cancelled touch releases the finger the mouse followed, then the
  // game hears it is inactive; no frame runs until it is active again.
  EXPECT_EQ(lines[resign + 1], "probe: event 3 0 at 100,100");
  EXPECT_EQ(lines[resign + 2], "probe: event 12 0 at 0,0");
  // The system then cancels the finger itself (a touch batch, no mouse
  // event since nothing is followed any more).
  size_t next = resign + 3;
  while (next < lines.size() && lines[next].find("probe: touches") == 0) ++next;
  ASSERT_LT(next + 1, lines.size()) << result.output;
  EXPECT_EQ(lines[next], "probe: event 12 1 at 0,0");
  const std::string& resumed = lines[next + 1];
  ASSERT_EQ(resumed.find("probe: update stage=2 ms="), 0u) << resumed;
  const int gap = std::stoi(resumed.substr(std::string("probe: update stage=2 ms=").size()));
  EXPECT_GE(gap, 2000) << resumed;
  EXPECT_LT(gap, 2100) << resumed;
  // Becoming active is reported once at start-up and once here; resigning once.
  EXPECT_EQ(result.Lines("probe: event 12 0").size(), 1u);
}

TEST(ShellInput, MemoryWarningsFreeCachesAtMostOnceInTwoSecondsButAlwaysReachTheGame) {
  e2e::Run run;
  run.env["HOSTKIT_FRAME_LIMIT"] = "250";
  run.Input(
      "2500 memory-warning\n"
      "3500 memory-warning\n");
  const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> expected = {"probe: event 15 caches-released=1", "probe: event 15 caches-released=1"};
  EXPECT_EQ(result.Lines("probe: event 15"), expected) << result.output;
}

TEST(ShellInput, KeystrokesBecomeKeyDownCharacterAndKeyUp) {
  e2e::Run run;
  run.env["HOSTKIT_FRAME_LIMIT"] = "40";
  run.Input(
      "100 text a\n"
      "150 backspace\n"
      "200 text \xF0\x9F\x8E\xAC\n"
      "250 return\n"
      "300 text b\n");
  const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE, {"--keyboard"});
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<std::string> expected = {"probe: event 12 1 at 0,0"};
  // A character beyond the basic plane arrives whole (U+1F3AC), not as half
  // a surrogate pair.
  for (const char* code : {"97", "127", "127916", "13"}) {
    for (const char* type : {"7", "9", "8"}) {
      expected.push_back(std::string("probe: event ") + type + " " + code + " at 0,0");
    }
  }
  // Return hid the keyboard, so the last "b" reaches nobody.
  EXPECT_EQ(Events(result), expected) << result.output;
}

}  // namespace
