// Feeds arbitrary bytes to the tile atlas table reader as a memory file. A
// table that reads must keep its promises: every piece index inside the
// records, every page index inside the pages, a grid of rows x columns per
// entry.
#include <cstddef>
#include <cstdint>

#include "core/texture/atlas_coords.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz/coords.tal", data, size);
  QL51::AtlasCoords coords;
  if (!QL51::readCoords(&coords, "fuzz/coords.tal")) return 0;
  if (coords.rows <= 0 || coords.columns <= 0) __builtin_trap();
  for (const auto& indices : coords.pieceIndices) {
    if (indices.size() != size_t(coords.rows) * size_t(coords.columns)) __builtin_trap();
    for (int32_t index : indices) {
      if (index < 0 || index >= coords.N) __builtin_trap();
      if (coords.records[size_t(index)].field[12] >= coords.P) __builtin_trap();
    }
  }
  QL51::freeCoords(&coords);
  return 0;
}
