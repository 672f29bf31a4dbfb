// The hair and beard mini-game on the real window library and the sample
// bundle, for actors built from the sample's records: the start from the
// hair and beard he wears (his own hair and no beard at first), the right
// pair winning, the optional top layer of the
// face, the clicks a hair change counts, the tutorial once per profile,
// and bad calls refused with a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/profile/cls_player.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "support/debug_capture.h"

namespace {

// Each test seats an actor built from the sample's records, opens the real screen script for him
// and plays through the script's gfn_minigameMale functions, as the buttons would. The choices set
// the screen's mood, and Done turns it into one score event, 23 less the mood, which the level
// double records together with the closes and tutorials. The screen stays up for a while after
// Done, so a test that opens another one first runs frames until the modal is gone.
class MinigameMaleTest : public zvtest::MinigameFixture {
 protected:
  // The actor pointer is static and outlives the test, while the base class destroys the actors,
  // so it is cleared first. Tests that end with their screen still open depend on this.
  void TearDown() override {
    wndMinigameMale::currentActor = nullptr;
    MinigameFixture::TearDown();
  }
  // The actor has to be set before the script runs, because the screen is built for whoever is
  // current at that moment. The result is null when the top modal has no such child, so callers
  // assert it.
  wndMinigameMale* OpenFor(clsSceneActor* actor) {
    wndMinigameMale::currentActor = actor;
    Open("scripts/minigame_male.lua");
    return Screen<wndMinigameMale>("wndMinigameMale");
  }
};

TEST_F(MinigameMaleTest, StartsFromTheHairAndBeardHeWearsAndTheRightPairWins) {
  clsSceneActor* jorek = Actor(1);
  // Hair and beard are set before the screen opens, since it takes its starting look from the
  // actor.
  jorek->setHair(2);
  jorek->setBeard(1);
  jorek->setHearts(3.0f);
  wndMinigameMale* screen = OpenFor(jorek);
  ASSERT_TRUE(screen);
  EXPECT_EQ(TopModal(), "minigame_male");
  EXPECT_EQ(screen->getHair(), 2) << "the hair he wears on the floor";
  EXPECT_EQ(screen->getBeard(), 1);
  EXPECT_GE(screen->getMood(), 1) << "changing nothing is never perfect";
  EXPECT_EQ(screen->getHairSprite()->getTextureName(), swtString("minigame_hair_male_id2"));
  const int hair = screen->getWantedHair(), beard = screen->getWantedBeard();
  EXPECT_GE(hair, 0);
  EXPECT_LE(hair, 4);
  EXPECT_NE(hair, 2);
  EXPECT_GE(beard, 0);
  EXPECT_LE(beard, 3) << "with five beards never the bare chin";
  EXPECT_NE(beard, 1);
  QL51::TWindow* button = screen->GetChildWindow(swtString::getFormatted("minigame_button_right_%i", beard), -1);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->GetFlags() & QL51::TWindow::kVisible);

  ASSERT_TRUE(Lua("gfn_minigameMaleChangeHair(" + std::to_string(hair) + ")"));
  ASSERT_TRUE(Lua("gfn_minigameMaleChangeBeard(" + std::to_string(beard) + ")"));
  EXPECT_EQ(screen->getMood(), 0);
  // The beard's picture name carries the mood as well as the style, so this also shows that the
  // face was redrawn for mood 0.
  EXPECT_EQ(screen->getBeardSprite()->getTextureName(),
            swtString::getFormatted("minigame_beard_jorek_id%i_mood0", beard));
  ASSERT_TRUE(Lua("gfn_minigameMaleDone()"));
  EXPECT_EQ(level->events, std::vector<int>{23});
  // He began with 3.0 hearts, which is 6 halves; a perfect look adds two hearts, 4 halves, which
  // makes 10.
  EXPECT_EQ(jorek->getHalfHearts(), 10);
  EXPECT_EQ(jorek->getHairIndex(), hair);
  EXPECT_EQ(jorek->getBeardIndex(), beard);
  EXPECT_TRUE(Sent("HairShapeEndState=1"));
  EXPECT_TRUE(Sent("HairColorEndState=1"));
  EXPECT_EQ(screen->getResultAnimation()->getCurrentAnimationName(), swtString("right"));
  FramesUntil([&] { return TopModal() != "minigame_male"; }, 200);
  EXPECT_EQ(level->closes, 1);
  EXPECT_EQ(wndMinigameMale::currentActor, nullptr);
}

// Each actor's own hair is drawn as one of the station's styles: the wish
// never starts drawn like him, and wished his hair as drawn (without a
// beard) he is a match as he sits, and keeps his own hair on the floor.
TEST_F(MinigameMaleTest, HisOwnHairCountsAsTheStyleItIsDrawnLike) {
  for (const int id : {1, 3, 4, 7}) {
    clsSceneActor* actor = Actor(id);
    wndMinigameMale* screen = OpenFor(actor);
    ASSERT_TRUE(screen) << id;
    const std::string name = screen->getActorName().get_utf8();
    const int style = StyleDrawnAsOwnHair("minigame_hair_male_id%i", name);
    ASSERT_GE(style, 0) << name << "'s own hair is drawn as no style of the station";
    EXPECT_NE(screen->getWantedHair(), style) << name << ": the wish starts drawn like him";
    screen->setWantedHair(style);
    // Beard 4 is the bare chin, which a newly built actor starts with, so only the hair is left to
    // compare.
    screen->setWantedBeard(4);
    // No choice is made through the script here, so the mood is worked out directly before it is
    // read.
    screen->calculateMood();
    EXPECT_EQ(screen->getMood(), 0) << name;
    ASSERT_TRUE(Lua("gfn_minigameMaleDone()"));
    // The double keeps the events of all the actors in this loop, so only the last one belongs to
    // this actor.
    EXPECT_EQ(level->events.back(), 23) << name;
    // Index 5 is his own hair. He matched the wish without changing anything, so the station's
    // style number is not written to him.
    EXPECT_EQ(actor->getHairIndex(), 5) << name;
    FramesUntil([&] { return TopModal() != "minigame_male"; }, 200);
  }
}

