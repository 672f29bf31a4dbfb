// The first level played to its end: served through the floor it is won,
// left alone it is lost (its first lost scene leaves Aunt Dodir angry, and
// with nobody to calm her she shuts the studio), and either way a fixed seed
// plays it the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "razu5/display/swt_display_object.h"
#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

struct Outcome {
  int score = 0;
  int playTime = 0;
  int scenesShot = 0;
  bool ended = false;
  // Aunt Dodir's state once the frame in which the first scene was lost is
  // over (-1: no scene was lost).
  int directorAfterLoss = -1;
  bool operator==(const Outcome& o) const {
    return score == o.score && playTime == o.playTime && scenesShot == o.scenesShot && ended == o.ended &&
           directorAfterLoss == o.directorAfterLoss;
  }
};

class LevelPlayTest : public LevelTest {
 protected:
  // Plays a level of the sample location (the first by default) under the
  // seed until the score card is asked for or twenty minutes of level time
  // have passed; `eachFrame` looks at the floor after every frame.
  template <typename Look = void (*)(clsLevel&)>
  Outcome Play(bool serve, unsigned seed, int index = 0, Look eachFrame = [](clsLevel&) {}) {
    std::srand(seed);
    clsLevel* l = Make(index);
    States().clear();
    TakeScripts();
    l->onStart();
    // The player skips the first level's tutorial.
    l->skipTutorialButton();
    FloorPlayer player(*l, serve);
    const int kStep = 40;
    Outcome outcome;
    for (int t = 0; t < 20 * 60 * 1000; t += kStep) {
      player.Step();
      l->update(kStep);
      eachFrame(*l);
      if (outcome.directorAfterLoss == -1 && clsLevel::getLevelScoreScenesLostCount() > 0) {
        outcome.directorAfterLoss = l->getAuntDodir()->getState();
      }
      if (Reported("ScoreEarned=" + std::to_string(clsLevel::getLevelScore()))) {
        outcome.ended = true;
        break;
      }
    }
    outcome.score = clsLevel::getLevelScore();
    outcome.playTime = l->getPlayTime();
    outcome.scenesShot = clsLevel::getLevelScoreScenesShotsCount();
    return outcome;
  }
};

TEST_F(LevelPlayTest, ServingEveryActorWinsTheFirstLevelTheSameWayEachTime) {
  const Outcome first = Play(true, 11);
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.scenesShot, 2);
  EXPECT_GE(first.score, clsLevel::getLevelGoal());
  EXPECT_TRUE(Reported("EndState=" + std::to_string(first.score >= clsLevel::getLevelExpert() ? 0 : 1)));
  EXPECT_TRUE(level->isGoalReached());
  // The map plays the next level's unlock when it opens again.
  EXPECT_TRUE(g->getPlayer()->getUnlockNextLevel());
  EXPECT_TRUE(screen->Called("flash"));
  // The cast lined up for the win, each whole figure under the bar over the
  // floor (64 pixels of the 720), arms raised a little above its head.
  for (clsSceneActor* actor : level->getCast()) {
    EXPECT_EQ(actor->getState(), clsSceneActor::STATE_END_LEVEL);
    const swtDisplayObject* figure = actor->getReference();
    ASSERT_TRUE(figure);
    EXPECT_GT(actor->getLastY() - figure->getHeight() * figure->getScaleY() * 0.5f - 10.0f, 64.0f) << actor->getLastY();
  }
  g->update(-1);
  EXPECT_TRUE(Ran(TakeScripts(), "DoModal scripts/score_card.lua"));
  EXPECT_EQ(Play(true, 11), first);
}

