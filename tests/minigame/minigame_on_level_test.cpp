// The mini-games over the real level of the sample location: an actress
// seated for a mini-game opens the hair game 500 ms after nothing is held,
// the floor runs beneath it, and her perfect look is booked by the level
// (event 23), raises her hearts by two and lets the level open the next one.
#include <gtest/gtest.h>

#include <string>

#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame_fixture.h"

namespace {

class MinigameOnLevelTest : public zvtest::MinigameFixture {
 protected:
  void SetUp() override {
    MinigameFixture::SetUp();
    // The level opens its screens from its frame; outside the game's UI
    // coroutine a screen is pushed without waiting for it to close.
    ASSERT_TRUE(Lua("function SWT_TRACE() end\n"
                    "function DoModal(path) PushModal(path) ReadFile(path) DoFitToChildren() end"));
    // The real level takes the double's place.
    level.reset();
    for (const dtRoles& role : game->dataRoles) game->getPlayer()->setActorForRol(role.id, role.actorId);
    game->getPlayer()->setTutorialMinigame(true);
    game->levelIndex = 1;
    // Without the level's own lesson, which is not under test here.
    game->getLocationData()->levels[1].tutorial = swtString();
    floor.reset(new clsLevel(game, 1, false));
    ASSERT_FALSE(floor->isRefused());
    game->level = floor.get();
    floor->onStart();
  }
  // The level's frames of 20 ms, past its goal summary, which is closed.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 20) {
      floor->update(20);
      if (TopModal() == "goal_summary") {
        ASSERT_TRUE(Lua("PopModal('goal_summary')"));
      }
    }
  }
  void TearDown() override {
    clsActorMinigameSeats::female = clsActorMinigameSeats::male = clsActorMinigameSeats::wardrobe = nullptr;
    game->level = nullptr;
    floor.reset();
    MinigameFixture::TearDown();
  }
  clsSceneActor* ActorOfGenre(int genre) {
    for (clsSceneActor* actor : floor->getActors()) {
      if (actor->getDataActor() && actor->getDataActor()->genre == genre) return actor;
    }
    return nullptr;
  }

  std::unique_ptr<clsLevel> floor;
};

TEST_F(MinigameOnLevelTest, TheLevelOpensTheGameHalfASecondAfterTheSeatAndBooksAPerfectLook) {
  EXPECT_EQ(clsMinigameLevel::current(), static_cast<clsMinigameLevel*>(floor.get()));
  clsSceneActor* actress = ActorOfGenre(0);
  ASSERT_TRUE(actress);
  // The actress took her offer at a hair station as the level began; the
  // floor stands still for the goal summary's second, then counts 500 ms.
  wndMinigameFemale::currentActor = actress;
  wndMinigameFemale::hairStationMode = true;
  floor->activateMinigame();
  Run(1000 + 480);
  EXPECT_FALSE(floor->isMinigameOpen()) << "not before 500 ms";
  Run(40);
  EXPECT_TRUE(floor->isMinigameOpen());
  FramesUntil([&] { return TopModal() == "minigame_female"; }, 20);
  ASSERT_EQ(TopModal(), "minigame_female");
  wndMinigameFemale* screen = Screen<wndMinigameFemale>("wndMinigameFemale");
  ASSERT_TRUE(screen);
  // The floor keeps running beneath the screen.
  const int before = floor->getPlayTime();
  Frames(10, 50);
  EXPECT_GE(floor->getPlayTime() - before, 400);
  // A second seat waits while the screen is open.
  clsSceneActor* actor = ActorOfGenre(1);
  if (actor) {
    wndMinigameMale::currentActor = actor;
    floor->update(600);
    EXPECT_NE(TopModal(), "minigame_male");
    wndMinigameMale::currentActor = nullptr;
  }
  const int score = clsLevel::getLevelScore();
  actress->setHearts(1.5f);
  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(" + std::to_string(screen->getWantedHair()) + ") gfn_minigameFemaleRight(" +
                  std::to_string(screen->getWantedHairColor()) + ")"));
  ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
  EXPECT_EQ(floor->getLastScoreEvent().id, 23);
  EXPECT_GT(clsLevel::getLevelScore(), score);
  EXPECT_EQ(actress->getHalfHearts(), 7);
  FramesUntil([&] { return !floor->isMinigameOpen(); }, 200);
  EXPECT_FALSE(floor->isMinigameOpen());
  Frames(2, 50);
  EXPECT_NE(TopModal(), "minigame_female");
  EXPECT_EQ(wndMinigameFemale::currentActor, nullptr);
}

TEST_F(MinigameOnLevelTest, TheFirstMinigameStartsItsLessonOncePerProfile) {
  clsLevel::tutorialMinigame = swtString("tutorial/location1_level1.txt");
  game->getPlayer()->setTutorialMinigame(false);
  floor->activateMinigame();
  EXPECT_TRUE(floor->getLesson(eTutorialLesson::MINIGAME));
  EXPECT_TRUE(game->getPlayer()->getTutorialMinigame());
  const clsTutorialLevel* lesson = floor->getLesson(eTutorialLesson::MINIGAME);
  floor->activateMinigame();
  EXPECT_EQ(floor->getLesson(eTutorialLesson::MINIGAME), lesson);
  clsLevel::tutorialMinigame = swtString();
}

}  // namespace
