// The other ends of a level on the real game, headless (score_card_run.h):
// a lost level's card and its Continue restarting the level; the meta
// goal's banner, tooltips and Continue after level index 9; the caption the
// gauge stops on; a goal of 0 and a layout missing its labels; the season
// finale's card as drawn, and every actor on its television.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/frame_search.h"
#include "e2e/score_card_run.h"

namespace {

using namespace e2e;

TEST(ScoreCardOutcomes, ALostLevelShowsRetryAndMapStillOpensTheNextLevelAndContinueRestartsIt) {
  ScoreCardRun run;
  run.Level("score = 100, scoreScenesShots = 100, scenesShots = 1, goal = 400, expertGoal = 700");
  // Continue once the gauge has stopped; the restarted level shows its comic
  // again, skipped.
  run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY) + Tap(15000, kContinueX, kButtonY) +
            Tap(18000, kComicSkipX, kComicButtonY));
  const RunResult result = run.Play(400);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string card = Line(result, "card: ");
  for (const char* part : {"won=false", "caption=none ", "lblScoreCardTitle=Short of the goal", "gaugeTarget=4 ",
                           "gaugeFrame=4 ", "bntScoreCardButton1=true", "bntScoreCardButton2=true",
                           "bntScoreCardButton3=true", "txtTotalScore=100}"}) {
    EXPECT_TRUE(Has(card, part)) << part << "\n" << card;
  }
  // Restarted: the same level is made again.
  EXPECT_EQ(result.Lines("trace: game 0").size(), 2u) << result.output;
  const std::string reports = zvtest::ReadFile(run.Home() + "/Documents/metrics.txt");
  EXPECT_NE(reports.find("LevelLost"), std::string::npos) << reports;

  ScoreCardRun next(run.Home());
  next.AfterMain(std::string(kDump) + "print('kept: ' .. Progress(0))");
  const RunResult read = next.StartGame(5);
  // No vote on a lost card; the next level opens all the same.
  EXPECT_EQ(Line(read, "kept: "), "kept: last=100 high=100 max=0,1 votes=00000 banner0=0") << read.output;
}

TEST(ScoreCardOutcomes, AfterTheLastLevelOfALocationTheMetaGoalShowsItsBannerAndItsContinue) {
  ScoreCardRun run;
  run.Level("score = 700, goal = 400, expertGoal = 700", 9);
  // No intro away from the first level: Continue on the card, then the meta
  // goal's Continue once its banner has played.
  run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY) + Tap(25000, kMetaGoalContinueX, kButtonY));
  const RunResult result = run.Play(560);
  ASSERT_EQ(result.status, 0) << result.output;
  // At the expert goal: the gauge full, on the expert's caption.
  const std::string card = Line(result, "card: ");
  EXPECT_TRUE(Has(card, "expert=true") && Has(card, "gaugeFrame=64 ") && Has(card, "caption=expert ")) << result.output;
  EXPECT_TRUE(Has(Line(result, "manager: "), "judgesState=0")) << result.output;
  // The card takes no more input once the meta goal plays.
  const std::string after = Line(result, "after continue: ");
  EXPECT_TRUE(Has(after, "enabled=false")) << after;
  // Its panel's picture is taken once the meta goal begins, not with the card.
  EXPECT_TRUE(Has(after, "panelHeld=false")) << after;
  // The banner of location 0 is earned; its tooltip is filled; Continue shows.
  const std::string resume = Line(result, "resume: ");
  for (const char* part : {"state=5 ", "continueShown=true", "panelHeld=true", "tooltipsEnabled=true", "tooltips=1 ", "banner0=1",
                           "max=1,0"}) {
    EXPECT_TRUE(Has(resume, part)) << part << "\n" << result.output;
  }
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A layout whose goal captions stand in a frame of their own, apart from
// the card's rows: the card does not reveal them with the rows, so the
// gauge's stop alone shows one, and it is the one on the screen.
TEST(ScoreCardOutcomes, TheGaugeStopsOnTheCaptionOfTheGoalReached) {
  struct Case {
    const char* result;
    const char* caption;
  };
  for (const Case& c : {Case{"score = 550, goal = 400, expertGoal = 700", "goal"},
                        Case{"score = 700, goal = 400, expertGoal = 700", "expert"}}) {
    SCOPED_TRACE(c.result);
    ScoreCardRun run;
    std::string layout = zvtest::ReadFile(run.Script("score_card.lua"));
    const size_t from = layout.find("  swtCustomText { name = \"lblScoreCardGoal\"");
    const size_t to = layout.find("  swtCustomButton {", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    layout.insert(to, "  },\n");
    layout.insert(from, "  Window { name = \"wndGoalCaptions\", x = 0, y = 0, w = 960, h = 470,\n");
    zvtest::WriteFile(run.Script("score_card.lua"), layout);
    // Away from the first level: no judges' intro.
    run.Level(c.result, 1);
    run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY));
    const RunResult result = run.Play(420);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string card = Line(result, "card: ");
    EXPECT_TRUE(Has(card, "gaugePlaying=false") && Has(card, std::string("caption=") + c.caption + " ")) << card;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
}

