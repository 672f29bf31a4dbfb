// The main menu and the player dialog on the real game, headless, from an
// empty user folder: new, rename, delete, choose, scrolling, and a name that
// would break quoted Lua text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

const char kRowNames[] = "gProbeNames = { 'btnUser0', 'btnUser1', 'btnUser2', 'btnChoosePlayerOk', "
                         "'btnChoosePlayerNewPlayer', 'lblUserName', 'switchplayer' }\n"
                         "gProbeLua = function()\n"
                         "  local typing = false\n"
                         "  for i = 1, 4 do typing = typing or gfn_probeSoundPlaying('snd_typing' .. i) end\n"
                         "  return gfn_probeGameState('MainMenuScreenTime') .. ' ' .. gsw_getNumUsers() .. ' [' ..\n"
                         "         gsw_getCurrentUserString('swtName', '') .. '] typing ' .. tostring(typing)\n"
                         "end\n";

// The quote, the backslash and "]]" each end a Lua string of some form.
const char kAwkwardName[] = "Bo'b\\]]";
// How the labels' markup holds it: the backslash escaped.
const char kAwkwardMarkup[] = "Bo'b\\\\]]";

TEST(FrontEnd, PlayersAreMadeRenamedDeletedAndChosenInThePlayerDialog) {
  FrontEndRun run;
  run.VoicesOnTheGameClock();
  run.Lua(kRowNames);
  run.Probe(1500);
  TapAt(run, 1700, kSwitchPlayer);
  run.Probe(2400);
  AddPlayer(run, 2600, "Tess");
  // Just typed (50 ms of game time before): the typing sound plays.
  run.Probe(3450);
  run.Probe(4200);
  AddPlayer(run, 4400, kAwkwardName);
  AddPlayer(run, 6000, "Cy");
  AddPlayer(run, 7600, "Dee");
  run.Probe(9200);
  TapAt(run, 9400, kArrowUp);
  run.Probe(9800);
  TapAt(run, 10000, Row(0));
  TapAt(run, 10400, kRename);
  TapAt(run, 11000, kNameField);
  run.Type(11200, "Tessa");
  TapAt(run, 11400, kNameOk);
  run.Probe(12000);
  TapAt(run, 12200, Row(2));
  TapAt(run, 12600, kDelete);
  run.Probe(13200);
  TapAt(run, 13400, Row(1));
  TapAt(run, 13800, kDialogOk);
  run.Probe(14400);
  const e2e::RunResult result = run.Play(960);
  ASSERT_EQ(result.status, 0) << result.output;

  // The menu from an empty folder: no badge, the screen-time state on.
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 0 [] typing false") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "switchplayer")), "000") << result.output;
  // The dialog without players: only New works, no rows.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnChoosePlayerOk")), "100 OK") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnChoosePlayerNewPlayer")), "110 New") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnUser0")), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "lua"), "1 0 [] typing true") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "nameentry"), "missing") << result.output;
  // Tess typed and made: her row, chosen; OK works.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "btnUser0")), "111 Tess") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "btnChoosePlayerOk")), "110 OK") << result.output;
  // Four players, three rows: the list follows the new one down.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 4, "btnUser0")), std::string("110 ") + kAwkwardMarkup) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 4, "btnUser1")), "110 Cy") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 4, "btnUser2")), "111 Dee") << result.output;
  // The arrow scrolls back to the first.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 5, "btnUser0")), "110 Tess") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 5, "btnUser2")), "110 Cy") << result.output;
  // Renamed, then Cy deleted.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 6, "btnUser0")), "111 Tessa") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 7, "btnUser2")), "110 Dee") << result.output;
  EXPECT_EQ(ProbeOf(result, 7, "lua"), "1 3 [" + std::string(kAwkwardName) + "] typing false") << result.output;
  // Chosen: the menu greets the awkward name, stored exactly.
  EXPECT_EQ(ProbeOf(result, 8, "mainmenu"), "missing") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 8, "lblUserName")), std::string("110 ") + kAwkwardMarkup) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 8, "switchplayer")), "110") << result.output;
  EXPECT_EQ(ProbeOf(result, 8, "lua"), "1 3 [" + std::string(kAwkwardName) + "] typing false") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_FALSE(result.Has("Lua error")) << result.output;
  run.KeepScreenshot("main_menu");

  // The next run on the same folder: the same player, the same list.
  FrontEndRun next(run.Home());
  next.Lua(kRowNames);
  next.Probe(1500);
  TapAt(next, 1700, kSwitchPlayer);
  next.Probe(2400);
  const e2e::RunResult again = next.Play(170);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 0, "lblUserName")), std::string("110 ") + kAwkwardMarkup) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnUser0")), "110 Tessa") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnUser1")), std::string("111 ") + kAwkwardMarkup) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnUser2")), "110 Dee") << again.output;
  next.KeepScreenshot("player_dialog");
}

// A first start: Play asks who is playing before the story begins. Cancel
// leaves the menu as it was, with no player and no story; a name of blanks
// only is not taken; a name given with OK makes the player (who says No
// thanks to the e-mail sign-up) and the story begins, and the next launch
// has that player chosen.
TEST(FrontEnd, AFirstStartAsksWhoIsPlayingBeforeTheStoryAndCancelStaysOnTheMenu) {
  constexpr Rect kNameCancel{490, 420, 680, 490};
  FrontEndRun run;
  run.Lua(kRowNames);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(1900);
  TapAt(run, 2100, kNameCancel);
  run.Probe(2500);
  TapAt(run, 2700, kMenuPlay);
  run.Type(2900, "   ");
  TapAt(run, 3000, kNameOk);
  run.Probe(3300);
  run.input += "3500 backspace\n3550 backspace\n3600 backspace\n";
  run.Type(3700, "Tess");
  TapAt(run, 3900, kNameOk);
  TapAt(run, 4000, kEmailNoThanks);
  const e2e::RunResult result = run.Play(380);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // The name entry over the menu, no player yet.
  EXPECT_EQ(ProbeLines(result, 0).at(0).substr(0, 9), "nameentry") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 0 [] typing false") << result.output;
  // Cancelled: the menu again, still no player, the story not begun.
  EXPECT_EQ(ProbeLines(result, 1).at(0).substr(0, 8), "mainmenu") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "lua"), "1 0 [] typing false") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "switchplayer")), "000") << result.output;
  // A name of blanks only is not taken: the name entry stays, no player.
  ASSERT_FALSE(ProbeLines(result, 2).empty()) << result.output;
  EXPECT_EQ(ProbeLines(result, 2).at(0).substr(0, 9), "nameentry") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "lua").substr(0, 6), "1 0 []") << result.output;
  // Named: the story begins (the first location loads, its comic opens).
  EXPECT_TRUE(result.Has("trace: loading finished")) << result.output;

  FrontEndRun next(run.Home());
  next.Lua(kRowNames);
  next.Probe(1500);
  const e2e::RunResult again = next.Play(120);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "lua"), "1 1 [Tess] typing false") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 0, "lblUserName")), "110 Tess") << again.output;
}

}  // namespace
