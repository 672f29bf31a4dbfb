// What the benchmarks share: the usual console table, with each benchmark's
// time kept so that main can print the figures against their reference
// after it.
#pragma once

#include <benchmark/benchmark.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zvbench {

// A new folder for a benchmark's files under ZV_BENCH_DIR (to measure on a
// particular file system), else the system's temporary folder; empty when
// none can be made.
inline std::string ScratchDir() {
  const char* base = std::getenv("ZV_BENCH_DIR");
  std::string pattern = (std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
                         "zvbench-XXXXXX")
                            .string();
  if (!mkdtemp(&pattern[0])) return std::string();
  return pattern;
}

// As ScratchDir, for a benchmark that cannot go on without its folder: it
// stops with a message rather than share a fixed folder with another run.
inline std::string RequireScratchDir() {
  std::string dir = ScratchDir();
  if (dir.empty()) {
    std::fprintf(stderr, "no scratch folder can be made (ZV_BENCH_DIR or the temporary folder)\n");
    std::exit(1);
  }
  return dir;
}

// A console reporter that keeps the real (and CPU) time per iteration of every
// benchmark that ran without error, in the unit the benchmark reports in.
// With repetitions, the median stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = Name(run);
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !mMedians.count(name))) {
        mTimes[name] = run.GetAdjustedRealTime();
        mCpuTimes[name] = run.GetAdjustedCPUTime();
      }
      if (median) mMedians.insert(name);
    }
  }

  // `name` is the benchmark's function name, followed by "/" and its
  // arguments where it has any ("Text_IndexForward/1000"); 0 when it did not
  // run.
  double Time(const std::string& name) const {
    auto found = mTimes.find(name);
    return found == mTimes.end() ? 0 : found->second;
  }

  // The CPU time of the calling thread for the same run as Time.
  double CpuTime(const std::string& name) const {
    auto found = mCpuTimes.find(name);
    return found == mCpuTimes.end() ? 0 : found->second;
  }

 private:
  static std::string Name(const Run& run) {
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
  }

  std::map<std::string, double> mTimes;
  std::map<std::string, double> mCpuTimes;
  std::set<std::string> mMedians;
};

// Runs the benchmarks chosen on the command line through `reporter`; false
// when the command line holds flags the library does not know.
inline bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

// As RunBenchmarks, with `scene` made once the command line is accepted and
// deleted after the run, for benchmarks that share one costly set-up.
template <class Scene>
bool RunBenchmarksWith(int argc, char** argv, RatioReporter& reporter, Scene*& scene) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  scene = new Scene();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  delete scene;
  scene = nullptr;
  return true;
}

// As RunBenchmarksWith, but nothing runs (and the answer is false) when
// `ready(*scene)` finds that the scene cannot be measured.
template <class Scene, class Ready>
bool RunBenchmarksWith(int argc, char** argv, RatioReporter& reporter, Scene*& scene, Ready ready) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  scene = new Scene();
  const bool measurable = ready(*scene);
  if (measurable) benchmark::RunSpecifiedBenchmarks(&reporter);
  delete scene;
  scene = nullptr;
  return measurable;
}

// Prints "<label>: <time of a / (time of b * scaleB)>" when both ran.
inline void PrintRatio(const RatioReporter& reporter, const char* label, const std::string& a, const std::string& b,
                       int decimals = 2, double scaleB = 1.0) {
  const double timeA = reporter.Time(a);
  const double timeB = reporter.Time(b);
  if (timeA > 0 && timeB > 0) std::printf("%s: %.*f\n", label, decimals, timeA / (timeB * scaleB));
}

// The build folder of a benchmark program, which runs as <build>/bench/<name>.
inline std::string BuildDir() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  for (int i = 0; i < 2; ++i) path = path.substr(0, path.rfind('/'));
  return path;
}

}  // namespace zvbench
