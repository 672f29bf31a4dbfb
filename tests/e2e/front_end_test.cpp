// The front end on the real game, headless, from an empty user folder: the
// main menu and the player dialog (new, rename, delete, choose, scrolling,
// a name that would break quoted Lua text), the level map (the unlock of the
// next level, venues, Play, the banners screen and back), high scores and
// trophies with the new-trophy popup, what a restart keeps, and the map's
// functions called with bad arguments or on a script that lacks children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_run.h"

namespace {

using e2e::FlagsAndText;
using e2e::FrontEndRun;
using e2e::ProbeOf;

// The screens' buttons, as rectangles in the screens' pixels.
struct Rect {
  int left, top, right, bottom;
};
constexpr Rect kSwitchPlayer{400, 20, 640, 100}, kMenuPlay{360, 380, 600, 470};
constexpr Rect kHighScores{60, 530, 300, 610}, kTrophies{360, 530, 600, 610};
constexpr Rect kNew{180, 400, 370, 470}, kRename{385, 400, 575, 470}, kDelete{590, 400, 780, 470};
constexpr Rect kDialogOk{385, 500, 575, 570}, kArrowUp{670, 140, 740, 204};
constexpr Rect kNameField{290, 256, 670, 312}, kNameOk{280, 380, 470, 450};
constexpr Rect kMapPlay{680, 440, 920, 530}, kMapBack{790, 16, 940, 86}, kBack{790, 560, 940, 630};
constexpr Rect kTrophyContinue{250, 190, 710, 450};

Rect Row(int row) { return Rect{240, 140 + row * 80, 640, 204 + row * 80}; }
Rect VenueSlot(int slot) { return Rect{20 + (slot - 1) * 120, 16, 130 + (slot - 1) * 120, 72}; }
Rect LevelButton(int level) {
  static const int x[] = {40, 150, 260, 370, 480, 480, 370, 260, 150, 40};
  static const int y[] = {200, 240, 200, 240, 200, 380, 420, 380, 420, 380};
  return Rect{x[level], y[level], x[level] + 72, y[level] + 72};
}

void TapAt(FrontEndRun& run, int ms, const Rect& r) { run.TapAt(ms, r.left, r.top, r.right, r.bottom); }

// New, a tap on the name field, the name typed, OK: 1600 ms.
void AddPlayer(FrontEndRun& run, int ms, const std::string& name) {
  TapAt(run, ms, kNew);
  TapAt(run, ms + 600, kNameField);
  run.Type(ms + 800, name);
  TapAt(run, ms + 1000, kNameOk);
}

// The level after Play, as the level screen's trace names it.
std::vector<std::string> GamesStarted(const e2e::RunResult& result) {
  std::vector<std::string> games;
  for (const std::string& line : result.Lines("trace: game ")) {
    if (games.empty() || games.back() != line) games.push_back(line);
  }
  return games;
}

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
  run.Lua(kRowNames);
  run.Probe(1500);
  TapAt(run, 1700, kSwitchPlayer);
  run.Probe(2400);
  AddPlayer(run, 2600, "Tess");
  // Just typed: the typing sound plays.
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

// A player who has won the first level with an expert score and two
// judges' votes; the map is to open the second level.
const char kWonFirstLevel[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 800)\n"
    "  gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_0_0', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_0_3', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_UNLOCK_NEXT_LEVEL', 1)\n"
    "end\n"
    "gProbeNames = { 'btnLevel0', 'btnLevel1', 'btnLevel2', 'lblMetamapLevel', 'lblMetamapScoreNumber',\n"
    "                'lblMetamapGoalNumber', 'lblMetamapExpertNumber', 'lblUserName' }\n"
    "gProbeLua = function()\n"
    "  return tostring(gfn_metamMapCanHitPlay and gfn_metamMapCanHitPlay()) .. ' ' ..\n"
    "         gfn_probeGameState('EpisodePickScreenTime')\n"
    "end\n";

TEST(FrontEnd, TheMapOpensTheNextLevelAfterAWinAndPlayStartsItOnlyThen) {
  FrontEndRun run;
  run.Lua(kWonFirstLevel);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(2900);
  // Refused while the next level is being opened.
  TapAt(run, 3000, kMapPlay);
  run.Probe(4500);
  TapAt(run, 4700, kMapPlay);
  const e2e::RunResult result = run.Play(560);
  ASSERT_EQ(result.status, 0) << result.output;

  // First the level just won, with its high score and the judges' votes.
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 0 balloon 2 unlock 1 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "false 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapLevel")), "110 Level 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapScoreNumber")), "110 800") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnLevel0")), "111 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnLevel1")), "100 2") << result.output;
  // Then the next level, open, chosen, with its goals.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "lua"), "true 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel0")), "110 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel1")), "111 2") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel2")), "100 3") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapGoalNumber")), "110 700") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapExpertNumber")), "110 1100") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapScoreNumber")), "000 0") << result.output;
  // Play started the second level of the first location, once.
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 1"}) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  // The next run: the name, and the map as it was left.
  FrontEndRun next(run.Home());
  next.Lua(kWonFirstLevel);
  next.Probe(1000);
  TapAt(next, 1500, kMenuPlay);
  next.Probe(2900);
  const e2e::RunResult again = next.Play(200);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 0, "lblUserName")), "110 Ann") << again.output;
  EXPECT_EQ(ProbeOf(again, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnLevel1")), "111 2") << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 1, "btnLevel2")), "100 3") << again.output;
  next.KeepScreenshot("level_map");
}

// A player in the second location, with the banner of the first earned.
const char kInSecondLocation[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 800)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_4', 650)\n"
    "  gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_4_2', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_SHOW_BANER_0', 1)\n"
    "end\n"
    "gProbeNames = { 'btnLevel9', 'lblMetamapLevel', 'lblMetamapScoreNumber', 'lblMetamapVenueJudges',\n"
    "                'lblMetamapVenueName', 'bmpMetaGameBanner0', 'bmpMetaGameBanner1', 'bmpTooltip0',\n"
    "                'bmpTooltip0/lblTitle', 'bmpTooltip0/txtScore' }\n";

TEST(FrontEnd, VenuesAndLevelsAreChosenOnTheMapAndTheBannersComeAndGo) {
  FrontEndRun run;
  run.Lua(kInSecondLocation);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, VenueSlot(1));
  run.Probe(3500);
  // The banners, through the fade, and back.
  TapAt(run, 3700, VenueSlot(4));
  run.Probe(5000);
  TapAt(run, 5200, Rect{40, 120, 190, 420});
  run.Probe(5600);
  TapAt(run, 5800, kBack);
  run.Probe(7000);
  // The map goes on: the second location's third level.
  TapAt(run, 7200, VenueSlot(2));
  TapAt(run, 7500, LevelButton(2));
  run.Probe(7800);
  TapAt(run, 8000, kMapPlay);
  const e2e::RunResult result = run.Play(700);
  ASSERT_EQ(result.status, 0) << result.output;

  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 13 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapLevel")), "110 Level 4") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapVenueName")), "110 Courtroom studio") << result.output;
  // The first venue, played through: its last level, its overview.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 3 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "btnLevel9")), "111 10") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapScoreNumber")), "110 1450") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapVenueJudges")), "110 1 / 50") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapVenueName")), "110 Hospital studio") << result.output;
  // The banners over the map, which stands still.
  EXPECT_EQ(ProbeOf(result, 2, "metagame"), "selected 9 balloon 4 unlock 0 metagame 1 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpMetaGameBanner0")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpMetaGameBanner1")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "bmpTooltip0")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0")).substr(0, 1), "1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0/lblTitle")), "110 Venue 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "bmpTooltip0/txtScore")), "110 1450") << result.output;
  // Back on the map, which goes on.
  EXPECT_EQ(ProbeOf(result, 4, "metamap").substr(0, 30), "selected 9 balloon 4 unlock 0 ") << result.output;
  EXPECT_NE(ProbeOf(result, 4, "metamap").find("metagame 0"), std::string::npos) << result.output;
  EXPECT_EQ(ProbeOf(result, 5, "metamap"), "selected 12 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 12"}) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// Three players' scores, and the first player's trophies for the first
