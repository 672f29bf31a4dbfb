// The bonus rounds built by the game's bonus flow from the sample data: the
// round's clock under the goal summary, its end and the score card, each
// kind's booking of score events, the star round's floor, the fans' row, a
// drinks round lost early, the result at the goal's edge, Escape, a round of
// no duration, and the developer keys each kind of level answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/level/cls_bonus_level.h"
#include "game/level/cls_end_game_level.h"
#include "game/level/cls_store.h"
#include "gui/wnd_goal_summary.h"
#include "level_fixture.h"
#include "support/debug_capture.h"
#include "zv/game_state.h"
#include "zv/platform.h"

namespace zvtest {
namespace {

using Lines = std::vector<std::string>;

class BonusLevelTest : public LevelTest {
 protected:
  // The bonus level of that position of the location, as the map starts it.
  template <typename Level>
  Level* Bonus(int location, int bonus) {
    if (location != g->getLocationData()->id) g->loadLocationSettings(location);
    g->createLevelBonus(location, bonus);
    TakeScripts();
    Level* made = dynamic_cast<Level*>(g->getLevelObject());
    if (made) made->onStart();
    return made;
  }
  void Frames(int ms, int step = 20) {
    for (int t = 0; t < ms; t += step) g->getLevelObject()->update(step);
  }
  // Frames in which every actor asking for a drink is given one, so that
  // nobody gives up waiting and the round runs to its time.
  void FramesServingDrinks(clsLevel* l, int ms, int step = 20) {
    for (int t = 0; t < ms; t += step) {
      for (clsSceneActor* actor : l->getActors()) {
        if (actor->getState() == clsSceneActor::STATE_DRINK && !actor->isWorking()) actor->giveDrink(nullptr);
      }
      l->update(step);
    }
  }
  gmLevelResult& Result() { return g->getLevelResult(); }
};

TEST_F(BonusLevelTest, TheRoundRunsOnceTheSummaryIsUpAndEndsWithTheBonusCard) {
  clsBonusLevel1* l = Bonus<clsBonusLevel1>(0, 0);
  ASSERT_TRUE(l);
  ASSERT_FALSE(l->isRefused());
  EXPECT_EQ(l->getDuration(), 90000);
  // The bonus record's goals, not the level's.
  EXPECT_EQ(clsLevel::getLevelGoal(), 300);
  EXPECT_EQ(clsLevel::getLevelExpert(), 500);
  EXPECT_TRUE(screen->Called("goal 300"));
  // The first second is the summary's: the round's clock stands.
  Frames(1000);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/goal_summary.lua"});
  EXPECT_EQ(l->getTimeLeft(), 90000);
  EXPECT_FLOAT_EQ(l->playedShare(), 0.0f);
  FramesServingDrinks(l, 45000);
  EXPECT_FLOAT_EQ(l->playedShare(), 0.5f);
  EXPECT_FALSE(l->isLevelEnding());
  FramesServingDrinks(l, 45020);
  EXPECT_TRUE(l->isLevelEnding());
  EXPECT_GE(l->playedShare(), 1.0f);
  // Three seconds later the bonus card opens, once.
  Frames(2960);
  EXPECT_TRUE(TakeScripts().empty());
  Frames(100);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/score_card_bonus.lua"});
  Frames(1000);
  EXPECT_TRUE(TakeScripts().empty());
}

// A bonus round's summary shows no judge: its start reads ahead the level's
// summary picture alone.
TEST_F(BonusLevelTest, TheRoundsStartReadsAheadItsSummaryPictureButNoJudge) {
  // The art, as the start-up makes it known.
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  assets->assignAssetForGame("Spindrell");
  const size_t picture = PictureBytes({"summary_bonus1"});
  ASSERT_GT(picture, 0u);
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(BytesReadAheadBy([&] { ASSERT_TRUE(Bonus<clsBonusLevel1>(0, 0)); }), picture) << "round " << time;
    EXPECT_TRUE(wndGoalSummary::judgePicture().empty());
    EXPECT_EQ(std::string(wndGoalSummary::summaryPicture().get_utf8()), "summary_bonus1");
  }
}

TEST_F(BonusLevelTest, EachKindBooksItsOwnService) {
  // Drinks: a drink is worth 250, an actor leaving takes the score away.
  clsBonusLevel1* drinks = Bonus<clsBonusLevel1>(0, 0);
  ASSERT_TRUE(drinks);
  drinks->addJuiceDelivered();
  drinks->addJuiceDelivered();
  EXPECT_EQ(g->bonusCount, 2);
  EXPECT_EQ(g->bonusScore, 500);
  EXPECT_EQ(Result().juiceDelivered, 0);
  Result().score = 320;
  drinks->selectScoreEvent(eScoreEvents(17), 1.0f, -1);
  EXPECT_EQ(clsLevel::getLevelScore(), 0);

  // Fans: a fan served counts with the event's points.
  clsBonusLevel2* fans = Bonus<clsBonusLevel2>(0, 1);
  ASSERT_TRUE(fans);
  EXPECT_EQ(g->bonusCount, 0);
  const int fanPoints = g->getDataScoreEvent(eScoreEvents(10), 1.0f, -1).scoreValue;
  fans->selectScoreEvent(eScoreEvents(10), 1.0f, -1);
  EXPECT_EQ(g->bonusCount, 1);
  EXPECT_EQ(g->bonusScore, fanPoints);
  EXPECT_EQ(fans->getFanTimer(), fans->getFanInterval());

  // Critics: a review counts until the round ends; after that nothing scores.
  clsBonusLevel3* critics = Bonus<clsBonusLevel3>(1, 0);
  ASSERT_TRUE(critics);
  ASSERT_FALSE(critics->isRefused());
  EXPECT_GE(critics->getBonusCriticTimer(), 4000);
  EXPECT_LE(critics->getBonusCriticTimer(), 8000);
  critics->selectScoreEvent(eScoreEvents(11), 1.0f, -1);
  EXPECT_EQ(g->bonusCount, 1);
  // Critics left waiting through the round leave unhappy and cost points
  // before it ends; what counts is that nothing books once it has ended.
  Frames(1000 + 60000 + 20);
  ASSERT_TRUE(critics->isLevelEnding());
  const int before = clsLevel::getLevelScore();
  EXPECT_EQ(critics->selectScoreEvent(eScoreEvents(11), 1.0f, -1), 0);
  EXPECT_EQ(g->bonusCount, 1);
  EXPECT_EQ(clsLevel::getLevelScore(), before);
}

TEST_F(BonusLevelTest, TheStarRoundMakesEveryActorAndStationAStar) {
  clsBonusLevel4* stars = Bonus<clsBonusLevel4>(1, 1);
  ASSERT_TRUE(stars);
  ASSERT_FALSE(stars->isRefused());
  ASSERT_FALSE(stars->getActors().empty());
  for (clsSceneActor* actor : stars->getActors()) EXPECT_TRUE(actor->isStarActor());
  for (clsFurniture* chair : stars->getWaitChairs()) EXPECT_TRUE(chair->isStarFurniture());
  for (clsFurniture* station : stars->getHairStations()) EXPECT_TRUE(station->isStarFurniture());
  for (clsFurniture* station : stars->getWardrobes()) EXPECT_TRUE(station->isStarFurniture());
  // The first scene is on the set.
  EXPECT_NE(stars->getCurrentSceneId(), -1);
}

// The fan round reads the chance a fan comes from its "fans" element: fans
// arrive as the interval runs out, one or two at a time, each a slot further
// along the row, and more only while fewer than eight stand there.
TEST_F(BonusLevelTest, AFanRoundBringsFansEachInterval) {
  clsBonusLevel2* l = Bonus<clsBonusLevel2>(0, 1);
  ASSERT_TRUE(l);
  ASSERT_FALSE(l->isRefused());
  ASSERT_TRUE(l->getDataLevel());
  EXPECT_EQ(l->getDataLevel()->fanChance, 100);
  EXPECT_EQ(l->getFanInterval(), 6000);
  Frames(1000 + 5000);
  ASSERT_FALSE(l->getActors().empty());
  EXPECT_TRUE(l->getFans().empty());
  Frames(1020);
  const size_t first = l->getFans().size();
  EXPECT_GE(first, 1u);
  EXPECT_LE(first, 2u);
  EXPECT_EQ(l->getFanSlot(), int(first));
  EXPECT_EQ(l->getFanTimer(), l->getFanInterval() - 20);
  // Many intervals later: a pair added to seven makes nine at most.
  size_t most = 0;
  for (int t = 0; t < 50000 && !l->isLevelEnding(); t += 200) {
    Frames(200);
    most = std::max(most, l->getFans().size());
  }
  EXPECT_GT(most, first);
  EXPECT_LE(most, 9u);
}

// Each fan that comes stands one slot (75 game units) further left along
// the row than the one before, and the eleventh stands where the first did
// (the scenery gives the row's start in pixels).
TEST_F(BonusLevelTest, FansTakeTheTenSlotsOfTheirRowInTurn) {
  clsBonusLevel2* l = Bonus<clsBonusLevel2>(0, 1);
  ASSERT_TRUE(l);
  const dtSceneries& scenery = g->getLocationData()->scenery;
  std::vector<float> row;
  for (int t = 0; t < 120000 && row.size() < 12 && !l->isLevelEnding(); t += 200) {
    Frames(200);
    // The fans that came are let go, so that more come.
    while (!l->getFans().empty()) {
      clsSceneFan* fan = l->getFans().front();
      row.push_back(fan->getLastX());
      l->removeFan(fan);
    }
  }
  ASSERT_GE(row.size(), 12u);
  for (size_t k = 0; k < row.size(); ++k) {
    EXPECT_EQ(row[k], float(scenery.fanX - int(k % 10) * TGameUnit(75))) << k;
  }
}

// The drinks rule: an actor that waits for a drink until its patience runs
// out ends the drinks and the fans rounds at once, lost (the score card
// still judges the score); the critics round has no such rule. The moment
// the patience runs out is the only one it reads exactly 0, so the round is
// told of that moment.
TEST_F(BonusLevelTest, AnActorOutOfPatienceForADrinkEndsTheDrinksAndFansRoundsLost) {
  struct Case {
    const char* round;
    int location, bonus;
    bool endsEarly;
  };
  for (const Case& c : {Case{"drinks", 0, 0, true}, Case{"fans", 0, 1, true}, Case{"critics", 1, 0, false}}) {
    SCOPED_TRACE(c.round);
    clsBonusLevel* l = Bonus<clsBonusLevel>(c.location, c.bonus);
    ASSERT_TRUE(l);
    Frames(1000);
    // Actors walk in; one of them is made to ask for a drink and to run
    // out of patience fast.
    for (int t = 0; t < 20000 && l->getActors().empty(); t += 100) Frames(100);
    ASSERT_FALSE(l->getActors().empty());
    clsSceneActor* actor = l->getActors().front();
    for (int t = 0; t < 20000 && actor->getState() == clsSceneActor::STATE_OUTSIDE; t += 100) Frames(100);
    actor->forceAskForDrink();
    ASSERT_EQ(actor->getState(), clsSceneActor::STATE_DRINK);
    actor->setPatienceRate(1000.0f);
    Frames(2000);
    EXPECT_EQ(l->isLevelEnding(), c.endsEarly);
    EXPECT_GT(l->getTimeLeft(), 0) << "the clock has not run out";
  }
}

// The round is won when its time runs out at the goal or above (a critics
// round, which nothing else ends early).
TEST_F(BonusLevelTest, TheRoundEndsWonFromTheGoalUp) {
  const struct {
    int offset;
    bool won;
  } cases[] = {{-1, false}, {0, true}, {1, true}};
  for (const auto& c : cases) {
    clsBonusLevel3* l = Bonus<clsBonusLevel3>(1, 0);
    ASSERT_TRUE(l);
    // The summary's second, then all but the round's last 100 ms.
    Frames(1000);
    Frames(l->getDuration() - 100, 500);
    ASSERT_FALSE(l->isLevelEnding());
    Result().score = clsLevel::getLevelGoal() + c.offset;
    Frames(120);
    ASSERT_TRUE(l->isLevelEnding()) << c.offset;
    ASSERT_TRUE(l->getDorov()->isEndLevel());
    EXPECT_EQ(l->getDorov()->getCurrentAnimation(),
              c.won ? clsSceneDorov::ANIMATION_WIN : clsSceneDorov::ANIMATION_LOSE)
        << c.offset;
  }
}

TEST_F(BonusLevelTest, EscapeOpensThePauseScreenOnlyPastTwoSecondsOfTheRound) {
  clsBonusLevel1* l = Bonus<clsBonusLevel1>(0, 0);
  ASSERT_TRUE(l);
  QL51::TGameState::GetInstance()->SetState("pause", "0");
  auto escape = [&] {
    TakeScripts();
    l->onKeyDown(27, 0);
    return TakeScripts() == Lines{"DoModal scripts/pause.lua"};
  };
  EXPECT_FALSE(escape());
  Frames(2000);
  EXPECT_FALSE(escape()) << "at two seconds";
  Frames(20);
  EXPECT_TRUE(escape()) << "past two seconds";
}

// The developer's W ends a bonus round as its time running out would: with
// the goal score, through the bonus card, at the next update.
TEST_F(BonusLevelTest, TheDeveloperKeyWEndsTheRoundWithTheGoalThroughTheBonusCard) {
  clsBonusLevel1* l = Bonus<clsBonusLevel1>(0, 0);
  ASSERT_TRUE(l);
  Frames(1000);
  TakeScripts();
  QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "1");
  l->onKeyDown('W', 0);
  QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "0");
  EXPECT_TRUE(TakeScripts().empty()) << "nothing opens at the key";
  EXPECT_EQ(Result().score, clsLevel::getLevelGoal());
  EXPECT_EQ(l->getTimeLeft(), 0);
  Frames(20);
  EXPECT_TRUE(l->isLevelEnding());
  Frames(3000);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/score_card_bonus.lua"});
}

