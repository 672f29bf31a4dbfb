// The store's buy window says what a character's next grade is, on the
// real game before the sample's second level: the heroine's tag tapped
// opens the window with her second grade's title and description, not the
// grade she stands at nor the one after; answered No and tapped again, it
// says the same; bought, her tag is gone and a tap there opens nothing. Her
// next grade beyond the money shows a dull tag that opens nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The heroine's tag on the store's floor before the second level (she
// stands at 480,396 pixels, her tag drawn 78 right of her and level with
// her), in screen points.
constexpr int kHeroineTagX = 279, kHeroineTagY = 200;

// The buy window's title and description as the player reads them when
// she answers it, Yes or No.
const char kBuyWindowRead[] = R"(
local function read()
  local title, description = game_probe.window('txtBuyTitle'), game_probe.window('txtBuyDescription')
  print('buy window: ' .. (title and title.text or '?') .. ' | ' .. (description and description.text or '?'))
end
local yes, no = gfn_BuyAskYes, gfn_BuyAskNo
function gfn_BuyAskYes() read() yes() end
function gfn_BuyAskNo() read() no() end
)";

TEST(StoreOfferGrades, TheHeroinesTagDescribesHerNextGradeEachTime) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  PreloadGameProbe(run);
  // Earnings for her second grade (400).
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 1200)"));
  MapRuns(run, "gfn_createLevel(0, 1)");
  Append(run, "store.lua", std::string(kStoreReport) + kBuyWindowRead);
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kHeroineTagX, kHeroineTagY) + Tap(3600, kNoX, kNoY) +
            Tap(4800, kHeroineTagX, kHeroineTagY) + Tap(5400, kYesX, kYesY) + Tap(6600, kHeroineTagX, kHeroineTagY) +
            "7200 screenshot bought\n" + Tap(7300, kYesX, kYesY));
  const RunResult result = run.StartGame((7600 + 1400) / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<std::string> windows = result.Lines("buy window: ");
  ASSERT_EQ(windows.size(), 2u) << result.output;
  for (const std::string& window : windows) EXPECT_EQ(window, "buy window: Running shoes | Dorov walks faster.");
  EXPECT_EQ(result.Lines("bought: ").size(), 1u) << result.output;
  KeepScreenshot(run, "store_offer_grades_bought", "bought");
}

// Her next grade beyond the money, as the player meets it with her first
// grade bought: her tag is dull, its coin struck through, and no gold; a
// tap on it opens no buy window, the first time or the second.
TEST(StoreOfferGrades, HerNextGradeBeyondTheMoneyIsDullAndATapOnItOpensNothing) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  PreloadGameProbe(run);
  // Her first grade kept from the studio's first level; 700 earned there,
  // short of her second (roller skates, 800).
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 700)\n"
                           "gsw_setCurrentUserInt('SETTING_DOROV_0_0', 1)"));
  MapRuns(run, "gfn_createLevel(0, 1)");
  Append(run, "store.lua", std::string(kStoreReport) + kBuyWindowRead);
  run.Input(Tap(1500, kPlayX, kPlayY) + "2900 screenshot before\n" + Tap(3000, kHeroineTagX, kHeroineTagY) +
            "3500 screenshot tapped\n" + Tap(3700, kHeroineTagX, kHeroineTagY) + "4200 screenshot tapped_again\n");
  const RunResult result = run.StartGame((4300 + 1400) / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(LineOf(result, "store: ").substr(0, 17), "store: money=700 ") << result.output;
  // Her tag where it is drawn (66 x 60 pixels), and the buy window's panel.
  const FrameBox tag = {kHeroineTagX * 2 - 33, kHeroineTagY * 2 - 30, kHeroineTagX * 2 + 33, kHeroineTagY * 2 + 30};
  const FrameBox window = {158, 30, 798, 390};
  for (const char* name : {"before", "tapped", "tapped_again"}) {
    const std::shared_ptr<hostkit::Image> frame = DrawnFrame(NamedFrame(run, name));
    ASSERT_TRUE(frame) << name;
    EXPECT_GT(PixelsOf(*frame, kTagOff, tag, 8), 400) << name << ": her tag is not dull";
    EXPECT_GT(PixelsOf(*frame, kTagStroke, tag, 8), 15) << name << ": her tag's coin is not struck through";
    for (unsigned gold : {kTagNormal, kTagLit, kTagPressed}) {
      EXPECT_LT(PixelsOf(*frame, gold, tag, 8), 40) << name << ": her tag shows gold " << std::hex << gold;
    }
    EXPECT_LT(PixelsOf(*frame, kStoreBuyWindow, window, 0), 1000) << name << ": a buy window opened";
  }
  KeepFrame(NamedFrame(run, "tapped_again"), std::filesystem::current_path() / "game_screen_shots",
            "store_offer_beyond_the_money");
}

}  // namespace
