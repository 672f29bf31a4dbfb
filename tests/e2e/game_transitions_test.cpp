// The transitions of the main menu on the real game: the clapper and the
// fade close through their Close<name> functions, a close asked for while
// one moves is kept and runs when the move ends, and a fade closed without
// a script, or after the clapper has lifted, comes off again and gives the
// buttons back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(GameTransitions, ClosesAskedForDuringAMoveAreKeptAndRunOnce) {
  e2e::GameRun run;
  // Asked while the menu's clapper still lifts and while the fade runs.
  run.AfterMain(
      "function onInitFinished()\n"
      "  SwapToModal('scripts/mainmenu.lua')\n"
      "  CloseTransitionMenu(\"SWT_TRACE('clapper closed')\")\n"
      "  CloseTransitionFade_Menu(\"SWT_TRACE('fade 1')\")\n"
      "  CloseTransitionFade_Menu(\"SWT_TRACE('fade 2')\")\n"
      "end\n");
  const e2e::RunResult result = run.StartGame(150);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> traces = result.Lines("trace: ");
  EXPECT_EQ(Count(traces, "trace: clapper closed"), 1) << result.output;
  EXPECT_EQ(Count(traces, "trace: fade 1"), 1) << result.output;
  EXPECT_EQ(Count(traces, "trace: fade 2"), 1) << result.output;
  // The fade ran its two closes in the order asked.
  EXPECT_LT(std::find(traces.begin(), traces.end(), "trace: fade 1"),
            std::find(traces.begin(), traces.end(), "trace: fade 2"));
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

TEST(GameTransitions, AFadeClosedWithoutAScriptComesOffAndTheButtonsWorkAgain) {
  e2e::GameRun run;
  run.AfterMain(
      "function onInitFinished()\n"
      "  SwapToModal('scripts/mainmenu.lua')\n"
      "  CloseTransitionFade_Menu('')\n"
      "end\n");
  // Play once the fade is over: the level flow starts.
  run.Input(e2e::PlayAsANewPlayer(2500));
  const e2e::RunResult result = run.StartGame(240);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Count(result.Lines("trace: "), "trace: loading finished"), 1) << result.output;
}

// The menu's clapper has lifted (and given the buttons back) before the
// fade covers the menu: once the fade has come off again, the fade itself
// must have given them back, and Play starts the level flow.
TEST(GameTransitions, AFadeClosedAfterTheClapperOpenedGivesTheButtonsBackWhenItComesOff) {
  e2e::GameRun run;
  run.AfterMain(
      "function onInitFinished()\n"
      "  SwapToModal('scripts/mainmenu.lua')\n"
      "  Pause(2000)\n"
      "  SWT_TRACE('fade asked')\n"
      "  CloseTransitionFade_Menu(\"SWT_TRACE('covered')\")\n"
      "end\n");
  run.Input(e2e::PlayAsANewPlayer(4000));
  const e2e::RunResult result = run.StartGame(330);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> traces = result.Lines("trace: ");
  EXPECT_EQ(Count(traces, "trace: covered"), 1) << result.output;
  EXPECT_EQ(Count(traces, "trace: loading finished"), 1) << result.output;
}

TEST(GameTransitions, AClosedTransitionsFunctionIsGoneWithItsScreen) {
  e2e::GameRun run;
  // The menu is replaced by the still cover: its close functions go with it.
  run.AfterMain(
      "function onInitFinished()\n"
      "  SwapToModal('scripts/mainmenu.lua')\n"
      "  print('lua: ' .. type(CloseTransitionMenu) .. ' ' .. type(CloseTransitionFade_Menu))\n"
      "  SwapToModal('scripts/transition_still.lua')\n"
      "  Pause(100)\n"
      "  print('lua: ' .. type(CloseTransitionMenu) .. ' ' .. type(CloseTransitionFade_Menu))\n"
      "end\n");
  const e2e::RunResult result = run.StartGame(60);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("lua: "), (std::vector<std::string>{"lua: function function", "lua: nil nil"}))
      << result.output;
}

}  // namespace
