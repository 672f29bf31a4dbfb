// The level built from the sample data and driven frame by frame: what it
// builds, the goal summary, actors walking in, the fan and critic timers,
// the metrics it reports, the result at the goal's edges, the cancelled end,
// and the store's floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object_list.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_hungryman.h"
#include "razu5/display/swt_sprite.h"
#include "gui/wnd_goal_summary.h"
#include "razu5/math/units.h"
#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

using Lines = std::vector<std::string>;

TEST_F(LevelTest, TheFirstLevelIsBuiltFromTheSampleDataAndRegistersItself) {
  clsLevel* l = Make(0);
  ASSERT_FALSE(l->isRefused());
  EXPECT_EQ(clsActorLevel::current(), static_cast<clsActorLevel*>(l));
  EXPECT_EQ(clsFloorLevel::current(), static_cast<clsFloorLevel*>(l));
  // Two scenes of two roles each; role 1 plays in both, by one performer.
  ASSERT_EQ(l->getActors().size(), 4u);
  EXPECT_EQ(l->getCast().size(), 3u);
  EXPECT_EQ(l->getActors()[0]->getAssignedSceneId(), 1);
  EXPECT_EQ(l->getActors()[3]->getAssignedSceneId(), 2);
  for (clsSceneActor* actor : l->getActors()) EXPECT_EQ(actor->getState(), clsSceneActor::STATE_OUTSIDE);
  EXPECT_TRUE(l->getSceneSet());
  EXPECT_TRUE(l->getCamera());
  EXPECT_TRUE(l->getHungryman());
  EXPECT_EQ(l->getActorChairs().size(), 3u);
  EXPECT_EQ(l->getStarChairs().size(), 1u);
  EXPECT_EQ(l->getWaitChairs().size(), 2u);
  EXPECT_EQ(l->hairStationCount() + l->wardrobesCount() + l->makeupStationCount(), 3);
  // "scripts" count 2 of three placements, coloured 0 and 1 in order.
  ASSERT_EQ(l->getScripts().size(), 2u);
  EXPECT_EQ(l->getScripts()[0]->getColor(), g->getDataColor(0));
  EXPECT_EQ(l->getScripts()[1]->getColor(), g->getDataColor(1));
  EXPECT_EQ(l->getProps().size(), 4u);
  EXPECT_EQ(l->getMakers().size(), 3u);
  ASSERT_TRUE(l->getSlateText());
  EXPECT_EQ(clsLevel::getLevelGoal(), 400);
  EXPECT_EQ(clsLevel::getLevelExpert(), 700);
  // Every station of the floor has its place, and the place holds the
  // station's actor as the station sees it.
  clsFurniture* chair = l->getActorChairs().front();
  clsSceneActor* actor = l->getActors().front();
  actor->gotoChair(int(chair->getX()), int(chair->getY()));
  actor->setCurrentPlace(l->placeOf(chair));
  EXPECT_EQ(l->actorOf(chair->getActor()), actor);
  EXPECT_EQ(l->stationActorOf(actor)->getCurrentPlace(), chair);
  // An actor in a mini-game's seat goes with the level, and the seat with it.
  clsActorMinigameSeats::female = actor;
  level.reset();
  EXPECT_EQ(clsActorMinigameSeats::female, nullptr);
}

TEST_F(LevelTest, ConstructionAndStartReportTheLevelsMetrics) {
  clsLevel* l = Make(2);
  for (const char* line : {"EndState=-1", "LevelNumber=3", "PlayTime=restart", "PlayTime=1", "SceneCount=3",
                           "ActorCount=7", "TutorialEnd=-1", "CustomerHeart_0=0", "CustomerHeart_5=0", "Color_2=0",
                           "Color_5=0", "TwoHand=0", "Queuing=0", "Multitask=0", "StoryModeSessionTime=1"}) {
    EXPECT_TRUE(Reported(line)) << line;
  }
  States().clear();
  l->onStart();
  // The start block carries location × 10 + level.
  const Lines block{"begin-status=LevelStarted", "add-value=2", "end-status=LevelStarted"};
  ASSERT_GE(States().size(), 3u);
  EXPECT_EQ(Lines(States().begin(), States().begin() + 3), block);
}

