// Feeds arbitrary bytes to the PVR reader as a ".pvz" memory file: one zlib
// stream inflated (in one or two passes) and then read as a PVR file on the
// slow path. A texture that loads must hand out every pixel.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "iphone/texture/pvr_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.pvz", data, size);
  QL51::TPVRTexture* texture = QL51::TPVRTexture::LoadFromFile("fuzz.pvz", "", true);
  if (!texture) return 0;
  if (!texture->mPixels) __builtin_trap();
  const size_t count = size_t(texture->mTextureWidth) * texture->mTextureHeight;
  volatile unsigned sink = texture->mPixels[0].value + texture->mPixels[count - 1].value;
  (void)sink;
  delete[] texture->mPixels;
  delete texture;
  return 0;
}
