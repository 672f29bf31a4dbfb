// The hair and makeup mini-game on the real window library and the sample
// bundle's script, art and data, for an actress built from the sample's
// records: the perfect look scores, raises her hearts and closes after the
// result; the timer with its alerts and its end below 0; the tutorial once
// per profile; and bad calls, presets and missing children refused with a
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/profile/cls_player.h"
#include "minigame/drawn_looks.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/game/swt_game_level.h"
#include "support/debug_capture.h"
#include "zv/text_window.h"

namespace {

// The floor under the mini-game: counts the time it is given.
class FloorClock : public swtGameLevel {
 public:
  void update(int ms) override { total += ms; }
  int total = 0;
};

class MinigameFemaleTest : public zvtest::MinigameFixture {
 protected:
  void TearDown() override {
    wndMinigameFemale::currentActor = nullptr;
    MinigameFixture::TearDown();
  }
  wndMinigameFemale* OpenFor(clsSceneActor* actress, bool hairStation) {
    wndMinigameFemale::currentActor = actress;
    wndMinigameFemale::hairStationMode = hairStation;
    Open("scripts/minigame_female.lua");
    return Screen<wndMinigameFemale>("wndMinigameFemale");
  }
  // Done, then the frames until the screen has closed.
  void Finish() {
    ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
    FramesUntil([&] { return TopModal() != "minigame_female"; }, 200);
  }
};

TEST_F(MinigameFemaleTest, APerfectHairChoiceScoresEvent23RaisesHeartsByTwoAndClosesAfterRight) {
  clsSceneActor* mara = Actor(0);
  mara->setHearts(1.5f);
  FloorClock floor;
  floor.onStart();
  game->level = &floor;
  wndMinigameFemale* screen = OpenFor(mara, true);
  ASSERT_TRUE(screen);
  EXPECT_EQ(TopModal(), "minigame_female");
  EXPECT_EQ(screen->getMode(), 0);
  EXPECT_EQ(screen->getActorName(), swtString("mara"));
  EXPECT_EQ(screen->getHair(), mara->getHairIndex());
  const int hair = screen->getWantedHair();
  const int colour = screen->getWantedHairColor();
  EXPECT_NE(hair, screen->getHair());
  EXPECT_GE(hair, 0);
  EXPECT_LE(hair, 4);
  // The shuffled buttons keep their names: the wanted one is shown.
  QL51::TWindow* button = screen->GetChildWindow(swtString::getFormatted("btnMinigameFemaleLeft%i", hair), -1);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->GetFlags() & QL51::TWindow::kVisible);
  EXPECT_EQ(screen->getIcons().size(), 10u);

  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(" + std::to_string(hair) + ") gfn_minigameFemaleRight(" +
                  std::to_string(colour) + ")"));
  EXPECT_EQ(screen->getMood(), 0);
  EXPECT_EQ(screen->getFaceSprite()->getTextureName(), swtString("minigame_face_mara_mood0"));
  // The bubble shows the wished look in the very pictures the face now
  // shows: its back hair and its front hair alike.
  std::vector<swtString> bubble;
  for (swtSprite* part : screen->getPreviewParts()) bubble.push_back(part->getTextureName());
  for (swtSprite* shown : {screen->getBackHairSprite(), screen->getHairSprite()}) {
    ASSERT_TRUE(shown);
    EXPECT_NE(std::find(bubble.begin(), bubble.end(), shown->getTextureName()), bubble.end())
        << "wished style " << hair << ": " << shown->getTextureName().get_utf8();
  }
  Frames(10, 50);
  EXPECT_EQ(screen->getCorrectAlpha(), 1.0f);
  EXPECT_GE(floor.total, 500) << "the floor runs beneath the mini-game";

  ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
  EXPECT_EQ(level->events, std::vector<int>{23});
  EXPECT_EQ(level->scoreTexts, std::vector<std::string>{"80 Perfect"});
  EXPECT_EQ(level->finishes, 1);
  EXPECT_EQ(mara->getHalfHearts(), 7);
  EXPECT_EQ(mara->getHairIndex(), hair);
  EXPECT_EQ(mara->getHairColorIndex(), colour);
  EXPECT_EQ(game->getPlayer()->getTrophieMakeupHairMinigame(), 1);
  EXPECT_TRUE(Sent("HairShapeEndState=1"));
  EXPECT_TRUE(Sent("HairColorEndState=1"));
  swtAnimation* result = screen->getResultAnimation();
  EXPECT_EQ(result->getCurrentAnimationName(), swtString("right"));
  EXPECT_TRUE(result->isPlaying());
  // A second Done changes nothing.
  ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
  EXPECT_EQ(level->events.size(), 1u);

  int frames = 0;
  while (level->closes == 0 && frames < 200) {
    EXPECT_TRUE(result->isPlaying()) << "closed only once the result has played";
    Frames(1, 50);
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_EQ(level->closes, 1);
  Frames(2, 50);
  EXPECT_NE(TopModal(), "minigame_female");
  EXPECT_EQ(wndMinigameFemale::currentActor, nullptr);
  EXPECT_TRUE(Lua("gone = type(gfn_minigameFemaleLeft)"));
  EXPECT_EQ(Global("gone"), "nil");
  game->level = nullptr;
}

