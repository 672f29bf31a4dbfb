// The score card's judges as a player sees them on the real game, drawn
// (score_card_run.h): on a won card each judge shows her vote by the card
// she holds up (green, or red) and her face (a smile, or a tear), and a
// level's result that pleases one more judge changes that judge's card and
// face; a touch on a judge opens her tooltip under her, her request whole,
// clear of the gauge, its caption and the other judges. On a lost card the
// chairs are empty but one, where a kitty sits (an alien with special
// feature 2), and it keeps moving. The frames stay in the build's
// "game_screen_shots".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/judge_sight.h"
#include "e2e/score_card_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// The judge's tooltip (tools/sample_art.txt); the judges' intro's
// message (the card script's white).
constexpr unsigned kTooltip = 0xFFF8DC, kMessageInk = 0xFFFFFF;

std::string Votes(const FramePixels& frame) {
  std::string votes;
  for (int i = 0; i < 5; ++i) votes += (i ? " " : "") + JudgeVote(frame, i);
  return votes;
}

std::string Shot(const ScoreCardRun& run, const std::string& name) {
  return (std::filesystem::path(run.Screenshot()).parent_path() / (name + ".png")).string();
}

void Keep(const ScoreCardRun& run, const std::string& shot, const std::string& name) {
  KeepFrame(Shot(run, shot), std::filesystem::current_path() / "game_screen_shots", name);
}

