// For tests that bound how long something takes on real time: one slow try
// on a loaded machine is the scheduler's doing, the quickest of several is
// the code's.
#pragma once

#include <algorithm>
#include <chrono>

namespace zvtest {

// Runs `run` (a callable returning the duration it measured) up to `tries`
// times and returns the shortest, stopping early at one within `enough`.
template <typename Run>
std::chrono::steady_clock::duration Quickest(int tries, std::chrono::steady_clock::duration enough, Run run) {
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < tries && best > enough; ++i) best = std::min<std::chrono::steady_clock::duration>(best, run());
  return best;
}

}  // namespace zvtest
