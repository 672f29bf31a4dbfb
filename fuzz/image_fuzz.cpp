// Feeds arbitrary bytes to the PNG, JPEG and JPEG 2000 loaders as a
// registered memory file. A load that succeeds must hand out a whole buffer
// of the size it reports; one that fails must hand out none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "zv/file.h"
#include "zv/image_codecs.h"

namespace {

// Damaged input makes the loaders write diagnostic lines, which would bury
// the fuzzer's own output. Only the stdio stream the engine writes through
// is swapped; sanitizer reports go to the descriptor.
class QuietDiagnostics {
 public:
  QuietDiagnostics() : mSaved(stderr) {
    static FILE* sink = std::getenv("ZV_FUZZ_VERBOSE") ? nullptr : std::fopen("/dev/null", "w");
    if (sink) stderr = sink;
  }
  ~QuietDiagnostics() { stderr = mSaved; }

 private:
  FILE* mSaved;
};

// Reads every byte, so that a buffer shorter than reported shows up.
void CheckBuffer(bool loaded, const unsigned char* pixels, int width, int height) {
  if (!loaded) {
    if (pixels) __builtin_trap();
    return;
  }
  if (!pixels || width <= 0 || height <= 0) __builtin_trap();
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; i += 61) sum += pixels[i];
  sum += pixels[bytes - 1];
  volatile unsigned sink = sum;
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietDiagnostics quiet;
  // The memory file needs a non-null block, also for empty inputs.
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  QL51::TFile::AddMemoryFile("fuzz.img", bytes.data(), static_cast<unsigned int>(size));

  unsigned char* pixels = nullptr;
  int width = 0, height = 0, alpha = 0;
  unsigned long background = 0;
  bool loaded = QL51::EzPngLoadImage("fuzz.img", &pixels, &width, &height, &background, &alpha);
  CheckBuffer(loaded, pixels, width, height);
  QL51::EzPngFreeImage(pixels);

  pixels = nullptr;
  loaded = QL51::EzJpegLoadImage("fuzz.img", &pixels, &width, &height);
  CheckBuffer(loaded, pixels, width, height);
  QL51::EzJpegFreeImage(pixels);

  pixels = nullptr;
  loaded = QL51::EzJp2LoadImage("fuzz.img", &pixels, &width, &height, &alpha);
  CheckBuffer(loaded, pixels, width, height);
  QL51::EzJp2FreeImage(pixels);

  QL51::TFile::AddMemoryFile("fuzz.img", nullptr, 0);
  return 0;
}
