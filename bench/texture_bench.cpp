// Textures: loading and uploading a 1024 x 1024 PNG through the engine's
// texture look-up against plain libpng decoding plus glTexImage2D of the
// same file on the same GL context; and the software PVRTC 4 bpp decode of
// a 1024 x 1024 texture against a plain decoder of the same format written
// here, which must give the same pixels. Each benchmark runs nine times and
// the ratios are of the medians.
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_image.h"
#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/texture/pvrtc_decoder.h"
#include "zv/asset_manager.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/surface_texture.h"

namespace {

const int kSide = 1024;

// An offscreen stage, an asset manager and the PNG in a scratch folder,
// made once.
class BenchWorld : zvbench::OffscreenStage {
 public:
  BenchWorld() : OffscreenStage(64, 64, {nullptr, false, false}), mImage(kSide) {
    mAssets.reset(new QL51::TAssetManager());
  }
  const std::string& path() const { return mImage.path(); }

 private:
  zvbench::BenchPng mImage;
  std::unique_ptr<QL51::TAssetManager> mAssets;
};

const BenchWorld& World() {
  static BenchWorld world;
  return world;
}

void BM_EngineTextureLoad(benchmark::State& state) {
  World();
  for (auto _ : state) {
    // Unregistered, so that every round loads the file anew.
    boost::shared_ptr<QL51::TSurfaceTexture> texture = QL51::TSurfaceTexture::Get("user:bench.png?noqueue", false);
    if (!texture || texture->GetWidth() != unsigned(kSide)) {
      state.SkipWithError("engine texture load failed");
      break;
    }
    glFinish();
  }
}
BENCHMARK(BM_EngineTextureLoad)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// libpng's own stdio reading into blue, green, red, alpha, as the engine's
// loader delivers it.
bool PlainLibpngLoad(const char* path, std::vector<unsigned char>* out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) return false;
  png.format = PNG_FORMAT_BGRA;
  out->resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, out->data(), 0, nullptr) != 0;
}

