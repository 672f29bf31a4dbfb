// Feeds arbitrary bytes to the binary layered-animation reader and plays the
// result. The first byte picks the folder the file is read from, so every
// unit rule is exercised.
#include <cstddef>
#include <cstdint>

#include "layered_anim_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"gpx/characters/fuzz.anibin", "animfx/fuzz.anibin", "gpx/fuzz.anibin"};
  if (size == 0) return 0;
  const char* name = kNames[data[0] % 3];
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input(name, data + 1, size - 1);
  zvfuzz::PlayLayeredAnimation(name);
  return 0;
}