TEST_F(LevelTest, TheGoalSummaryOpensAfterASecondAndHoldsTheFloorUntilThen) {
  clsLevel* l = Make(0);
  l->onStart();
  // Without its tutorial, which would hold the actors back.
  l->skipTutorialButton();
  EXPECT_TRUE(screen->Called("buttons 0"));
  EXPECT_TRUE(screen->Called("goal 400"));
  EXPECT_TRUE(screen->Called("scenes 2"));
  EXPECT_TRUE(screen->Called("scene 1"));
  ASSERT_TRUE(l->getSlateText());
  TakeScripts();
  Run(980);
  EXPECT_TRUE(TakeScripts().empty());
  // The actor timer was started, but the floor stands still.
  EXPECT_EQ(l->getActorEnterTimer(), 1000);
  EXPECT_EQ(l->getActorsEntered(), 0);
  l->update(20);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/goal_summary.lua"});
  EXPECT_TRUE(screen->Called("buttons 1"));
  EXPECT_EQ(l->getActorEnterTimer(), 1000);
  // A third of "delayfornewactor" while fewer actors came than chairs.
  Run(1000);
  EXPECT_EQ(l->getActorsEntered(), 1);
  EXPECT_NE(l->getActors()[0]->getState(), clsSceneActor::STATE_OUTSIDE);
  EXPECT_EQ(l->getActors()[1]->getState(), clsSceneActor::STATE_OUTSIDE);
  // The free star chair sets the timer last: against its one chair, the
  // whole delay.
  l->update(20);
  EXPECT_EQ(l->getActorEnterTimer(), 3000);
  Run(3000);
  EXPECT_EQ(l->getActorsEntered(), 2);
  // The second actor of role 1 waits outside while the first is inside.
  Run(6100);
  EXPECT_EQ(l->getActorsEntered(), 3);
  EXPECT_EQ(l->getActors()[2]->getState(), clsSceneActor::STATE_OUTSIDE);
  EXPECT_NE(l->getActors()[3]->getState(), clsSceneActor::STATE_OUTSIDE);
}

// The summary's pictures that are not its script's are decoded ahead as the
// level starts, while its floor stands still: the level's summary picture
// and its location's judge, by the names the summary shows them by; nothing
// else, and again at the next start once taken.
TEST_F(LevelTest, TheLevelsStartReadsAheadThePicturesItsSummaryShows) {
  // The art, as the start-up makes it known.
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  assets->assignAssetForGame("Spindrell");
  const size_t each[] = {PictureBytes({"summary_level1"}), PictureBytes({"judge_grandmma_intro"})};
  ASSERT_GT(each[0], 0u);
  ASSERT_GT(each[1], 0u);
  for (int time = 0; time < 2; ++time) {
    clsLevel* l = Make(0);
    EXPECT_EQ(std::string(wndGoalSummary::summaryPicture().get_utf8()), "summary_level1");
    EXPECT_EQ(std::string(wndGoalSummary::judgePicture().get_utf8()), "judge_grandmma_intro");
    EXPECT_EQ(BytesReadAheadBy([&] { l->onStart(); }), each[0] + each[1]) << "start " << time;
    // Building the level reads nothing ahead, nor do its frames.
    EXPECT_EQ(BytesReadAheadBy([&] { Make(0); }), 0u);
    EXPECT_EQ(BytesReadAheadBy([&] { Run(1000); }), 0u);
  }
}

// A level left before its goal summary opened lets the summary's pictures it
// read ahead go: nobody would take them. The second start as the first.
TEST_F(LevelTest, ALevelLeftBeforeItsSummaryLetsThePicturesItReadAheadGo) {
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  assets->assignAssetForGame("Spindrell");
  const size_t both = PictureBytes({"summary_level1", "judge_grandmma_intro"});
  ASSERT_GT(both, 0u);
  for (int time = 0; time < 2; ++time) {
    Make(0)->onStart();
    QL51::TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(QL51::TPictureReadAhead::HeldBytes(), both) << "start " << time;
    level.reset();
    QL51::TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(QL51::TPictureReadAhead::HeldBytes(), 0u) << "left " << time;
  }
}

