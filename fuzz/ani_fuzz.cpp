// Feeds arbitrary bytes to the animated-texture reader of this form as a
// registered memory file, with the old-script switch on so that every field
// is read. Any input must be refused or read without reading outside it.
#include <cstddef>
#include <cstdint>

#include "animation_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return zvfuzz::FuzzAnimationReader("fuzz.ani", data, size, QL51::zvParseAniFile);
}
