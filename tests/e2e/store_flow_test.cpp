// The upgrade store between levels on the real game, headless: it opens
// before the sample's second level with a tag over every upgrade (grey
// where the money does not reach), a purchase shows on the floor of the
// level that follows, and a lost level's restart opens the store again on
// the studio as it was before the purchase.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "e2e/frame_search.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The studio's bare floor (tools/sample_art.txt "studio_floor").
constexpr unsigned kFloor = 0x7A6E60;

// The store and the floor hold still between taps: a frame every 50 ms of
// game time shows them as finer frames do, at a third of the frames drawn.
constexpr int kFrameMs = 50;
int FramesTo(int ms) { return (ms + 1400) / kFrameMs + 20; }

GameRun& StoreBeforeTheSecondLevel(GameRun& run, int earned) {
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', " + std::to_string(earned) + ")"));
  MapRuns(run, "gfn_createLevel(0, 1)");
  Append(run, "store.lua", kStoreReport);
  return run;
}

// In pixels: where the first actor chair's tag and the food maker's tag are
// tied (their objects' places with the tags' offsets, 1.2 pixels a game
// unit), and the boxes their pictures (66 x 60) are drawn in, 30 pixels
// right of and above that.
struct Tie {
  int x, y;
  FrameBox Picture() const { return {x - 3, y - 60, x + 63, y}; }
};
constexpr Tie kChairTie = {360 + 38, 636 - 50}, kMakerTie = {72 + 36, 600 - 12};
// The first chair's tag as a player taps it, in screen points.
constexpr int kChairTagX = (kChairTie.x + 36) / 2, kChairTagY = (kChairTie.y - 32) / 2;

// How many pixels of the box have the colour, within a smoothed edge.
int TagPixels(const hostkit::Image& frame, unsigned colour, FrameBox box) { return PixelsOf(frame, colour, box, 8); }

// How many pixels of the box are plainly green (the arrow, lit or pressed).
int GreenPixels(const hostkit::Image& frame, FrameBox box) {
  int green = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const unsigned c = PixelOf(frame, x, y);
      const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
      green += g > r + 60 && g > b + 40;
    }
  }
  return green;
}

