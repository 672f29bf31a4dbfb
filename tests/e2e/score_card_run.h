// What the score card's end-to-end tests share: the real game with the
// test-only Lua module "score_card_probe" preloaded (score_card_probe/),
// through which a test level screen fills the game object's level-result
// block and asks for the card as a level's end does; wrappers of the card
// script's functions print what the card shows when its buttons are
// pressed; and the player's progress printed by a later run.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

// Screen points of the card's buttons and of the judges' button.
inline constexpr int kContinueX = 410, kButtonY = 335;
// The meta goal's Continue stands where the card's Map button does.
inline constexpr int kMetaGoalContinueX = 240;
inline constexpr int kJudgesX = 240, kJudgesY = 227;

// Prints a table as "key=value" pairs in key order, nested tables in braces.
inline const char kDump[] = R"(
probe = score_card_probe
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
function Dump(t)
  local keys = {}
  for k in pairs(t) do table.insert(keys, k) end
  table.sort(keys)
  local out = {}
  for _, k in ipairs(keys) do
    local v = t[k]
    table.insert(out, k .. '=' .. (type(v) == 'table' and '{' .. Dump(v) .. '}' or tostring(v)))
  end
  return table.concat(out, ' ')
end
function Votes(level)
  local votes = ''
  for judge = 0, 4 do
    votes = votes .. gsw_getCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 0)
  end
  return votes
end
function Progress(level)
  return 'last=' .. gsw_getCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_' .. level, -1) ..
         ' high=' .. gsw_getCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, -1) ..
         ' max=' .. gsw_getCurrentUserInt('SETTING_MAX_LOCATION', -1) .. ',' ..
         gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1) .. ' votes=' .. Votes(level) ..
         ' banner0=' .. gsw_getCurrentUserInt('SETTING_SHOW_BANER_0', 0)
end
)";

// The level screen of the test: the level's end as the level would book it.
inline const char kLevelScreen[] = R"(
SWT_TRACE('game ' .. gfn_getCurrentLocationLevel())
if gLevelIndex then probe.setLevel(gLevelIndex) end
probe.setResult(gResult)
probe.showScorecard()
MakeDialog { name = "game", Bitmap { name = "bmpGame", image = "gpx/art/screen_game", x = 0, y = 0, w = 960, h = 720 } }
)";

// Appended to the card's script: what the card shows when a button is pressed.
inline const char kCardWrappers[] = R"(
SWT_TRACE('score card')
local continue, judge, resume = gfn_onScoreCardContinue, gfn_onMessageJudgeContinue, gfn_onScoreCardResume
gProbeCardResume = resume
function gfn_onScoreCardContinue()
  print('card: ' .. Dump(probe.card()))
  print('manager: ' .. Dump(probe.manager()))
  continue()
  print('after continue: ' .. Dump(probe.card()) .. ' metagoal ' .. Dump(probe.metaGoal()))
end
function gfn_onMessageJudgeContinue()
  print('intro: ' .. Dump(probe.card()) .. ' state=' .. probe.manager().judgesState)
  judge()
end
function gfn_onScoreCardResume()
  print('resume: ' .. Dump(probe.metaGoal()) .. ' ' .. Progress(gfn_getCurrentLocationLevel() % 10))
  resume()
end
)";

class ScoreCardRun : public GameRun {
 public:
  explicit ScoreCardRun(const std::string& home = std::string()) : GameRun(home) {
    env["LD_PRELOAD"] = ZV_SCORE_CARD_PROBE;
    // The sanitizer's runtime need not come first among the libraries.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    // The cards' animations run at 8 frames a second: larger steps keep the
    // runs short.
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    zvtest::WriteFile(Script("game.lua"), kLevelScreen);
    zvtest::WriteFile(Script("metamap.lua"), "SWT_TRACE('metamap')\nMakeDialog { name = 'metamap' }\n");
    zvtest::WriteFile(Script("score_card.lua"), zvtest::ReadFile(Script("score_card.lua")) + kCardWrappers);
  }

  // As StartGame: the cards' animations take some hundred frames.
  RunResult Play(int frames) {
    env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
    return Start(ZV_SPINDRELL_EXE);
  }

  // The level's result (a Lua table's fields), the level index, and Lua run
  // at start-up.
  void Level(const std::string& result, int levelIndex = -1, const std::string& lua = std::string()) {
    AfterMain(std::string(kDump) + "gResult = {" + result + "}\n" +
              (levelIndex >= 0 ? "gLevelIndex = " + std::to_string(levelIndex) + "\n" : std::string()) + lua);
  }
};

// The one line that begins with `prefix`; empty unless there is exactly one.
inline std::string Line(const RunResult& result, const std::string& prefix) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return lines.size() == 1 ? lines[0] : std::string();
}

// Level (0,0) won above the goal: scripts, unhappy actors and scenes lost
// please three of its five judges; chaining and the trash cans do not.
inline const char kWonResult[] =
    "score = 550, scoreScenesShots = 420, scenesShots = 2, scoreColorMatch = 60, maxColorCombo = 3,"
    "scoreChaining = 40, scoreExtras = 30, scriptsDeliveredCorrectly = 3, usedTrashCans = 5, chainCount = 0,"
    "goal = 400, expertGoal = 700";

}  // namespace e2e
