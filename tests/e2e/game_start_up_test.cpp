// The real game's start-up on the sample bundle: the init screen loads the
// catalogue and the game data, makes the game object and runs the start-up
// script's onInitFinished once; the start-up globals are set and the usage
// reports reach the report handler (its file in the user folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/game_run.h"

namespace {

// Play time in ms as the report handler keeps it between sessions.
void StorePlayTime(const std::string& home, uint32_t ms) {
  std::filesystem::create_directories(home + "/Documents");
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((ms >> (8 * i)) & 0xFF);
  zvtest::WriteFile(home + "/Documents/time.dat", bytes);
}

TEST(GameStartUp, InitScreenStartsTheGameOnceAndTheReportsReachTheirHandler) {
  e2e::GameRun run;
  // onInitFinished that does not replace the init screen: its task must not
  // make a second game object or run the function again.
  run.AfterMain(
      "print('lua: scale ' .. tostring(kDeviceScale) .. ' path [' .. tostring(gsw_LocalizedPath) .. ']')\n"
      "function onInitFinished()\n"
      "  SWT_TRACE('init finished')\n"
      "  print('lua: ' .. type(gfn_createLevel) .. ' ' .. type(gfn_showMetamap) .. ' ' ..\n"
      "        type(gsw_playSound) .. ' ' .. type(gsw_setMetricInt) .. ' ' .. tostring(gfn_getCurrentLocationLevel()))\n"
      "end\n");
  // 14 min 59.5 s played before: the 15-minute progress block is due in this run.
  StorePlayTime(run.Home(), 899500);
  const e2e::RunResult result = run.StartGame(90);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("trace: "), std::vector<std::string>{"trace: init finished"}) << result.output;
  EXPECT_EQ(result.Lines("lua: "), (std::vector<std::string>{"lua: scale 2 path []",
                                                             "lua: function function function function -11"}))
      << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  const std::string reports = zvtest::ReadFile(run.Home() + "/Documents/metrics.txt");
  // The version, the eight timers (the session's running) and the audio code.
  EXPECT_NE(reports.find("SessionData,"), std::string::npos) << reports;
  EXPECT_NE(reports.find(",1.0.0,"), std::string::npos) << reports;
  // No level reached yet, no story time.
  EXPECT_NE(reports.find("Progress-15,"), std::string::npos) << reports;
  EXPECT_EQ(reports.find("Progress-30,"), std::string::npos) << reports;
}

TEST(GameStartUp, TwoRunsWithTheSameSeedAndInputShowTheSameFrames) {
  std::string frames[2];
  for (std::string& frame : frames) {
    e2e::GameRun run;
    run.DrawFrames();
    run.Input(e2e::Tap(1500, e2e::kPlayX, e2e::kPlayY));
    const e2e::RunResult result = run.StartGame(170);
    ASSERT_EQ(result.status, 0) << result.output;
    frame = zvtest::ReadFile(run.Screenshot());
  }
  EXPECT_FALSE(frames[0].empty());
  EXPECT_TRUE(frames[0] == frames[1]);
}

}  // namespace