// Level (0,0) won, then the same with one chain of jobs more: the judge who
// asks for a chain (the fifth) votes for the episode too. Each is played by
// a new player, whose votes start empty.
TEST(ScoreCardJudges, AWonCardShowsEachVoteAsACardAndAFaceAndOneMoreChainWinsTheFifthJudge) {
  struct Case {
    std::string result, votes, frame;
  };
  const std::vector<Case> cases = {
      {kWonResult, "yes yes no yes no", "score_card_judges_won"},
      {std::string(kWonResult) + ", chainCount = 1", "yes yes no yes yes", "score_card_judges_won_chain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ScoreCardRun run;
    run.DrawFrames();
    // The votes are looked at once they hold still: frames of 100 ms show
    // them as the card's own 50 ms do, at half the frames drawn.
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    run.Level(c.result);
    run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + "12000 screenshot votes\n");
    const RunResult result = run.Play(12000 / 100 + 10);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    Keep(run, "votes", c.frame);
    const FramePixels frame(Shot(run, "votes"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(Votes(frame), c.votes);
  }
}

// Where the card script lays out what the tooltip must leave in view
// (pixels): the line of the goal caption ("Expert goal reached"), the
// gauge and its star; the judges, to the foot of their desks; Continue.
struct Box {
  int left, top, right, bottom;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
constexpr Box kGaugeLine{70, 440, 730, 496}, kJudgesRow{140, 505, 820, 622}, kContinue{720, 630, 920, 700};

// Prints the tooltip as the probe reads it when the strip the card's dialog
// gets along its left edge is tapped (x 0-16, y 200-300 in pixels, where
// the card has nothing): "tooltip: <shown> <left,top,right,bottom> whole=<
// its text fits its box> <its text>".
const char kTooltipStrip[] = R"(
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'scorecard' then
    table.insert(t, swtCustomButton { name = 'btnProbeTooltip', x = 0, y = 200, w = 16, h = 100, command = function()
      local box, text = game_probe.window('bmpTooltip'), game_probe.window('lblTooltip')
      print('tooltip: ' .. tostring(box.visible) .. ' ' .. box.left .. ',' .. box.top .. ',' .. box.right .. ',' ..
            box.bottom .. ' whole=' .. tostring(text.whole) .. ' ' .. text.text)
    end })
  end
  return makeDialog(t)
end
)";

// The second level of the first studio won at its expert goal (no judges'
// intro there): once the gauge has stopped and "Expert goal reached" shows,
// each of the five judges is touched in turn, then the card between two
// judges, then the first judge again. Each judge's tooltip shows her whole
// request (the probe: its text fits its box) under her, in a box that
// covers neither the gauge's line with its caption, nor a judge, nor
// Continue: nothing else on the card changes. The touch between the judges
// takes the tooltip away; the first judge's comes back as it was.
TEST(ScoreCardJudges, EachJudgesTooltipShowsHerWholeRequestUnderHerClearOfTheGaugeAndTheOtherJudges) {
  const std::vector<std::string> requests = {
      "Give at least 4 scripts of the right colour", "Serve at least one juice",
      "Leave no more than one actor unhappy", "Make a colour combo of at least 2", "Lose no scene"};
  ScoreCardRun run;
  run.DrawFrames();
  PreloadGameProbe(run);
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.Level("score = 800, scoreScenesShots = 620, scenesShots = 3, scoreColorMatch = 80, maxColorCombo = 3,"
            "scoreChaining = 40, scoreExtras = 60, goal = 400, expertGoal = 700",
            1, kTooltipStrip);
  // The card's gauge fills to its expert mark on coarse frames; the touches
  // come at a player's pace once it has stopped.
  constexpr int kSettled = 19000, kStep = 700;
  auto judge = [](int ms, int i) { return Tap(ms, (kJudgeX + i * kJudgeDx) / 2, (kJudgeY - 30) / 2); };
  auto probe = [](int ms) { return Tap(ms, 4, 125); };
  auto shoot = [](int ms, const std::string& name) { return std::to_string(ms) + " screenshot " + name + "\n"; };
  std::string input = Tap(1500, kPlayX, kPlayY) + Tap(kLevelOpens, kComicSkipX, kComicButtonY) +
                      "4500 frame-step 400\n" + std::to_string(kSettled - 1000) + " frame-step 100\n" +
                      shoot(kSettled, "before");
  for (int i = 0; i < 5; ++i) {
    const int ms = kSettled + 500 + i * kStep;
    input += judge(ms, i) + shoot(ms + 300, "tooltip" + std::to_string(i)) + probe(ms + 400);
  }
  const int between = kSettled + 500 + 5 * kStep, again = between + kStep;
  input += Tap(between, (kJudgeX + kJudgeDx / 2) / 2, (kJudgeY - 30) / 2) + shoot(between + 300, "between") +
           probe(between + 400);
  input += judge(again, 0) + shoot(again + 300, "again") + probe(again + 400);
  run.Input(input);
  const int frames = 4500 / 100 + (kSettled - 1000 - 4500) / 400 + (again + 600 - (kSettled - 1000)) / 100;
  const RunResult result = run.Play(frames);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<std::string> lines = result.Lines("tooltip: ");
  ASSERT_EQ(lines.size(), 7u) << result.output;

  const FramePixels before(Shot(run, "before"));
  ASSERT_TRUE(before.ok());
  Keep(run, "before", "score_card_judges_expert");
  EXPECT_EQ(before.Count(0, 0, 960, 720, kTooltip), 0) << "a tooltip before any touch";
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("judge " + std::to_string(i + 1));
    const std::string name = "tooltip" + std::to_string(i);
    Keep(run, name, "score_card_judges_tooltip" + std::to_string(i + 1));
    Box box{};
    char whole[8] = {};
    ASSERT_EQ(std::sscanf(lines[size_t(i)].c_str(), "tooltip: true %d,%d,%d,%d whole=%7s", &box.left, &box.top,
                          &box.right, &box.bottom, whole),
              5)
        << lines[size_t(i)];
    EXPECT_STREQ(whole, "true") << "her request is cut: " << lines[size_t(i)];
    EXPECT_NE(lines[size_t(i)].find(" " + requests[size_t(i)]), std::string::npos) << lines[size_t(i)];
    // Under her, in view, clear of what the card shows above and beside it.
    const int x = kJudgeX + i * kJudgeDx;
    EXPECT_TRUE(box.left < x + 58 && box.right > x - 58) << "not under her: " << lines[size_t(i)];
    EXPECT_TRUE(box.left >= 0 && box.right <= 960 && box.bottom <= 720) << lines[size_t(i)];
    EXPECT_FALSE(box.Meets(kGaugeLine)) << "it covers the gauge or its caption: " << lines[size_t(i)];
    EXPECT_FALSE(box.Meets(kJudgesRow)) << "it covers the judges: " << lines[size_t(i)];
    EXPECT_FALSE(box.Meets(kContinue)) << "it covers Continue: " << lines[size_t(i)];
    const FramePixels shown(Shot(run, name));
    ASSERT_TRUE(shown.ok());
    EXPECT_GT(shown.Count(box.left, box.top, box.right, box.bottom, kTooltip),
              (box.right - box.left) * (box.bottom - box.top) / 2)
        << "no tooltip drawn where the card put it";
    const auto was = DrawnFrame(Shot(run, "before")), is = DrawnFrame(Shot(run, name));
    EXPECT_EQ(PixelsChanged(*was, *is, kWholeFrame),
              PixelsChanged(*was, *is, FrameBox{box.left, box.top, box.right, box.bottom}))
        << "the touch changed the card outside the tooltip";
  }
  // Between two judges: no tooltip. The first judge again: hers as before.
  EXPECT_EQ(lines[5].rfind("tooltip: false", 0), 0u) << lines[5];
  const FramePixels gone(Shot(run, "between"));
  ASSERT_TRUE(gone.ok());
  EXPECT_EQ(gone.Count(0, 0, 960, 720, kTooltip), 0) << "the tooltip stayed";
  EXPECT_EQ(lines[6], lines[0]);
  EXPECT_EQ(PixelsChanged(*DrawnFrame(Shot(run, "tooltip0")), *DrawnFrame(Shot(run, "again")), kWholeFrame), 0)
      << "the first judge's tooltip came back otherwise";
}

// A lost card: four empty chairs (their velvet where a judge's head would
// be) and one kitty, no card held up anywhere; the kitty moves between two
// frames a quarter of a second apart. With the alien judge bought, an alien
// sits there instead. The first level's judges' intro before it, over the
// chairs no judge sits in, says what the judges do, whole: they vote on a
// level won, not "here to rate" this one.
TEST(ScoreCardJudges, ALostCardSeatsEmptyChairsAndOneKittyThatKeepsMovingOrTheAlienWhenBought) {
  struct Case {
    std::string lua;
    unsigned pet;
    const char* frame;
  };
  const std::vector<Case> cases = {
      {"", kFur, "score_card_judges_lost"},
      {"gsw_setCurrentUserInt('SETTING_SPECIALFEATURE_2', 1)\n", kAlienSkin, "score_card_judges_lost_alien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ScoreCardRun run;
    run.DrawFrames();
    PreloadGameProbe(run);
    run.Level("score = 100, scoreScenesShots = 100, scenesShots = 1, goal = 400, expertGoal = 700", -1, c.lua);
    Append(run, "score_card.lua",
           "local goOn = gfn_onMessageJudgeContinue\n"
           "function gfn_onMessageJudgeContinue()\n"
           "  local message = game_probe.window('lblScorecardMessageJudge')\n"
           "  print('judges message: ' .. tostring(message.visible) .. ' whole=' .. tostring(message.whole) .. ' ' ..\n"
           "        message.text)\n"
           "  goOn()\n"
           "end");
    // The pet's steps are compared a quarter of a second apart, on the card's
    // own 50 ms frames: at 100 ms the two frames caught it in one pose.
    run.Input(IntoTheFirstLevel() + "5700 screenshot intro\n" + Tap(6000, kJudgesX, kJudgesY) +
              "12000 screenshot seats\n" + "12250 screenshot later\n");
    const RunResult result = run.Play(12250 / 50 + 10);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    Keep(run, "intro", std::string(c.frame) + "_intro");
    Keep(run, "seats", c.frame);
    EXPECT_EQ(Line(result, "judges message: "),
              "judges message: true whole=true The judges vote on each level you win!");
    const FramePixels intro(Shot(run, "intro")), seats(Shot(run, "seats")), later(Shot(run, "later"));
    ASSERT_TRUE(intro.ok() && seats.ok() && later.ok());
    // The message is written over the intro, and no judge sits under it.
    EXPECT_GT(intro.Count(80, 240, 880, 300, kMessageInk), 1000) << "no message over the intro";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(JudgeVote(intro, i), "card?") << "a judge in seat " << i << " of a lost card";
    int pets = 0, petSeat = -1, empty = 0;
    for (int i = 0; i < 5; ++i) {
      const int x = kJudgeX + i * kJudgeDx;
      EXPECT_EQ(JudgeVote(seats, i), "card?") << "seat " << i;
      if (seats.Count(x - 30, kJudgeY - 60, x + 40, kJudgeY + 20, c.pet) > 200) {
        ++pets;
        petSeat = i;
      } else if (seats.Count(x - 10, kJudgeY - 40, x + 10, kJudgeY - 20, kVelvet) > 150) {
        ++empty;
      }
    }
    EXPECT_EQ(pets, 1);
    EXPECT_EQ(empty, 4);
    ASSERT_GE(petSeat, 0);
    const int x = kJudgeX + petSeat * kJudgeDx;
    int changed = 0;
    for (int y = kJudgeY - 60; y < kJudgeY + 20; ++y) {
      for (int px = x - 30; px < x + 40; ++px) changed += seats.At(px, y) != later.At(px, y);
    }
    EXPECT_GT(changed, 20) << "the pet stands still";
  }
}

}  // namespace