TEST_F(LevelPlayTest, LeftAloneTheFirstLevelIsShutDownByAuntDodirTheSameWayEachTime) {
  const Outcome first = Play(false, 11);
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.scenesShot, 0);
  // The scene's last actor leaving ends the lost scene in the same frame;
  // she stays angry, wanting the heroine.
  EXPECT_EQ(first.directorAfterLoss, clsSceneAuntDodir::STATE_ANGRY);
  // Nobody calms her: she shuts the studio and the level is cancelled.
  EXPECT_TRUE(screen->Called("shutdown"));
  EXPECT_EQ(level->getAuntDodir()->getState(), clsSceneAuntDodir::STATE_SHUTDOWN);
  EXPECT_EQ(first.score, 0);
  EXPECT_TRUE(Reported("EndState=2"));
  EXPECT_TRUE(Reported("ScoreEarned=0"));
  EXPECT_GE(clsLevel::getLevelScoreScenesLostCount(), 1);
  EXPECT_FALSE(screen->Called("flash"));
  EXPECT_FALSE(g->getPlayer()->getUnlockNextLevel());
  g->update(-1);
  EXPECT_TRUE(Ran(TakeScripts(), "DoModal scripts/score_card.lua"));
  EXPECT_EQ(Play(false, 11), first);
}

TEST_F(LevelPlayTest, ASceneWithoutRolesIsLeftOutAndTheLevelStillEnds) {
  g->getLocationData()->levels[0].scenes[1].scene->roles.clear();
  DebugCapture log;
  const Outcome served = Play(true, 11);
  EXPECT_TRUE(served.ended);
  EXPECT_EQ(served.scenesShot, 1);
  EXPECT_TRUE(screen->Called("scenes 1"));
  EXPECT_EQ(log.Count("scene 2 has no roles; it is left out"), 1u) << log.Text();
  // Left alone, no actor would ever come to end it.
  EXPECT_TRUE(Play(false, 11).ended);
}

// The season finale of the first studio's last level: its star comes in at
// the star chair, each chair seats one actor at a time, whoever sits is
// served, and the climax scene is filmed after the three before it.
TEST_F(LevelPlayTest, TheSeasonFinaleSeatsEachActorOnAChairOfItsOwnAndIsFilmed) {
  constexpr int kFinaleLevel = 9;
  std::string fault;
  bool starSeated = false;
  auto look = [&](clsLevel& l) {
    if (!fault.empty()) return;
    std::vector<const clsActorPlace*> taken;
    for (clsSceneActor* actor : l.getActors()) {
      const clsActorPlace* place = actor->getCurrentPlace();
      const int state = actor->getState();
      // Seated at a chair, an actor wants its script there.
      if ((state == clsSceneActor::STATE_CHAIR || state == clsSceneActor::STATE_SCRIPT) &&
          (!place || (place->getPlaceKind() != SCENE_ITEM_ACTOR_CHAIR &&
                      place->getPlaceKind() != SCENE_ITEM_STAR_ACTOR_CHAIR))) {
        fault = "scene " + std::to_string(l.getCurrentSceneId()) + ": an actor waits for its script at no chair";
      }
      if (!place || place->getPlaceKind() == SCENE_ITEM_SCENE_SET) continue;
      if (std::find(taken.begin(), taken.end(), place) != taken.end()) {
        fault = "scene " + std::to_string(l.getCurrentSceneId()) + ": two actors in one place";
      }
      taken.push_back(place);
      if (actor->isStarActor() && place->getPlaceKind() == SCENE_ITEM_STAR_ACTOR_CHAIR &&
          l.getCurrentSceneId() == clsLevel::CLIMAX_SCENE_ID) {
        starSeated = true;
      }
    }
  };
  const Outcome first = Play(true, 11, kFinaleLevel, look);
  EXPECT_EQ(fault, "");
  EXPECT_TRUE(starSeated) << "the finale's star never sat on the star chair";
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.scenesShot, 4);
  EXPECT_GE(first.score, clsLevel::getLevelGoal());
  EXPECT_TRUE(g->getLevelResult().scoreSeasonFinale > 0);
}

}  // namespace
}  // namespace zvtest
