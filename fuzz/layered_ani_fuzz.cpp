// Feeds arbitrary bytes to the XML layered-animation reader and plays the
// result; group files it names are looked for beside it and are missing.
#include <cstddef>
#include <cstdint>

#include "layered_anim_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("anim/fuzz.ani", data, size);
  zvfuzz::PlayLayeredAnimation("anim/fuzz.ani");
  return 0;
}
