// The playthrough's first session played twice on empty user folders, with
// the same input under the same seed: the profile kept is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/playthrough_run.h"
#include "support/file_bytes.h"

namespace {

using e2e::kFirstSessionFrames;

TEST(Playthrough, TheSameInputUnderTheSameSeedKeepsTheSameProfile) {
  std::string profiles[2];
  for (std::string& profile : profiles) {
    e2e::PlaythroughRun run;
    const e2e::RunResult result = run.Play("first_session.txt", kFirstSessionFrames);
    ASSERT_EQ(result.status, 0) << result.output;
    profile = zvtest::ReadFile(run.Home() + "/Documents/prefsdb.dat");
  }
  EXPECT_FALSE(profiles[0].empty());
  EXPECT_EQ(profiles[0], profiles[1]);
}

}  // namespace