// Every upgrade has its tag, tied by its string to what it sells: one that
// can be bought shows a coin and a green arrow, one the money does not reach
// a dull card and its coin struck through. Chosen, a tag is lit while its
// buy window asks (the first time) or pressed (once a window was answered);
// bought, it is gone, and the chair shows its better grade. No two of these
// looks are alike.
TEST(StoreFlow, OpensBetweenTheLevelsWithATagOverEveryUpgradeEachStateOfATagReadApart) {
  GameRun run;
  run.DrawFrames();
  StoreBeforeTheSecondLevel(run, 550);
  run.Input(Tap(1500, kPlayX, kPlayY) + "2900 screenshot tags\n" + Tap(3000, kChairTagX, kChairTagY) +
            "3500 screenshot tag_lit\n" + Tap(3600, kNoX, kNoY) + Tap(4100, kChairTagX, kChairTagY) +
            "4600 screenshot tag_pressed\n" + Tap(4700, kYesX, kYesY) + "5200 screenshot tag_bought\n" +
            "7600 screenshot chair_upgraded\n");
  const RunResult result = run.StartGame(FramesTo(7700));
  ASSERT_EQ(result.status, 0) << result.output;
  // Three actor chairs, the hair, wardrobe and make-up stations and the set
  // at 500, the food maker at 600, and the next level of the heroine, the
  // writer, the hungry man, Aunt Dodir and the cleaner.
  EXPECT_EQ(LineOf(result, "store: "), "store: money=550 offers=13 afford=1") << result.output;
  EXPECT_EQ(LineOf(result, "bought: "), "bought: order=1 item=Deluxe actor chair left=50") << result.output;
  const std::string names[] = {"tags", "tag_lit", "tag_pressed", "tag_bought"};
  std::shared_ptr<hostkit::Image> frames[4];
  for (int i = 0; i < 4; ++i) {
    KeepFrame(NamedFrame(run, names[i]), std::filesystem::current_path() / "game_screen_shots", "store_" + names[i]);
    frames[i] = DrawnFrame(NamedFrame(run, names[i]));
    ASSERT_TRUE(frames[i]) << names[i];
  }
  const hostkit::Image &tags = *frames[0], &lit = *frames[1], &pressed = *frames[2], &bought = *frames[3];
  EXPECT_GT(TagPixels(tags, kTagNormal, kFloorArea), 12 * 300) << "the tags the player can pay for";
  const FrameBox chair = kChairTie.Picture(), maker = kMakerTie.Picture();
  // Each tag's string ends where it is tied, over its thing, which is drawn
  // right under that point.
  for (const Tie& tie : {kChairTie, kMakerTie}) {
    EXPECT_GT(TagPixels(tags, kTagString, {tie.x - 6, tie.y - 8, tie.x + 6, tie.y + 2}), 10) << tie.x << "," << tie.y;
    EXPECT_LT(PixelsOf(tags, 0x000000, {tie.x - 24, tie.y + 4, tie.x + 8, tie.y + 30}, 0) + 100, 32 * 26)
        << "nothing drawn under the tie at " << tie.x << "," << tie.y;
  }
  // The store's ground is black over the whole screen: the level's props
  // (the potted plant, the prop table's legs, its clapperboard's top and
  // the scene number written on it) stay hidden.
  for (const FrameBox& prop : {FrameBox{28, 285, 70, 342}, FrameBox{728, 300, 832, 322}, FrameBox{740, 252, 790, 270},
                               FrameBox{745, 272, 785, 300}}) {
    EXPECT_EQ(PixelsOf(tags, 0x000000, prop), (prop.right - prop.left) * (prop.bottom - prop.top))
        << "a prop shows through the store's ground at " << prop.left << "," << prop.top;
  }
  // What each look shows, and what it does not.
  struct Look {
    const char* what;
    const hostkit::Image& frame;
    FrameBox box;
    unsigned card;
    bool arrow, stroke;
  } const looks[] = {{"normal", tags, chair, kTagNormal, true, false},
                     {"lit", lit, chair, kTagLit, true, false},
                     {"pressed", pressed, chair, kTagPressed, true, false},
                     {"short of money", tags, maker, kTagOff, false, true}};
  for (const Look& look : looks) {
    EXPECT_GT(TagPixels(look.frame, look.card, look.box), 400) << look.what;
    for (unsigned other : {kTagNormal, kTagLit, kTagPressed, kTagOff}) {
      if (other == look.card) continue;
      EXPECT_LT(TagPixels(look.frame, other, look.box), 40) << look.what << " " << std::hex << other;
    }
    EXPECT_EQ(GreenPixels(look.frame, look.box) > 40, look.arrow) << look.what;
    EXPECT_EQ(TagPixels(look.frame, kTagStroke, look.box) > 15, look.stroke) << look.what;
  }
  EXPECT_GT(TagPixels(lit, 0xFFFFFF, chair), 60) << "the lit tag's rim";
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = i + 1; j < 4; ++j) {
      EXPECT_GT(PixelsDiffering(looks[i].frame, looks[i].box, looks[j].frame, looks[j].box, 24), 300)
          << looks[i].what << " and " << looks[j].what << " look alike";
    }
  }
  // Bought, the chair's tag is gone; the other chairs keep theirs, dull now
  // that the 50 left pay for none.
  for (unsigned colour : {kTagNormal, kTagLit, kTagPressed, kTagOff, kTagString}) {
    EXPECT_LT(TagPixels(bought, colour, chair), 10) << std::hex << colour;
  }
  const FrameBox others = {chair.left + 80, chair.top, chair.right + 180, chair.bottom};
  EXPECT_GT(TagPixels(bought, kTagOff, others), 2 * 400);
  EXPECT_EQ(TagPixels(bought, kTagNormal, others), 0);
  // Once its upgrade has faded in, the chair bought wears the gold star of
  // its better grade, which it did not before.
  const auto upgraded = DrawnFrame(NamedFrame(run, "chair_upgraded"));
  ASSERT_TRUE(upgraded);
  KeepFrame(NamedFrame(run, "chair_upgraded"), std::filesystem::current_path() / "game_screen_shots", "store_chair_upgraded");
  const FrameBox chairDrawn = {360 - 38, 636 - 36, 360 + 38, 636 + 36};
  EXPECT_EQ(TagPixels(tags, kUpgradeStar, chairDrawn), 0);
  EXPECT_GT(TagPixels(*upgraded, kUpgradeStar, chairDrawn), 30);
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The buy window (tools/sample_art.txt "upgradestore_buy_window") where
// it opens, its Yes and No, and the money's value, in pixels.
constexpr unsigned kStoreYesButton = 0x6FBF73, kStoreNoButton = 0xD06050;
constexpr int kStoreBuyWindowBox[] = {158, 30, 798, 390};
constexpr int kStoreYesBox[] = {290, 306, 426, 358}, kStoreNoBox[] = {530, 306, 666, 358};
constexpr int kStoreMoneyValueBox[] = {164, 660, 304, 700};
// Screen points 48 pixels left of the food maker's tag as drawn, beyond its
// picture (66 pixels wide).
constexpr int kStoreBesideTagX = kMakerTagX - 24, kStoreBesideTagY = kMakerTagY;

