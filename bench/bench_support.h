// What the benchmarks share: the usual console table, with each benchmark's
// time kept so that main can print the figures against their reference
// after it; and the refusal to print any figure when the work measured did
// not happen (an error line during the run, a benchmark that stopped with an
// error, a check a benchmark makes of its own work).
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

// Marks the run as not measuring what it says, with the reason: it reports
// no figure.
void Refuse(const std::string& why);
bool Refused();

// Refuses with `what` when `done` is false; answers `done`.
bool Expect(bool done, const std::string& what);

// Watches the standard output and error streams (the program's and its
// children's) from now on: a line that reports an error ("ERROR: ...", a Lua
// error) refuses the run. The RunBenchmarks functions start it.
void WatchOutput();

// Stops the watch once every line written so far was looked at; true when
// nothing refused the run, else prints the reasons and answers false.
bool MayReport();

// Refuses the run for every error line in `output`, what the program `who`
// wrote (a child whose output went to a file).
void ExpectNoErrorLines(const std::string& output, const std::string& who);

// For figures a program works out itself rather than through RunBenchmarks:
// Report keeps them (printf's format), PrintReport prints them when the run
// may report (MayReport) and answers whether it did.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool PrintReport();

// Pixels of the current GL framebuffer's `width` x `height` corner with any
// colour (the screens are cleared to black); of the whole drawable without
// a size.
long LitPixels(int width, int height);
long LitPixels();

// After a drawing benchmark's loop: stops the benchmark with an error (which
// refuses the run) when its last frame has no lit pixel (in the whole
// drawable without a size). Clears the frame for the next benchmark.
bool ExpectLitFrame(benchmark::State& state, int width, int height);
bool ExpectLitFrame(benchmark::State& state);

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
      if (run.error_occurred) {
        Refuse(Name(run) + ": " + run.error_message);
        continue;
      }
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

// Runs the benchmarks chosen on the command line through `reporter`,
// watching the output; false when the command line holds flags the library
// does not know or the run was refused (MayReport): then print no figure.
inline bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
  WatchOutput();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return MayReport();
}

// As RunBenchmarks, with `scene` made once the command line is accepted and
// deleted after the run, for benchmarks that share one costly set-up.
template <class Scene>
bool RunBenchmarksWith(int argc, char** argv, RatioReporter& reporter, Scene*& scene) {
  WatchOutput();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  scene = new Scene();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  delete scene;
  scene = nullptr;
  return MayReport();
}

// As RunBenchmarksWith, but nothing runs (and the answer is false) when
// `ready(*scene)` finds that the scene cannot be measured.
template <class Scene, class Ready>
bool RunBenchmarksWith(int argc, char** argv, RatioReporter& reporter, Scene*& scene, Ready ready) {
  WatchOutput();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  scene = new Scene();
  const bool measurable = Expect(ready(*scene), "the scene is not ready to be measured");
  if (measurable) benchmark::RunSpecifiedBenchmarks(&reporter);
  delete scene;
  scene = nullptr;
  return MayReport();
}

// Prints "<label>: <time of a / (time of b * scaleB)> (CPU <the same of the
// calling thread's CPU times>)" when both ran and the run was not refused.
inline void PrintRatio(const RatioReporter& reporter, const char* label, const std::string& a, const std::string& b,
                       int decimals = 2, double scaleB = 1.0) {
  if (Refused()) return;
  const double timeA = reporter.Time(a);
  const double timeB = reporter.Time(b);
  const double cpuA = reporter.CpuTime(a);
  const double cpuB = reporter.CpuTime(b);
  if (timeA > 0 && timeB > 0 && cpuA > 0 && cpuB > 0) {
    std::printf("%s: %.*f (CPU %.*f)\n", label, decimals, timeA / (timeB * scaleB), decimals, cpuA / (cpuB * scaleB));
  } else if (timeA > 0 && timeB > 0) {
    std::printf("%s: %.*f\n", label, decimals, timeA / (timeB * scaleB));
  }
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
