// The real game for the front end's end-to-end tests: the game's test run
// with the game probe preloaded (game_probe/), a probe
// strip added to every front-end screen (a tap on it prints what the test
// asks about), a trace of the level each level screen opens for, and the
// scripted input built from taps and typing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"

namespace e2e {

// The probe strip lies along the left edge of every front-end screen, where
// none of their own buttons is. Each tap prints "probe <n>: <dialog> <map>"
// and then "probe <n>: <name> <window>" for every name of gProbeNames and
// "probe <n>: lua <text>" for what gProbeLua() returns, when set.
constexpr int kProbeX = 4, kProbeY = 150;

// Each level screen traced as it opens, by its level ("game <level>", as
// gfn_getCurrentLocationLevel gives it; the screen's script is read twice
// as it opens).
inline const char kLevelScreensTraced[] = R"(
local readFile = ReadFile
function ReadFile(file)
  if file == 'scripts/game.lua' then SWT_TRACE('game ' .. gfn_getCurrentLocationLevel()) end
  return readFile(file)
end
)";

inline std::string FrontEndProbeLua() {
  return R"(
local function flag(on) return on and '1' or '0' end
function gfn_probeWindow(name)
  local w = game_probe.window(name)
  if not w then return 'missing' end
  return flag(w.visible) .. flag(w.enabled) .. flag(w.on) .. ' ' .. w.left .. ',' .. w.top .. ',' .. w.right .. ',' ..
         w.bottom .. ' ' .. w.text
end
function gfn_probeMetaMap()
  local m = game_probe.metaMap()
  if not m then return 'missing' end
  return 'selected ' .. m.selected .. ' balloon ' .. m.balloon .. ' unlock ' .. flag(m.unlock) .. ' metagame ' ..
         flag(m.metagame) .. ' trophy ' .. flag(m.trophy)
end
gfn_probeGameState = GetState
gfn_probeSoundPlaying = game_probe.soundPlaying
gProbeNames = {}
local probes = 0
local dialogs = { mainmenu = 1, userchange = 1, nameentry = 1, metamap = 1, metagame = 1, highscore = 1, trophies = 1,
                  help = 1 }
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name and dialogs[t.name] then
    table.insert(t, swtCustomButton { name = 'btnProbe', x = 0, y = 200, w = 16, h = 200, command = function()
      local tag = 'probe ' .. probes .. ': '
      probes = probes + 1
      print(tag .. t.name .. ' ' .. gfn_probeMetaMap())
      for _, name in ipairs(gProbeNames) do print(tag .. name .. ' ' .. gfn_probeWindow(name)) end
      if gProbeLua then print(tag .. 'lua ' .. gProbeLua()) end
    end })
  end
  return makeDialog(t)
end
)" + std::string(kLevelScreensTraced);
}

class FrontEndRun : public GameRun {
 public:
  explicit FrontEndRun(const std::string& home = std::string()) : GameRun(home) {
    PreloadGameProbe(*this);
    // The levels the map starts open without the store before them (the
    // store's own tests show it).
    for (const char* location : {"location1.xml", "location2.xml", "location3.xml", "location4.xml", "location5.xml"}) {
      const std::string path = bundle + "/assets/locations/" + location;
      std::string text = zvtest::ReadFile(path);
      const std::string level = "<level>\n";
      for (size_t at = text.find(level); at != std::string::npos; at = text.find(level, at + 1)) {
        text.insert(at + level.size(), "      <hide_store value=\"true\"/>\n");
      }
      zvtest::WriteFile(path, text);
    }
    Lua("");
  }

  // No sound device (the audio library given an empty device list): the
  // engine then plays its voices silently on the game's clock, so whether a
  // sound is still playing depends on game time, not on how fast a busy
  // machine runs the frames.
  void VoicesOnTheGameClock() {
    std::ofstream(dir.path() + "/alsa.conf");
    env["ALSOFT_DRIVERS"] = "alsa";
    env["ALSA_CONFIG_PATH"] = dir.path() + "/alsa.conf";
  }

  // Lua run after the probe is set up, before the game starts.
  void Lua(const std::string& lua) { AfterMain(std::string(FrontEndProbeLua()) + lua); }

  // A tap at the centre of a rectangle given in the screens' pixels.
  void TapAt(int ms, int left, int top, int right, int bottom) {
    input += Tap(ms, (left + right) / 4, (top + bottom) / 4);
  }
  void Probe(int ms) { input += Tap(ms, kProbeX, kProbeY); }
  void Type(int ms, const std::string& text) { input += std::to_string(ms) + " text " + text + "\n"; }

  RunResult Play(int frames) {
    Input(input);
    return StartGame(frames);
  }

  // Keeps the last frame under the build's screenshot folder.
  void KeepScreenshot(const std::string& name) const { KeepFrame(Screenshot(), ZV_E2E_SHOTS_DIR, name); }

  std::string input;
};

// The lines of probe n, without their tag.
inline std::vector<std::string> ProbeLines(const RunResult& result, int n) {
  const std::string tag = "probe " + std::to_string(n) + ": ";
  std::vector<std::string> lines;
  for (const std::string& line : result.Lines(tag)) lines.push_back(line.substr(tag.size()));
  return lines;
}

// What probe n said about one name ("" when it said nothing).
inline std::string ProbeOf(const RunResult& result, int n, const std::string& name) {
  for (const std::string& line : ProbeLines(result, n)) {
    if (line.compare(0, name.size() + 1, name + " ") == 0) return line.substr(name.size() + 1);
  }
  return std::string();
}

// The flags and text of a window's probe, without its rectangle.
inline std::string FlagsAndText(const std::string& probe) {
  const size_t rect = probe.find(' ');
  if (rect == std::string::npos) return probe;
  const size_t text = probe.find(' ', rect + 1);
  const std::string shown = text == std::string::npos ? std::string() : probe.substr(text + 1);
  return probe.substr(0, rect) + (shown.empty() ? std::string() : " " + shown);
}

}  // namespace e2e