TEST(ScoreCardOutcomes, AGoalOfZeroAndALayoutWithoutItsLabelsGiveLinesAndTheCardStillEnds) {
  ScoreCardRun run;
  // The layout loses its goal labels and two rows.
  std::string layout = zvtest::ReadFile(run.Script("score_card.lua"));
  for (const std::string gone : {"lblScoreCardGoal", "lblScoreCardExpert", "txtScoreChaining"}) {
    size_t at;
    while ((at = layout.find("\"" + gone + "\"")) != std::string::npos) layout.replace(at, gone.size() + 2, "\"x\"");
  }
  zvtest::WriteFile(run.Script("score_card.lua"), layout);
  run.Level("score = 0, goal = 0, expertGoal = 0", 1);
  run.Input(IntoTheFirstLevel() + Tap(19000, kContinueX, kButtonY));
  const RunResult result = run.Play(420);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Line(result, "card: "), "expert=true") && Has(Line(result, "card: "), "gaugeTarget=64 "))
      << result.output;
  EXPECT_TRUE(result.Has("txtScoreChaining")) << result.output;
  EXPECT_TRUE(result.Has("\"lblScoreCardGoal\"")) << result.output;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 1u) << result.output;
}

// The season finale's card, drawn: its rows lie inside the card's gold
// trim, the television with the finale's scene stands beside the card
// (the ground shows between them), and the finale's figure stands under
// the television, clear of the card, saying what it counts.
TEST(ScoreCardOutcomes, TheSeasonFinalesCardKeepsItsRowsItsTelevisionAndItsFigureApart) {
  ScoreCardRun run;
  run.DrawFrames();
  run.Level("score = 1900, scoreScenesShots = 1500, scenesShots = 4, goal = 1250, expertGoal = 1820, "
            "seasonFinale = true, scoreSeasonFinale = 31250",
            9,
            "for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n"
            "gsw_setCurrentUserString('SETTING_CLIMAX_SCENE_0_9', '0;1;2;0;')\n"
            "gsw_setCurrentUserString('SETTING_CLIMAX_SCENE_CONFIG_0_9', 'nurse;0;suit;1;')\n");
  run.Input(IntoTheFirstLevel() + "18000 screenshot finale_card\n" + Tap(18100, kContinueX, kButtonY));
  const RunResult result = run.Play(18300 / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // The figure's words: the finale's points, not a number alone that reads
  // like a year.
  EXPECT_TRUE(Has(Line(result, "card: "), "lblScoreCardSeasonFinale=Season finale points: 31250 ")) << result.output;
  const std::shared_ptr<hostkit::Image> card =
      DrawnFrame((std::filesystem::path(run.Screenshot()).parent_path() / "finale_card.png").string());
  ASSERT_TRUE(card);
  KeepFrame((std::filesystem::path(run.Screenshot()).parent_path() / "finale_card.png").string(),
            std::filesystem::current_path() / "game_screen_shots", "score_card_finale");
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &card->Rgba()[(size_t(y) * card->Width() + x) * 4];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  };
  auto light = [&](int x, int y) {
    const unsigned c = pixel(x, y);
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 200;
  };
  const unsigned trim = 0xC9A227, ground = pixel(940, 130);
  // The trim's top line, down the card's middle, and the first row's text
  // (the captions' light ink) below it.
  int trimY = -1;
  for (int y = 118; y < 160 && trimY < 0; ++y) {
    if (pixel(300, y) == trim) trimY = y;
  }
  ASSERT_GT(trimY, 0);
  int inkY = -1;
  for (int y = 118; y < 200 && inkY < 0; ++y) {
    for (int x = 88; x < 300 && inkY < 0; ++x) {
      if (light(x, y)) inkY = y;
    }
  }
  EXPECT_GT(inkY, trimY + 2) << "the first row reaches the trim at " << trimY;
  // Along the television's middle: the card's trim, then the ground, then
  // the television.
  int trimX = -1;
  for (int x = 760; x > 600 && trimX < 0; --x) {
    if (pixel(x, 400) == trim) trimX = x;
  }
  ASSERT_GT(trimX, 0);
  EXPECT_EQ(pixel(744, 400), ground);
  EXPECT_NE(pixel(752, 400), ground) << "the television";
  // The finale's figure, in its yellow: right of the card's edge (740),
  // below the television's foot (461).
  int left = 960, top = 720;
  for (int y = 300; y < 600; ++y) {
    for (int x = 600; x < 960; ++x) {
      if (pixel(x, y) != 0xFFD700) continue;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  EXPECT_GT(left, 740);
  EXPECT_GT(top, 461);
  EXPECT_LT(top, 600) << "the figure shows";
}

// The nine actors' own clothes and hair (config.xml), as the floor and the
// climax scene's row show them, and whether each is a woman. The
// television's glass lightens them a little. Near-black hair cannot be told
// there from the set's own dark lines, and Orvel's bald crown shows little:
// their hair is not looked for (0).
constexpr unsigned kTvActorClothes[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6,
                                        0x1ABC9C, 0xD45FA8, 0x9C8A2E, 0x2E3F7A};
constexpr unsigned kTvActorHair[] = {0x784828, 0, 0, 0, 0xD8A040, 0, 0xC08A3E, 0, 0xF0D27A};
constexpr bool kTvActorWoman[] = {true, false, true, false, false, true, true, false, true};

// Every actor on the season finale card's television, two at a time (each
// role played by the actor of its number): each wears his own hair and
// clothes, in the colours he has on the floor and in the climax scene's row.
TEST(ScoreCardOutcomes, TheTelevisionShowsEveryActorInHisOwnHairAndClothes) {
  const std::pair<int, int> pairs[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 0}};
  for (const auto& pair : pairs) {
    const int actors[2] = {pair.first, pair.second};
    std::string costumes;
    for (int side = 0; side < 2; ++side) {
      costumes += std::string(kTvActorWoman[actors[side]] ? "nurse" : "suit") + ";" + std::to_string(side) + ";";
    }
    ScoreCardRun run;
    run.DrawFrames();
    run.Level("score = 1900, scoreScenesShots = 1500, scenesShots = 4, goal = 1250, expertGoal = 1820, "
              "seasonFinale = true, scoreSeasonFinale = 31250",
              9,
              "for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n"
              "gsw_setCurrentUserString('SETTING_CLIMAX_SCENE_0_9', '" +
                  std::to_string(actors[0]) + ";" + std::to_string(actors[1]) + ";2;0;')\n"
                  "gsw_setCurrentUserString('SETTING_CLIMAX_SCENE_CONFIG_0_9', '" + costumes + "')\n");
    run.Input(IntoTheFirstLevel() + "18000 screenshot tv\n");
    const RunResult result = run.Play(18000 / 50 + 20);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string frame = (std::filesystem::path(run.Screenshot()).parent_path() / "tv.png").string();
    const std::shared_ptr<hostkit::Image> card = DrawnFrame(frame);
    ASSERT_TRUE(card);
    const std::string name = "score_card_tv_" + std::to_string(actors[0]) + "_" + std::to_string(actors[1]);
    KeepFrame(frame, std::filesystem::current_path() / "game_screen_shots", name);
    for (int side = 0; side < 2; ++side) {
      // The figure left and right of the television's middle, pixels.
      const int x = side == 0 ? 786 : 858;
      const FrameBox head = {x - 26, 335, x + 26, 372}, body = {x - 26, 372, x + 26, 430};
      const unsigned ownHair = kTvActorHair[actors[side]];
      if (ownHair) {
        EXPECT_GE(PixelsOf(*card, ownHair, head, 24), 8) << "actor " << actors[side] << "'s hair in " << name;
      }
      EXPECT_GE(PixelsOf(*card, kTvActorClothes[actors[side]], body, 24), 40)
          << "actor " << actors[side] << "'s clothes in " << name;
    }
  }
}

}  // namespace
