// The front end's screens as rectangles in the screens' pixels, the taps
// and data its end-to-end tests share (front_end_*_test.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/front_end_run.h"

namespace e2e {

// The screens' buttons, as rectangles in the screens' pixels.
struct Rect {
  int left, top, right, bottom;
};
constexpr Rect kSwitchPlayer{400, 20, 640, 100}, kMenuPlay{360, 420, 600, 510};
constexpr Rect kHighScores{60, 610, 300, 690}, kTrophies{360, 610, 600, 690};
constexpr Rect kNew{180, 440, 370, 510}, kRename{385, 440, 575, 510}, kDelete{590, 440, 780, 510};
constexpr Rect kDialogOk{385, 540, 575, 610}, kArrowUp{670, 180, 740, 244};
constexpr Rect kNameField{296, 302, 664, 346}, kNameOk{280, 420, 470, 490};
constexpr Rect kMapPlay{680, 520, 920, 610}, kMapBack{790, 16, 940, 86}, kBack{790, 630, 940, 700};
constexpr Rect kTrophyContinue{120, 300, 580, 560}, kBalloon{610, 214, 940, 514};
// The e-mail sign-up a new player is offered: No thanks.
constexpr Rect kEmailNoThanks{500, 520, 740, 600};

inline Rect Row(int row) { return Rect{240, 180 + row * 80, 640, 244 + row * 80}; }
// The map's venue buttons, 1 to 5, and the finale's beside them (6); the
// banners' button below Play.
inline Rect VenueSlot(int slot) { return Rect{20 + (slot - 1) * 120, 16, 130 + (slot - 1) * 120, 72}; }
constexpr Rect kMapFinale{620, 16, 730, 72}, kMapBanners{830, 640, 940, 696};
inline Rect LevelButton(int level) {
  static const int x[] = {40, 150, 260, 340, 480, 480, 340, 260, 150, 40};
  static const int y[] = {200, 240, 200, 240, 200, 380, 420, 380, 420, 380};
  return Rect{x[level], y[level], x[level] + 72, y[level] + 72};
}

inline void TapAt(FrontEndRun& run, int ms, const Rect& r) { run.TapAt(ms, r.left, r.top, r.right, r.bottom); }

// New, a tap on the name field, the name typed, OK, and No thanks to the
// e-mail sign-up: 1600 ms.
inline void AddPlayer(FrontEndRun& run, int ms, const std::string& name) {
  TapAt(run, ms, kNew);
  TapAt(run, ms + 600, kNameField);
  run.Type(ms + 800, name);
  TapAt(run, ms + 1000, kNameOk);
  TapAt(run, ms + 1100, kEmailNoThanks);
}

// The level after Play, as the level screen's trace names it.
inline std::vector<std::string> GamesStarted(const e2e::RunResult& result) {
  std::vector<std::string> games;
  for (const std::string& line : result.Lines("trace: game ")) {
    if (games.empty() || games.back() != line) games.push_back(line);
  }
  return games;
}

// The saved game's tests (saves_*_test.cpp): the greeting on the menu, and
// the profile as the game sees it: players, [current player's name], the
// furthest level open.
const char kGreetingAndProfile[] =
    "gProbeNames = { 'lblUserName' }\n"
    "gProbeLua = function()\n"
    "  return gsw_getNumUsers() .. ' [' .. gsw_getCurrentUserString('swtName', '') .. '] ' ..\n"
    "         gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1)\n"
    "end\n";

// A home whose saved game holds Ann, who reached level 3.
inline std::string HomeWithAnnSaved(FrontEndRun& made) {
  made.Lua("gsw_createNewUser('Ann') gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)");
  EXPECT_EQ(made.Play(2).status, 0);
  return made.Home();
}

// The files of the home's Documents folder whose names begin with `stem`.
inline std::vector<std::string> DocumentsNamed(const std::string& home, const std::string& stem) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home + "/Documents")) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, stem.size(), stem) == 0) names.push_back(name);
  }
  return names;
}

// The saved game's first 100 bytes damaged in the home's Documents folder;
// the damaged bytes, as the file now holds them.
inline std::string DamageTheSave(const std::string& home) {
  const std::string file = home + "/Documents/prefsdb.dat";
  std::string damaged = zvtest::ReadFile(file);
  EXPECT_GT(damaged.size(), 200u);
  for (size_t i = 0; i < 100 && i < damaged.size(); ++i) damaged[i] = char(0xA5 ^ i);
  zvtest::WriteFile(file, damaged);
  return damaged;
}

// The menu as the player meets it: the greeting and the profile, probed
// 1.5 s in.
inline RunResult MenuWithProfile(FrontEndRun& run) {
  run.Lua(kGreetingAndProfile);
  run.Probe(1500);
  return run.Play((1500 + 1400) / 16 + 20);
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

// A player who has played the game to its end, every role cast.
const char kGameFinished[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 0)\n"
    "  gsw_setCurrentUserInt('SETTING_TROPHIE_END_GAME', 1)\n"
    "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n"
    "end\n";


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


}  // namespace e2e