// A round of no duration: a line, a full bar, no division, and the round is
// over at its first frame that advances time.
TEST_F(BonusLevelTest, ARoundWithoutDurationEndsAtOnceWithAFullBar) {
  g->loadBonusLevelSettings(0);
  DebugCapture log;
  std::unique_ptr<clsBonusLevel1> l(new clsBonusLevel1(g, 0, 0));
  EXPECT_EQ(log.Count("bonus level 0: its duration is 0 ms; the round ends at its first frame"), 1u) << log.Text();
  EXPECT_FLOAT_EQ(l->playedShare(), 1.0f);
  l->onStart();
  for (int t = 0; t < 1040; t += 20) l->update(20);
  EXPECT_TRUE(l->isLevelEnding());
  EXPECT_FLOAT_EQ(l->playedShare(), 1.0f);
  std::unique_ptr<clsBonusLevel2> negative(new clsBonusLevel2(g, -5, 0));
  EXPECT_FLOAT_EQ(negative->playedShare(), 1.0f);
  l.reset();
  negative.reset();
  g->loadLocationSettings(0);
}

// With the cheat mode on, each kind of level answers its own developer keys
// only: the story level's fans, critics and ends, the round's W and E
// (which end the round at once instead of opening the story's card), the
// store's money; the end of the game none.
TEST_F(BonusLevelTest, EachKindOfLevelAnswersItsOwnDeveloperKeysOnly) {
  enum Kind { kStory, kRound, kEndGame, kStore };
  struct Case {
    Kind kind;
    char key;
    int critics;           // on the floor afterwards
    const char* script;    // run at once, "" for none
    const char* endState;  // reported, "" for none
    int timeLeft;          // a round's, -1 where there is none
    int money;             // the store's, -1 where there is none
  };
  const Case cases[] = {
      {kStory, 'C', 1, "", "", -1, -1},
      {kStory, 'W', 0, "DoModal scripts/score_card.lua", "EndState=1", -1, -1},
      {kStory, 'L', 0, "DoModal scripts/score_card.lua", "EndState=2", -1, -1},
      {kStory, 'M', 0, "", "", -1, -1},
      {kRound, 'C', 0, "", "", 90000, -1},
      {kRound, 'W', 0, "", "", 0, -1},
      {kRound, 'E', 0, "", "", 0, -1},
      {kRound, 'L', 0, "", "", 90000, -1},
      {kEndGame, 'C', 0, "", "", -1, -1},
      {kEndGame, 'W', 0, "", "", -1, -1},
      {kEndGame, 'L', 0, "", "", -1, -1},
      {kStore, 'C', 0, "", "", -1, 0},
      {kStore, 'W', 0, "", "", -1, 0},
      {kStore, 'M', 0, "", "", -1, 500},
  };
  QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " in kind " + std::to_string(c.kind));
    clsLevel* l = nullptr;
    switch (c.kind) {
      case kStory:
        l = Make(2);
        l->onStart();
        break;
      case kRound:
        l = Bonus<clsBonusLevel1>(0, 0);
        break;
      case kEndGame:
        g->createEndGameLevel();
        g->continueCreateLevel();
        g->update(-1);
        l = dynamic_cast<clsEndGameLevel*>(g->getLevelObject());
        if (l) l->onStart();
        break;
      case kStore:
        level.reset();
        g->levelIndex = 0;
        level.reset(l = new clsStore(g, 0));
        l->onStart();
        break;
    }
    ASSERT_TRUE(l);
    const int goal = clsLevel::getLevelGoal();
    TakeScripts();
    States().clear();
    l->onKeyDown(c.key, 0);
    EXPECT_EQ(l->getCritics().size(), size_t(c.critics));
    // A story level ended by its own end opens its card at the game's next
    // frame.
    if (c.kind == kStory && *c.script) {
      EXPECT_TRUE(l->isOver());
      g->update(-1);
      l = nullptr;
    }
    const std::vector<std::string> scripts = TakeScripts();
    EXPECT_EQ(scripts.empty() ? std::string() : scripts.front(), c.script);
    if (*c.endState) {
      EXPECT_TRUE(Reported(c.endState));
    } else {
      EXPECT_FALSE(Reported("EndState=1") || Reported("EndState=0") || Reported("EndState=2"));
    }
    if (c.timeLeft >= 0) {
      EXPECT_EQ(static_cast<clsBonusLevel*>(l)->getTimeLeft(), c.timeLeft);
    }
    if (c.kind == kRound && c.key == 'W') {
      EXPECT_EQ(clsLevel::getLevelScore(), goal);
    }
    if (c.money >= 0) {
      EXPECT_EQ(static_cast<clsStore*>(l)->getMoney(), c.money);
    }
    // Each kind's level goes before the next row makes its own.
    level.reset();
    g->leaveLevel();
    g->loadLocationSettings(0);
  }
  QL51::TPlatform::SetConfig(QL51::TPlatform::kCheatMode, "0");
}

}  // namespace
}  // namespace zvtest
