// The whole game played by script on the real program: the sample bundle,
// the game probe preloaded (game_probe/), a fixed seed, no network, the
// virtual clock, and the scripted input read from a file of the
// playthrough/ folder. Every screen the UI script opens is traced
// ("trace: screen <file> @<ms>"), and every dialog gets a probe strip along
// its left edge: a tap there prints what a player would see and keep, one
// "probe <n>: <what> <value>" line each (see kPlaythroughLua).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"
#include "support/file_bytes.h"

namespace e2e {

// Frames enough for the first session's input (first_session.txt) up to
// the first level's floor, on 16 ms frames.
constexpr int kFirstSessionFrames = 800;

// The probe strip's point, in screen points: no screen has a button there.
constexpr int kPlaythroughProbeX = 4, kPlaythroughProbeY = 150;

inline const char kPlaythroughLua[] = R"(
function SWT_TRACE(text) print('trace: ' .. tostring(text) .. ' @' .. GetTimer()) end
local probes = 0
local function Text(name)
  local w = game_probe.window(name)
  return w and w.text or 'missing'
end
local function Enabled(name)
  local w = game_probe.window(name)
  if not w then return 'missing' end
  return w.enabled and 'on' or 'off'
end
local function Progress()
  local u = gsw_getCurrentUserInt
  return 'last ' .. u('SETTING_LASTSCORE_LEVEL_0_0', -1) .. ' high ' .. u('SETTING_HIGHSCORE_LEVEL_0_0', -1) ..
         ' max ' .. u('SETTING_MAX_LOCATION', -1) .. ',' .. u('SETTING_MAX_LEVEL', -1)
end
local function Level()
  local l = game_probe.level()
  if not l then return 'none' end
  return l.location .. ',' .. l.index .. ' ending ' .. tostring(l.ending) .. ' goal ' .. tostring(l.goal)
end
local function LevelTime()
  local l = game_probe.level()
  return l and l.playTime or -1
end
local function Music()
  for _, name in ipairs({ 'music_titlecard', 'music_metamap', 'music_gameplay_a', 'music_gameplay_b',
                          'music_gameplay_c', 'music_score_win', 'music_score_lose' }) do
    if game_probe.soundPlaying(name) then return name end
  end
  return 'none'
end
local function Events()
  local l = game_probe.level()
  return l and table.concat(l.events, ',') or 'none'
end
local function Floor()
  local l = game_probe.level()
  if not l then return 'none' end
  return 'scenes ' .. l.scenes .. ' set ' .. l.set .. ' dodir ' .. l.dodir .. ' hungryman ' .. l.hungryman ..
         ' slate ' .. Text('txtGameSlateTop') .. ' score ' .. l.score
end
local function Things()
  local things = {}
  for _, t in ipairs(game_probe.floor() or {}) do
    if t.what == 'actor' or t.what == 'hungryman' or t.what == 'script' then
      table.insert(things, t.what .. ' ' .. t.x .. ',' .. t.y .. ' ' .. t.state)
    end
  end
  return table.concat(things, '; ')
end
local function Lesson()
  local buttons = {}
  for _, b in ipairs(game_probe.tutorial() or {}) do
    table.insert(buttons, b.tutorial .. ' ' .. b.name .. ' ' .. b.x .. ',' .. b.y .. ' ' .. b.text)
  end
  return table.concat(buttons, '; ')
end
-- The score card's rows as shown, and the level-result block they show, in
-- the same order.
local rows = { 'txtCountScenesShots', 'txtScoreScenesShots', 'txtCountColorMatching', 'txtScoreColorMatching',
               'txtScoreChaining', 'txtScoreExtras', 'txtCountUnhappyActors', 'txtScoreUnhappyActors',
               'txtCountScenesLost', 'txtScoreScenesLost', 'txtTotalScore' }
local fields = { 'scenesShots', 'scoreScenesShots', 'maxColorCombo', 'scoreColorMatch', 'scoreChaining', 'scoreExtras',
                 'unhappyActors', 'scoreUnhappyActors', 'scenesLost', 'scoreScenesLost', 'score' }
local function Card()
  local shown = {}
  for _, row in ipairs(rows) do table.insert(shown, Text(row)) end
  return table.concat(shown, ' ')
end
local function Result()
  local r = game_probe.result()
  if not r then return 'none' end
  local values = {}
  for _, field in ipairs(fields) do table.insert(values, tostring(r[field])) end
  return table.concat(values, ' ')
end
local function Votes()
  local votes = ''
  for judge = 0, 4 do votes = votes .. gsw_getCurrentUserInt('SETTING_JUGDEVOTE_0_0_' .. judge, 0) end
  return votes
end
local function Map()
  local m = game_probe.metaMap()
  if not m then return 'none' end
  return 'selected ' .. m.selected .. ' unlock ' .. tostring(m.unlock)
end
function PlaythroughProbe()
  local tag = 'probe ' .. probes .. ': '
  probes = probes + 1
  print(tag .. 'top ' .. tostring(game_probe.topModal()))
  print(tag .. 'modals ' .. game_probe.modals())
  print(tag .. 'menu ' .. tostring(GetState('MainMenuScreenTime')))
  print(tag .. 'players ' .. gsw_getNumUsers() .. ' [' .. gsw_getCurrentUserString('swtName', '') .. ']')
  print(tag .. 'name ' .. Text('lblUserName'))
  print(tag .. 'dialog ' .. Enabled('btnChoosePlayerOk') .. ' ' .. Enabled('btnChoosePlayerNewPlayer'))
  print(tag .. 'noise ' .. tostring(game_probe.window('wndNoise') ~= nil))
  print(tag .. 'level ' .. Level())
  print(tag .. 'level-time ' .. LevelTime())
  print(tag .. 'end ' .. tostring(GetState('EndState')))
  print(tag .. 'progress ' .. Progress())
  print(tag .. 'map ' .. Map())
  print(tag .. 'balloon ' .. Text('lblMetamapLevel') .. ' score ' .. Text('lblMetamapScoreNumber'))
  print(tag .. 'music ' .. Music())
  print(tag .. 'events ' .. Events())
  print(tag .. 'floor ' .. Floor())
  print(tag .. 'things ' .. Things())
  print(tag .. 'tutorial ' .. Lesson())
  print(tag .. 'card ' .. Card())
  print(tag .. 'result ' .. Result())
  print(tag .. 'votes ' .. Votes())
  print(tag .. 'continue ' .. Enabled('bntScoreCardButton1'))
end
-- Windows run MakeDialog on their own tables too (those have a typename):
-- only the screens' and dialogs' tables get the strip.
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name and not t.typename then
    table.insert(t, swtCustomButton { name = 'btnPlaythroughProbe', x = 0, y = 200, w = 16, h = 200,
                                      command = PlaythroughProbe })
  end
  return makeDialog(t)
end
local readFile = ReadFile
function ReadFile(file)
  if string.sub(file, 1, 8) == 'scripts/' then SWT_TRACE('screen ' .. string.sub(file, 9)) end
  return readFile(file)
end
)";

