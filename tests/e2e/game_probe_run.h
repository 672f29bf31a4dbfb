// Starts the real game with the test-only Lua module "game_probe" preloaded
// (game_probe/game_probe.cpp): the UI script then has the global table
// game_probe, which reads the open windows, the level map, the sounds and
// the level being played.
#pragma once

#include <cstdlib>
#include <string>

#include "e2e/run_program.h"

namespace e2e {

inline void PreloadGameProbe(Run& run) {
  std::string& preload = run.env["LD_PRELOAD"];
  preload = preload.empty() ? std::string(ZV_GAME_PROBE) : preload + ":" + ZV_GAME_PROBE;
  // The sanitizer's runtime need not come first among the libraries.
  const char* asan = std::getenv("ASAN_OPTIONS");
  run.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
}

// Lua for the game's start that adds a strip along the level screen's left
// edge (x 0-16, y 200-300 in screen points) named `button`: a tap on it runs
// `body`, which prints what the probe reads of the level at that moment.
inline std::string LevelProbeStrip(const std::string& button, const std::string& body) {
  return "local makeDialog = MakeDialog\n"
         "function MakeDialog(t)\n"
         "  if t.name == 'game' then\n"
         "    table.insert(t, swtCustomButton { name = '" + button +
         "', x = 0, y = 200, w = 16, h = 100, command = function()\n" + body +
         "\n    end })\n"
         "  end\n"
         "  return makeDialog(t)\n"
         "end\n";
}

}  // namespace e2e
