// The tutorial's steps run frame by frame: texts cross-fading in, moves,
// fades, showing, the paused and the fast-forwarded level, moving on and
// ending, the button that waits, the blink it asks for, jumps (to missing
// steps too), the integers, and skipping to step 9999.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/cls_tutorial_button.h"
#include "game/level/tutorial_function_reader.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "tutorial_fixture.h"
#include "zv/event.h"
#include "zv/image_window.h"
#include "zv/text_window.h"

namespace {

using zvtest::TutorialTest;

// Runs tutorials one frame at a time and checks what each step function does to windows, frame
// time, game state and the level. A body is built from this panel object and a list of steps; Load
// parses it, and Step adds its milliseconds to the step clock and returns the time left for the
// level. Functions come due when the clock reaches their time, in file order, and a change of step
// starts the clock again at 0. Input tests also send mouse events between frames, and the tutorial
// acts on them in its next Step.
const char* const kPanel = "<objects><object type='image' name='panel' gpx='panel'/></objects>";

// In the first frame the untimed text appears at once and nextstep moves on, so the 500 ms fade of
// step 2 is measured from a new clock: 250 is halfway and 250 + 250 completes it.
TEST_F(TutorialTest, ATextFadesInOverItsTimeThenReplacesTheOldOneWithASoundAndACount) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<steps><step id='1'><settext obj='panel' text='#tut_hello#'/><nextstep/></step>"
                             "<step id='2'><settext obj='panel' time='500' text='#tut_two#'/></step></steps>");
  Step(0);
  // A reference and not a copy, so that the later assertions see text and nextText change as the
  // fade goes on.
  const TUTORIAL_OBJECT& panel = *t.getObject("panel");
  ASSERT_TRUE(panel.text);
  QL51::TText* first = panel.text;
  EXPECT_EQ(std::string(first->GetText().get_utf8()), "Hello there");
  EXPECT_EQ(first->GetParent(), panel.window);
  EXPECT_EQ(first->GetRect().left, 20);
  EXPECT_EQ(first->GetRect().top, 10);
  // The panel image is 200 wide and the text starts at 20, so a width of 160 leaves the same
  // margin of 20 on the right.
  EXPECT_EQ(first->GetWindowWidth(), 160);
  EXPECT_EQ(Number("TutorialTextNumber"), 1);
  EXPECT_EQ(t.getCurrentStepId(), 2);

  Step(250);
  // During the fade both texts exist: the old one stays in text while its alpha falls, and the new
  // one waits in nextText while its alpha rises. The counter stays at 1 until the exchange.
  ASSERT_TRUE(panel.nextText);
  EXPECT_EQ(std::string(panel.nextText->GetText().get_utf8()), "Second");
  EXPECT_NEAR(panel.nextText->GetAlpha(), 0.5f, 1e-4);
  EXPECT_NEAR(first->GetAlpha(), 0.5f, 1e-4);
  EXPECT_EQ(Number("TutorialTextNumber"), 1);
  QL51::TText* second = panel.nextText;
  Step(250);
  // The fading window itself is promoted to text instead of being created again, so pointers to it
  // stay good. The old text leaves the panel, and the count now becomes 2.
  EXPECT_EQ(panel.text, second);
  EXPECT_EQ(panel.nextText, nullptr);
  EXPECT_NEAR(second->GetAlpha(), 1.0f, 1e-4);
  EXPECT_FALSE(panel.window->HasChild(first));
  EXPECT_EQ(Number("TutorialTextNumber"), 2);
}

// Both texts run in the same frame. The text window remains but holds nothing, and the count stays
// at the 1 of the first text.
TEST_F(TutorialTest, AnEmptyTextClearsThePanelAtOnceWithoutACount) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<steps><step id='1'><settext obj='panel' text='#tut_hello#'/><settext obj='panel' text=''/>"
                             "</step></steps>");
  Step(0);
  ASSERT_TRUE(t.getObject("panel")->text);
  EXPECT_EQ(std::string(t.getObject("panel")->text->GetText().get_utf8()), "");
  EXPECT_EQ(Number("TutorialTextNumber"), 1);
}

