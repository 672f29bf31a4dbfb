// The comics in the real game, as the player sees them: every page is a drawn
// scene in panels, its caption written inside the caption box at the top of
// the page, and the boss's line inside her speech balloon; each page of the
// first comic shows a scene of its own, the second studio's comic its
// courtroom, and the fourth studio's closing comic tells what comes next.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/frame_regions.h"
#include "e2e/game_probe_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The caption box and the speech balloon of the pages, in pixels: left,
// top, right, bottom; their colours.
constexpr int kCaptionBox[] = {40, 40, 920, 120};
constexpr int kSpeechBox[] = {540, 170, 900, 230};
constexpr unsigned kCaptionColour = 0xFFEDB0, kBalloonColour = 0xFDFDFA;
// Where the panels of a page lie, between the caption and the buttons.
constexpr int kPanels[] = {40, 140, 920, 610};

struct PageLook {
  // Pixels of the box's own colour, pixels of dark ink (the text) in it,
  // and the distinct colours of the panels.
  int box = 0, ink = 0;
  size_t colours = 0;
};

PageLook LookOf(const std::string& png, const int* box, unsigned colour) {
  PageLook look;
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return look;
  auto at = [&](int x, int y) {
    const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
    return std::make_tuple(unsigned(p[0]), unsigned(p[1]), unsigned(p[2]));
  };
  for (int y = box[1]; y < box[3]; ++y) {
    for (int x = box[0]; x < box[2]; ++x) {
      const auto [r, g, b] = at(x, y);
      look.box += ((r << 16) | (g << 8) | b) == colour;
      look.ink += r + g + b < 200;
    }
  }
  std::set<unsigned> seen;
  for (int y = kPanels[1]; y < kPanels[3]; y += 2) {
    for (int x = kPanels[0]; x < kPanels[2]; x += 2) {
      const auto [r, g, b] = at(x, y);
      seen.insert((r << 16) | (g << 8) | b);
    }
  }
  look.colours = seen.size();
  return look;
}

// The page is a drawn scene and its text is written inside its box.
void ExpectDrawnPage(const std::string& png, const int* box, unsigned colour, const std::string& page) {
  const PageLook look = LookOf(png, box, colour);
  const int area = (box[2] - box[0]) * (box[3] - box[1]);
  EXPECT_GT(look.box, area / 2) << page << ": its box is drawn where its text goes";
  EXPECT_GT(look.ink, 300) << page << ": its text is written in its box";
  EXPECT_GT(look.colours, 200u) << page << ": its panels hold a drawn scene";
}

// How many pixels of two frames differ within the panels.
int PanelsDiffer(const std::string& a, const std::string& b) {
  const std::shared_ptr<hostkit::Image> one = DrawnFrame(a), two = DrawnFrame(b);
  if (!one || !two) return -1;
  int differ = 0;
  for (int y = kPanels[1]; y < kPanels[3]; ++y) {
    for (int x = kPanels[0]; x < kPanels[2]; ++x) {
      const size_t i = (size_t(y) * one->Width() + x) * 4;
      differ += one->Rgba()[i] != two->Rgba()[i] || one->Rgba()[i + 1] != two->Rgba()[i + 1];
    }
  }
  return differ;
}

// The first comic's pages as the player pages through them, Next twice, a
// frame of each; then the input given, until `endMs`.
RunResult PageThrough(GameRun& run, const std::string& then = std::string(), int endMs = 6000) {
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end");
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(0, 0) end");
  run.Input(Tap(1500, kPlayX, kPlayY) + "3500 screenshot page1\n" + Tap(4000, kComicNextX, kComicButtonY) +
            "4800 screenshot page2\n" + Tap(5200, kComicNextX, kComicButtonY) + "6000 screenshot page3\n" + then);
  return run.StartGame(endMs / 50 + 10);
}

