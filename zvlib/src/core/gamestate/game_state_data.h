// The game-state registry's private data and its class-wide handler list.
#pragma once

#include <map>
#include <vector>

#include "zv/game_state.h"
#include "zv/str.h"

namespace QL51 {

class TGameStateData {
 public:
  std::map<str, str> mStates;
  // The master volume from before "mute" silenced it; 0 when none is saved.
  float mSavedVolume = 0.0f;

  // Registration order; owned. Outlives the registry, so handlers registered
  // during start-up before the registry exists are kept.
  static std::vector<TGameStateHandler*>& Handlers();
  static TGameState* mGameState;
};

// Publishes the registry's functions in the UI script's Lua state.
void RegisterGameStateLuaFunctions();

}  // namespace QL51