void BM_PlainPngUpload(benchmark::State& state) {
  const std::string& path = World().path();
  for (auto _ : state) {
    std::vector<unsigned char> pixels;
    if (!PlainLibpngLoad(path.c_str(), &pixels)) {
      state.SkipWithError("libpng load failed");
      break;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();
    glDeleteTextures(1, &name);
  }
}
BENCHMARK(BM_PlainPngUpload)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Blocks of noise: the decoder's work does not depend on the colours.
std::vector<unsigned char> PvrtcNoise() {
  std::vector<unsigned char> data(QL51::PvrtcLevelSize(kSide, kSide, false));
  unsigned seed = 99;
  for (unsigned char& b : data) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  return data;
}

void BM_PvrtcDecode4bpp(benchmark::State& state) {
  const std::vector<unsigned char> data = PvrtcNoise();
  std::vector<QL51::TColor32> out(size_t(kSide) * kSide);
  for (auto _ : state) {
    QL51::PvrtcDecode(data.data(), data.size(), kSide, kSide, false, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PvrtcDecode4bpp)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The reference: a plain decoder of the same 4 bpp format, written from the
// format block by block. Every block's two colours are unpacked first; then
// each texel of each block mixes the colours of the four blocks whose
// centres surround it (wrapping at the edges), weighted by its distance to
// their centres, and blends the two by the modulation its own block gives it.
namespace plain {

int Expand(unsigned value, int bits) {
  // Widened to 5 bits by repeating its top bits, then to 8.
  const unsigned five = bits == 5 ? value : bits == 4 ? (value << 1 | value >> 3) : (value << 2 | value >> 1);
  return int(five << 3 | five >> 2);
}

struct Rgba {
  int r, g, b, a;
};

// A block's colour from its 16 bits: opaque 5-5-5 (the first colour's blue
// has 4 bits) when the top bit is set, else alpha 3 bits and 4-4-4 (the
// first colour's blue has 3 bits).
Rgba Colour(unsigned half, bool first) {
  if (half & 0x8000u) {
    return {Expand(half >> 10 & 31, 5), Expand(half >> 5 & 31, 5),
            first ? Expand(half >> 1 & 15, 4) : Expand(half & 31, 5), 255};
  }
  const unsigned alpha = (half >> 12 & 7) << 1;
  return {Expand(half >> 8 & 15, 4), Expand(half >> 4 & 15, 4), first ? Expand(half >> 1 & 7, 3) : Expand(half & 15, 4),
          int(alpha << 4 | alpha)};
}

void Decode4bpp(const unsigned char* data, int width, int height, QL51::TColor32* out) {
  const int blocksX = width / 4, blocksY = height / 4;
  std::vector<Rgba> first(size_t(blocksX) * blocksY), second(first.size());
  auto block = [&](int bx, int by) { return data + 8 * size_t(QL51::PvrtcBlockIndex(bx, by, blocksX, blocksY)); };
  auto word = [](const unsigned char* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); };
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const uint32_t colours = word(block(bx, by) + 4);
      first[size_t(by) * blocksX + bx] = Colour(colours & 0xFFFF, true);
      second[size_t(by) * blocksX + bx] = Colour(colours >> 16, false);
    }
  }
  static const int kWeights[4] = {0, 3, 5, 8};
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const unsigned char* own = block(bx, by);
      const uint32_t bits = word(own);
      const bool punchMode = word(own + 4) & 1;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          const int x = bx * 4 + i, y = by * 4 + j;
          // The block centres left of and above the texel, and its distance
          // past them in texels.
          const int cx = (x - 2 + width) % width, cy = (y - 2 + height) % height;
          const int x0 = cx / 4, y0 = cy / 4, x1 = (x0 + 1) % blocksX, y1 = (y0 + 1) % blocksY;
          const int fx = cx % 4, fy = cy % 4;
          const int w00 = (4 - fx) * (4 - fy), w10 = fx * (4 - fy), w01 = (4 - fx) * fy, w11 = fx * fy;
          const unsigned code = bits >> (2 * (j * 4 + i)) & 3;
          const int m = punchMode ? (code == 0 ? 0 : code == 3 ? 8 : 4) : kWeights[code];
          const bool punched = punchMode && code == 2;
          auto mix = [&](int Rgba::*channel) {
            const int a = first[size_t(y0) * blocksX + x0].*channel * w00 + first[size_t(y0) * blocksX + x1].*channel * w10 +
                          first[size_t(y1) * blocksX + x0].*channel * w01 + first[size_t(y1) * blocksX + x1].*channel * w11;
            const int b = second[size_t(y0) * blocksX + x0].*channel * w00 +
                          second[size_t(y0) * blocksX + x1].*channel * w10 +
                          second[size_t(y1) * blocksX + x0].*channel * w01 + second[size_t(y1) * blocksX + x1].*channel * w11;
            return uint32_t(a * (8 - m) + b * m + 64) >> 7;
          };
          const uint32_t alpha = punched ? 0 : mix(&Rgba::a);
          out[size_t(y) * width + x] = QL51::TColor32(alpha << 24 | mix(&Rgba::r) << 16 | mix(&Rgba::g) << 8 | mix(&Rgba::b));
        }
      }
    }
  }
}

}  // namespace plain

void BM_PlainPvrtcDecode4bpp(benchmark::State& state) {
  const std::vector<unsigned char> data = PvrtcNoise();
  std::vector<QL51::TColor32> out(size_t(kSide) * kSide);
  for (auto _ : state) {
    plain::Decode4bpp(data.data(), kSide, kSide, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // Both decoders give the same pixels, or they are not doing the same work.
  std::vector<QL51::TColor32> engine(out.size());
  QL51::PvrtcDecode(data.data(), data.size(), kSide, kSide, false, engine.data());
  if (std::memcmp(engine.data(), out.data(), out.size() * sizeof out[0]) != 0) {
    state.SkipWithError("the plain decoder and the engine's decode to different pixels");
  }
}
BENCHMARK(BM_PlainPvrtcDecode4bpp)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"engine texture load and upload / libpng decode plus glTexImage2D", "BM_EngineTextureLoad", "BM_PlainPngUpload",
        false, 3},
       {"PVRTC 4 bpp decode / a plain decoder of the format", "BM_PvrtcDecode4bpp", "BM_PlainPvrtcDecode4bpp"}});
}