TEST(ComicPages, TheFirstComicsPagesAreDrawnScenesWithTheirTextsInTheirBoxes) {
  GameRun run;
  const RunResult result = PageThrough(run);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string pages[] = {NamedFrame(run, "page1"), NamedFrame(run, "page2"), NamedFrame(run, "page3")};
  for (int i = 0; i < 3; ++i) {
    KeepFrame(pages[i], std::filesystem::current_path() / "game_screen_shots", "comic1_page" + std::to_string(i + 1));
    ExpectDrawnPage(pages[i], kCaptionBox, kCaptionColour, "page " + std::to_string(i + 1));
  }
  // The boss's line in her balloon, over the second page's scene.
  ExpectDrawnPage(pages[1], kSpeechBox, kBalloonColour, "page 2's balloon");
  // Each page a scene of its own.
  EXPECT_GT(PanelsDiffer(pages[0], pages[1]), 100000);
  EXPECT_GT(PanelsDiffer(pages[1], pages[2]), 100000);
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The comic's Next (its green face) where the comic shows it.
constexpr int kNextButton[] = {800, 640, 930, 690};
constexpr unsigned kNextGreen = 0x6FBF73;

int NextShown(const std::string& png) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  return image ? PixelsAlike(*image, kNextButton[0], kNextButton[1], kNextButton[2], kNextButton[3], kNextGreen) : -1;
}

// Next shows on every page of the first comic, its last page too, where it
// ends the comic: the level's way goes on, and the comic is gone.
TEST(ComicPages, NextShowsOnTheLastPageAndEndsTheComic) {
  GameRun run;
  const RunResult result =
      PageThrough(run, Tap(6200, kComicNextX, kComicButtonY) + "6700 screenshot after_last_page\n", 6700);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const int button = (kNextButton[2] - kNextButton[0]) * (kNextButton[3] - kNextButton[1]);
  for (const char* page : {"page1", "page2", "page3"}) {
    KeepFrame(NamedFrame(run, page), std::filesystem::current_path() / "game_screen_shots",
              std::string("comic1_next_") + page);
    EXPECT_GT(NextShown(NamedFrame(run, page)), button / 2) << "no Next on " << page;
  }
  EXPECT_EQ(result.Lines("trace: comic closed").size(), 1u) << result.output;
  const std::string after = NamedFrame(run, "after_last_page");
  KeepFrame(after, std::filesystem::current_path() / "game_screen_shots", "comic1_after_next_on_the_last_page");
  EXPECT_LT(NextShown(after), button / 10) << "the comic stayed after Next on its last page";
  EXPECT_GT(PanelsDiffer(NamedFrame(run, "page3"), after), 100000) << "the last page stayed";
}