TEST_F(MinigameMaleTest, AWrongPairCostsAHeartAndTheAlertsFollowTheStaticLimit) {
  clsSceneActor* tobin = Actor(4);
  tobin->setHearts(2.0f);
  wndMinigameMale* screen = OpenFor(tobin);
  ASSERT_TRUE(screen);
  int alert1At = -1;
  // At most 12 seconds of frames. If no alert plays, alert1At stays -1 and the lower bound below
  // fails.
  for (int i = 0; i < 120 && alert1At < 0; ++i) {
    Frames(1, 100);
    if (screen->getAlertAnimation()->isPlaying()) alert1At = screen->getTimeLeft();
  }
  EXPECT_LT(alert1At, 10000);
  // The alert starts once the time is below 10000, and the frames are 100 ms long, so it is first
  // seen at 9900 at the earliest: 10000 left is still quiet, and the next frame shows 9900.
  EXPECT_GE(alert1At, 9900);
  ASSERT_TRUE(Lua("gfn_minigameMaleDone()"));
  const int mood = screen->getMood();
  EXPECT_GE(mood, 1);
  // Nothing was changed, so the mood is at least 1; a mood of 2, for example, books event 21.
  EXPECT_EQ(level->events, std::vector<int>{23 - mood});
  // From 2.0 hearts, 4 halves, one whole heart is lost, leaving 2 halves.
  EXPECT_EQ(tobin->getHalfHearts(), 2);
  EXPECT_EQ(screen->getResultAnimation()->getCurrentAnimationName(), swtString("wrong"));
  EXPECT_EQ(game->getPlayer()->getTrophieMakeupHairMinigame(), 0);
}

TEST_F(MinigameMaleTest, TheFaceTopIsDrawnOnlyWhereItsArtExists) {
  wndMinigameMale* screen = OpenFor(Actor(3));
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->getFaceTopSprite()) << "bram has one";
  // The whole screen closes before the next opens.
  ASSERT_TRUE(Lua("gfn_minigameMaleDone()"));
  FramesUntil([&] { return TopModal() != "minigame_male"; }, 200);
  screen = OpenFor(Actor(1));
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->getFaceTopSprite()) << "jorek has none";
}

TEST_F(MinigameMaleTest, AHairChangeRebuildsTheBeardAndCountsTwoClicks) {
  wndMinigameMale* screen = OpenFor(Actor(1));
  ASSERT_TRUE(screen);
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  // The count is read before the change and compared as a difference, so its starting value does
  // not matter.
  const int clicks = states->GetState("HairClicks").to_int();
  ASSERT_TRUE(Lua("gfn_minigameMaleChangeHair(3)"));
  EXPECT_EQ(states->GetState("HairClicks").to_int(), clicks + 2);
  EXPECT_EQ(screen->getHairSprite()->getTextureName(), swtString("minigame_hair_male_id3"));
}

TEST_F(MinigameMaleTest, TheTutorialShowsOncePerProfile) {
  clsSceneActor* jorek = Actor(1);
  ASSERT_TRUE(OpenFor(jorek));
  EXPECT_EQ(level->tutorials, std::vector<std::string>{"tutorial/minigame_male_hair.txt"});
  // The profile is marked as soon as the screen opens, not when the game is finished.
  EXPECT_TRUE(game->getPlayer()->getMinigameMaleHair());
  ASSERT_TRUE(Lua("gfn_minigameMaleDone()"));
  FramesUntil([&] { return TopModal() != "minigame_male"; }, 200);
  ASSERT_TRUE(OpenFor(jorek));
  EXPECT_EQ(level->tutorials.size(), 1u);
}

TEST_F(MinigameMaleTest, ChoicesOutsideTheOptionsAreRefusedWithALine) {
  wndMinigameMale* screen = OpenFor(Actor(1));
  ASSERT_TRUE(screen);
  // Hair 6 and beard 5 lie just past the last indices, 5 for his own hair and 4 for no beard,
  // which are also the values he starts with and must still have after each call.
  const char* calls[] = {"gfn_minigameMaleChangeHair(6)", "gfn_minigameMaleChangeHair(-1)",
                         "gfn_minigameMaleChangeBeard(5)", "gfn_minigameMaleChangeBeard('a')",
                         "gfn_minigameMaleChangeHair()"};
  for (const char* call : calls) {
    // A new capture for each call keeps the lines apart. The two counts are added because a number
    // out of range and a wrong or absent argument are refused with different words, but either way
    // with exactly one line.
    zvtest::DebugCapture log;
    Lua(call);
    EXPECT_EQ(screen->getHair(), 5) << call;
    EXPECT_EQ(screen->getBeard(), 4) << call;
    EXPECT_EQ(log.Count("not offered") + log.Count("bad argument"), 1u) << call << log.Text();
  }
  zvtest::DebugCapture log;
  const int wanted = screen->getWantedBeard();
  screen->setWantedBeard(7);
  EXPECT_EQ(screen->getWantedBeard(), wanted);
  EXPECT_EQ(log.Count("not an option"), 1u);
}

}  // namespace