// Her own hair shows the colour of a dye (the first actress's brown is the
// second dye's): wished that dye, her own colour is a match, and she keeps
// that colour on the floor.
TEST_F(MinigameFemaleTest, HerOwnHairColourMatchesTheDyeOfThatColour) {
  clsSceneActor* mara = Actor(0);
  ASSERT_EQ(mara->getHairColorIndex(), 5);
  wndMinigameFemale* screen = OpenFor(mara, true);
  ASSERT_TRUE(screen);
  screen->setWantedHairColor(1);
  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(" + std::to_string(screen->getWantedHair()) + ")"));
  EXPECT_EQ(screen->getHairColor(), 5) << "her own colour, untouched";
  EXPECT_EQ(screen->getMood(), 0);
  ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
  EXPECT_EQ(level->events, std::vector<int>{23});
  EXPECT_EQ(mara->getHairColorIndex(), 1);
  EXPECT_TRUE(Sent("HairColorEndState=1"));
  FramesUntil([&] { return TopModal() != "minigame_female"; }, 200);
}

// Each actress's own hair is drawn as one of the station's styles, and
// her own colour as a dye or near one: the wish never starts drawn like her,
// and a look drawn like the wish is a match, which leaves her on the floor
// as the face showed her. (Her own colour with no dye near it is wished as
// a dye, which her own hair, given it, takes as the station's style it is
// drawn like.)
TEST_F(MinigameFemaleTest, HerOwnHairCountsAsTheStyleAndTheDyeItIsDrawnLike) {
  for (const int id : {0, 2, 5, 6, 8}) {
    clsSceneActor* actress = Actor(id);
    wndMinigameFemale* screen = OpenFor(actress, true);
    ASSERT_TRUE(screen) << id;
    const std::string name = screen->getActorName().get_utf8();
    ASSERT_EQ(screen->getHair(), 5) << name;
    // The station's style her own hair is drawn as, and the dye of her
    // colour as a player sees it (-1: none).
    const int style = StyleDrawnAsOwnHair("minigame_hair_female_id%i", name);
    int dye = -1;
    for (int i = 0; i < 5; ++i) {
      if (mgColoursAlike(wndMinigameFemale::colorHair[i], actress->getDataActor()->hairColor)) dye = i;
    }
    ASSERT_GE(style, 0) << name << "'s own hair is drawn as no style of the station";
    EXPECT_NE(screen->getWantedHair(), style) << name << ": the wish starts drawn like her";
    EXPECT_NE(screen->getWantedHairColor(), dye) << name << ": the wish starts drawn like her";
    screen->setWantedHair(style);
    screen->setWantedHairColor(dye >= 0 ? dye : 2);
    if (dye < 0) ASSERT_TRUE(Lua("gfn_minigameFemaleRight(2)"));
    screen->updateAll();
    EXPECT_EQ(screen->getMood(), 0) << name;
    ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
    EXPECT_EQ(level->events.back(), 23) << name;
    EXPECT_EQ(actress->getHairIndex(), dye >= 0 ? 5 : style) << name;
    EXPECT_EQ(actress->getHairColorIndex(), dye >= 0 ? 5 : 2) << name;
    FramesUntil([&] { return TopModal() != "minigame_female"; }, 200);
  }
}

TEST_F(MinigameFemaleTest, TheTimeRunsOutAt20SecondsAfterAlertsAt10And5) {
  wndMinigameFemale* screen = OpenFor(Actor(0), true);
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->getTimeLeft(), 20000 - 10);
  int alert1At = -1, alert2At = -1, lastLeft = 0;
  for (int i = 0; i < 220 && !screen->isFinished(); ++i) {
    lastLeft = screen->getTimeLeft();
    Frames(1, 100);
    swtAnimation* alert = screen->getAlertAnimation();
    const swtString name = alert->getCurrentAnimationName();
    if (alert1At < 0 && alert->isPlaying() && name == "alert_01") alert1At = screen->getTimeLeft();
    if (alert2At < 0 && alert->isPlaying() && name == "alert_02") alert2At = screen->getTimeLeft();
  }
  EXPECT_LT(alert1At, 10000);
  EXPECT_GE(alert1At, 9900);
  EXPECT_LT(alert2At, 5000);
  EXPECT_GE(alert2At, 4900);
  ASSERT_TRUE(screen->isFinished());
  EXPECT_GE(lastLeft, 0);
  EXPECT_LT(screen->getTimeLeft(), 0);
  EXPECT_EQ(level->events, std::vector<int>{23 - screen->getMood()});
  EXPECT_FALSE(screen->getAlertAnimation()->isPlaying());
}

