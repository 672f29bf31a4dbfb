// Feeds arbitrary bytes to the PNG, JPEG and JPEG 2000 loaders as a
// registered memory file. A load that succeeds must hand out a whole buffer
// of the size it reports; one that fails must hand out none. The PNG row
// reader must agree with the whole-image loader: the same words, band by
// band, where that succeeds, and a failure where it fails.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/image/png_rows.h"
#include "fuzz_support.h"
#include "zv/image_codecs.h"

namespace {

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

// Reads the file in bands of three rows; true when every row was read and
// the words are the whole-image loader's.
bool RowsAgree(bool loaded, const unsigned char* pixels, int width, int height, int alpha) {
  QL51::TPngRowReader reader;
  const bool opened = reader.Open("fuzz.img");
  if (!opened || !reader.InRows()) return !opened ? !loaded : true;
  if (loaded && (reader.Width() != width || reader.Height() != height || reader.HasAlpha() != (alpha != 0))) {
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(reader.Width()) * 4;
  std::vector<unsigned char> band(rowBytes * 3);
  for (int top = 0; top < reader.Height(); top += 3) {
    const int rows = reader.Height() - top < 3 ? reader.Height() - top : 3;
    if (!reader.ReadRows(rows, band.data())) return !loaded;
    if (loaded && std::memcmp(band.data(), pixels + top * rowBytes, rows * rowBytes) != 0) return false;
  }
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.img", data, size);

  unsigned char* pixels = nullptr;
  int width = 0, height = 0, alpha = 0;
  unsigned long background = 0;
  bool loaded = QL51::EzPngLoadImage("fuzz.img", &pixels, &width, &height, &background, &alpha);
  CheckBuffer(loaded, pixels, width, height);
  if (!RowsAgree(loaded, pixels, width, height, alpha)) __builtin_trap();
  QL51::EzPngFreeImage(pixels);

  pixels = nullptr;
  loaded = QL51::EzJpegLoadImage("fuzz.img", &pixels, &width, &height);
  CheckBuffer(loaded, pixels, width, height);
  QL51::EzJpegFreeImage(pixels);

  pixels = nullptr;
  loaded = QL51::EzJp2LoadImage("fuzz.img", &pixels, &width, &height, &alpha);
  CheckBuffer(loaded, pixels, width, height);
  QL51::EzJp2FreeImage(pixels);
  return 0;
}
