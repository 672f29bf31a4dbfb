// The store's buy window says what a character's next grade is, on the
// real game before the sample's second level: the heroine's tag tapped
// opens the window with her second grade's title and description, not the
// grade she stands at nor the one after; answered No and tapped again, it
// says the same; bought, her tag is gone and a tap there opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
