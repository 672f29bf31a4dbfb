// The front end's screens as rectangles in the screens' pixels, the taps
// and data its end-to-end tests share (front_end_*_test.cpp).
#pragma once

#include <string>
#include <vector>

#include "e2e/front_end_run.h"

namespace e2e {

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

inline Rect Row(int row) { return Rect{240, 140 + row * 80, 640, 204 + row * 80}; }
inline Rect VenueSlot(int slot) { return Rect{20 + (slot - 1) * 120, 16, 130 + (slot - 1) * 120, 72}; }
inline Rect LevelButton(int level) {
  static const int x[] = {40, 150, 260, 370, 480, 480, 370, 260, 150, 40};
  static const int y[] = {200, 240, 200, 240, 200, 380, 420, 380, 420, 380};
  return Rect{x[level], y[level], x[level] + 72, y[level] + 72};
}

inline void TapAt(FrontEndRun& run, int ms, const Rect& r) { run.TapAt(ms, r.left, r.top, r.right, r.bottom); }

// New, a tap on the name field, the name typed, OK: 1600 ms.
inline void AddPlayer(FrontEndRun& run, int ms, const std::string& name) {
  TapAt(run, ms, kNew);
  TapAt(run, ms + 600, kNameField);
  run.Type(ms + 800, name);
  TapAt(run, ms + 1000, kNameOk);
}

// The level after Play, as the level screen's trace names it.
inline std::vector<std::string> GamesStarted(const e2e::RunResult& result) {
  std::vector<std::string> games;
  for (const std::string& line : result.Lines("trace: game ")) {
    if (games.empty() || games.back() != line) games.push_back(line);
  }
  return games;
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