TEST_F(TutorialTest, MovesFadesAndShowsFollowTheStepClock) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<steps><step id='1'><setposition obj='panel' time='1000' x='100' y='50'/>"
                             "<setalpha obj='panel' time='1000' a='255'/><show obj='panel' time='500' show='true'/>"
                             "</step></steps>");
  QL51::TImage* window = static_cast<QL51::TImage*>(t.getObject("panel")->window);
  Step(0);
  EXPECT_EQ(window->GetRect().left, 0);
  EXPECT_FALSE(window->GetFlags() & QL51::TWindow::kVisible);
  Step(500);
  // At 500 of 1000 ms the window is halfway. The file's numbers are game units, so the expected
  // value is converted first and then halved, in that order.
  EXPECT_EQ(window->GetRect().left, int(TGameUnit(100)) / 2);
  EXPECT_EQ(window->GetRect().top, int(TGameUnit(50)) / 2);
  // Alpha is written from 0 to 255 in the file and held from 0 to 1 in the window: half of 255 is
  // 127.5, or 0.5.
  EXPECT_NEAR(window->GetAlpha(), 127.5f / 255.0f, 1e-3);
  EXPECT_TRUE(window->GetFlags() & QL51::TWindow::kVisible);
  // The clock is now at 1100, past the end of the move and the fade. Both must stop at their
  // targets and not run on, and the object's own x must hold the final place too.
  Step(600);
  EXPECT_EQ(window->GetRect().left, int(TGameUnit(100)));
  EXPECT_EQ(t.getObject("panel")->x, int(TGameUnit(100)));
  EXPECT_NEAR(window->GetAlpha(), 1.0f, 1e-4);
  // A show without "show" hides (true-switch).
  Load(std::string(kPanel) + "<steps><step id='1'><show obj='panel' show='true'/><show obj='panel' time='10'/></step></steps>");
  // The second Load has destroyed the first tutorial, so the checks go through the fixture's
  // pointer and no longer through t or window.
  Step(0);
  EXPECT_TRUE(tutorial->getObject("panel")->window->GetFlags() & QL51::TWindow::kVisible);
  Step(10);
  EXPECT_FALSE(tutorial->getObject("panel")->window->GetFlags() & QL51::TWindow::kVisible);
}

// Frame by frame the clock reads 40, 1040, 3040 and 3080. The pause zeroes the level's time and
// not the tutorial's, otherwise the function that lifts it at 3000 would never come due.
TEST_F(TutorialTest, APausedGameGetsNoTimeWhileTheStepClockRuns) {
  clsTutorialLevel& t =
      Load("<steps><step id='1'><pausegame pause='true'/><pausegame time='3000'/><nextstep time='5000'/></step>"
           "<step id='2'/></steps>");
  EXPECT_EQ(Step(40), 40);  // fired this frame, counted from the next
  EXPECT_TRUE(t.isPauseGame());
  EXPECT_EQ(Step(1000), 0);
  EXPECT_EQ(t.getStepTime(), 1040);
  // The release comes due within this frame, yet the frame still returns 0: whether the level gets
  // time is settled by the state at the start of the frame.
  EXPECT_EQ(Step(2000), 0);
  EXPECT_FALSE(t.isPauseGame());
  EXPECT_EQ(Step(40), 40);
}

// Clock and result per frame: 500 gives 500 + 2000, 1500 gives 1000 + 2000, and 2000 fires the
// function and still adds 2000. From then on frames pass unchanged.
TEST_F(TutorialTest, AddTimeRaisesEveryFrameUntilItFiresAndOnceMoreThen) {
  Load("<steps><step id='1'><addtime time='2000'/></step></steps>");
  EXPECT_EQ(Step(500), 2500);
  EXPECT_EQ(Step(1000), 3000);
  EXPECT_EQ(Step(500), 2500);  // fires now, with its time once more
  EXPECT_EQ(Step(500), 500);
}

TEST_F(TutorialTest, NumbersPastWhatTheArithmeticTakesAreHeldAtLoadAndSumsSaturate) {
  // Must exist before Load, because the messages counted below are written while the file is read.
  zvtest::DebugCapture capture;
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<objects><object type='integer' name='n' value='2147483647'/></objects>"
                             "<steps><step id='1'><addtime time='2147483647'/><addtime time='600000'/>"
                             "<addtime time='-5'/><increment obj='n'/>"
                             "<setposition obj='panel' time='100' x='2147483647' y='-2147483648'/>"
                             "<setalpha obj='panel' time='100' a='-300'/></step></steps>");
  const std::vector<TUTORIAL_FUNCTION>& functions = t.getSteps()[0].functions;
  EXPECT_EQ(functions[0].time, tutorial_reader::kTutorialTimeMax);
  EXPECT_EQ(functions[2].time, 0);
  EXPECT_EQ(functions[4].x, tutorial_reader::kTutorialPositionMax);
  EXPECT_EQ(functions[4].y, -tutorial_reader::kTutorialPositionMax);
  EXPECT_EQ(functions[5].value, 0);
  // The five are the first addtime, the negative one, x, y and the alpha. The addtime of 600000 is
  // exactly at the limit and passes without a message.
  EXPECT_EQ(capture.Count("is read as"), 5u) << capture.Text();
  // Two additions of ten minutes and a frame: still a frame time, not a
  // negative one.
  EXPECT_EQ(Step(16), 16 + 2 * tutorial_reader::kTutorialTimeMax);
  Step(100);
  // The integer starts at the largest int, so the increment has to leave it there; a wrap would
  // make it negative.
  EXPECT_EQ(t.getObject("n")->x, 2147483647) << "held at the top";
}