// While the floor stands still (the goal summary waits, a lesson speaks) a
// bubble opened then shows its wish, as it does from its first frame.
TEST_F(LevelTest, ABubbleOpenedWhileTheFloorStandsStillShowsItsWish) {
  clsLevel* l = Make(0);
  l->onStart();
  clsSceneHungryman* cameraMan = l->getHungryman();
  ASSERT_TRUE(cameraMan);
  cameraMan->showDialog(TGameUnit(30), TGameUnit(-47), swtString("item_sandwich"), false);
  ASSERT_TRUE(cameraMan->getBubbleContent());
  EXPECT_TRUE(cameraMan->getBubbleContent()->isVisible());
  Run(500);
  EXPECT_EQ(l->getPlayTime(), 500) << "the goal summary holds the floor";
  EXPECT_TRUE(cameraMan->getBubbleContent()->isVisible());
}

// While the star actor sits in her chair the other actors come in at the
// level's delay, once as many came as the chairs hold: a chair freed then
// takes its next actor after the whole "delayfornewactor", not a third.
TEST_F(LevelTest, WhileTheStarActorSitsActorsComeInAtTheLevelsDelay) {
  // The first level, its first scene's first role played by a star, who
  // comes in first.
  const int kLevel = 0;
  dtLevel& data = g->getLocationData()->levels[kLevel];
  ASSERT_FALSE(data.scenes.empty());
  ASSERT_TRUE(data.scenes[0].scene && !data.scenes[0].scene->roles.empty());
  data.starActor = true;
  data.starActorSceneId = data.scenes[0].id;
  data.starActorRoleId = data.scenes[0].scene->roles[0].id;
  data.starActorOutActorNumber = 0;
  const int delay = data.delayForNewActor;
  ASSERT_GT(delay, 100);
  clsLevel* l = Make(kLevel);
  l->onStart();
  l->skipTutorialButton();
  ASSERT_FALSE(l->getStarChairs().empty());
  auto runUntil = [&](const std::function<bool()>& done, int ms) {
    for (int t = 0; t < ms && !done(); t += 20) l->update(20);
    return done();
  };
  auto star = [&]() -> clsSceneActor* {
    for (clsSceneActor* actor : l->getActors()) {
      if (actor->isStarActor()) return actor;
    }
    return nullptr;
  };
  ASSERT_NE(star(), nullptr);
  // The star sits, and as many actors came as the actor chairs hold.
  ASSERT_TRUE(runUntil(
      [&] { return star()->getCurrentPlace() && l->getActorsEntered() >= int(l->getActorChairs().size()); },
      60000));
  // A chair is free: an actor leaves hers for the wardrobe if none is.
  auto freeChair = [&] {
    return std::any_of(l->getActorChairs().begin(), l->getActorChairs().end(),
                       [](clsFurniture* c) { return c->isFreeToUse(); });
  };
  if (!freeChair()) {
    for (clsSceneActor* actor : l->getActors()) {
      if (actor->isStarActor() || actor->getState() != clsSceneActor::STATE_SCRIPT) continue;
      actor->setState(clsSceneActor::STATE_WARDROBE);
      actor->setCurrentPlace(l->placeOf(l->getWardrobes().front()));
      break;
    }
  }
  ASSERT_TRUE(freeChair());
  // The wait the level sets for the next actor, over two delays.
  int longest = 0;
  for (int t = 0; t < 2 * delay; t += 20) {
    l->update(20);
    longest = std::max(longest, l->getActorEnterTimer());
  }
  ASSERT_NE(star()->getCurrentPlace(), nullptr) << "the star sits on";
  EXPECT_EQ(longest, delay) << "actors come in at a third of the delay while the star sits";
}

