// What the end-to-end tests of the level screen and its dialogs share: where
// the sample bundle's screens put their buttons and colours, traces with the
// time they were written at, and the screenshots kept for the report under
// the build folder of the tests ("game_screen_shots").
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

// Where the sample bundle's screens put things, in screen points.
constexpr int kGoalSummaryOkX = 240, kGoalSummaryOkY = 303;
constexpr int kPauseButtonX = 457, kPauseButtonY = 16;
// The level screen's Skip button of a level's tutorial.
constexpr int kLevelSkipX = 447, kLevelSkipY = 341;
constexpr int kPauseX = 240, kResumeY = 122, kHelpY = 167, kRestartY = 212, kMapY = 257;
constexpr int kHelpCloseX = 240, kHelpCloseY = 295;
// The sample's help book (scripts/help.lua) has this many pages.
constexpr int kHelpBookPages = 17;

// Colours of the sample art (tools/sample_art.txt).
constexpr unsigned kHudBar = 0x1E2A38, kSlateIdle = 0x9A9A9A, kSlateSelected = 0xF2D544;
constexpr unsigned kSummaryPanel = 0xF0E2C0, kPausePanel = 0x2E4A6B;
constexpr unsigned kNoise1 = 0x777777, kControlOn = 0x40C040, kControlOff = 0xC04040;
// The lamp of the television set on the whole-screen noise screen
// (scripts/noise.lua): lit in the control's colour.
constexpr int kNoiseLampX = 835, kNoiseLampY = 562;

// Each trace with the platform time it was written at ("trace: <text> @<ms>"),
// and every modal closed by name ("trace: popped <name> @<ms>").
inline const char kTimedTraces[] =
    "function SWT_TRACE(text) print('trace: ' .. tostring(text) .. ' @' .. GetTimer()) end\n"
    "local pop = PopModal\n"
    "function PopModal(name) SWT_TRACE('popped ' .. tostring(name)) pop(name) end\n";

struct Trace {
  std::string text;
  int at = -1;
};

inline std::vector<Trace> Traces(const RunResult& result) {
  std::vector<Trace> traces;
  for (const std::string& line : result.Lines("trace: ")) {
    const size_t at = line.rfind(" @");
    if (at == std::string::npos) continue;
    traces.push_back(Trace{line.substr(7, at - 7), std::atoi(line.c_str() + at + 2)});
  }
  return traces;
}

// The time of the n-th trace (from 0) with that text; -1 when there is none.
inline int TimeOf(const std::vector<Trace>& traces, const std::string& text, int n = 0) {
  for (const Trace& trace : traces) {
    if (trace.text == text && n-- == 0) return trace.at;
  }
  return -1;
}

// The screenshot kept for the report, under the build folder of the tests:
// the run's last frame, or the one its input kept by name.
inline void KeepScreenshot(const GameRun& run, const std::string& name, const std::string& frame = std::string()) {
  KeepFrame(run.Frame(frame), std::filesystem::current_path() / "game_screen_shots", name);
}

// A position of the sample location (location1.xml, game units) as a
// screen point: 1.2 device pixels a unit, two device pixels a point.
inline int Point(int units) { return units * 6 / 10; }

// The frame limit of a run that should last until `ms` on the virtual clock.
inline int FramesUntil(int ms) { return (ms + 1400) / 16 + 20; }

// The slate's colour away from its number (slates 1 to 8).
inline unsigned SlateColour(const GameRun& run, int slate) { return run.Pixel(250 + (slate - 1) * 58 + 4, 34); }

}  // namespace e2e
