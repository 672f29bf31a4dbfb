/*
 * Tests scripted input at three levels: parsing text into events and error messages, polling those
 * events against the shared clock, and running a whole recording application on a script. The poll
 * tests move the clock by hand and call Poll themselves, while the run tests play a script file up
 * to its terminate event. Touches and keystrokes are compared through one shared log, which the
 * fixture clears before each test.
 */
#include "hostkit/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_app.h"
#include "recording_run.h"

namespace {

using hostkit::InputScript;
using Kind = hostkit::InputScript::Kind;
using hostkit_test::TheLog;

TEST(InputScriptParse, ReadsEveryEventKindInTimeOrder) {
  std::vector<std::string> errors;
  InputScript script = InputScript::Parse(
      "# a comment, then a blank line\n"
      "\n"
      "300 terminate\n"
      "100 down 1 240.5 160\n"
      "100 move 2 -3 7\r\n"
      "  120 up 1 250 160\n"
      "130 cancel 2 0 0\n"
      "200 text  two words \n"
      "210 backspace\n"
      "220 return\n"
      "230 resign-active\n"
      "240 become-active\n"
      "250 memory-warning\n"
      "260 frame-step 200\n"
      "270 screenshot menu_2\n",
      &errors);
  EXPECT_TRUE(errors.empty());
  const auto& e = script.Events();
  ASSERT_EQ(e.size(), 13u);
  std::vector<Kind> kinds;
  for (const auto& ev : e) kinds.push_back(ev.kind);
  // Terminate is written first but sorts last by its time of 300, while the down and the move,
  // both at 100, keep their order in the text.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kDown, Kind::kMove, Kind::kUp, Kind::kCancel,
                                       Kind::kText, Kind::kBackspace, Kind::kReturn,
                                       Kind::kResignActive, Kind::kBecomeActive,
                                       Kind::kMemoryWarning, Kind::kFrameStep, Kind::kScreenshot,
                                       Kind::kTerminate}));
  EXPECT_EQ(e[0].finger, 1);
  EXPECT_FLOAT_EQ(e[0].x, 240.5f);
  EXPECT_EQ(e[0].line, 4);
  EXPECT_FLOAT_EQ(e[1].x, -3);
  // Only one space separates the word text from its characters; the second one and the trailing
  // one belong to what is typed.
  EXPECT_EQ(e[4].text, " two words ");
  EXPECT_EQ(e[10].stepMs, 200u);
  EXPECT_EQ(e[11].text, "menu_2");
  EXPECT_EQ(e.back().timeMs, 300u);
}

TEST(InputScriptParse, SkipsMalformedLinesAndSaysWhich) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Some refusals turn on range and not on form: 99999999999 is all digits, and 1e99 is a number
  // but beyond a float's limit of about 3.4e38. A time with no event word counts as an unknown
  // event, and the name .. is refused although it has no slash.
  const Case cases[] = {
      {"abc down 1 2 3", "is not a number of milliseconds"},
      {"-5 down 1 2 3", "is not a number of milliseconds"},
      {"99999999999 return", "is not a number of milliseconds"},
      {"10 wiggle", "unknown event"},
      {"10", "unknown event"},
      {"10 down 1 2", "needs a finger, x and y"},
      {"10 down 1 2 3 4", "needs a finger, x and y"},
      {"10 down x 2 3", "is not a whole number"},
      {"10 down 1.5 2 3", "is not a whole number"},
      {"10 move 1 nan 3", "not two numbers"},
      {"10 up 1 2 1e99", "not two numbers"},
      {"10 text", "text without characters"},
      {"10 text ", "text without characters"},
      {"10 return now", "takes no arguments"},
      {"10 frame-step", "from 1 to 60000"},
      {"10 frame-step 0", "from 1 to 60000"},
      {"10 frame-step 2.5", "from 1 to 60000"},
      {"10 frame-step 16 32", "from 1 to 60000"},
      {"10 screenshot", "one name without a folder"},
      {"10 screenshot a b", "one name without a folder"},
      {"10 screenshot ../menu", "one name without a folder"},
      {"10 screenshot ..", "one name without a folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // The good line in front must survive as the one event, and it makes the bad line number 2.
    InputScript script = InputScript::Parse(std::string("5 backspace\n") + c.line + "\n", &errors);
    EXPECT_EQ(script.Events().size(), 1u) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.line << " -> " << errors[0];
  }
}

// A scratch bundle and user folder, without running the application.
class InputScriptPoll : public hostkit_test::RecordingRun {};

