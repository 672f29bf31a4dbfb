// The help book as a player reads it, opened from the pause dialog over the
// first level and turned with Next to its end: every page shows a drawn
// scene of its own (no two alike, none a flat box) and a text under it, so
// that what the levels bring on (food, juice, the writer, the waiting chairs
// and the hourglass, fans, critics, breakdowns, helpers, mini-games, star
// actors, the season finale, banners, bonus levels) each has its page
// after the first three; each picture begins as far below the book's top
// as it stands from its side. Then Previous, labelled so (not "Back", which
// leaves a screen elsewhere), turns back a page, twice. Each page's frame
// is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"
#include "e2e/game_screen_run.h"

namespace {

using namespace e2e;

constexpr int kHelpPages = kHelpBookPages;
// The book's Next in pixels, the picture and the text of a page.
constexpr Rect kHelpBookNext{690, 560, 840, 620}, kHelpBookPrevious{120, 560, 270, 620};
constexpr Rect kPagePicture{120, 120, 840, 400}, kPageText{120, 410, 840, 500};
// The book's top left corner, in pixels.
constexpr int kBookLeft = 80, kBookTop = 80;

// The first row below the book's top edge where something other than the
// book's own fill is drawn across the picture's columns.
int FirstDrawnRow(const hostkit::Image& frame) {
  const unsigned fill = PixelOf(frame, kBookLeft + 20, kBookTop + 20);
  for (int y = kBookTop + 6; y < kPagePicture.bottom; ++y) {
    for (int x = kPagePicture.left; x < kPagePicture.right; x += 2) {
      if (!Near(PixelOf(frame, x, y), fill, 6)) return y;
    }
  }
  return kPagePicture.bottom;
}

// The colours a box of the frame shows, counted up to `most`.
size_t ColoursIn(const hostkit::Image& frame, const Rect& box, size_t most) {
  std::set<unsigned> colours;
  for (int y = box.top; y < box.bottom && colours.size() < most; y += 2) {
    for (int x = box.left; x < box.right && colours.size() < most; x += 2) colours.insert(PixelOf(frame, x, y));
  }
  return colours.size();
}

// The box's pixels, a few rows and columns apart: a page's picture told
// from another's.
std::vector<unsigned> Samples(const hostkit::Image& frame, const Rect& box) {
  std::vector<unsigned> samples;
  for (int y = box.top; y < box.bottom; y += 7) {
    for (int x = box.left; x < box.right; x += 7) samples.push_back(PixelOf(frame, x, y));
  }
  return samples;
}

std::string PageName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "help_page_%02d", page);
  return name;
}

TEST(FrontEnd, EveryHelpPageShowsADrawnSceneOfItsOwnAndItsText) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua("gProbeNames = { 'btnHelpPrev', 'btnHelpNext' }");
  const int ok = kSummaryOpens + 600, help = ok + 900;
  run.input = IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
              Tap(ok + 400, kPauseButtonX, kPauseButtonY) + Tap(ok + 800, kPauseX, kHelpY);
  for (int page = 1; page <= kHelpPages; ++page) {
    const int at = help + 400 * page;
    Shoot(run, at, PageName(page));
    if (page == 1) run.Probe(at + 50);
    if (page < kHelpPages) TapAt(run, at + 150, kHelpBookNext);
  }
  // On the last page, Previous twice.
  const int last = help + 400 * kHelpPages;
  run.Probe(last + 50);
  for (int back = 1; back <= 2; ++back) {
    TapAt(run, last + 400 * back - 250, kHelpBookPrevious);
    Shoot(run, last + 400 * back, PageName(kHelpPages - back) + "_again");
  }
  run.Probe(last + 850);
  const e2e::RunResult result = run.Play(FramesUntil(last + 1000));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // Every picture the pages name is drawn (the reports' upload warns of
  // the report server the tests never have).
  for (const std::string& line : result.Lines("Warning")) {
    EXPECT_NE(line.find("HTTP request"), std::string::npos) << line;
  }

  std::vector<std::vector<unsigned>> pictures;
  for (int page = 1; page <= kHelpPages; ++page) {
    SCOPED_TRACE(PageName(page));
    const auto frame = ReadShot(run, PageName(page));
    ASSERT_TRUE(frame);
    // A drawn scene, not a plain box with a word on it.
    EXPECT_GE(ColoursIn(*frame, kPagePicture, 40), 40u);
    // It begins as far below the book's top edge as it stands from its
    // side: no empty band above it.
    EXPECT_LE(FirstDrawnRow(*frame) - kBookTop, kPagePicture.left - kBookLeft + 2) << "an empty band above the picture";
    // Its text: dark ink across most of the line.
    const Rect ink = InkBox(*frame, kPageText, DarkInk);
    EXPECT_GT(ink.right - ink.left, 300) << "no text under the picture";
    const std::vector<unsigned> picture = Samples(*frame, kPagePicture);
    for (size_t other = 0; other < pictures.size(); ++other) {
      EXPECT_NE(picture, pictures[other]) << "the same picture as " << PageName(int(other) + 1);
    }
    pictures.push_back(picture);
  }
  // Previous: off on the first page, shown as "Previous" on the last, where
  // Next is off; each press shows the page before as it was.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnHelpPrev")).substr(0, 2), "00") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnHelpPrev")), "110 Previous") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnHelpNext")).substr(0, 2), "00") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "btnHelpNext")), "110 Next") << result.output;
  for (int back = 1; back <= 2; ++back) {
    const std::string page = PageName(kHelpPages - back);
    SCOPED_TRACE(page + "_again");
    const auto before = ReadShot(run, page), again = ReadShot(run, page + "_again");
    ASSERT_TRUE(before && again);
    EXPECT_EQ(PixelsChanged(*before, *again, kWholeFrame), 0) << "Previous did not show the page before as it was";
  }
}

// Next tapped twice in quick succession (a double tap) turns one page, and
// a tap a moment later the next: the pictures match those of the book
// turned one tap at a time.
TEST(FrontEnd, ADoubleTapOnTheHelpBooksNextTurnsOnePage) {
  const int ok = kSummaryOpens + 600, help = ok + 900;
  std::vector<unsigned> pictures[2][2];
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "a double tap" : "single taps");
    FrontEndRun run;
    run.DrawFrames();
    run.input = IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
                Tap(ok + 400, kPauseButtonX, kPauseButtonY) + Tap(ok + 800, kPauseX, kHelpY);
    TapAt(run, help + 400, kHelpBookNext);
    if (doubled) TapAt(run, help + 550, kHelpBookNext);
    Shoot(run, help + 800, "turned");
    TapAt(run, help + 1100, kHelpBookNext);
    Shoot(run, help + 1400, "turned_again");
    const e2e::RunResult result = run.Play(FramesUntil(help + 1500));
    ASSERT_EQ(result.status, 0) << result.output;
    int shot = 0;
    for (const char* name : {"turned", "turned_again"}) {
      const auto frame = ReadShot(run, name);
      ASSERT_TRUE(frame);
      if (doubled) KeepFrame(run.Frame(name), std::string(ZV_E2E_SHOTS_DIR) + "/help_book", std::string("double_") + name);
      pictures[doubled][shot++] = Samples(*frame, kPagePicture);
    }
  }
  EXPECT_TRUE(pictures[1][0] == pictures[0][0]) << "page 2 after the double tap";
  EXPECT_TRUE(pictures[1][1] == pictures[0][1]) << "page 3 after the next tap";
  EXPECT_FALSE(pictures[0][0] == pictures[0][1]);
}

}  // namespace
