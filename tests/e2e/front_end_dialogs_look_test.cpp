// The front end's small dialogs as a player reads them: the widest name the
// name entry takes sits on one line in the middle of its row and of the
// menu's badge, the player list's arrows show only where they scroll, and
// the help book shows Back and Next only where they lead.
#include <gtest/gtest.h>

#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"
#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

const char kWidestName[] =
    "if gsw_getNumUsers() == 0 then gsw_createNewUser('WWWWWWWWWWWWWWWW') end\n"
    "gProbeNames = { 'btnChoosePlayerArrowUp', 'btnChoosePlayerArrowDown' }\n";

constexpr Rect kBadge{20, 20, 380, 90};

// The ink of a dark text inside `area` lies on one line, inside it and
// centred on its middle line.
void ExpectOneCentredLine(const hostkit::Image& frame, const Rect& area) {
  // Inside the picture's outline.
  const Rect ink = InkBox(frame, Rect{area.left + 6, area.top + 6, area.right - 6, area.bottom - 6}, DarkInk);
  ASSERT_LT(ink.left, ink.right) << "no text";
  EXPECT_LE(ink.bottom - ink.top, 30) << "more than one line";
  EXPECT_NEAR((ink.top + ink.bottom) / 2, (area.top + area.bottom) / 2, 4);
  EXPECT_GT(ink.left, area.left + 8);
  EXPECT_LT(ink.right, area.right - 8);
}

TEST(FrontEnd, TheWidestNameSitsOnOneCentredLineAndOnePlayerHasNoArrows) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kWidestName);
  Shoot(run, 1500, "menu_widest_name");
  TapAt(run, 1700, kSwitchPlayer);
  run.Probe(2600);
  Shoot(run, 2700, "player_dialog_widest_name");
  const e2e::RunResult result = run.Play(200);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnChoosePlayerArrowUp")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnChoosePlayerArrowDown")).substr(0, 1), "0") << result.output;

  const auto menu = ReadShot(run, "menu_widest_name");
  const auto dialog = ReadShot(run, "player_dialog_widest_name");
  ASSERT_TRUE(menu && dialog);
  {
    SCOPED_TRACE("the badge");
    ExpectOneCentredLine(*menu, kBadge);
  }
  {
    SCOPED_TRACE("the row");
    ExpectOneCentredLine(*dialog, Row(0));
  }
  // Where the arrows would be, the dialog's panel shows.
  const unsigned panel = PixelOf(*dialog, kArrowUp.left + 30, kArrowUp.bottom + 40);
  EXPECT_EQ(PixelOf(*dialog, kArrowUp.left + 30, kArrowUp.top + 40), panel);
  EXPECT_EQ(PixelOf(*dialog, kArrowUp.left + 30, kArrowUp.top + 200), panel);
}

// The help book's buttons in pixels (the pause dialog opens it over the
// first level) and a point of each page's picture.
constexpr Rect kHelpBack{120, 560, 270, 620}, kHelpNext{690, 560, 840, 620};
constexpr int kPictureX = 480, kPictureY = 330;

TEST(FrontEnd, TheHelpBookShowsBackAndNextOnlyWhereTheyLead) {
  FrontEndRun run;
  run.DrawFrames();
  const int ok = kSummaryOpens + 600, help = ok + 900;
  run.input = IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
              Tap(ok + 400, kPauseButtonX, kPauseButtonY) + Tap(ok + 800, kPauseX, kHelpY);
  Shoot(run, help + 400, "help_first_page");
  // Where Back would be on the first page, a tap turns nothing.
  TapAt(run, help + 600, kHelpBack);
  Shoot(run, help + 1000, "help_first_page_again");
  // Next through the book's pages to its last.
  const int pages = kHelpBookPages, lastTurn = help + 1200 + 300 * (pages - 1);
  for (int page = 1; page < pages; ++page) TapAt(run, help + 900 + 300 * page, kHelpNext);
  Shoot(run, lastTurn + 400, "help_last_page");
  TapAt(run, lastTurn + 600, kHelpNext);
  Shoot(run, lastTurn + 1000, "help_last_page_again");
  const e2e::RunResult result = run.Play(FramesUntil(lastTurn + 1100));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  const auto first = ReadShot(run, "help_first_page");
  const auto firstAgain = ReadShot(run, "help_first_page_again");
  const auto last = ReadShot(run, "help_last_page");
  const auto lastAgain = ReadShot(run, "help_last_page_again");
  ASSERT_TRUE(first && firstAgain && last && lastAgain);
  // The book's panel, clear of its buttons and pages.
  const unsigned panel = PixelOf(*first, 480, 545);
  auto shown = [&](const hostkit::Image& frame, const Rect& r) {
    return PixelOf(frame, r.left + 20, (r.top + r.bottom) / 2) != panel;
  };
  EXPECT_FALSE(shown(*first, kHelpBack));
  EXPECT_TRUE(shown(*first, kHelpNext));
  EXPECT_TRUE(shown(*last, kHelpBack));
  EXPECT_FALSE(shown(*last, kHelpNext));
  // The taps where the missing buttons would be turned no page.
  EXPECT_EQ(PixelOf(*firstAgain, kPictureX, kPictureY), PixelOf(*first, kPictureX, kPictureY));
  EXPECT_EQ(PixelOf(*lastAgain, kPictureX, kPictureY), PixelOf(*last, kPictureX, kPictureY));
  EXPECT_NE(PixelOf(*last, kPictureX, kPictureY), PixelOf(*first, kPictureX, kPictureY));
}

}  // namespace
