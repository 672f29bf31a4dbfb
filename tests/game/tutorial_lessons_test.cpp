// The contextual lessons: each starts the first time its situation arises
// and never again for that player profile, also after a restart; another
// profile sees it afresh.
#include <gtest/gtest.h>

#include <memory>

#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/tutorial_lessons.h"
#include "game/profile/cls_player.h"
#include "razu5/application/swt_settings.h"
#include "tutorial_fixture.h"

namespace {

class TutorialLessonsTest : public zvtest::TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    game = new gmSpindrell();
    app->setGame(game);
    app->getSettings()->createNewUser("Ann");
    const swtString file = File("<steps><step id='1'><endtutorial time='100'/></step></steps>");
    for (swtString* name : {&clsLevel::tutorialGarbage, &clsLevel::tutorialHandsFull, &clsLevel::tutorialHalfHeart,
                            &clsLevel::tutorialOnion, &clsLevel::tutorialMinigame}) {
      *name = file;
    }
  }
  void TearDown() override {
    for (swtString* name : {&clsLevel::tutorialGarbage, &clsLevel::tutorialHandsFull, &clsLevel::tutorialHalfHeart,
                            &clsLevel::tutorialOnion, &clsLevel::tutorialMinigame}) {
      *name = swtString();
    }
    TutorialTest::TearDown();
  }
  gmSpindrell* game = nullptr;
};

TEST_F(TutorialLessonsTest, EachLessonIsShownOncePerProfileAlsoAfterARestart) {
  const eTutorialLesson lessons[] = {eTutorialLesson::GARBAGE, eTutorialLesson::HANDS_FULL,
                                     eTutorialLesson::HALF_HEART, eTutorialLesson::ONION, eTutorialLesson::MINIGAME};
  {
    clsPlayer ann(game);
    for (eTutorialLesson lesson : lessons) {
      std::unique_ptr<clsTutorialLevel> first = startTutorialLesson(lesson, &ann, &level);
      ASSERT_TRUE(first) << int(lesson);
      EXPECT_TRUE(first->isEnable()) << int(lesson);
      EXPECT_FALSE(startTutorialLesson(lesson, &ann, &level)) << int(lesson);
      // The contextual lessons end without ending the level's tutorial; the
      // two made without the level cannot.
      int time = 100;
      first->onUpdate(time);
      EXPECT_FALSE(first->isEnable());
    }
    EXPECT_TRUE(level.calls.empty());
  }
  // A restart reads the profile again.
  clsPlayer again(game);
  EXPECT_TRUE(again.getTutorialOnion());
  for (eTutorialLesson lesson : lessons) EXPECT_FALSE(startTutorialLesson(lesson, &again, &level)) << int(lesson);
  // Another player meets them afresh; without a player there is no lesson.
  app->getSettings()->createNewUser("Bob");
  clsPlayer bob(game);
  EXPECT_TRUE(startTutorialLesson(eTutorialLesson::ONION, &bob, &level));
  EXPECT_FALSE(startTutorialLesson(eTutorialLesson::ONION, nullptr, &level));
}

}  // namespace
