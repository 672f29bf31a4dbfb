// Feeds arbitrary bytes to the PVR reader as a plain ".pvr" memory file,
// once alone and once as its own alpha file, on the slow path (no GL). A
// texture that loads must hand out every pixel of its texture size, and its
// picture must lie within that size.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "iphone/texture/pvr_texture.h"

namespace {

void Check(QL51::TPVRTexture* texture) {
  if (!texture) return;
  if (!texture->mPixels) __builtin_trap();
  // The picture is a part of the texture.
  if (texture->mImageWidth > texture->mTextureWidth || texture->mImageHeight > texture->mTextureHeight) {
    __builtin_trap();
  }
  const size_t count = size_t(texture->mTextureWidth) * texture->mTextureHeight;
  unsigned sum = 0;
  for (size_t i = 0; i < count; i += 61) sum += texture->mPixels[i].value;
  sum += texture->mPixels[count - 1].value;
  volatile unsigned sink = sum;
  (void)sink;
  delete[] texture->mPixels;
  delete texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.pvr", data, size);
  Check(QL51::TPVRTexture::LoadFromFile("fuzz.pvr", "", true));
  Check(QL51::TPVRTexture::LoadFromFile("fuzz.pvr", "fuzz.pvr", true));
  return 0;
}
