// Progress kept through the player profile in one run of a program is what
// the profile reads in the next: two processes on the same per-user files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

TEST(PlayerProfile, ProgressWrittenInOneRunIsReadInTheNext) {
  e2e::Run first;
  first.env["HOSTKIT_FRAME_LIMIT"] = "3";
  const e2e::RunResult written = first.Start(ZV_PROFILE_PROBE_EXE, {"--write"});
  ASSERT_EQ(written.status, 0) << written.output;
  // In the run that earns them, the bonus store's opening and the first
  // cleared level are announced.
  EXPECT_EQ(written.Lines("profile: trophies"), std::vector<std::string>{"profile: trophies won 999 5"})
      << written.output;

  e2e::Run second;
  second.env["HOSTKIT_HOME"] = first.Home();
  second.env["HOSTKIT_FRAME_LIMIT"] = "3";
  const e2e::RunResult read = second.Start(ZV_PROFILE_PROBE_EXE, {"--read"});
  ASSERT_EQ(read.status, 0) << read.output;
  const std::vector<std::string> expected = {
      "profile: current Ann of 2",
      "profile: max level 0,2",
      "profile: scores 600/750",
      "profile: bonus store 1",
      "profile: role 1 actor 4",
      "profile: climax 1 3,0,12,7",
      "profile: first furniture level 2",
      // Earned in the first run: stored, so not announced again.
      "profile: trophies won none",
      "profile: Bo max level 0,3",
  };
  EXPECT_EQ(read.Lines("profile: "), expected) << read.output;
}

}  // namespace