TEST_F(LevelTest, ADelayForNewActorsBelowThreeMillisecondsStillLetsThemIn) {
  // 0 is what a level that gives no delay has.
  for (int delay : {0, 1, 2}) {
    SCOPED_TRACE(delay);
    g->getLocationData()->levels[0].delayForNewActor = delay;
    clsLevel* l = Make(0);
    l->onStart();
    l->skipTutorialButton();
    Run(1000 + 200);
    EXPECT_EQ(l->getActorsEntered(), 3) << "one a frame while chairs are free";
  }
}

TEST_F(LevelTest, AHungryManWithoutSpotsStandsAtHisSceneryPlace) {
  dtSceneriesCharacters& hungryman = g->getLocationData()->scenery.hungryman;
  hungryman.points.clear();
  DebugCapture log;
  clsLevel* l = Make(0);
  EXPECT_EQ(log.Count("gives the hungry man no spot"), 1u) << log.Text();
  // The reader gave the place in pixels already.
  EXPECT_EQ(l->getHungryman()->getLastX(), float(hungryman.x));
  EXPECT_EQ(l->getHungryman()->getLastY(), float(hungryman.y));
  EXPECT_NE(l->getHungryman()->getLastY(), 0.0f) << "not under the HUD";
}

TEST_F(LevelTest, OnTheThirdLevelTheFanTimerRunsReloadsAndBringsAFanWhenItsChanceFallsAndCriticsWaitForTheirScene) {
  // A chance that always falls, and no lesson calling fans of its own.
  g->getLocationData()->levels[2].fanChance = 100;
  clsLevel* l = Make(2);
  ASSERT_FALSE(l->isRefused());
  l->onStart();
  l->skipTutorialButton();
  EXPECT_EQ(l->getFanTimer(), 30000);
  EXPECT_EQ(l->getFanInterval(), 30000);
  Run(1000);
  Run(10000);
  EXPECT_EQ(l->getFanTimer(), 20000);
  EXPECT_TRUE(l->getFans().empty());
  Run(20000);
  EXPECT_EQ(l->getFanTimer(), 30000);
  EXPECT_EQ(l->getFans().size(), 1u) << "a fan for one of the seated actors";
  // Outside the season finale critics have no timer.
  EXPECT_EQ(l->getCriticTimer(), 0);
  EXPECT_EQ(l->getCriticInterval(), 0);
}

TEST_F(LevelTest, ACancelledLevelEndsLostWithNothingScored) {
  clsLevel* l = Make(0);
  l->onStart();
  // Without its tutorial, whose first panel holds the floor.
  l->skipTutorialButton();
  Run(1100);
  ASSERT_TRUE(l->selectScoreEvent(eScoreEvents(6), 1.0f, -1));
  ASSERT_EQ(clsLevel::getLevelScore(), 200);
  // Aunt Dodir, angry and left alone, shuts the studio: she cancels the
  // level, and the studio closes once her shutdown has played.
  l->getAuntDodir()->setAngry();
  for (int t = 0; t < 120000 && !l->isLevelCancelled(); t += 20) l->update(20);
  ASSERT_TRUE(l->isLevelCancelled());
  EXPECT_EQ(clsLevel::getLevelScore(), 0);
  EXPECT_EQ(clsLevel::getLevelScoreScenesLostCount(), 1);
  States().clear();
  TakeScripts();
  for (int t = 0; t < 10000 && !screen->Called("shutdown"); t += 20) l->update(20);
  EXPECT_TRUE(screen->Called("shutdown"));
  Run(980);
  EXPECT_FALSE(Reported("EndState=2"));
  l->update(20);
  EXPECT_TRUE(Reported("EndState=2"));
  EXPECT_TRUE(Reported("ScoreEarned=0"));
  EXPECT_EQ(clsLevel::getLevelScore(), 0);
  // The card says who ended it.
  EXPECT_TRUE(g->getLevelResult().cancelled);
  // The score card's rows add up to nothing.
  EXPECT_EQ(clsLevel::getLevelScoreScenesShots() + clsLevel::getLevelScoreExtras() +
                clsLevel::getLevelScoreScenesLost() + clsLevel::getLevelScoreChaining(),
            0);
  g->update(-1);
  EXPECT_EQ(TakeScripts(), Lines{"DoModal scripts/score_card.lua"});
}

