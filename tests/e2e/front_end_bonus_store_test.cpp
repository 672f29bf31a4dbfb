// The bonus store as a player meets it: the entries' captions read on their
// looks; an entry's box shows under a finger and after a tap; the question dims the store and its Back but shows the entry it is
// about, asks once, and takes no tap but its answers; after Yes the
// information box fades away, leaving the store as it was but for the entry
// bought, its caption kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"
#include "support/file_bytes.h"

namespace {

using namespace e2e;

// A new player with twenty votes (every judge of the first four levels)
// and the first studio's levels given played with a score.
std::string TwentyVotesAndPlayed(std::initializer_list<int> played) {
  std::string lua =
      "if gsw_getNumUsers() == 0 then\n"
      "  gsw_createNewUser('Ann')\n"
      "  for level = 0, 3 do\n"
      "    for judge = 0, 4 do gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 1) end\n"
      "  end\n";
  for (const int level : played) {
    lua += "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_" + std::to_string(level) + "', 500)\n";
  }
  return lua + "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)\nend\n";
}

// Twenty votes, and the third level played with a score: the first bonus
// level (its requirement, at no cost) can be bought, the second cannot.
const std::string kTwentyVotes =
    TwentyVotesAndPlayed({2}) +
    "function gProbeLua() return 'bought ' .. gsw_getCurrentUserInt('SETTING_BONUSLEVEL_0_', 0) end\n";

constexpr Rect kBonusShop{40, 630, 280, 700}, kStoreBack{790, 640, 940, 700};
constexpr Rect kEntry1{40, 150, 120, 230}, kEntry2{128, 150, 208, 230};
constexpr Rect kYes{300, 570, 460, 630}, kNo{500, 570, 660, 630};
// Entry 1's information, placed right of it: x 132 to 444, y 67 to 313.
constexpr Rect kEntry1Box{132, 67, 444, 313};
// The information box's card and the ink of what opens the entry
// (tools/sample_art.txt "bonusstore_buy_window", bonusstore.lua).
constexpr unsigned kInfoCard = 0xF4E3B5, kRequirementInk = 0x82281E;
// The ink of an open entry's line (the store's own colour for it).
constexpr unsigned kOpenedInk = 0x1E6E28;

TEST(FrontEnd, TheBonusStoreAsksAboutTheEntryInViewAndOnlyItsAnswersTakeATap) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kTwentyVotes);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2500, kBonusShop);
  Shoot(run, 4500, "bonus_store");
  TapAt(run, 4600, kEntry1);
  Shoot(run, 5200, "bonus_store_question");
  // Back and the store's dimmed ground do nothing under the question: it
  // stays, with its entry's information.
  TapAt(run, 5400, kStoreBack);
  TapAt(run, 5600, Rect{680, 280, 720, 320});
  Shoot(run, 6000, "bonus_store_question_after");
  // No dismisses it; then a tap where Yes lay buys nothing.
  TapAt(run, 6200, kNo);
  TapAt(run, 6600, kYes);
  TapAt(run, 7000, kStoreBack);
  run.Probe(7600);
  // Again, and Yes buys.
  TapAt(run, 7800, kBonusShop);
  TapAt(run, 9800, kEntry1);
  TapAt(run, 10400, kYes);
  Shoot(run, 11200, "bonus_store_bought");
  TapAt(run, 11400, kStoreBack);
  run.Probe(12200);
  const e2e::RunResult result = run.Play(800);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "bought 0") << result.output;
  // Back, the question closed, led back to the trophies.
  EXPECT_EQ(ProbeOf(result, 1, "trophies"), "missing") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "lua"), "bought 1") << result.output;

  const auto store = ReadShot(run, "bonus_store");
  const auto question = ReadShot(run, "bonus_store_question");
  const auto after = ReadShot(run, "bonus_store_question_after");
  const auto bought = ReadShot(run, "bonus_store_bought");
  ASSERT_TRUE(store && question && after && bought);
  // A locked entry's caption is light on its shade.
  const Rect caption{kEntry2.left + 8, kEntry2.top + 26, kEntry2.right - 8, kEntry2.bottom - 26};
  const Rect ink = InkBox(*store, caption, LightInk);
  EXPECT_LT(ink.left, ink.right) << "no light caption on the locked entry";
  // Back lies under the question's dimmer.
  const int backX = kStoreBack.left + 12, backY = kStoreBack.top + 12;
  EXPECT_LT(Brightness(PixelOf(*question, backX, backY)) + 60, Brightness(PixelOf(*store, backX, backY)));
  // What the question is about lies over the dimmer: the entry's box, light,
  // with its dark title, before and after the taps that did nothing.
  for (const auto* frame : {question.get(), after.get()}) {
    EXPECT_GT(Brightness(PixelOf(*frame, kEntry1Box.right - 20, kEntry1Box.top + 20)), 3 * 200);
    const Rect title = InkBox(*frame, Rect{kEntry1Box.left + 8, kEntry1Box.top + 6, kEntry1Box.right - 8,
                                           kEntry1Box.top + 42}, DarkInk);
    EXPECT_LT(title.left, title.right) << "no title on the entry's box";
  }
  // The question is asked once: nothing but the dimmed store left of Yes
  // at its height, where the old bar asked again.
  for (int x = 10; x < 290; x += 20) EXPECT_EQ(PixelOf(*question, x, 540), PixelOf(*question, x, 660)) << x;
  // After Yes the box beside the entry is gone: the store shows there as
  // before.
  for (const auto& [x, y] : {std::pair{300, 110}, std::pair{260, 200}, std::pair{370, 250}, std::pair{420, 300}}) {
    EXPECT_EQ(PixelOf(*bought, x, y), PixelOf(*store, x, y)) << x << "," << y;
  }
  // The entry bought shows its bought picture, its caption dark on it.
  const int entryX = kEntry1.left + 10, entryY = kEntry1.top + 40;
  EXPECT_NE(PixelOf(*bought, entryX, entryY), PixelOf(*store, entryX, entryY));
  const Rect boughtCaption = InkBox(*bought, Rect{kEntry1.left + 8, kEntry1.top + 26, kEntry1.right - 8,
                                                  kEntry1.bottom - 26}, DarkInk);
  EXPECT_LT(boughtCaption.left, boughtCaption.right) << "the bought entry lost its caption";
}