// The last step ends at exactly 3000: at 2999 the tutorial is still enabled, one more millisecond
// disables it, and later frames keep their full time.
TEST_F(TutorialTest, NextStepPastTheLastDisablesAndJumpsResetTheStepsFunctions) {
  clsTutorialLevel& t = Load("<steps><step id='1'><nextstep time='3000'/></step></steps>");
  Step(2999);
  EXPECT_TRUE(t.isEnable());
  Step(1);
  EXPECT_FALSE(t.isEnable());
  EXPECT_EQ(Step(50), 50);

  clsTutorialLevel& u = Load("<steps><step id='1'><pausegame time='100' pause='true'/></step><step id='2'/></steps>");
  Step(100);
  EXPECT_TRUE(u.getSteps()[0].functions[0].active);
  u.gotoStep(2);
  u.gotoStep(1);
  // Entering a step again clears the active marks of its functions and its clock. Without that, a
  // function that fired on the first visit would be skipped on the second.
  EXPECT_FALSE(u.getSteps()[0].functions[0].active);
  EXPECT_EQ(u.getStepTime(), 0);
}

// The nextstep is at index 0, so the pass continues with index 1 of step 2. The hungrymode there
// runs at once, the show at index 0 waits for the next frame, and the pausegame left behind in
// step 1 does not run.
TEST_F(TutorialTest, AfterAStepChangeThePassGoesOnAtTheNextIndexOfTheNewStep) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<steps><step id='1'><nextstep/><pausegame pause='true'/></step>"
                             "<step id='2'><show obj='panel' show='true'/><hungrymode value='true'/></step></steps>");
  Step(10);
  EXPECT_EQ(t.getCurrentStepId(), 2);
  EXPECT_FALSE(t.isPauseGame());
  EXPECT_TRUE(t.isHungryMode());
  EXPECT_FALSE(t.getObject("panel")->window->GetFlags() & QL51::TWindow::kVisible);
  Step(10);
  EXPECT_TRUE(t.getObject("panel")->window->GetFlags() & QL51::TWindow::kVisible);
}

// The integer equals 1, so the comparison picks the missing step 42. The clock keeps counting to
// 60, and the function stays marked active, which is why two frames produce a single message.
TEST_F(TutorialTest, AJumpToAMissingStepIsSaidAndChangesNothing) {
  zvtest::DebugCapture capture;
  clsTutorialLevel& t = Load("<objects><object type='integer' name='n' value='1'/></objects>"
                             "<steps><step id='1'><comparesame obj='n' value='1' true='42' false='2'/></step>"
                             "<step id='2'/></steps>");
  Step(30);
  Step(30);
  EXPECT_EQ(t.getCurrentStepId(), 1);
  EXPECT_EQ(t.getStepTime(), 60);
  EXPECT_TRUE(t.getSteps()[0].functions[0].active);
  EXPECT_EQ(capture.Count("jumps to step 42, which the file has not"), 1u) << capture.Text();
}

// All four functions run in one frame in file order: 1 goes to 2, 3 and back to 2, and the
// comparison then sees 2 and takes the jump to step 3.
TEST_F(TutorialTest, IntegersCountAndCompareAcrossSameNamedObjects) {
  clsTutorialLevel& t = Load("<objects><object type='integer' name='n' value='1'/></objects>"
                             "<steps><step id='1'><increment obj='n'/><increment obj='n'/><decrement obj='n'/>"
                             "<comparesame obj='n' value='2' true='3' false='4'/></step>"
                             "<step id='3'/><step id='4'/></steps>");
  Step(10);
  EXPECT_EQ(t.getObject("n")->x, 2);
  EXPECT_EQ(t.getCurrentStepId(), 3);
}