// The button that turns back a page is called as the help book calls its
// own ("Previous"; "Back" leaves a screen elsewhere): it says so, whole,
// on every page it shows on, and shows on none before the second.
TEST(ComicPages, TheButtonThatTurnsBackAPageSaysPrevious) {
  GameRun run;
  PreloadGameProbe(run);
  Append(run, "intro_comic.lua",
         "local function say(when)\n"
         "  local prev = game_probe.window('btnComicPrev')\n"
         "  print('previous: ' .. when .. ' ' .. tostring(prev.visible) .. ' ' .. tostring(prev.whole) .. ' ' .. "
         "prev.text)\n"
         "end\n"
         "say('opened')\n"
         "local next = gfn_onComicNextPage\n"
         "function gfn_onComicNextPage() next() say('turned') end\n");
  const RunResult result = PageThrough(run);
  ASSERT_EQ(result.status, 0) << result.output;
  KeepFrame(NamedFrame(run, "page2"), std::filesystem::current_path() / "game_screen_shots", "comic1_previous_page2");
  EXPECT_EQ(result.Lines("previous: "),
            (std::vector<std::string>{"previous: opened false true Previous", "previous: turned true true Previous",
                                      "previous: turned true true Previous"}))
      << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

TEST(ComicPages, TheSecondStudiosComicShowsItsCourtroom) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
      "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)");
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(1, 0) end");
  run.Input(Tap(1500, kPlayX, kPlayY) + "3500 screenshot page\n");
  const RunResult result = run.StartGame(3500 / 50 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string page = NamedFrame(run, "page");
  KeepFrame(page, std::filesystem::current_path() / "game_screen_shots", "comic2_page1");
  ExpectDrawnPage(page, kCaptionBox, kCaptionColour, "the courtroom's page");
  // A comic of one page has no page to go on to: Skip ends it.
  EXPECT_LT(NextShown(page), 50) << "Next on a comic of one page";
  // The courtroom's wall behind the bench, and its golden scales.
  EXPECT_GT(ColourInBox(page, 0xD9C7A5, kPanels[0], kPanels[1], kPanels[2], kPanels[3]), 20000);
  EXPECT_GT(ColourInBox(page, 0xC9A227, kPanels[0], kPanels[1], kPanels[2], kPanels[3]), 500);
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The fourth studio's closing comic (comic 7), opened over the map as the
// win that closes that studio opens it: its page, drawn, says the western
// studio wraps and the gala studio comes next; no season is over yet, one
// studio before the last.
TEST(ComicPages, TheFourthStudiosClosingComicSaysTheGalaStudioComesNext) {
  GameRun run;
  run.DrawFrames();
  PreloadGameProbe(run);
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  // A player past the first level: Play opens the map.
  run.AfterMain(
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
      "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)");
  MapRuns(run, "if not gMapSeen then gMapSeen = true game_probe.setComic(7) DoModal('scripts/intro_comic.lua') end");
  Append(run, "intro_comic.lua",
         "local close = gfn_closeIntroComic\n"
         "function gfn_closeIntroComic() print('caption: ' .. game_probe.window('wndComic').text) close() end");
  run.Input(Tap(1500, kPlayX, kPlayY) + "3500 screenshot page\n" + Tap(3800, kComicSkipX, kComicButtonY));
  const RunResult result = run.StartGame(4000 / 50 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string page = NamedFrame(run, "page");
  KeepFrame(page, std::filesystem::current_path() / "game_screen_shots", "comic7_page1");
  ExpectDrawnPage(page, kCaptionBox, kCaptionColour, "the fourth studio's closing page");
  const std::vector<std::string> captions = result.Lines("caption: ");
  ASSERT_EQ(captions.size(), 1u) << result.output;
  EXPECT_NE(captions[0].find("western studio"), std::string::npos) << captions[0];
  EXPECT_NE(captions[0].find("gala studio"), std::string::npos) << captions[0];
  EXPECT_EQ(captions[0].find("season"), std::string::npos) << captions[0];
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// ---- Captions of pages the test writes: a magenta caption is its own, no
// page's art holds that colour.

// The Back button, where the comic shows it: its blue face on the page's
// cream ground.
constexpr int kBackButton[] = {30, 640, 160, 690};
constexpr int kCaptionW = 300, kCaptionH = 80;

// Pixels of the box that are bluer than they are red (the Back button's
// face).
int BlueIn(const std::string& png, const int* box) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return -1;
  int count = 0;
  for (int y = box[1]; y < box[3]; ++y) {
    for (int x = box[0]; x < box[2]; ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      count += p[2] > p[0] + 40;
    }
  }
  return count;
}

// Pixels of a caption's box in the magenta of the test's captions (the
// anti-aliased edges too).
int MagentaAt(const std::string& png, int x, int y) {
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return -1;
  int count = 0;
  for (int row = y; row < y + kCaptionH; ++row) {
    for (int column = x; column < x + kCaptionW; ++column) {
      const uint8_t* p = &image->Rgba()[(size_t(row) * image->Width() + column) * 4];
      count += p[0] > 150 && p[2] > 150 && p[1] + 80 < p[0];
    }
  }
  return count;
}

// A page file of the first comic: a magenta caption at (x, y), after the
// given texts.
void WritePage(GameRun& run, int page, const std::string& texts, int x, int y) {
  zvtest::WriteFile(run.bundle + "/assets/comic/vyr_comic_venue1_init_" + std::to_string(page) + ".xml",
                    "<comic><fonts><font id='mark' font='kComicFont' size='48' red='255' green='0' blue='255'/>"
                    "</fonts><texts>" +
                        texts + "<text font='mark' x='" + std::to_string(x) + "' y='" + std::to_string(y) +
                        "' w='" + std::to_string(kCaptionW) + "' h='" + std::to_string(kCaptionH) +
                        "' text='MMMMMM'/></texts></comic>");
}

// The first page shows no Back, where it would do nothing; the second
// does. Each page shows its own caption and none of an earlier page's.
TEST(ComicPages, TheFirstPageHasNoBackAndEachPageShowsOnlyItsOwnCaptions) {
  GameRun run;
  WritePage(run, 1, "", 100, 300);
  WritePage(run, 2, "", 500, 420);
  WritePage(run, 3, "", 100, 420);
  const RunResult result = PageThrough(run);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string page1 = NamedFrame(run, "page1"), page2 = NamedFrame(run, "page2"),
                    page3 = NamedFrame(run, "page3");
  KeepFrame(page2, std::filesystem::current_path() / "game_screen_shots", "comic_own_captions_page2");
  EXPECT_LT(BlueIn(page1, kBackButton), 50) << "Back on the first page";
  EXPECT_GT(BlueIn(page2, kBackButton), 3000) << "no Back on the second page";
  EXPECT_GT(MagentaAt(page1, 100, 300), 500);
  EXPECT_GT(MagentaAt(page2, 500, 420), 500);
  EXPECT_EQ(MagentaAt(page2, 100, 300), 0) << "the first page's caption stayed on the second";
  EXPECT_GT(MagentaAt(page3, 100, 420), 500);
  EXPECT_EQ(MagentaAt(page3, 100, 300), 0) << "the first page's caption stayed on the third";
  EXPECT_EQ(MagentaAt(page3, 500, 420), 0) << "the second page's caption stayed on the third";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A page whose text boxes ask for more storage than a page holds shows the
// captions before the first one left out, and no later one, however small:
// never a later caption without an earlier one.
TEST(ComicPages, APageLeavesOutEveryCaptionAfterTheFirstTheStorageCannotHold) {
  GameRun run;
  // Off the screen: three boxes of 2048 x 2048 and one of 2048 x 1024 (14
  // Mi of the 16 Mi pixels a page holds), then one more of 2048 x 2048 that
  // does not fit; the small magenta caption after them would.
  std::string big;
  const std::string far = "x='16000' y='16000'";
  for (int i = 0; i < 3; ++i) big += "<text font='mark' " + far + " w='2048' h='2048' text='.'/>";
  big += "<text font='mark' " + far + " w='2048' h='1024' text='.'/>";
  big += "<text font='mark' " + far + " w='2048' h='2048' text='.'/>";
  WritePage(run, 1, "", 100, 300);
  WritePage(run, 2, big, 500, 420);
  const RunResult result = PageThrough(run);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_GT(MagentaAt(NamedFrame(run, "page1"), 100, 300), 500);
  EXPECT_EQ(MagentaAt(NamedFrame(run, "page2"), 500, 420), 0) << "a caption after one left out is shown";
  EXPECT_EQ(result.Lines("Warning: comic/vyr_comic_venue1_init_2.xml: the text boxes ask for ").size(), 1u)
      << result.output;
}

// Next tapped twice in quick succession (a double tap) turns one page, and
// a tap a moment later the next: the frames match the pages of a comic
// turned one tap at a time.
TEST(ComicPages, ADoubleTapOnNextTurnsOnePage) {
  GameRun single;
  ASSERT_EQ(PageThrough(single).status, 0);
  GameRun doubled;
  doubled.DrawFrames();
  doubled.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  doubled.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end");
  MapRuns(doubled, "if not gMapSeen then gMapSeen = true gfn_createLevel(0, 0) end");
  doubled.Input(Tap(1500, kPlayX, kPlayY) + Tap(4000, kComicNextX, kComicButtonY) + Tap(4150, kComicNextX, kComicButtonY) +
                "4800 screenshot double_tapped\n" + Tap(5200, kComicNextX, kComicButtonY) + "6000 screenshot tapped_again\n");
  const RunResult result = doubled.StartGame(6000 / 50 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* name : {"double_tapped", "tapped_again"}) {
    KeepFrame(NamedFrame(doubled, name), std::filesystem::current_path() / "game_screen_shots",
              std::string("comic1_") + name);
  }
  EXPECT_EQ(PanelsDiffer(NamedFrame(doubled, "double_tapped"), NamedFrame(single, "page2")), 0) << "page 2";
  EXPECT_EQ(PanelsDiffer(NamedFrame(doubled, "tapped_again"), NamedFrame(single, "page3")), 0) << "page 3";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
