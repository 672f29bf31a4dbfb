// A run on coarser frames of the virtual clock than its default 16 ms: a
// drawn run draws a third of the frames for the same game time at 50 ms,
// and the frames between the ones a test reads are most of a drawn run's
// cost. Taps and drags at a player's pace still fall on frames of their own.
#pragma once

#include <string>

#include "e2e/run_program.h"

namespace e2e {

// The game's cutscenes (the curtains, a studio's opening) are made at 30
// frames a second and a longer frame slows one down rather than skip its key
// frames: on these frames they play at two thirds of their pace, which a run
// that reads one at moments of its play does not take.
constexpr int kCoarseFrameMs = 50;

inline void OnCoarseFrames(Run& run, int frameMs = kCoarseFrameMs) {
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(frameMs);
}

// The frames a scripted run needs for `ms` of game time on such frames.
constexpr int CoarseFrames(int ms, int frameMs = kCoarseFrameMs) { return ms / frameMs; }

}  // namespace e2e