TEST_F(TutorialTest, TheButtonIsInactiveUntilItsWaitFiresAndAClickThenJumps) {
  clsTutorialLevel& t = Load(
      "<objects><object type='button' name='ok' text='#tut_ok#'/></objects>"
      "<steps><step id='1'><show obj='ok' show='true'/><setposition obj='ok' x='0' y='0'/>"
      "<waitforbutton obj='ok' time='1000' goto='2'/></step><step id='2'/></steps>");
  clsTutorialButton* button = static_cast<clsTutorialButton*>(t.getObject("ok")->window);
  // Showing and placing the button does not arm it. While its wait is pending it wears the
  // inactive look.
  Step(0);
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_i");
  EXPECT_FALSE(button->isArmed());
  Frames(1, 16);
  // A click before the wait fires is not kept.
  Click(10, 10);
  // The button covers 100 by 40 from the corner, so the click at 10, 10 was inside it. It must
  // still leave no mark, or the step would jump as soon as the wait fires at 1000.
  Step(500);
  EXPECT_FALSE(button->isClicked());
  Step(500);
  EXPECT_TRUE(button->isArmed());
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_n");
  // The button listens once the pointer is over it; pressed inside and
  // released outside is no click.
  Send(QL51::TEvent::kMouseMove, 10, 10);
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_h");
  Send(QL51::TEvent::kMouseDown, 10, 10);
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_d");
  // Leaving with the mouse held returns the button to its normal look, and the release out there
  // ends the press without a click.
  Send(QL51::TEvent::kMouseMove, 300, 200);
  EXPECT_EQ(std::string(button->getShownImage().get_utf8()), "medium_n");
  Send(QL51::TEvent::kMouseUp, 300, 200);
  Step(16);
  EXPECT_FALSE(button->isClicked());
  EXPECT_EQ(t.getCurrentStepId(), 1);
  Send(QL51::TEvent::kMouseMove, 10, 10);
  Send(QL51::TEvent::kMouseDown, 10, 10);
  Send(QL51::TEvent::kMouseUp, 10, 10);
  // The click is kept on the button until the tutorial's next frame, which jumps and clears it.
  // Nothing changes step inside the mouse event.
  EXPECT_TRUE(button->isClicked());
  Step(16);
  EXPECT_EQ(t.getCurrentStepId(), 2);
  EXPECT_FALSE(button->isClicked());
}

// Everything stands before the final nextstep, so it all runs in the first frame. The second frame
// is spent in the empty step 2 and shows that no request is repeated.
TEST_F(TutorialTest, ABlinkingWaitAsksTheLevelOnceAndSwitchesAreKeptAcrossSteps) {
  clsTutorialLevel& t = Load(
      "<steps><step id='1'><waitforrosie action='Script' id='1' blink='true' goto='2'/>"
      "<waitforrosie action='Prop' id='3' blink='true' goto='2'/><actorcancomein id='2' value='true'/>"
      "<hideprops hide='true'/><setglow action='Drink'/><setglowstar action='Hair' value='true'/>"
      "<setglow action='Drink' value='false'/><breakfurniture place='Hair'/><callfan/><callcritic/>"
      "<helperfreehair/><helperfreemakeup/><helperfreecook/><hungrymode value='true'/><skipaskforfood value='true'/>"
      "<dragdropprop value='false'/><actorslosehearts value='true'/><auntethellosepatience value='false'/>"
      "<nextstep/></step><step id='2'/></steps>");
  Step(10);
  Step(10);
  // The double writes its arguments as ints, so the glow, break and helper entries contain
  // eSceneItem values such as 15 for Drink and 5 for Hair. Renumbering that enum changes the
  // expected words. Switches kept by the tutorial itself, such as hungrymode, do not appear here.
  EXPECT_EQ(level.calls,
            (std::vector<std::string>{"scriptblink 1 1", "propblink 3 1", "hideprops 1", "glow 15 1", "glowstar 5 1",
                                      "glow 15 0", "break 5", "fan 1", "critic", "helper 28", "helper 29",
                                      "helper 27"}));
  EXPECT_EQ(t.getCurrentStepId(), 2);
  // Asked in step 2, which sets nothing, so these answers come from what step 1 left behind.
  EXPECT_TRUE(t.checkActorCanComeIn(2));
  EXPECT_FALSE(t.checkActorCanComeIn(3));
  EXPECT_TRUE(t.isHungryMode());
  EXPECT_TRUE(t.isSkipAskForFood());
  EXPECT_FALSE(t.canDragAndDropProp());
  EXPECT_TRUE(t.canActorLoseHearts());
  EXPECT_FALSE(t.canAuntDodirLosePatience());
  // Hair glows because of setglowstar alone, so the query covers both kinds of glow. Drink was
  // switched on and then off in the same frame.
  EXPECT_TRUE(t.isTypeGlow(SCENE_ITEM_HAIR));
  EXPECT_FALSE(t.isTypeGlow(SCENE_ITEM_DRINK));
}