// After No the store answers as it did before the question: a finger moved
// over another entry shows that entry's information; a tap on a locked
// entry shows its information, what opens it among it, until the next tap;
// and a tap on a feature bought switches it off.
TEST(FrontEnd, AfterNoTheBonusStoreShowsEntriesUnderAFingerAndAfterATapAndSwitchesFeaturesAgain) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kTwentyVotes +
          "gsw_setCurrentUserInt('SETTING_SPECIALFEATURE_0', 1)\n"
          "function gProbeLua() return 'feature ' .. gsw_getCurrentUserInt('SETTING_SPECIALFEATURE_0', -1) end\n");
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2500, kBonusShop);
  TapAt(run, 4600, kEntry1);
  TapAt(run, 5200, kNo);
  // A finger put down on the store's empty ground and moved over the
  // second entry, held there, then taken back and lifted.
  const auto at = [](int ms, const char* what, int x, int y) {
    return std::to_string(ms) + " " + what + " 1 " + std::to_string(x / 2) + " " + std::to_string(y / 2) + "\n";
  };
  const int entryX = (kEntry2.left + kEntry2.right) / 2, entryY = (kEntry2.top + kEntry2.bottom) / 2;
  run.input += at(5800, "down", 700, 260) + at(5850, "move", 400, 240) + at(5900, "move", entryX, entryY);
  Shoot(run, 6300, "bonus_store_hover_after_no");
  run.input += at(6500, "move", 700, 260) + at(6550, "up", 700, 260);
  // The second entry, locked (its level not played): a tap on it, its box
  // looked at once faded in and again a while later.
  Shoot(run, 6800, "bonus_store_before_tap");
  TapAt(run, 6900, kEntry2);
  Shoot(run, 7400, "bonus_store_locked_tapped");
  Shoot(run, 8200, "bonus_store_locked_kept");
  // The first feature, bought and on: a tap on its picture switches it off,
  // and is the next tap, which takes the box away.
  TapAt(run, 8300, Rect{40, 340, 120, 420});
  Shoot(run, 8800, "bonus_store_after_next_tap");
  TapAt(run, 9000, kStoreBack);
  run.Probe(9600);
  const e2e::RunResult result = run.Play(650);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "feature 2") << "the bought feature was not switched off\n" << result.output;
  const auto hover = ReadShot(run, "bonus_store_hover_after_no");
  ASSERT_TRUE(hover);
  // The second entry's information, light, right of it, with its dark
  // title: entry 1's box moved one entry on.
  const Rect box{kEntry1Box.left + 88, kEntry1Box.top, kEntry1Box.right + 88, kEntry1Box.bottom};
  EXPECT_GT(Brightness(PixelOf(*hover, box.right - 20, box.top + 20)), 3 * 200) << "no box for the second entry";
  const Rect title = InkBox(*hover, Rect{box.left + 8, box.top + 6, box.right - 8, box.top + 42}, DarkInk);
  EXPECT_LT(title.left, title.right) << "no title on the second entry's box";

  // The tap: no box before it, the second entry's box with its title and
  // what opens it (two lines) after it and still a while later, none after
  // the next tap.
  const auto before = ReadShot(run, "bonus_store_before_tap");
  const auto tapped = ReadShot(run, "bonus_store_locked_tapped");
  const auto kept = ReadShot(run, "bonus_store_locked_kept");
  const auto next = ReadShot(run, "bonus_store_after_next_tap");
  ASSERT_TRUE(before && tapped && kept && next);
  const FrameBox card{box.left, box.top, box.right, box.bottom};
  const int area = (box.right - box.left) * (box.bottom - box.top);
  EXPECT_EQ(PixelsOf(*before, kInfoCard, card, 12), 0) << "a box before the tap";
  EXPECT_EQ(PixelsOf(*next, kInfoCard, card, 12), 0) << "the box stayed after the next tap";
  for (const auto* frame : {tapped.get(), kept.get()}) {
    EXPECT_GT(PixelsOf(*frame, kInfoCard, card, 12), area / 2) << "no box for the entry tapped";
    const Rect tappedTitle = InkBox(*frame, Rect{box.left + 8, box.top + 6, box.right - 8, box.top + 42}, DarkInk);
    EXPECT_LT(tappedTitle.left, tappedTitle.right) << "no title on the tapped entry's box";
    const Rect opens = InkBox(*frame, Rect{box.left + 8, box.top + 124, box.right - 8, box.top + 198},
                              [](unsigned c) { return Near(c, kRequirementInk, 40); });
    EXPECT_GT(opens.bottom - opens.top, 30) << "what opens the entry is not written on its box";
  }
}

