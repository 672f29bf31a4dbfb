// The bonus store as a player meets it: the entries' captions read on their
// looks, the question dims the store and its Back, and after Yes the
// information box fades away, leaving the store as it was but for the entry
// bought.
#include <gtest/gtest.h>

#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// Twenty votes, and the third level played with a score: the first bonus
// level (its requirement, at no cost) can be bought, the second cannot.
const char kTwentyVotes[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  for level = 0, 3 do\n"
    "    for judge = 0, 4 do gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 1) end\n"
    "  end\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_2', 500)\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)\n"
    "end\n"
    "function gProbeLua() return 'bought ' .. gsw_getCurrentUserInt('SETTING_BONUSLEVEL_0_', 0) end\n";

constexpr Rect kBonusShop{40, 630, 280, 700}, kStoreBack{790, 640, 940, 700};
constexpr Rect kEntry1{40, 150, 120, 230}, kEntry2{128, 150, 208, 230}, kYes{300, 520, 460, 580};

TEST(FrontEnd, TheBonusStoreDimsBackUnderItsQuestionAndClosesTheBoxAfterYes) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kTwentyVotes);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2500, kBonusShop);
  Shoot(run, 4500, "bonus_store");
  TapAt(run, 4600, kEntry1);
  Shoot(run, 5200, "bonus_store_question");
  // Back under the question does nothing: Yes still buys.
  TapAt(run, 5400, kStoreBack);
  TapAt(run, 5800, kYes);
  Shoot(run, 6600, "bonus_store_bought");
  TapAt(run, 6800, kStoreBack);
  run.Probe(7600);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // Back, the question closed, led back to the trophies.
  EXPECT_EQ(ProbeOf(result, 0, "trophies"), "missing") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "bought 1") << result.output;

  const auto store = ReadShot(run, "bonus_store");
  const auto question = ReadShot(run, "bonus_store_question");
  const auto bought = ReadShot(run, "bonus_store_bought");
  ASSERT_TRUE(store && question && bought);
  // A locked entry's caption is light on its shade.
  const Rect caption{kEntry2.left + 8, kEntry2.top + 26, kEntry2.right - 8, kEntry2.bottom - 26};
  const Rect ink = InkBox(*store, caption, LightInk);
  EXPECT_LT(ink.left, ink.right) << "no light caption on the locked entry";
  // Back lies under the question's dimmer.
  const int backX = kStoreBack.left + 12, backY = kStoreBack.top + 12;
  EXPECT_LT(Brightness(PixelOf(*question, backX, backY)) + 60, Brightness(PixelOf(*store, backX, backY)));
  // After Yes the box beside the entry and its panel at the foot are gone:
  // the store shows there as before.
  for (const auto& [x, y] : {std::pair{300, 110}, std::pair{260, 200}, std::pair{370, 250}, std::pair{130, 540},
                             std::pair{20, 545}}) {
    EXPECT_EQ(PixelOf(*bought, x, y), PixelOf(*store, x, y)) << x << "," << y;
  }
  // The entry bought shows its bought picture.
  const int entryX = kEntry1.left + 10, entryY = kEntry1.top + 40;
  EXPECT_NE(PixelOf(*bought, entryX, entryY), PixelOf(*store, entryX, entryY));
}

}  // namespace