// The game ends when its time has fallen below 0; at exactly 0 it still
// plays, its alert put away.
TEST_F(MinigameFemaleTest, TheTimeEndsBelowZeroNotAtZero) {
  wndMinigameFemale* screen = OpenFor(Actor(0), true);
  ASSERT_TRUE(screen);
  Frames(1, unsigned(screen->getTimeLeft() % 100));
  while (screen->getTimeLeft() > 0) Frames(1, 100);
  ASSERT_EQ(screen->getTimeLeft(), 0);
  EXPECT_FALSE(screen->isFinished());
  EXPECT_FALSE(screen->getAlertAnimation()->isVisible());
  EXPECT_TRUE(level->events.empty());
  Frames(1, 1);
  EXPECT_TRUE(screen->isFinished());
  EXPECT_EQ(level->events, std::vector<int>{23 - screen->getMood()});
}

TEST_F(MinigameFemaleTest, AtAMakeupStationOnlyEyesAndLipsAreAsked) {
  clsSceneActor* vela = Actor(2);
  wndMinigameFemale* screen = OpenFor(vela, false);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->getMode(), 1);
  EXPECT_EQ(screen->getWantedHair(), screen->getHair());
  EXPECT_EQ(screen->getWantedHairColor(), screen->getHairColor());
  EXPECT_NE(screen->getWantedEyes() * 10 + screen->getWantedLips(), screen->getEyes() * 10 + screen->getLips());
  // A base and a tinted colour over each of the ten buttons.
  EXPECT_EQ(screen->getIcons().size(), 20u);
  QL51::TText* title = Screen<QL51::TText>("minigame_female_title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetText(), QL51::str("Match her eyes and lips"));
  const int eyes = screen->getWantedEyes(), lips = screen->getWantedLips();
  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(" + std::to_string(eyes) + ")"));
  ASSERT_TRUE(Lua("gfn_minigameFemaleRight(" + std::to_string(lips) + ")"));
  EXPECT_EQ(screen->getMood(), 0);
  Finish();
  EXPECT_EQ(vela->getEyesColorIndex(), eyes);
  EXPECT_EQ(vela->getLipsColorIndex(), lips);
  EXPECT_EQ(level->events, std::vector<int>{23});
  EXPECT_TRUE(Sent("MakeupEyeEndState=1"));
}

TEST_F(MinigameFemaleTest, EachTutorialShowsOncePerProfile) {
  clsSceneActor* mara = Actor(0);
  level->tutorialHolds = true;
  wndMinigameFemale* screen = OpenFor(mara, true);
  ASSERT_TRUE(screen);
  EXPECT_EQ(level->tutorials, std::vector<std::string>{"tutorial/minigame_female_hair.txt"});
  EXPECT_TRUE(game->getPlayer()->getMinigameFemaleHair());
  const int left = screen->getTimeLeft();
  const int steps = level->tutorialSteps;
  Frames(5, 100);
  EXPECT_EQ(screen->getTimeLeft(), left) << "the tutorial holds the game";
  EXPECT_EQ(level->tutorialSteps, steps + 5);
  Finish();
  ASSERT_TRUE(OpenFor(mara, true));
  EXPECT_EQ(level->tutorials.size(), 1u) << "not twice for one profile";
  Finish();
  ASSERT_TRUE(OpenFor(mara, false));
  EXPECT_EQ(level->tutorials.size(), 2u) << "the makeup tutorial is its own";
  EXPECT_EQ(level->tutorials.back(), "tutorial/minigame_female_makeup.txt");
}