// Twenty votes, and the levels that open the ninth bonus level (the fifth
// level) and the second feature (the second level) played with a score:
// both can be bought, for 4 and 3 votes. Each Yes says what the question
// showed as it was tapped (the title of its box, the places of the box and
// of the votes) and what the profile holds after it.
const std::string kNinthAndSecondOpen = TwentyVotesAndPlayed({1, 4});
const char kYesSays[] =
    "\nlocal yes = gfn_BonusStoreYesButton\n"
    "function gfn_BonusStoreYesButton()\n"
    "  for _, name in ipairs({ 'txtBuyTitle', 'txtBuyRequiere', 'bmpBuyWindow', 'lblBonusStoreVotes',\n"
    "                         'txtBonusStoreMoney' }) do\n"
    "    print('yes: ' .. name .. ' ' .. gfn_probeWindow(name))\n"
    "  end\n"
    "  yes()\n"
    "  print('yes: spent ' .. gsw_getCurrentUserInt('SETTING_JUDGES_SPEND', 0) .. ' B9 ' ..\n"
    "        gsw_getCurrentUserInt('SETTING_BONUSLEVEL_8_', 0) .. ' F2 ' ..\n"
    "        gsw_getCurrentUserInt('SETTING_SPECIALFEATURE_1', 0))\n"
    "end\n";

