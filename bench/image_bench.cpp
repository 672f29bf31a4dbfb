// Decoding a 1024 x 1024 RGBA PNG through the engine's loader (virtual file
// system, engine handles) against plain libpng reading the same file through
// stdio into the same blue, green, red, alpha layout. Prints the ratio of the
// two times per decode.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_image.h"
#include "bench_support.h"
#include "zv/file.h"
#include "zv/image_codecs.h"

namespace {

const int kSide = 1024;

const zvbench::BenchPng& Image() {
  static zvbench::BenchPng image(kSide);
  return image;
}

void BM_EnginePngLoad(benchmark::State& state) {
  Image();
  for (auto _ : state) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, alpha = 0;
    unsigned long background = 0;
    if (!QL51::EzPngLoadImage("user:bench.png", &pixels, &width, &height, &background, &alpha)) {
      state.SkipWithError("engine load failed");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    QL51::EzPngFreeImage(pixels);
  }
}
BENCHMARK(BM_EnginePngLoad)->Unit(benchmark::kMillisecond);

// libpng's own stdio reading, with the transformations the engine asks for.
bool PlainLibpngLoad(const char* path, unsigned char** out) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Set after the recovery point, so kept out of registers.
  unsigned char* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    std::free(pixels);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  pixels = static_cast<unsigned char*>(std::malloc(rowBytes * h));
  std::memset(pixels, 0, rowBytes * h);
  rows = static_cast<png_bytepp>(std::malloc(h * sizeof(png_bytep)));
  for (png_uint_32 i = 0; i < h; ++i) rows[i] = pixels + i * rowBytes;
  png_read_image(png, rows);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  *out = pixels;
  return true;
}

void BM_PlainLibpngLoad(benchmark::State& state) {
  const std::string& path = Image().path();
  for (auto _ : state) {
    unsigned char* pixels = nullptr;
    if (!PlainLibpngLoad(path.c_str(), &pixels)) {
      state.SkipWithError("libpng load failed");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
}
BENCHMARK(BM_PlainLibpngLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"engine PNG load / plain libpng load of the same file", "BM_EnginePngLoad", "BM_PlainLibpngLoad", false, 3}});
}