// level cleared and 120 scenes shot.
const char kThreePlayers[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 500)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_1', 900)\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_SHOOTING_SCENES', 120)\n"
    "  gsw_createNewUser('Bo')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', 700)\n"
    "  gsw_createNewUser('Cy')\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_1_2', 300)\n"
    "  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_3', 0)\n"
    "  gsw_setCurrentUser(0)\n"
    "end\n"
    "gProbeNames = {}\n"
    "for row = 0, 4 do\n"
    "  for _, column in ipairs({ '', 'Location', 'Level', 'Score' }) do\n"
    "    table.insert(gProbeNames, 'lblHighScorePlayer' .. column .. row)\n"
    "  end\n"
    "end\n"
    "for _, name in ipairs({ 'bmpThropie1', 'bmpThropie6', 'bmpThropie7', 'bmpThropie8', 'bmpThropieBox1',\n"
    "                        'lblThropieBox1Title', 'bmpThropieBox2', 'lblThropieBox2Description' }) do\n"
    "  table.insert(gProbeNames, name)\n"
    "end\n";

TEST(FrontEnd, HighScoresListEveryPlayerBestFirstAndTrophiesShowWhatWasEarned) {
  FrontEndRun run;
  run.Lua(kThreePlayers);
  TapAt(run, 1500, kHighScores);
  run.Probe(2300);
  TapAt(run, 2500, kBack);
  TapAt(run, 2900, kTrophies);
  run.Probe(3600);
  // A trophy not earned yet, with room on its right; one at the right edge.
  TapAt(run, 3800, Rect{40, 150, 136, 246});
  run.Probe(4200);
  TapAt(run, 4400, Rect{820, 150, 916, 246});
  run.Probe(4800);
  TapAt(run, 5000, Rect{500, 450, 520, 470});
  run.Probe(5400);
  const e2e::RunResult result = run.Play(360);
  ASSERT_EQ(result.status, 0) << result.output;

  const std::vector<std::string> rows[] = {{"1. Ann", "Hospital studio", "2", "900"},
                                           {"2. Bo", "Hospital studio", "1", "700"},
                                           {"3. Ann", "Hospital studio", "1", "500"},
                                           {"4. Cy", "Courtroom studio", "3", "300"}};
  const char* const columns[] = {"", "Location", "Level", "Score"};
  for (int row = 0; row < 5; ++row) {
    for (int c = 0; c < 4; ++c) {
      const std::string name = "lblHighScorePlayer" + std::string(columns[c]) + std::to_string(row);
      const std::string shown = row < 4 ? "110 " + rows[row][static_cast<size_t>(c)] : "000";
      EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, name)).substr(0, row < 4 ? std::string::npos : 3), shown) << name;
    }
  }
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie1")), "000") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie6")), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie7")), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "bmpThropie8")), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "bmpThropieBox1").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblThropieBox1Title")), "110 Rising star") << result.output;
  // The seventh place holds the trophy for the scenes shot.
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox1").substr(0, 3), "000") << result.output;
  EXPECT_EQ(ProbeOf(result, 3, "bmpThropieBox2").substr(0, 3), "110") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "lblThropieBox2Description")), "110 Shoot 100 scenes.") << result.output;
  EXPECT_EQ(ProbeOf(result, 4, "bmpThropieBox2").substr(0, 3), "000") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  run.KeepScreenshot("trophies");
}

