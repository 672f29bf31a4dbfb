// The window library: the Lua half of the UI, built into the program and run
// once on the UI state after the engine's Lua functions are published.
#pragma once

namespace QL51 {

// The library's Lua source and its chunk name.
extern const char* const kScreenInitChunk;
extern const char* const kScreenInitChunkName;

}  // namespace QL51
