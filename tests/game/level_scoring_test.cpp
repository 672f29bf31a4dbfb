// Scoring against the sample's score events: the floor at 0, the chain
// multiplier's split, colour combos, the goal and expert messages, unknown
// events, the floating texts, the values the judges compare, and a
// station's colour run as its counter shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/base/cls_text.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "hostkit/image.h"
#include "level_floor_fixture.h"
#include "support/seven_segments.h"
#include "zv/text_window.h"

namespace zvtest {
namespace {

// A level whose heroine holds a chain of the given multiplier.
class ChainLevel : public clsLevel {
 public:
  using clsLevel::clsLevel;
  int chain = 1;

 protected:
  int heroineChainBonus(eScoreEvents) override { return chain; }
};

struct ScoreCase {
  const char* name;
  int scoreBefore;
  int chain;
  int event;
  float factor;
  int value;
  bool counts;
  int scoreAfter;
  int shown;
  std::function<void(const gmLevelResult&, ChainLevel&)> check;
};

bool EndsWith(const swtString& text, const char* tail) {
  const std::string t = text.get_utf8(), e = tail;
  return t.size() >= e.size() && t.compare(t.size() - e.size(), e.size(), e) == 0;
}

TEST_F(LevelTest, ScoreEventsAreBookedByTheirTable) {
  const ScoreCase cases[] = {
      {"the floor at 0", 30, 1, 24, 1.0f, -50, true, 0, -50,
       [](const gmLevelResult& r, ChainLevel&) {
         EXPECT_EQ(r.scoreScenesLost, -30);
         EXPECT_EQ(r.scenesLost, 1);
       }},
      {"a chained event of 100 at x3", 0, 3, 0, 1.0f, 100, true, 300, 300,
       [](const gmLevelResult& r, ChainLevel& l) {
         EXPECT_EQ(r.scoreExtras, 100);
         EXPECT_EQ(r.scoreChaining, 200);
         EXPECT_EQ(r.chainCount, 2);
         EXPECT_EQ(r.maxChain, 3);
         EXPECT_TRUE(EndsWith(l.getLastScoreText(), " x3"));
       }},
      {"a colour combo of 4 keeps the record's points", 0, 3, 12, 4.0f, -1, true, 50, 50,
       [](const gmLevelResult& r, ChainLevel& l) {
         EXPECT_EQ(r.scoreColorMatch, 50);
         EXPECT_EQ(r.colorCombos, 1);
         EXPECT_EQ(r.maxColorCombo, 4);
         EXPECT_EQ(r.chainCount, 0);
         EXPECT_TRUE(EndsWith(l.getLastScoreText(), " x4"));
       }},
      {"a scene filmed at a factor", 0, 3, 6, 0.5f, -1, true, 100, 100,
       [](const gmLevelResult& r, ChainLevel&) {
         EXPECT_EQ(r.scoreScenesShots, 100);
         EXPECT_EQ(r.scenesShots, 1);
         EXPECT_EQ(r.maxChain, 1);
       }},
      {"a perfect mini-game", 0, 1, 23, 1.0f, -1, true, 80, 80,
       [](const gmLevelResult& r, ChainLevel&) {
         EXPECT_EQ(r.minigamesGood, 1);
         EXPECT_EQ(r.scoreExtras, 80);
       }},
      {"a bad mini-game", 0, 1, 20, 1.0f, -1, true, 0, 0,
       [](const gmLevelResult& r, ChainLevel&) { EXPECT_EQ(r.minigamesWrong, 1); }},
      {"an actor leaving unhappy", 150, 1, 17, 1.0f, -1, true, 50, -100,
       [](const gmLevelResult& r, ChainLevel&) {
         EXPECT_EQ(r.scoreUnhappyActors, -100);
         EXPECT_EQ(r.unhappyActors, 1);
       }},
      // Points as large as an int holds (the data holds them far below,
      // a caller need not) stop at its end, never wrap the score to 0.
      {"a scene of the largest points", 456, 1, 6, 1.0f, INT32_MAX, true, INT32_MAX, INT32_MAX,
       [](const gmLevelResult& r, ChainLevel&) { EXPECT_EQ(r.scoreScenesShots, INT32_MAX - 456); }},
      {"a chained event of the largest points", 10, 3, 0, 1.0f, INT32_MAX, true, INT32_MAX, INT32_MAX,
       [](const gmLevelResult& r, ChainLevel&) {
         EXPECT_GE(r.scoreExtras, 0);
         EXPECT_GE(r.scoreChaining, 0);
       }},
      {"an event the data does not define", 70, 3, 40, 1.0f, 10, false, 70, 0,
       [](const gmLevelResult& r, ChainLevel& l) {
         EXPECT_EQ(r.scoreExtras, 0);
         EXPECT_TRUE(l.getLastScoreText().empty());
         // Its chain is counted all the same.
         EXPECT_EQ(r.maxChain, 1);
       }},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChainLevel* l = Make<ChainLevel>(0);
    l->chain = c.chain;
    g->getLevelResult().score = c.scoreBefore;
    EXPECT_EQ(l->selectScoreEvent(eScoreEvents(c.event), c.factor, c.value) != 0, c.counts);
    EXPECT_EQ(g->getLevelResult().score, c.scoreAfter);
    EXPECT_EQ(l->getLastScore(), c.shown);
    c.check(g->getLevelResult(), *l);
  }
}

TEST_F(LevelTest, TheEventsTextIsTheStringTablesAndTheHudShowsTheScore) {
  clsLevel* l = Make(0);
  ASSERT_TRUE(l->selectScoreEvent(eScoreEvents(0), 1.0f, 20));
  EXPECT_EQ(l->getLastScoreText(), swtString("Script learned"));
  EXPECT_TRUE(screen->Called("score 20"));
}

TEST_F(LevelTest, GoalAndExpertAreReachedInOneCallGoalFirst) {
  clsLevel* l = Make(0);
  gmLevelResult& r = g->getLevelResult();
  r.goal = 1000;
  r.expertGoal = 1500;
  r.score = 900;
  ASSERT_TRUE(l->selectScoreEvent(eScoreEvents(6), 1.0f, 700));
  EXPECT_EQ(r.score, 1600);
  EXPECT_TRUE(l->isGoalReached());
  EXPECT_TRUE(l->isExpertReached());
  ASSERT_EQ(l->getTexts().size(), 2u);
  // The expert message stacks under the goal message.
  EXPECT_GT(l->getTexts()[1]->getY(), l->getTexts()[0]->getY());
  EXPECT_EQ(screen->calls.back(), "score 1600");
  // Once reached, neither message comes again.
  ASSERT_TRUE(l->selectScoreEvent(eScoreEvents(6), 1.0f, 10));
  EXPECT_EQ(l->getTexts().size(), 2u);
}

TEST_F(LevelTest, ScoreTextsShowSignedPointsAndNothingForNothing) {
  clsLevel* l = Make(0);
  l->addScoreText(400, 300, 0, TUnit(24), swtString(), TUnit(13));
  EXPECT_TRUE(l->getTexts().empty());
  l->addScoreText(400, 300, -150, TUnit(24), swtString("Scene lost"), TUnit(13));
  ASSERT_EQ(l->getTexts().size(), 2u);
  EXPECT_TRUE(l->getTexts()[0]->started);
  // Texts that finished are dropped by the level's frame.
  l->onStart();
  // Without its tutorial, whose first panel holds the floor.
  l->skipTutorialButton();
  Run(4000);
  EXPECT_TRUE(l->getTexts().empty());
}

TEST_F(LevelTest, JudgesReadTheResultBlock) {
  Make(0);
  gmLevelResult& r = g->getLevelResult();
  r.chainCount = 1;
  r.maxChain = 2;
  r.colorCombos = 3;
  r.maxColorCombo = 4;
  r.unhappyActors = 5;
  r.scenesLost = 6;
  r.minigamesGood = 7;
  r.minigamesWrong = 8;
  r.scriptsDeliveredCorrectly = 9;
  r.juiceDelivered = 10;
  r.usedTrashCans = 11;
  r.happyFans = 12;
  r.unhappyCritics = 13;
  r.helperCook = r.helperHair = true;
  r.score = 0;
  r.expertGoal = 700;
  for (int id = 0; id <= 12; ++id) EXPECT_EQ(clsLevel::getJudgeValue(id), id + 1) << "judge " << id;
  EXPECT_EQ(clsLevel::getJudgeValue(13), 2);
  // Below the expert goal the expert judge reads 1 whatever the helpers.
  EXPECT_EQ(clsLevel::getJudgeValue(14), 1);
  r.score = 700;
  EXPECT_EQ(clsLevel::getJudgeValue(14), 2);
  EXPECT_EQ(clsLevel::getJudgeValue(99), 0);
  // The counters the floor raises.
  level->addScriptDeliveredCorrectly();
  level->addJuiceDelivered();
  level->addUsedTrashCan();
  level->addUnhappyCritic();
  EXPECT_EQ(clsLevel::getJudgeValue(8), 10);
  EXPECT_EQ(clsLevel::getJudgeValue(9), 11);
  EXPECT_EQ(clsLevel::getJudgeValue(10), 12);
  EXPECT_EQ(clsLevel::getJudgeValue(12), 14);
}

// The numeral a station's counter draws beside its times sign for a colour
// chain: frame chain - 1 of its animated texture, ten frames of 14 by 18
// side by side (tools/sample_art.txt), read from the built picture; -1 for
// no numeral.
int CounterNumeral(int chain) {
  static const std::shared_ptr<hostkit::Image> picture =
      hostkit::Image::FromFile(std::string(ZV_BUNDLE_DIR) + "/assets/gpx/art/wardrobe_combo_number.png");
  if (!picture || chain < 2) return -1;
  const int w = 14, h = 18, frame = chain - 1;
  const GlyphLit lit = [&](float x, float y) {
    const int px = int(x), py = int(y);
    if (px < 0 || py < 0 || px >= picture->Width() || py >= picture->Height()) return false;
    const uint8_t* p = &picture->Rgba()[(size_t(py) * size_t(picture->Width()) + size_t(px)) * 4];
    return p[3] > 128 && p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  return SevenSegmentNumeral(SevenSegmentsLit(lit, float(frame * w), 0, float(w), float(h)));
}

std::string LastWords(const clsLevel& l) {
  return l.getTexts().empty() ? std::string() : l.getTexts().back()->getWindow()->GetText().get_utf8();
}

// Two actors of the hair station's colour seated there one after another:
// each scores a colour combo, the first of 1 ("Colour combo"), the next of
// 2 ("Colour combo x2"); the station's counter shows that same numeral
// beside its times sign, and the score card's run and the judge of the
// longest combo read the longest, 2.
TEST_F(LevelFloorTest, AStationsCounterShowsTheColourComboItsLastActorScored) {
  WithoutMinigames(0);
  RecordingLevel* l = Start(0);
  clsSceneChairStation* hair = l->getHairStations().front();
  ASSERT_NE(hair->getColor(), nullptr);
  std::vector<clsSceneActor*> actors;
  ASSERT_TRUE(RunUntil(
      [&] {
        actors.clear();
        for (clsSceneActor* a : l->getActors()) {
          if (a->getState() == clsSceneActor::STATE_SCRIPT && !a->isWorking()) actors.push_back(a);
        }
        return actors.size() >= 2;
      },
      60000));
  const struct {
    const char* words;
    int combo;
  } seated[] = {{"Colour combo", 1}, {"Colour combo x2", 2}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(seated[i].words);
    clsSceneActor* actor = actors[size_t(i)];
    actor->setColor(hair->getColor());
    actor->setState(clsSceneActor::STATE_HAIR);
    actor->setCurrentPlace(l->placeOf(hair));
    ASSERT_EQ(l->actorOf(hair->getActor()), actor);
    EXPECT_EQ(LastWords(*l), seated[i].words);
    EXPECT_EQ(CounterNumeral(hair->getColorChain()), seated[i].combo);
    actor->setCurrentPlace(nullptr);
  }
  EXPECT_EQ(l->Count(12), 2);
  EXPECT_EQ(clsLevel::getLevelScoreColorMatchCount(), 2);
  EXPECT_EQ(clsLevel::getJudgeValue(3), 2) << "the judge of the longest colour combo";
}

}  // namespace
}  // namespace zvtest