// Every level of the first location won at expert level: the trophies
// screen counts ten and the first expert trophy is won.
const char kTenExpertLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
    "  for level = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 2000) end\n"
    "end\n"
    "gProbeNames = { 'btnMetamapNewTrophie', 'lblMetamapNewTrophieTitle', 'lblMetamapNewTrophieDesc' }\n";

TEST(FrontEnd, ANewTrophyPopsUpOnTheMapOnceAndStaysTillContinued) {
  FrontEndRun run;
  run.Lua(kTenExpertLevels);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2300, kBack);
  TapAt(run, 2700, kMenuPlay);
  run.Probe(4200);
  run.Probe(4600);
  TapAt(run, 4800, kTrophyContinue);
  run.Probe(5200);
  TapAt(run, 5400, kMapBack);
  TapAt(run, 6000, kMenuPlay);
  run.Probe(7600);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapNewTrophieTitle")), "110 Rising star") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnMetamapNewTrophie")).substr(0, 2), "11") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblMetamapNewTrophieTitle")).substr(0, 1), "0") << result.output;
  // The map opened again: nothing to announce.
  EXPECT_EQ(ProbeOf(result, 3, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "btnMetamapNewTrophie")).substr(0, 1), "0") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
}

// The map's functions called with indices past its bounds and values of
// every type, each through pcall: "true" where the call returned.
const char kBadCalls[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
    "end\n"
    "gProbeLua = function()\n"
    "  local out = {}\n"
    "  local calls = { { gfn_onMapSelectLevel, 30 }, { gfn_onMapSelectLevel, -11 },\n"
    "    { gfn_onMapSelectLevel, 1e12 }, { gfn_onMapSelectLevel, 'x' }, { gfn_onMapSelectLevel },\n"
    "    { gfn_onMapSelectLevel, {} }, { gfn_onMapSelectLevel, 0 / 0 }, { gfn_onMapSelectVenue, 4 },\n"
    "    { gfn_onMapSelectVenue, 7 }, { gfn_onMapSelectVenue, -1 }, { gfn_onMapSelectVenue, 'x' },\n"
    "    { gfn_onNewTrophieContinue, 3 }, { gfn_onMapSelectLevel, 1.5 } }\n"
    "  for _, call in ipairs(calls) do table.insert(out, tostring((pcall(call[1], call[2])))) end\n"
    "  return table.concat(out, ' ')\n"
    "end\n";

TEST(FrontEnd, TheMapRefusesIndicesPastItsBoundsAndArgumentsOfTheWrongType) {
  FrontEndRun run;
  run.Lua(kBadCalls);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  run.Probe(3400);
  const e2e::RunResult result = run.Play(240);
  ASSERT_EQ(result.status, 0) << result.output;
  // Numbers that fit no integer are refused by the conversion; anything
  // else reads as a number (0 for what is none) and what lies past the
  // map's bounds is refused by the map.
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "true true false true true true false true true true true true true")
      << result.output;
  // The last call, 1.5 read as level 1, chose it.
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 1 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  for (const char* index : {"level index 30", "level index -11", "venue 4", "venue 7", "venue -1"}) {
    EXPECT_TRUE(result.Has(std::string("Warning: wndMetaMap: ") + index + " ")) << index << "\n" << result.output;
  }
}