constexpr Rect kEntryB9{744, 150, 824, 230}, kEntryF2{128, 340, 208, 420};
// B9's information, placed left of it, and F2's, right of it.
constexpr FrameBox kB9Box{420, 67, 732, 313}, kF2Box{220, 257, 532, 503};

// What the n-th Yes said about a name.
std::string YesSaid(const e2e::RunResult& result, size_t n, const std::string& name) {
  const std::string tag = "yes: " + name + " ";
  const std::vector<std::string> lines = result.Lines(tag);
  return n < lines.size() ? lines[n].substr(tag.size()) : std::string();
}

// The window's rectangle in a probe's line ("flags left,top,right,bottom
// text").
FrameBox ProbedRect(const std::string& probe) {
  FrameBox box;
  const size_t at = probe.find(' ');
  if (at == std::string::npos ||
      std::sscanf(probe.c_str() + at + 1, "%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom) != 4) {
    ADD_FAILURE() << "no rectangle in \"" << probe << "\"";
  }
  return box;
}

// Under the ninth bonus level's question a tap on the second feature
// beneath its dimmer changes nothing, and Yes buys the ninth bonus level;
// the second feature is then bought the same way. The information's box
// leaves the votes in view. Both entries are open: their boxes say so in
// green, not in the red of what a locked entry still waits for.
TEST(FrontEnd, TheBonusStoresYesBuysTheEntryItsQuestionShowsWhateverIsTappedBeneath) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kNinthAndSecondOpen);
  zvtest::WriteFile(run.Script("bonusstore.lua"), zvtest::ReadFile(run.Script("bonusstore.lua")) + kYesSays);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2500, kBonusShop);
  Shoot(run, 4500, "bonus_store_b9_f2_open");
  TapAt(run, 4600, kEntryB9);
  Shoot(run, 5200, "bonus_store_b9_question");
  TapAt(run, 5400, kEntryF2);
  Shoot(run, 5900, "bonus_store_b9_question_after_f2_beneath");
  TapAt(run, 6200, kYes);
  Shoot(run, 6900, "bonus_store_b9_bought");
  // The second purchase, as the first.
  TapAt(run, 7200, kEntryF2);
  Shoot(run, 7800, "bonus_store_f2_question");
  TapAt(run, 8100, kYes);
  Shoot(run, 8800, "bonus_store_f2_bought");
  const e2e::RunResult result = run.Play(570);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_TRUE(result.Lines("Warning: wndBonusStore").empty()) << result.output;

  // The question names the ninth bonus level still after the tap beneath;
  // Yes buys it and nothing else (4 votes); the second purchase buys the
  // feature (3 more).
  EXPECT_EQ(FlagsAndText(YesSaid(result, 0, "txtBuyTitle")), "110 Bonus level 9") << result.output;
  EXPECT_EQ(YesSaid(result, 0, "spent"), "4 B9 1 F2 0") << result.output;
  EXPECT_EQ(FlagsAndText(YesSaid(result, 1, "txtBuyTitle")), "110 Golden clapperboard") << result.output;
  EXPECT_EQ(YesSaid(result, 1, "spent"), "7 B9 1 F2 1") << result.output;
  for (const size_t n : {size_t(0), size_t(1)}) {
    EXPECT_EQ(FlagsAndText(YesSaid(result, n, "txtBuyRequiere")), "110 Open: you scored the points it asks for.")
        << result.output;
  }
  // The information's box never reaches the votes.
  for (const size_t n : {size_t(0), size_t(1)}) {
    const FrameBox box = ProbedRect(YesSaid(result, n, "bmpBuyWindow"));
    for (const char* votes : {"lblBonusStoreVotes", "txtBonusStoreMoney"}) {
      const FrameBox label = ProbedRect(YesSaid(result, n, votes));
      EXPECT_TRUE(box.bottom <= label.top || label.bottom <= box.top || box.right <= label.left ||
                  label.right <= box.left)
          << votes << " lies under the box at Yes " << n << "\n" << result.output;
    }
  }

  const auto store = ReadShot(run, "bonus_store_b9_f2_open");
  const auto question = ReadShot(run, "bonus_store_b9_question");
  const auto beneath = ReadShot(run, "bonus_store_b9_question_after_f2_beneath");
  const auto b9Bought = ReadShot(run, "bonus_store_b9_bought");
  const auto f2Question = ReadShot(run, "bonus_store_f2_question");
  const auto f2Bought = ReadShot(run, "bonus_store_f2_bought");
  ASSERT_TRUE(store && question && beneath && b9Bought && f2Question && f2Bought);
  // What opens the entry, written in green on the open entries' boxes,
  // with nothing of the locked entries' red.
  const auto isRed = [](unsigned c) { return Near(c, kRequirementInk, 40); };
  const auto isGreen = [](unsigned c) { return Near(c, kOpenedInk, 40); };
  for (const auto& [frame, box] : {std::pair{question.get(), kB9Box}, std::pair{f2Question.get(), kF2Box}}) {
    const Rect opens{box.left + 8, box.top + 124, box.right - 8, box.top + 198};
    const Rect red = InkBox(*frame, opens, isRed), green = InkBox(*frame, opens, isGreen);
    EXPECT_GE(red.left, red.right) << "an open entry's box reads as a locked one's";
    EXPECT_GT(green.right - green.left, 100) << "an open entry's box does not say it is open";
  }
  // The tap beneath the question changed nothing on the screen.
  EXPECT_EQ(PixelsChanged(*question, *beneath, kWholeFrame), 0);
  // Each question shows its own entry's box and not the other's; no box
  // stays after Yes.
  const int card = (kB9Box.right - kB9Box.left) * (kB9Box.bottom - kB9Box.top) / 2;
  const FrameBox b9Only{kB9Box.left + 120, kB9Box.top, kB9Box.right, kF2Box.top};
  const FrameBox f2Only{kF2Box.left, kB9Box.bottom, kF2Box.right, kF2Box.bottom};
  EXPECT_GT(PixelsOf(*question, kInfoCard, kB9Box, 12), card);
  EXPECT_EQ(PixelsOf(*beneath, kInfoCard, f2Only, 12), 0) << "the feature's box under the question";
  EXPECT_GT(PixelsOf(*f2Question, kInfoCard, kF2Box, 12), card);
  EXPECT_EQ(PixelsOf(*f2Question, kInfoCard, b9Only, 12), 0) << "the bonus level's box under the second question";
  for (const auto* frame : {b9Bought.get(), f2Bought.get()}) {
    EXPECT_EQ(PixelsOf(*frame, kInfoCard, kWholeFrame, 12), 0) << "a box stayed after Yes";
  }
  // Each entry shows its bought picture once bought, and only then.
  const auto looks = [](const hostkit::Image& frame, const Rect& entry) {
    return PixelOf(frame, entry.left + 10, entry.top + 40);
  };
  EXPECT_NE(looks(*store, kEntryB9), looks(*b9Bought, kEntryB9)) << "B9 not shown bought";
  EXPECT_EQ(looks(*store, kEntryF2), looks(*b9Bought, kEntryF2)) << "F2 shown bought with B9";
  EXPECT_NE(looks(*b9Bought, kEntryF2), looks(*f2Bought, kEntryF2)) << "F2 not shown bought";
}

}  // namespace