class PlaythroughRun : public GameRun {
 public:
  explicit PlaythroughRun(const std::string& home = std::string()) : GameRun(home) {
    PreloadGameProbe(*this);
    AfterMain(kPlaythroughLua);
  }

  // Plays the input file of the playthrough/ folder until the frame limit,
  // after the input `first` (taps before the file's first one).
  RunResult Play(const std::string& inputFile, int frames, const std::string& first = std::string()) {
    Input(first + zvtest::ReadFile(Folder() + "/" + inputFile));
    env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
    return Start(ZV_SPINDRELL_EXE);
  }

  // Keeps the last frame under the build's screenshot folder.
  void KeepScreenshot(const std::string& name) const {
    KeepFrame(Screenshot(), std::string(ZV_E2E_SHOTS_DIR) + "/playthrough", name);
  }

  static std::string Folder() { return ZV_PLAYTHROUGH_DIR; }
};

// What probe n said about one thing ("" when it said nothing).
inline std::string Probed(const RunResult& result, int n, const std::string& what) {
  const std::string tag = "probe " + std::to_string(n) + ": " + what + " ";
  const std::vector<std::string> lines = result.Lines(tag);
  return lines.empty() ? std::string() : lines[0].substr(tag.size());
}

// Whether the score rows of a card as the probe prints it ("card": counts
// and scores in the order of kPlaythroughLua's rows) add up to its total.
inline bool RowsAddUp(const std::string& card) {
  std::vector<int> values;
  for (size_t at = 0; at < card.size();) {
    const size_t end = card.find(' ', at);
    values.push_back(std::atoi(card.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str()));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (values.size() != 11) return false;
  // Scenes shot, colour matching, chaining, extras, unhappy actors, scenes lost.
  const int sum = values[1] + values[3] + values[4] + values[5] + values[7] + values[9];
  return sum == values[10];
}

// A screen's script read by the UI script, and the time it was read at.
struct Screen {
  std::string script;
  int at = -1;
};

// The screens in the order the UI script read their scripts.
inline std::vector<Screen> ScreensOpened(const RunResult& result) {
  std::vector<Screen> screens;
  for (const std::string& line : result.Lines("trace: screen ")) {
    const size_t at = line.rfind(" @");
    if (at == std::string::npos) continue;
    screens.push_back(Screen{line.substr(14, at - 14), std::atoi(line.c_str() + at + 2)});
  }
  return screens;
}

// When the first screen of that script opened; -1 when none did.
inline int OpenedAt(const std::vector<Screen>& screens, const std::string& script) {
  for (const Screen& screen : screens) {
    if (screen.script == script) return screen.at;
  }
  return -1;
}

}  // namespace e2e
