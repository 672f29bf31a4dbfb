// The store's first lesson in the real game, before the sample's second
// level: the store shows it over its floor with Skip beside it; a tag opens
// the buy window and an answer takes the whole window away again; two
// presses of Got it end the lesson, which hides Skip; and Done in the middle
// of the lesson goes on to the level (the lesson's windows went with the
// store's screen, and nothing reads them afterwards). Two games, drawn,
// play all of it: each start of the game is most of such a test's time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points: the food maker's tag, the buy window's No, the lesson's
// first Got it, its Got it once its second panel shows below the buy
// window, and a strip on the store's left edge that prints what the probe
// reads.
constexpr int kLessonMakerTagX = 69, kLessonMakerTagY = 279;
constexpr int kLessonNoX = 299, kLessonNoY = 166;
constexpr int kStoreFirstGotItX = 131, kStoreFirstGotItY = 101;
constexpr int kStoreGotItX = 175, kStoreGotItY = 254;
constexpr int kStoreStripX = 4, kStoreStripY = 150;

const char kStoreStrip[] = R"(
local probes = 0
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'store' then
    table.insert(t, swtCustomButton { name = 'btnStoreProbe', x = 0, y = 200, w = 16, h = 200, command = function()
      local skip = game_probe.window('btnStoreSkip')
      local buy = game_probe.window('bmpBuyWindow')
      print('probe ' .. probes .. ': skip ' .. tostring(skip and skip.visible) .. ' buy ' .. tostring(buy and buy.visible))
      probes = probes + 1
    end })
  end
  return makeDialog(t)
end
)";

// Coarse frames keep the runs short; the taps still land where they should.
GameRun& StoreWithItsLesson(GameRun& run) {
  PreloadGameProbe(run);
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 1000)") + kStoreStrip);
  MapRuns(run, "gfn_createLevel(0, 1)");
  return run;
}

std::string StoreProbeAt(int ms) { return Tap(ms, kStoreStripX, kStoreStripY); }

int TagPixels(const std::string& png) { return ColourInBox(png, kTagNormal, 0, 0, 960, 720); }

// The lesson taken through its buy window and ended, in one drawn game: the
// probes of what shows, the buy window's frame while it is open and the
// floor's once the lesson is over. Each of the lesson's panels leaves every
// price tag in view, and its second panel the buy window's answers: the
// tags' pixels are as many under either panel as on the floor once the
// lesson is over, and Buy and No show their colours under the second panel,
// whether it came with Got it or with the buy window. The panels with Got
// it come from a second game, in which Done in the middle of the lesson then
// goes on to the level (the lesson's windows went with the store's screen,
// and nothing reads them afterwards).
TEST(StoreLesson, ItsPanelsCoverNoPriceTagNorTheBuyWindowsAnswersItsEndHidesSkipAndDoneGoesOnToTheLevel) {
  GameRun window;
  StoreWithItsLesson(window);
  window.DrawFrames();
  window.Input(Tap(1500, kPlayX, kPlayY) + StoreProbeAt(3000) + Tap(3200, kLessonMakerTagX, kLessonMakerTagY) +
               StoreProbeAt(3600) + "4000 screenshot lesson_buy_window\n" + Tap(4200, kLessonNoX, kLessonNoY) +
               StoreProbeAt(4700) + Tap(5000, kStoreGotItX, kStoreGotItY) + Tap(5600, kStoreGotItX, kStoreGotItY) +
               StoreProbeAt(6000) + "6400 screenshot lesson_over\n");
  const RunResult asked = window.StartGame(6600 / 100 + 20);
  ASSERT_EQ(asked.status, 0) << asked.output;
  EXPECT_EQ(asked.Lines("probe "), (std::vector<std::string>{"probe 0: skip true buy false",
                                                              "probe 1: skip true buy true",
                                                              "probe 2: skip true buy false",
                                                              "probe 3: skip false buy false"}))
      << asked.output;
  EXPECT_TRUE(asked.Lines("Warning: tutorial").empty()) << asked.output;

  GameRun run;
  StoreWithItsLesson(run);
  run.DrawFrames();
  run.Input(Tap(1500, kPlayX, kPlayY) + "3000 screenshot lesson_first\n" +
            Tap(3200, kStoreFirstGotItX, kStoreFirstGotItY) + "3800 screenshot lesson_second\n" +
            Tap(4000, kStoreDoneX, kStoreDoneY));
  const RunResult result = run.StartGame(5500 / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  ASSERT_GE(TimeOf(traces, "store closed"), 0) << result.output;
  EXPECT_GE(TimeOf(traces, "game 1"), TimeOf(traces, "store closed")) << result.output;
  EXPECT_TRUE(Errors(result).empty() && Errors(asked).empty()) << result.output << asked.output;

  const std::string over = NamedFrame(window, "lesson_over");
  KeepFrame(over, std::filesystem::current_path() / "game_screen_shots", "store_lesson_over");
  const int tags = TagPixels(over);
  EXPECT_GT(tags, 10 * 300) << "the floor shows its tags";
  for (const char* name : {"lesson_first", "lesson_second"}) {
    KeepFrame(NamedFrame(run, name), std::filesystem::current_path() / "game_screen_shots", std::string("store_") + name);
    EXPECT_EQ(TagPixels(NamedFrame(run, name)), tags) << name;
  }
  // With the buy window open, the floor's tags below it all show (but the
  // food maker's, in the left column, lit as the one chosen), and so do its
  // Buy and No (green and red, in pixels).
  const std::string buy = NamedFrame(window, "lesson_buy_window");
  KeepFrame(buy, std::filesystem::current_path() / "game_screen_shots", "store_lesson_buy_window");
  EXPECT_EQ(ColourInBox(buy, kTagNormal, 170, 390, 960, 720), ColourInBox(over, kTagNormal, 170, 390, 960, 720));
  EXPECT_GT(ColourInBox(buy, 0x6FBF73, 278, 300, 438, 364), 5000) << "Buy";
  EXPECT_GT(ColourInBox(buy, 0xD06050, 518, 300, 678, 364), 5000) << "No";
}

}  // namespace