// Touch changes due at one poll but scripted at different times reach the
// application as separate batches, even in the same phase.
TEST_F(InputScriptPoll, TouchesDueTogetherAreBatchedByTheirScriptedTime) {
  hostkit::Clock::Shared().UseVirtualTime(16);
  hostkit_test::RecordingWindow window;

  InputScript script = InputScript::Parse(
      "100 down 1 10 20\n"
      "110 down 2 30 40\n"
      "110 down 3 50 60\n"
      "120 move 1 11 21\n"
      "120 move 2 31 41\n"
      "130 up 1 11 21\n"
      "130 up 2 31 41\n"
      "130 up 3 50 60\n");
  // AdvanceTo takes microseconds, so this is 200 ms, past the last scripted time of 130: the
  // single poll finds all eight events due.
  hostkit::Clock::Shared().AdvanceTo(200 * 1000);
  script.Poll();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{
                                 "touches [began 1 10,20]",
                                 "touches [began 2 30,40] [began 3 50,60]",
                                 "touches [moved 1 11,21] [moved 2 31,41]",
                                 "touches [ended 1 11,21] [ended 2 31,41] [ended 3 50,60]",
                             }));
  hostkit::Clock::Shared().UseRealTime();
}

// A frame-step changes how far the virtual clock moves per frame from its
// time on, without moving the clock back or ahead; on the real clock it is
// ignored with a line.
TEST_F(InputScriptPoll, AFrameStepChangesTheVirtualClocksStepFromThenOn) {
  hostkit::Clock& clock = hostkit::Clock::Shared();
  clock.UseVirtualTime(16);
  InputScript script = InputScript::Parse("100 frame-step 200\n");
  clock.AdvanceTo(112 * 1000);
  script.Poll();
  // Polling the event changes only the step; the time stays at 112 until a frame is presented,
  // then moves by 200 to 312.
  EXPECT_EQ(clock.MsSinceStart(), 112u);
  EXPECT_EQ(clock.FrameStepMs(), 200u);
  clock.FramePresented();
  EXPECT_EQ(clock.MsSinceStart(), 312u);

  clock.UseRealTime();
  InputScript real = InputScript::Parse("0 frame-step 200\n");
  ::testing::internal::CaptureStderr();
  real.Poll();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("frame-step without the virtual clock is ignored"),
            std::string::npos);
  EXPECT_EQ(clock.FrameStepMs(), 0u);
}

// Each script ends with terminate, because the application's frame chain re-arms itself for as
// long as it is active.
class ScriptedRun : public hostkit_test::RecordingRun {
 protected:
  // The application's log after a run on `script`.
  std::vector<std::string> Run(const std::string& script) {
    Script(script);
    // The base must be named, since the Run above hides the one without arguments.
    EXPECT_EQ(RecordingRun::Run(), 0);
    return TheLog().events;
  }
};

// The log shows touch ids, not the script's finger numbers: each down takes the next id. Finger 1
// is touch 1, then touch 2 when it comes down again, which leaves 3 for finger 2.
TEST_F(ScriptedRun, DragsAndASecondFingerArriveAsTouchBatches) {
  auto events = Run(
      "100 down 1 10 20\n"
      "120 move 1 15 25\n"
      "140 up 1 16 26\n"
      "200 down 1 100 100\n"
      "200 down 2 200 100\n"
      "220 move 2 210 110\n"
      "240 up 1 100 100\n"
      "240 up 2 210 110\n"
      "300 terminate\n");
  EXPECT_EQ(events, (std::vector<std::string>{
                        "launch", "active",
                        "touches [began 1 10,20]",
                        "touches [moved 1 15,25]",
                        "touches [ended 1 16,26]",
                        "touches [began 2 100,100] [began 3 200,100]",
                        "touches [moved 3 210,110]",
                        "touches [ended 2 100,100] [ended 3 210,110]",
                        "terminate"}));
}

// The up for finger 9 has no down before it and the move at 160 comes after the cancel, so neither
// leaves a batch. Resigning cancels finger 4 at its last place, 50,60, without a cancel line in
// the script.
TEST_F(ScriptedRun, ResigningCancelsTheFingersDownAndBadFingersAreSkipped) {
  auto events = Run(
      "100 down 4 50 60\n"
      "110 up 9 1 1\n"
      "120 down 4 50 60\n"
      "150 resign-active\n"
      "160 move 4 55 65\n"
      "170 terminate\n");
  EXPECT_EQ(events, (std::vector<std::string>{"launch", "active", "touches [began 1 50,60]",
                                              "resign", "touches [cancelled 1 50,60]",
                                              "terminate"}));
}

TEST_F(ScriptedRun, TypingReachesTheFieldWithTheKeyboard) {
  Run(
      "100 text h\xC3\xA9\xF0\x9F\x98\x80\n"
      "110 backspace\n"
      "120 return\n"
      "130 terminate\n");
  // The bytes are UTF-8 for three characters, and each arrives as its own keystroke, the last as
  // one surrogate pair. Backspace is an empty replacement and return a newline.
  EXPECT_EQ(TheLog().keystrokes,
            (std::vector<std::u16string>{u"h", u"\u00e9", u"\U0001F600", u"", u"\n"}));
}

}  // namespace