int InStoreBox(const std::string& png, unsigned colour, const int (&box)[4]) {
  return ColourInBox(png, colour, box[0], box[1], box[2], box[3]);
}

// The food maker's tag as the player sees it: a tap beside it opens
// nothing, a tap on it opens its buy window, and with the window open the
// money left and the window's Yes and No stay in view (the store's lesson,
// up for this first visit, has moved its panel below the window).
TEST(StoreFlow, ATagOpensItsBuyWindowWhereItIsDrawnAndTheMoneyYesAndNoStayInView) {
  GameRun run;
  run.DrawFrames();
  StoreBeforeTheSecondLevel(run, 1000);
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreBesideTagX, kStoreBesideTagY) + "3400 screenshot beside\n" +
            Tap(3600, kMakerTagX, kMakerTagY));
  const RunResult result = run.StartGame(FramesTo(4500));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string beside = NamedFrame(run, "beside"), opened = run.Screenshot();
  EXPECT_EQ(InStoreBox(beside, kStoreBuyWindow, kStoreBuyWindowBox), 0) << "a tap beside the tag opens nothing";
  EXPECT_GT(InStoreBox(opened, kStoreBuyWindow, kStoreBuyWindowBox), 30000) << "the tag opened its window";
  EXPECT_GT(InStoreBox(opened, 0xFFFFFF, kStoreMoneyValueBox), 100) << "the money left, in white";
  EXPECT_GT(InStoreBox(opened, kStoreYesButton, kStoreYesBox), 5000);
  EXPECT_GT(InStoreBox(opened, kStoreNoButton, kStoreNoBox), 5000);
  KeepScreenshot(run, "store_buy_window");
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A placement that comes with the second level itself (the studio's third
// actor chair, set to start there) is not in the store before that level:
// it is not offered, and nothing is drawn where it is to stand; on the
// level's floor it stands there. What the level asks, its goal summary
// says once it has begun; the store before it says the same, while what the
// level needs can still be bought.
TEST(StoreFlow, WhatComesWithTheNextLevelIsNotInTheStoreBeforeIt) {
  GameRun run;
  run.DrawFrames();
  StoreBeforeTheSecondLevel(run, 550);
  Append(run, "goal_summary.lua",
         "print('summary: ' .. GetLabel('lblGoalSummaryTitle') .. ' | ' .. GetLabel('lblGoalSummaryImageText') .."
         " GetLabel('lblGoalSummaryTextOnly'))");
  const std::string path = run.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(path);
  size_t chair = std::string::npos;
  for (int n = 0; n < 3; ++n) chair = location.find("<furniture name=\"chair_actor\" level=", chair + 1);
  ASSERT_NE(chair, std::string::npos);
  const size_t start = location.find("startlevel=\"0\"", chair);
  ASSERT_LT(start, location.find("/>", chair));
  location.replace(start, 14, "startlevel=\"1\"");
  zvtest::WriteFile(path, location);
  // Where it stands, in pixels: 1.2 a game unit.
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(location.c_str() + location.find(" x=", chair), " x=\"%d\" y=\"%d\"", &x, &y), 2);
  const int box[] = {x * 6 / 5 - 24, y * 6 / 5 - 20, x * 6 / 5 + 24, y * 6 / 5 + 20};
  run.Input(Tap(1500, kPlayX, kPlayY) + "2900 screenshot store\n" + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Tap(4400, kGoalSummaryOkX, kGoalSummaryOkY));
  const RunResult result = run.StartGame(FramesTo(4600));
  ASSERT_EQ(result.status, 0) << result.output;
  // One actor chair fewer than the whole studio's thirteen offers.
  EXPECT_EQ(LineOf(result, "store: "), "store: money=550 offers=12 afford=1") << result.output;
  const std::string summary = LineOf(result, "summary: "), coming = LineOf(result, "coming: ");
  ASSERT_NE(summary.find("Hospital studio, level 2 | "), std::string::npos) << result.output;
  EXPECT_EQ(coming, "coming: Next: " + summary.substr(9)) << result.output;
  const int area = (box[2] - box[0]) * (box[3] - box[1]);
  EXPECT_EQ(InStoreBox(NamedFrame(run, "store"), 0x000000, box), area) << "the store shows the chair";
  EXPECT_LT(InStoreBox(run.Screenshot(), kFloor, box), area / 2) << "the level's floor has the chair";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The studio as the profile keeps it before the sample's third level once
// everything was bought: every piece of furniture and the food maker (at
// 60, 500) at the top of its upgrades (the third entry of each list), by
// their places in pixels, the heroine at `heroine` (her last is 3), the
// writer, the hungry man, Aunt Dodir and the cleaner at their last (2).
int Pixels(int units) { return units * 6 / 5; }

std::string StudioBought(const GameRun& run, int heroine) {
  const std::string location = zvtest::ReadFile(run.bundle + "/assets/locations/location1.xml");
  const std::regex placed("<furniture name=\"[a-z_]+\" level=\"\\d+\" startlevel=\"\\d+\" x=\"(\\d+)\" y=\"(\\d+)\"");
  std::string furniture;
  for (std::sregex_iterator it(location.begin(), location.end(), placed), end; it != end; ++it) {
    furniture += std::to_string(Pixels(std::stoi((*it)[1].str()))) + ";" +
                 std::to_string(Pixels(std::stoi((*it)[2].str()))) + ";2;";
  }
  const std::string maker = std::to_string(Pixels(60)) + ";" + std::to_string(Pixels(500)) + ";2;";
  return "gsw_setCurrentUserString('SETTING_LEVEL_0_2', '" + furniture + "')\n"
         "gsw_setCurrentUserString('SETTING_LEVEL_ITEM_0_2', '" + maker + "')\n"
         "gsw_setCurrentUserInt('SETTING_DOROV_0_2', " + std::to_string(heroine) + ")\n"
         "for _, who in ipairs({ 'WRITER', 'HUNGRYMAN', 'AUNTETHEL', 'HELPERCLEANER' }) do\n"
         "  gsw_setCurrentUserInt('SETTING_' .. who .. '_0_2', 2)\n"
         "end\n";
}

// Once everything is bought the store has nothing to offer and does not
// open: Play leads to the level. One upgrade left, it opens with that one.
TEST(StoreFlow, OnceEverythingIsBoughtPlayLeadsToTheLevelWithoutTheStore) {
  struct Case {
    const char* studio;
    int heroine;
    const char* store;  // the store's report; empty when it does not open
  };
  const Case cases[] = {{"everything bought", 3, ""},
                        {"all but the heroine's last level", 2, "store: money=0 offers=1 afford=0"}};
  for (const Case& c : cases) {
    GameRun run;
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
    run.AfterMain(PlayerWith(StudioBought(run, c.heroine)));
    MapRuns(run, "gfn_createLevel(0, 2)");
    Append(run, "store.lua", kStoreReport);
    run.Input(Tap(1500, kPlayX, kPlayY));
    const RunResult result = run.StartGame(FramesTo(5000));
    ASSERT_EQ(result.status, 0) << c.studio << "\n" << result.output;
    EXPECT_EQ(LineOf(result, "store: "), c.store) << c.studio << "\n" << result.output;
    const std::vector<Trace> traces = Traces(result);
    EXPECT_EQ(TimeOf(traces, "store") >= 0, *c.store != 0) << c.studio << "\n" << result.output;
    // Without the store the level's screen follows Play; the store holds it
    // back until Done.
    EXPECT_EQ(TimeOf(traces, "game 2") >= 0, *c.store == 0) << c.studio << "\n" << result.output;
    EXPECT_TRUE(Errors(result).empty()) << c.studio << "\n" << result.output;
  }
}

// A purchase: the money shown goes down, the flow goes on to the level,
// whose floor has what was bought; a restart of that level, lost, opens the
// store again on the studio as it was before the purchase.
TEST(StoreFlow, APurchaseShowsOnTheFloorOfTheNextLevelAndALostLevelsRestartOpensTheStoreAsBeforeIt) {
  GameRun run;
  run.DrawFrames();
  StoreBeforeTheSecondLevel(run, 1000);
  // The store kept before and after the purchase; Done; the level's goal
  // summary, which dims the whole screen, closed and the floor kept; then
  // pause, Restart: the store again.
  const int ok = 5900, pause = ok + 1900;
  run.Input(Tap(1500, kPlayX, kPlayY) + "2900 screenshot before\n" + Tap(3000, kMakerTagX, kMakerTagY) +
            Tap(3600, kYesX, kYesY) + "4000 screenshot bought\n" + Tap(4200, kStoreDoneX, kStoreDoneY) +
            Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + std::to_string(pause - 100) + " screenshot floor\n" +
            Tap(pause, kPauseButtonX, kPauseButtonY) + Tap(pause + 400, kPauseX, kRestartY));
  const RunResult result = run.StartGame(FramesTo(pause + 2100));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(LineOf(result, "bought: "), "bought: order=1 item=Sandwich bar left=400") << result.output;
  // The money shown went from 1000 to 400: one digit fewer in white.
  const int before = InStoreBox(NamedFrame(run, "before"), 0xFFFFFF, kStoreMoneyValueBox);
  const int bought = InStoreBox(NamedFrame(run, "bought"), 0xFFFFFF, kStoreMoneyValueBox);
  EXPECT_GT(bought, 100) << "the money left, in white";
  EXPECT_LT(bought, before) << "the money shown is the money before the purchase";
  const std::vector<Trace> traces = Traces(result);
  ASSERT_GE(TimeOf(traces, "store closed"), 0) << result.output;
  EXPECT_GE(TimeOf(traces, "game 1"), TimeOf(traces, "store closed")) << result.output;
  // The level's floor has the better food maker.
  EXPECT_GT(CountColour(run, kFoodMaker2, "floor"), 500);
  KeepScreenshot(run, "store_purchase_on_the_floor", "floor");
  // Restarted: the same money and the same offers, the food maker's among
  // them.
  const std::vector<std::string> visits = result.Lines("store: ");
  ASSERT_EQ(visits.size(), 2u) << result.output;
  EXPECT_EQ(visits[0], "store: money=1000 offers=13 afford=1");
  EXPECT_EQ(visits[1], visits[0]);
  EXPECT_EQ(CountColour(run, kFoodMaker2), 0) << "the first food maker stands again";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
