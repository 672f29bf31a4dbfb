// Reading a content manifest of 99,999 bytes (the largest accepted) through
// the manifest reader, against a plain reading of the same file into a
// string split into lines and three comma-separated fields as std::string.
// Set ZV_BENCH_DIR to measure on a particular file system.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "system/reco_manifest.h"
#include "zv/file.h"

namespace {

// The manifest file in a scratch user folder.
class Scene {
 public:
  Scene() : mDir(zvbench::ScratchDir()) {
    std::string text = "-content of the benchmark\n{reco-app-min-version 1.2.0}\n{reco-content-version-tag 3.0.1}\n";
    const std::string end = "{reco-end-of-manifest}\n";
    char line[128];
    // The end marker's length is counted before each entry goes in, so the loop stops while the
    // marker still fits. An entry that would pass the limit is dropped before mEntries counts it.
    for (int i = 0;; ++i) {
      // The checksum is taken over the counter's own bytes, so no image has to exist.
      const TMd5Checksum digest = TMd5Checksum::Of(&i, sizeof i);
      std::snprintf(line, sizeof line, "distro/images/file_%05d.png,%s,%d\n", i, QL51::str(digest).get_utf8(), i % 7);
      if (text.size() + std::string(line).size() + end.size() > TRecoManifest::kMaxBytes - 1) break;
      text += line;
      ++mEntries;
    }
    text += end;
    // Exactly 99,999 bytes: a comment fills what is left.
    const size_t left = TRecoManifest::kMaxBytes - 1 - text.size();
    // A comment line needs at least two bytes, its dash and its newline; with 40 left it is the
    // dash, 38 x's and the newline. The test also keeps left - 2 from wrapping round.
    if (left >= 2) text += "-" + std::string(left - 2, 'x') + "\n";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a benchmark opens it.
    std::ofstream(Path(), std::ios::binary) << text;
    mBytes = text.size();
    QL51::TFile::SetUserDataDirs(mDir.c_str(), "", "");
  }
  ~Scene() { std::filesystem::remove_all(mDir); }
  std::string Path() const { return mDir + "/recomanifest.txt"; }
  size_t Bytes() const { return mBytes; }
  size_t Entries() const { return mEntries; }

 private:
  std::string mDir;
  size_t mBytes = 0;
  size_t mEntries = 0;
};

// Both benchmarks dereference this, so it must point to a live Scene while they run; the
// destructor deletes the folder they read.
Scene* gScene = nullptr;

void BM_ManifestReader(benchmark::State& state) {
  TRecoManifest manifest;
  for (auto _ : state) {
    // Comparing the count with the entries written makes a partial read an error instead of a fast
    // time.
    if (!manifest.LoadManifest("user:recomanifest.txt") || manifest.GetNumFiles() != gScene->Entries()) {
      state.SkipWithError("the manifest was not read");
    }
  }
}
BENCHMARK(BM_ManifestReader)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(9);

void BM_PlainSplit(benchmark::State& state) {
  std::vector<std::array<std::string, 3>> lines;
  for (auto _ : state) {
    std::ifstream in(gScene->Path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines.clear();
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
      std::array<std::string, 3> fields;
      size_t start = 0;
      // The line "a,b,7" gives "a", "b" and "7"; a line without commas lands whole in the first
      // field and leaves the others empty.
      for (std::string& field : fields) {
        const size_t comma = line.find(',', start);
        field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      lines.push_back(std::move(fields));
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered benchmarks, the reader first as in the label's ratio.
  return zvbench::Main(argc, argv, gScene,
                       {{"Manifest reader, 99,999 bytes / plain split into lines and three fields", "BM_ManifestReader",
                         "BM_PlainSplit"}});
}