// A level whose cast has gone home before its first scene: nothing is left
// to film, so it ends at its first frame on the score it holds.
class EmptyLevel : public clsLevel {
 public:
  using clsLevel::clsLevel;
  void SendEveryoneHome() {
    for (clsSceneActor* actor : mActors) actor->prepareToDelete();
    mActors.clear();
  }
};

// The result at the end of a level at the scores around its goal (400) and
// expert goal (700): reaching either counts, one point short does not.
TEST_F(LevelTest, TheEndResultComesFromTheScoreAtTheGoalAndTheExpertGoal) {
  const struct {
    int score;
    int endState;
  } cases[] = {{399, 2}, {400, 1}, {699, 1}, {700, 0}};
  for (const auto& c : cases) {
    EmptyLevel* l = Make<EmptyLevel>(0);
    l->SendEveryoneHome();
    g->getLevelResult().score = c.score;
    States().clear();
    screen->calls.clear();
    l->update(20);
    ASSERT_TRUE(l->isLevelEnding()) << c.score;
    // The heroine cheers or sulks, and the floor flashes for a win.
    EXPECT_EQ(screen->Called("flash"), c.endState < 2) << c.score;
    l->update(20);
    EXPECT_EQ(l->getDorov()->getCurrentAnimation(),
              c.endState < 2 ? clsSceneDorov::ANIMATION_WIN : clsSceneDorov::ANIMATION_LOSE)
        << c.score;
    Run(5000);
    EXPECT_TRUE(Reported("EndState=" + std::to_string(c.endState))) << c.score;
    EXPECT_TRUE(Reported("ScoreEarned=" + std::to_string(c.score))) << c.score;
  }
}

// Going to the background pauses the level until the game comes back; the
// pause dialog opens over it only while it is played, and each time. Once
// it is over (its end under way, its card on the way) and on the store's
// floor there is no dialog.
TEST_F(LevelTest, TheBackgroundOpensThePauseDialogOnlyOverALevelBeingPlayed) {
  QL51::TGameState::GetInstance()->SetState("pause", "0");
  auto opens = [&](clsLevel* l) {
    TakeScripts();
    l->onPause(true);
    EXPECT_TRUE(l->isPaused());
    const bool opened = TakeScripts() == Lines{"DoModal scripts/pause.lua"};
    l->onPause(false);
    EXPECT_FALSE(l->isPaused());
    return opened;
  };
  clsLevel* played = Make(0);
  played->onStart();
  EXPECT_TRUE(opens(played)) << "played";
  EXPECT_TRUE(opens(played)) << "played, a second time";
  EmptyLevel* over = Make<EmptyLevel>(0);
  over->SendEveryoneHome();
  over->update(20);
  ASSERT_TRUE(over->isOver());
  EXPECT_FALSE(opens(over)) << "over";
  EXPECT_FALSE(opens(Make(1, true))) << "the store's floor";
}

TEST_F(LevelTest, TheStoreModeBuildsTheFloorAsTheStoreShowsIt) {
  clsLevel* l = Make(1, true);
  ASSERT_FALSE(l->isRefused());
  EXPECT_TRUE(l->isStoreMode());
  EXPECT_TRUE(l->getActors().empty());
  EXPECT_TRUE(l->getWaitChairs().empty());
  EXPECT_TRUE(l->getProps().empty());
  EXPECT_TRUE(l->getScripts().empty());
  // Of the items only upgrades: the food maker.
  ASSERT_EQ(l->getMakers().size(), 1u);
  EXPECT_EQ(l->getMakers()[0]->itemMakeType(), SCENE_ITEM_FOOD);
  EXPECT_TRUE(l->getSceneSet());
  EXPECT_EQ(l->getHungryman()->getState(), clsSceneHungryman::STATE_IDLE);
  // A hire bought in the store serves exactly one level.
  clsLevel::HELPER_COOK_ENABLE = true;
  Make(1);
  EXPECT_FALSE(clsLevel::HELPER_COOK_ENABLE);
}

}  // namespace
}  // namespace zvtest
