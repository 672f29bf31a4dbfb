// The playthrough's earlier steps as a player saw them: the last frames of
// the main menu, the new player and the first level's floor, from runs of
// the first session's input cut short, kept as screenshots beside the
// whole playthrough's (a test of their own, so that they run beside it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/playthrough_run.h"

namespace {

TEST(PlaythroughSteps, TheFirstSessionCutShortKeepsEachStepsLastFrame) {
  for (const auto& step : {std::make_pair("1_main_menu", 110), std::make_pair("2_player_made", 330),
                            std::make_pair("3_first_level", e2e::kFirstSessionFrames)}) {
    SCOPED_TRACE(step.first);
    e2e::PlaythroughRun cut;
    const e2e::RunResult result = cut.Play("first_session.txt", step.second);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(e2e::Errors(result), std::vector<std::string>{}) << result.output;
    cut.KeepScreenshot(step.first);
  }
}

}  // namespace