TEST(FrontEnd, AMapScriptWithoutSomeChildrenIsWarnedAboutAndStillPlays) {
  FrontEndRun run;
  run.Lua(kBadCalls);
  std::string script = zvtest::ReadFile(run.Script("metamap.lua"));
  const std::string levels = "for level = 0, 9 do table.insert(map, Level(level)) end";
  const std::string goal = "  Text { name = \"lblMetamapGoal\",";
  ASSERT_NE(script.find(levels), std::string::npos);
  ASSERT_NE(script.find(goal), std::string::npos);
  script.replace(script.find(levels), levels.size(),
                 "for level = 0, 9 do if level ~= 1 then table.insert(map, Level(level)) end end");
  script.replace(script.find(goal), goal.size(), "  Text { name = \"lblNoGoal\",");
  zvtest::WriteFile(run.Script("metamap.lua"), script);
  TapAt(run, 1500, kMenuPlay);
  run.Probe(3000);
  TapAt(run, 3200, VenueSlot(1));
  TapAt(run, 3500, LevelButton(2));
  TapAt(run, 3800, kMapPlay);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Has("Warning: wndMetaMap: the screen script has no \"btnLevel1\"")) << result.output;
  EXPECT_TRUE(result.Has("Warning: wndMetaMap: the screen script has no \"lblMetamapGoal\"")) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 2 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(GamesStarted(result), std::vector<std::string>{"trace: game 2"}) << result.output;
}

// The screens the other tests leave behind kept as pictures: the name
// entry with a name typed, the banners with one raised, the high scores.
TEST(FrontEnd, TheNameEntryTheBannersAndTheHighScoresAreKeptAsScreenshots) {
  FrontEndRun entry;
  TapAt(entry, 1700, kSwitchPlayer);
  TapAt(entry, 2600, kNew);
  TapAt(entry, 3200, kNameField);
  entry.Type(3400, "Tess");
  entry.Probe(3600);
  const e2e::RunResult typed = entry.Play(240);
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_EQ(ProbeOf(typed, 0, "nameentry"), "missing") << typed.output;
  entry.KeepScreenshot("name_entry");

  FrontEndRun banners;
  banners.Lua(kInSecondLocation);
  TapAt(banners, 1500, kMenuPlay);
  TapAt(banners, 3000, VenueSlot(4));
  TapAt(banners, 4400, Rect{40, 120, 190, 420});
  banners.Probe(5000);
  const e2e::RunResult raised = banners.Play(330);
  ASSERT_EQ(raised.status, 0) << raised.output;
  EXPECT_EQ(ProbeOf(raised, 0, "metagame").substr(0, 30), "selected 13 balloon 4 unlock 0") << raised.output;
  banners.KeepScreenshot("banners");

  FrontEndRun scores;
  scores.Lua(kThreePlayers);
  TapAt(scores, 1500, kHighScores);
  scores.Probe(2300);
  const e2e::RunResult listed = scores.Play(160);
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(ProbeOf(listed, 0, "highscore"), "missing") << listed.output;
  scores.KeepScreenshot("high_scores");
}

}  // namespace
