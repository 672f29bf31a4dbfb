// The on-screen keyboard on the real game: it comes up with a name or an
// address field and goes with it, whichever way the field's dialog closes
// (a tap on OK, Cancel, Sign up or No thanks, or the keyboard's own return),
// so that typing afterwards reaches nothing: hostkit drops what is typed
// with no keyboard shown, with a warning line a test counts. Each field
// opened again brings the keyboard back up, and what is typed there is
// taken. The frames after each closing are kept; over the front end they
// show nothing of the name entry's field.
#include <gtest/gtest.h>

#include <string>

#include "e2e/front_end_screens.h"
#include "e2e/frame_search.h"
#include "e2e/game_screen_run.h"

namespace front_end_keyboard {

using namespace e2e;

// The name entry's Cancel, the e-mail sign-up's Sign up; the colour of the
// name entry's field.
constexpr Rect kNameCancel{490, 420, 680, 490}, kEmailSignUp{220, 520, 460, 600};
constexpr unsigned kNameFieldColour = 0xF2F2E6;

// How many of the run's typings met no keyboard.
int TypingDropped(const RunResult& result) {
  int dropped = 0;
  for (const std::string& line : result.Lines("Warning: hostkit: input script")) {
    dropped += line.find("typing with no keyboard shown is dropped") != std::string::npos ? 1 : 0;
  }
  return dropped;
}

// Typing at `ms` and the frame kept 100 ms later under `shot`.
void TypeAndKeep(FrontEndRun& run, int ms, const std::string& text, const std::string& shot) {
  run.Type(ms, text);
  run.input += std::to_string(ms + 100) + " screenshot " + shot + "\n";
}

void KeepShot(const FrontEndRun& run, const std::string& shot) {
  ASSERT_TRUE(DrawnFrame(run.Frame(shot))) << shot;
  KeepFrame(run.Frame(shot), std::string(ZV_E2E_SHOTS_DIR) + "/keyboard", shot);
}

// Over the front end's screens: nothing of the name entry's field is left.
void ExpectNoNameField(const FrontEndRun& run, const std::string& shot) {
  KeepShot(run, shot);
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(run.Frame(shot));
  ASSERT_TRUE(frame) << shot;
  EXPECT_FALSE(LargestPiece(*frame, kNameFieldColour, kWholeFrame, 2000, 3).Found()) << run.Frame(shot);
}

// A first start: Play asks the name (OK tapped), the new player signs up
// for e-mail by tapping Sign up, and the story begins: typing in the comic
// and on the first level's floor goes nowhere.
TEST(Keyboard, GoesAfterTheFirstStartsNameAndSignUpAreTapped) {
  FrontEndRun run;
  run.DrawFrames();
  TapAt(run, 1500, kMenuPlay);
  run.Type(1800, "Tessaly");
  TapAt(run, 2100, kNameOk);
  run.Type(2500, "tessaly@example.org");
  TapAt(run, 2800, kEmailSignUp);
  TypeAndKeep(run, 4400, "zz", "first_start_comic");
  run.input += Tap(4800, kComicSkipX, kComicButtonY);
  TypeAndKeep(run, 7000, "zz", "first_start_level");
  const RunResult result = run.Play(FramesUntil(7300));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(TypingDropped(result), 2) << result.output;
  EXPECT_TRUE(result.Has("trace: e-mail sign-up\n")) << result.output;
  EXPECT_EQ(GamesStarted(result).size(), 1u) << result.output;
  KeepShot(run, "first_start_comic");
  KeepShot(run, "first_start_level");
}

// The player dialog: a player made by New and OK, signed up with No
// thanks; a second by New and the keyboard's return, signed up by Sign up;
// a third New cancelled; the first renamed by OK; the dialog closed. After
// each closing, typing goes nowhere; in each field opened again it is
// taken.
TEST(Keyboard, GoesWithEachWayThePlayerDialogsFieldsClose) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua("gProbeNames = { 'btnUser0', 'btnUser1', 'btnUser2' }\n");
  TapAt(run, 1700, kSwitchPlayer);
  TapAt(run, 2400, kNew);
  run.Type(2900, "Ann");
  TapAt(run, 3200, kNameOk);
  TapAt(run, 3600, kEmailNoThanks);
  TypeAndKeep(run, 4000, "x", "after_no_thanks");
  TapAt(run, 4300, kNew);
  run.Type(4800, "Bo");
  run.input += "5000 return\n";
  run.Type(5400, "bo@example.org");
  TapAt(run, 5700, kEmailSignUp);
  TypeAndKeep(run, 6100, "y", "after_sign_up");
  TapAt(run, 6400, kNew);
  TapAt(run, 6900, kNameCancel);
  TypeAndKeep(run, 7300, "z", "after_cancel");
  TapAt(run, 7600, Row(0));
  TapAt(run, 8000, kRename);
  run.Type(8500, "Annie");
  TapAt(run, 8800, kNameOk);
  TypeAndKeep(run, 9200, "w", "after_rename");
  run.Probe(9500);
  TapAt(run, 9800, kDialogOk);
  TypeAndKeep(run, 10300, "v", "menu_after_dialog");
  const RunResult result = run.Play(FramesUntil(10500));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(TypingDropped(result), 5) << result.output;
  // What was typed into the fields was taken, the second time as the first.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnUser0")), "111 Annie") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnUser1")), "110 Bo") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnUser2")), "000") << result.output;
  for (const char* shot : {"after_no_thanks", "after_sign_up", "after_cancel", "after_rename", "menu_after_dialog"}) {
    ExpectNoNameField(run, shot);
  }
}

}  // namespace front_end_keyboard