TEST_F(MinigameFemaleTest, ChoicesOutsideTheColumnsAreRefusedWithALine) {
  wndMinigameFemale* screen = OpenFor(Actor(0), true);
  ASSERT_TRUE(screen);
  // Wrong types and numbers no int holds are Lua argument errors.
  struct Case {
    const char* call;
    bool luaError;
  } cases[] = {
      {"gfn_minigameFemaleLeft(5)", false},    {"gfn_minigameFemaleLeft(-1)", false},
      {"gfn_minigameFemaleRight(7)", false},   {"gfn_minigameFemaleRight(1e12)", true},
      {"gfn_minigameFemaleLeft('x')", true},   {"gfn_minigameFemaleRight(0/0)", true},
      {"gfn_minigameFemaleLeft()", true},
  };
  const int hair = screen->getHair(), colour = screen->getHairColor();
  for (const Case& c : cases) {
    zvtest::DebugCapture log;
    Lua(c.call);
    EXPECT_EQ(screen->getHair(), hair) << c.call;
    EXPECT_EQ(screen->getHairColor(), colour) << c.call;
    EXPECT_EQ(log.Count(c.luaError ? "bad argument" : "not offered"), 1u) << c.call << log.Text();
  }
  // Presets outside the options are refused too; the own hair is one.
  zvtest::DebugCapture log;
  const int wanted = screen->getWantedHairColor();
  screen->setWantedHairColor(5);
  screen->setWantedLips(-2);
  EXPECT_EQ(screen->getWantedHairColor(), wanted);
  EXPECT_EQ(log.Count("not an option"), 2u);
  screen->setWantedHair(5);
  EXPECT_EQ(screen->getWantedHair(), 5);
}

TEST_F(MinigameFemaleTest, AScreenWithoutItsChildrenSaysSoAndStillPlays) {
  zvtest::DebugCapture log;
  ASSERT_TRUE(Lua("minigame = 1"));
  OpenDialog("wndMinigameFemale { name = 'bare', x = 0, y = 0, w = 960, h = 640 }");
  wndMinigameFemale* screen = Find<wndMinigameFemale>("bare");
  ASSERT_TRUE(screen);
  for (const char* name : {"bmpMinigameCorrect", "minigame_female_title", "minigame_preview", "female_face",
                           "btnMinigameFemaleLeft0", "btnMinigameFemaleRight4"}) {
    EXPECT_EQ(log.Count(std::string("\"") + name + "\""), 1u) << name;
  }
  // Without an actress: the stand-in face, the mode from the script.
  EXPECT_EQ(screen->getMode(), 1);
  EXPECT_EQ(screen->getActorName(), swtString("jojogger"));
  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(2)"));
  EXPECT_EQ(screen->getEyes(), 2);
  Frames(3, 50);
  screen->done();
  EXPECT_EQ(level->events.size(), 1u);
  EXPECT_TRUE(Sent("MakeupTime=0"));
  Frames(3, 50);
  EXPECT_EQ(level->closes, 1);
}

TEST_F(MinigameFemaleTest, ARefusedFinishScoresNothingAndClosesOnTheNextFrame) {
  level->finishAllowed = false;
  clsSceneActor* mara = Actor(0);
  mara->setHearts(2.0f);
  wndMinigameFemale* screen = OpenFor(mara, true);
  ASSERT_TRUE(screen);
  const int hair = mara->getHairIndex();
  ASSERT_TRUE(Lua("gfn_minigameFemaleLeft(" + std::to_string(screen->getWantedHair()) + ")"));
  ASSERT_TRUE(Lua("gfn_minigameFemaleDone()"));
  EXPECT_TRUE(level->events.empty());
  EXPECT_EQ(mara->getHalfHearts(), 4);
  EXPECT_EQ(mara->getHairIndex(), hair);
  Frames(1, 50);
  EXPECT_EQ(level->closes, 1);
}

TEST_F(MinigameFemaleTest, ThePreviewStopsAtItsPlaceAndEscapeAsksForThePauseOnlyWhilePlaying) {
  wndMinigameFemale* screen = OpenFor(Actor(0), true);
  ASSERT_TRUE(screen);
  swtSprite* preview = screen->getPreviewSprite();
  EXPECT_LT(preview->getY(), 0.0f) << "it comes in from above";
  Frames(1, 100);
  EXPECT_LT(preview->getY(), float(screen->getPreviewY()));
  Frames(1, 5000);
  EXPECT_EQ(preview->getX(), float(screen->getPreviewX()));
  EXPECT_EQ(preview->getY(), float(screen->getPreviewY()));

  ASSERT_TRUE(Lua("pauses = 0 function DoModal(file) pauses = pauses + 1 end"));
  QL51::TGameState::GetInstance()->SetState("pause", "0");
  EXPECT_FALSE(screen->OnKeyDown(27, 0));
  QL51::TGameState::GetInstance()->SetState("pause", "1");
  EXPECT_FALSE(screen->OnKeyDown(27, 0));
  EXPECT_EQ(Global("pauses"), "1");
}

TEST(MinigameMood, DistancesBandIntoFourMoods) {
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 3};
  for (int d = 0; d < 10; ++d) EXPECT_EQ(mgMoodOfDistance(d), expected[d]) << d;
}

}  // namespace
