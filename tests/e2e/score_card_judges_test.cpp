// The score card's judges as a player sees them on the real game, drawn
// (score_card_run.h): on a won card each judge shows her vote by the card
// she holds up (green, or red) and her face (a smile, or a tear), and a
// level's result that pleases one more judge changes that judge's card and
// face; a touch on a judge opens her tooltip. On a lost card the chairs are
// empty but one, where a kitty sits (an alien with special feature 2), and
// it keeps moving. The frames stay in the build's "game_screen_shots".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

// Where the card script seats the judges (pixels): the first's middle, the
// step between them.
constexpr int kJudgeX = 200, kJudgeY = 563, kJudgeDx = 140;
// The art's colours (tools/anim/art_judges.cpp): the cards, the tear, the
// teeth of a smile, the chair's velvet, the kitty's fur, the alien's skin.
constexpr unsigned kGoodCard = 0x2FA84A, kBadCard = 0xD03030, kTear = 0x5AA8E8, kTeeth = 0xFFFFFF;
constexpr unsigned kVelvet = 0x9C2434, kFur = 0xE8A050, kAlienSkin = 0x78C850;
// The judge's tooltip (tools/sample_art.txt).
constexpr unsigned kTooltip = 0xFFF8DC;

// What judge i shows: "yes" (a green card and a smile), "no" (a red card
// and a tear), or what else is there ("card?" for neither card, "face?" for
// a card whose face does not agree).
std::string Vote(const FramePixels& frame, int i) {
  const int x = kJudgeX + i * kJudgeDx;
  // The card in the raised hand, right of the head; the face's mouth and
  // right cheek.
  const int good = frame.Count(x + 20, kJudgeY - 58, x + 50, kJudgeY - 30, kGoodCard);
  const int bad = frame.Count(x + 20, kJudgeY - 58, x + 50, kJudgeY - 30, kBadCard);
  const bool smile = frame.Count(x - 8, kJudgeY - 35, x + 8, kJudgeY - 25, kTeeth) >= 4;
  const bool tear = frame.Count(x, kJudgeY - 40, x + 14, kJudgeY - 25, kTear) >= 4;
  if (good > 150 && bad < 20) return smile && !tear ? "yes" : "face?";
  if (bad > 150 && good < 20) return tear && !smile ? "no" : "face?";
  return "card?";
}

std::string Votes(const FramePixels& frame) {
  std::string votes;
  for (int i = 0; i < 5; ++i) votes += (i ? " " : "") + Vote(frame, i);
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
// a new player, whose votes start empty. The tap on the third judge (on her
// face) opens her tooltip, which Continue's line reports, above her.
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
    // The votes and the tooltip are looked at once they hold still: frames of
    // 100 ms show them as the card's own 50 ms do, at half the frames drawn.
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    run.Level(c.result);
    const int judgeX = (kJudgeX + 2 * kJudgeDx) / 2, judgeY = (kJudgeY - 30) / 2;
    run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + "12000 screenshot votes\n" +
              Tap(12500, judgeX, judgeY) + "13000 screenshot tooltip\n" + Tap(15000, kContinueX, kButtonY));
    const RunResult result = run.Play(15000 / 100 + 40);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    Keep(run, "votes", c.frame);
    Keep(run, "tooltip", c.frame + "_tooltip");
    const FramePixels frame(Shot(run, "votes"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(Votes(frame), c.votes);
    const std::string card = Line(result, "card: ");
    EXPECT_TRUE(Has(card, "tooltipJudge=2") && Has(card, "bmpTooltip=true")) << card;
    // Her tooltip, up only once she is touched, stands over the card above
    // her: the five judges, their faces and votes, look as they did before.
    const FramePixels tooltip(Shot(run, "tooltip"));
    ASSERT_TRUE(tooltip.ok());
    const int x = kJudgeX + 2 * kJudgeDx;
    EXPECT_EQ(frame.Count(x - 150, kJudgeY - 160, x + 150, kJudgeY + 60, kTooltip), 0) << "a tooltip before the touch";
    EXPECT_GT(tooltip.Count(x - 150, kJudgeY - 160, x + 150, kJudgeY - 60, kTooltip), 10000) << "no tooltip over her";
    int covered = 0;
    for (int y = kJudgeY - 60; y < kJudgeY + 60; ++y) {
      for (int px = kJudgeX - 70; px < kJudgeX + 4 * kJudgeDx + 70; ++px) {
        covered += frame.At(px, y) != tooltip.At(px, y);
      }
    }
    EXPECT_EQ(covered, 0) << "the tooltip covers the judges";
  }
}

// A lost card: four empty chairs (their velvet where a judge's head would
// be) and one kitty, no card held up anywhere; the kitty moves between two
// frames a quarter of a second apart. With the alien judge bought, an alien
// sits there instead.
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
    run.Level("score = 100, scoreScenesShots = 100, scenesShots = 1, goal = 400, expertGoal = 700", -1, c.lua);
    // The pet's steps are compared a quarter of a second apart, on the card's
    // own 50 ms frames: at 100 ms the two frames caught it in one pose.
    run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + "12000 screenshot seats\n" +
              "12250 screenshot later\n");
    const RunResult result = run.Play(12250 / 50 + 10);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    Keep(run, "seats", c.frame);
    const FramePixels seats(Shot(run, "seats")), later(Shot(run, "later"));
    ASSERT_TRUE(seats.ok() && later.ok());
    int pets = 0, petSeat = -1, empty = 0;
    for (int i = 0; i < 5; ++i) {
      const int x = kJudgeX + i * kJudgeDx;
      EXPECT_EQ(Vote(seats, i), "card?") << "seat " << i;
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