TEST_F(TutorialTest, AnObjectBobsAboutItsRestAndStopsThere) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<steps><step id='1'><setposition obj='panel' x='100' y='100'/>"
                             "<animation obj='panel' value='true'/><animation obj='panel' time='1000'/></step></steps>");
  QL51::TWindow* window = t.getObject("panel")->window;
  Step(0);
  const int rest = TGameUnit(100);
  int lowest = rest, highest = rest;
  // Fifteen frames of 60 ms reach 900, short of the stop at 1000, so the object is still moving
  // throughout. Only the vertical place may change.
  for (int i = 0; i < 15; ++i) {
    Step(60);
    EXPECT_EQ(window->GetRect().left, rest);
    lowest = std::min(lowest, int(window->GetRect().top));
    highest = std::max(highest, int(window->GetRect().top));
  }
  EXPECT_LT(lowest, rest);
  EXPECT_GT(highest, rest);
  // The swing is at most 7 game units; the extra pixel allows for rounding to whole pixels.
  EXPECT_LE(highest - rest, int(TGameUnitf(7.0f)) + 1);
  // The clock reaches 1100 and the stop fires. The object must return to its exact rest and not
  // stay where the swing happened to be.
  Step(200);
  EXPECT_EQ(window->GetRect().top, rest);
}

// The level double's skipTutorial calls the tutorial's own skip while the tutorial is still inside
// its update, so ending has to withstand that call. The show after endtutorial names an object
// that has been removed and must do no harm.
TEST_F(TutorialTest, EndTutorialEndsTheLevelsTutorialAndRemovesTheWindows) {
  clsTutorialLevel& t = Load(std::string(kPanel) +
                             "<objects><object type='button' name='ok' parent='panel'/></objects>"
                             "<steps><step id='1'><endtutorial/><show obj='panel' show='true'/></step>"
                             "<step id='9999'/></steps>");
  const size_t before = modal->GetChildren().size();
  Step(10);
  EXPECT_FALSE(t.isEnable());
  EXPECT_TRUE(t.getObjects().empty());
  // The button is a child of the panel, so removing both takes just one window from the modal's
  // own list.
  EXPECT_EQ(modal->GetChildren().size(), before - 1);
  EXPECT_EQ(level.calls, std::vector<std::string>{"skip"});
  // An ending reached by the steps leaves 0 here, although skip was called on the way; a skip from
  // outside leaves 1.
  EXPECT_EQ(State("TutorialTextExitState"), "0");
  EXPECT_TRUE(t.checkStartFilming());

  // A contextual lesson (or one without a level) leaves the main tutorial alone.
  level.calls.clear();
  // Loaded as contextual, the tutorial ends itself without calling the level, so the recorded
  // calls stay empty.
  Load("<steps><step id='1'><endtutorial/></step></steps>", true);
  Step(10);
  EXPECT_TRUE(level.calls.empty());
  EXPECT_FALSE(tutorial->isEnable());
}

// Step 9999 gives a skipped tutorial the chance to tidy up. Here it lifts the pause that step 1
// set, which would otherwise keep the level stopped until the end.
TEST_F(TutorialTest, SkipGoesToStep9999AndMarksTheExit) {
  clsTutorialLevel& t = Load("<steps><step id='1'><pausegame pause='true'/></step>"
                             "<step id='9999'><pausegame pause='false'/><endtutorial time='100'/></step></steps>");
  Step(10);
  t.skip();
  EXPECT_EQ(t.getCurrentStepId(), 9999);
  EXPECT_EQ(State("TutorialTextExitState"), "1");
  EXPECT_EQ(Step(10), 0);  // paused at the frame's start
  EXPECT_EQ(Step(10), 10);
  // The clock restarted at the skip, so 10 + 10 + 100 passes the 100 ms of endtutorial. The exit
  // state stays 1 although the end came through a step function.
  Step(100);
  EXPECT_FALSE(t.isEnable());
  EXPECT_EQ(State("TutorialTextExitState"), "1");

  // Without a step 9999 only the state changes.
  clsTutorialLevel& u = Load("<steps><step id='1'/></steps>");
  u.skip();
  EXPECT_EQ(u.getCurrentStepId(), 1);
  EXPECT_EQ(State("TutorialTextExitState"), "1");
}

}  // namespace
