// Textures: loading and uploading a 1024 x 1024 PNG through the engine's
// texture look-up against plain libpng decoding plus glTexImage2D of the
// same file on the same GL context; and the software PVRTC 4 bpp decode of
// a 1024 x 1024 texture against a plain memcpy of its decoded size. Each
// benchmark runs nine times and the ratios are of the medians.
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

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

// A GL context, an asset manager and the PNG in a scratch folder, made once.
class BenchWorld {
 public:
  BenchWorld() : mImage(kSide) {
    mContext = hostkit::GLContext::Create(1);
    if (!mContext || !hostkit::GLContext::SetCurrent(mContext.get())) {
      std::fprintf(stderr, "no GL context\n");
      std::exit(1);
    }
    mAssets.reset(new QL51::TAssetManager());
  }
  const std::string& path() const { return mImage.path(); }

 private:
  zvbench::BenchPng mImage;
  std::unique_ptr<hostkit::GLContext> mContext;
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

void BM_MemcpyDecodedSize(benchmark::State& state) {
  std::vector<QL51::TColor32> from(size_t(kSide) * kSide, QL51::TColor32(1u)), to(from.size());
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(to.data()), from.data(), from.size() * sizeof(QL51::TColor32));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyDecodedSize)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarks(argc, argv, reporter)) return 1;
  zvbench::PrintRatio(reporter, "engine texture load and upload / libpng decode plus glTexImage2D",
                      "BM_EngineTextureLoad", "BM_PlainPngUpload", 3);
  zvbench::PrintRatio(reporter, "PVRTC 4 bpp decode / memcpy of the decoded size", "BM_PvrtcDecode4bpp",
                      "BM_MemcpyDecodedSize", 1);
  return 0;
}
