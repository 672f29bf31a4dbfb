// The whole game played by script on the real program, as a player would
// meet it: launched on an empty user folder, a player made, the first level
// won by taps and drags, its score card, the map, the second level lost by
// waiting and restarted; then launched again on the same folder. The input
// is the playthrough/ folder's files. Checked through the game probe and the
// traces, never through pixels; the last frames of each session are kept as
// screenshots (the earlier steps' in playthrough_steps_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/playthrough_run.h"
#include "support/file_bytes.h"

namespace {

using e2e::Has;
using e2e::OpenedAt;
using e2e::Probed;
using e2e::ScreensOpened;

// The first session plays on frames of 16 ms up to the first level's
// tutorial skipped (when the goal summary opens is checked to the frame),
// of 50 ms through the level's taps and drags and the map, of 400 ms while
// the second level is lost by waiting, and of 50 ms again from its retry
// on: nothing there is timed to a frame.
const char kFirstSessionSteps[] = "11100 frame-step 50\n236101 frame-step 400\n995101 frame-step 50\n";
constexpr int kWholeFirstSessionFrames =
    11100 / 16 + (236100 - 11100) / 50 + (995100 - 236100) / 400 + (1005000 + 1400 - 995100) / 50 + 20;
// The second session on frames of 50 ms.
constexpr int kSecondSessionFrames = (7600 + 1400) / 50 + 20;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Playthrough, LaunchMakeAPlayerAndPlayTheFirstLevelThenLaunchAgain) {
  e2e::PlaythroughRun run;
  const e2e::RunResult first = run.Play("first_session.txt", kWholeFirstSessionFrames, kFirstSessionSteps);
  ASSERT_EQ(first.status, 0) << first.output;
  run.KeepScreenshot("6_level_restarted");
  EXPECT_EQ(e2e::Errors(first), std::vector<std::string>{}) << first.output;
  // 1. The init screen opened the main menu.
  const std::vector<e2e::Screen> screens = ScreensOpened(first);
  ASSERT_GE(screens.size(), 2u) << first.output;
  EXPECT_EQ(screens[0].script, "init.lua") << first.output;
  EXPECT_EQ(screens[1].script, "mainmenu.lua") << first.output;
  EXPECT_EQ(Probed(first, 0, "top"), "mainmenu") << first.output;
  EXPECT_EQ(Probed(first, 0, "menu"), "1");
  EXPECT_EQ(Probed(first, 0, "players"), "0 []");
  // 2. The player made: the noise blocks the dialog's buttons, then gives
  // them back; the menu shows the name.
  EXPECT_EQ(Probed(first, 1, "top"), "userchange") << first.output;
  EXPECT_EQ(Probed(first, 1, "dialog"), "off off") << first.output;
  EXPECT_EQ(Probed(first, 1, "players"), "1 [Tess]");
  EXPECT_EQ(Probed(first, 2, "dialog"), "on on") << first.output;
  EXPECT_EQ(Probed(first, 3, "top"), "mainmenu");
  EXPECT_EQ(Probed(first, 3, "name"), "Tess");
  // 3. Play: straight into level (0,0) through the still transition, the
  // loading screen and the intro comic; the goal summary over the level.
  for (const char* screen : {"transition_still.lua", "loading.lua", "intro_comic.lua", "game.lua"}) {
    EXPECT_GE(OpenedAt(screens, screen), 0) << screen << "\n" << first.output;
  }
  // 4. (begun) The goal summary 1,000 ms of level time after the level.
  const int level = OpenedAt(screens, "game.lua");
  EXPECT_NEAR(OpenedAt(screens, "goal_summary.lua") - level, 1000, 40) << first.output;
  EXPECT_EQ(Probed(first, 4, "top"), "goal_summary") << first.output;
  EXPECT_EQ(Probed(first, 4, "level"), "0,0 ending false goal false") << first.output;
  // The level's clock stands under the summary and goes on after it.
  const int underSummary = std::atoi(Probed(first, 4, "level-time").c_str());
  EXPECT_NEAR(underSummary, 1000, 40) << first.output;
  EXPECT_GT(std::atoi(Probed(first, 5, "level-time").c_str()), underSummary + 1000) << first.output;
  EXPECT_GT(OpenedAt(screens, "store.lua"), level) << "a new player skips the store\n" << first.output;
  EXPECT_EQ(Probed(first, 5, "top"), "game") << first.output;
  EXPECT_NE(Probed(first, 5, "music").find("music_gameplay_"), std::string::npos) << first.output;
  // The tutorial's first panel waits under the summary, its Next button
  // too (it shows as the panel has faded in); the tutorial skipped after it.
  EXPECT_EQ(Probed(first, 4, "tutorial"), "") << first.output;
  EXPECT_EQ(Probed(first, 5, "tutorial"), "") << first.output;

  // 4. The level won by taps and drags: the prop from Aunt Dodir's alert
  // (event 5), both scripts delivered (events 0), the first scene filmed
  // with the hungry man on the camera (event 6) and tidied (event 7): the
  // slate shows 2. Then the second scene, to the end sequence.
  EXPECT_EQ(Probed(first, 6, "events"), "5,0,12,0,12") << first.output;
  EXPECT_TRUE(Has(Probed(first, 7, "events"), ",26,3,6,7")) << first.output;
  EXPECT_TRUE(Has(Probed(first, 7, "floor"), "scenes 2 set 1 ") && Has(Probed(first, 7, "floor"), " slate 2 "))
      << first.output;
  const std::string events = Probed(first, 8, "events");
  EXPECT_EQ(Occurrences(events, ",6,7"), 2u) << events;
  EXPECT_TRUE(Has(Probed(first, 8, "floor"), "scenes 2 set 0 ")) << first.output;
  EXPECT_TRUE(Has(Probed(first, 9, "level"), "0,0 ending true goal true")) << first.output;
  // 5. The score card over the end: won above the expert goal ("EndState"
  // 0), its judges' intro first; the progress written when it opened.
  EXPECT_EQ(Probed(first, 10, "top"), "scorecard") << first.output;
  EXPECT_EQ(Probed(first, 10, "end"), "0") << first.output;
  const std::string result = Probed(first, 11, "result");
  const std::string score = result.substr(result.rfind(' ') + 1);
  EXPECT_EQ(Probed(first, 10, "progress"), "last " + score + " high " + score + " max 0,1") << first.output;
  // The card's rows are the level's result block, row by row.
  EXPECT_EQ(Probed(first, 11, "card"), result) << first.output;
  EXPECT_EQ(Probed(first, 11, "votes"), Probed(first, 10, "votes")) << first.output;
  EXPECT_EQ(Probed(first, 12, "continue"), "on") << first.output;
  // 6. Continue: the map, which has played the next level's unlock (it is
  // pending only until the map plays it) and selected level 1.
  EXPECT_EQ(Probed(first, 13, "top"), "metamap") << first.output;
  EXPECT_EQ(Probed(first, 13, "modals"), "_screen_ > metamap") << "nothing of the level under the map\n" << first.output;
  EXPECT_EQ(Probed(first, 13, "map"), "selected 1 unlock false") << first.output;
  // Play: level 1's store (Done), its goal summary (OK), the level.
  EXPECT_EQ(Probed(first, 14, "top"), "store") << first.output;
  EXPECT_EQ(Probed(first, 15, "top"), "goal_summary") << first.output;
  EXPECT_EQ(Probed(first, 16, "top"), "game") << first.output;
  EXPECT_EQ(Probed(first, 16, "level"), "0,1 ending false goal false") << first.output;
  // Left alone: the first-time lesson on an actor's last heart, then every
  // scene lost, and the level with them: the card of a lost level, whose
  // progress leaves level 0's score as it was and opens the next level all
  // the same.
  EXPECT_EQ(Probed(first, 17, "tutorial"), "half_heart ok 203,250 Got it") << first.output;
  EXPECT_EQ(Probed(first, 18, "top"), "scorecard") << first.output;
  EXPECT_EQ(Probed(first, 18, "end"), "2") << first.output;
  EXPECT_EQ(Probed(first, 18, "progress"), "last " + score + " high " + score + " max 0,2") << first.output;
  EXPECT_EQ(Probed(first, 18, "result").rfind("0 0 ", 0), 0u) << "no scene filmed\n" << first.output;
  // The lost card's rows are the result block too, and its score rows add
  // up to the total it shows.
  EXPECT_EQ(Probed(first, 18, "card"), Probed(first, 18, "result")) << first.output;
  EXPECT_TRUE(e2e::RowsAddUp(Probed(first, 18, "card"))) << Probed(first, 18, "card");
  EXPECT_TRUE(e2e::RowsAddUp(Probed(first, 11, "card"))) << Probed(first, 11, "card");
  // Retry: the level again from its start, through its store (over the
  // still cover: neither the card nor the lost level's screen is left) and
  // its summary.
  EXPECT_EQ(Probed(first, 19, "top"), "store") << first.output;
  EXPECT_EQ(Probed(first, 19, "modals"), "_screen_ > still > store") << first.output;
  EXPECT_EQ(Probed(first, 21, "modals"), "_screen_ > game") << first.output;
  EXPECT_EQ(Probed(first, 20, "top"), "goal_summary") << first.output;
  EXPECT_EQ(Probed(first, 21, "top"), "game") << first.output;
  EXPECT_EQ(Probed(first, 21, "level"), "0,1 ending false goal false") << first.output;
  EXPECT_LT(std::atoi(Probed(first, 21, "level-time").c_str()), 5000) << first.output;
  EXPECT_TRUE(first.Lines("Warning: hostkit: input script").empty()) << "the input is played as written\n" << first.output;

  // 7. Launched again on the same user folder: the player is still there.
  e2e::PlaythroughRun again(run.Home());
  again.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  const e2e::RunResult second = again.Play("second_session.txt", kSecondSessionFrames);
  ASSERT_EQ(second.status, 0) << second.output;
  again.KeepScreenshot("7_launched_again");
  EXPECT_EQ(Probed(second, 0, "top"), "mainmenu") << second.output;
  EXPECT_EQ(Probed(second, 0, "name"), "Tess") << second.output;
  EXPECT_EQ(Probed(second, 0, "players"), "1 [Tess]");
  // The progress the cards wrote, read back; Play now opens the map.
  EXPECT_EQ(Probed(second, 0, "progress"), Probed(first, 18, "progress")) << second.output;
  EXPECT_EQ(Probed(second, 0, "votes"), Probed(first, 11, "votes")) << second.output;
  EXPECT_EQ(Probed(second, 1, "top"), "metamap") << second.output;
  // The first level's balloon shows the high score it made.
  EXPECT_EQ(Probed(second, 2, "map").rfind("selected 0 ", 0), 0u) << second.output;
  EXPECT_EQ(Probed(second, 2, "balloon").substr(Probed(second, 2, "balloon").rfind(' ') + 1), score) << second.output;
}

}  // namespace
