// Start-up of the whole game process, headless, up to its first presented
// frame (hostkit ends the program after one frame), against the least a
// hostkit program does to show a frame (tools/present_one_frame: video
// system, GL context, one clear and present). Prints the ratio of the two
// wall-clock times per run. Run from the build tree:
//   build-bench/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"

namespace {

std::string BuildDir() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  // <build>/bench/startup_bench
  for (int i = 0; i < 2; ++i) path = path.substr(0, path.rfind('/'));
  return path;
}

// One headless run of the program with a fresh per-user root; false when it
// failed.
bool RunOnce(const std::string& exe, const std::string& home) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("HOSTKIT_FRAME_LIMIT", "1", 1);
    setenv("HOSTKIT_HOME", home.c_str(), 1);
    setenv("HOSTKIT_BUNDLE", (BuildDir() + "/bundle").c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUp(benchmark::State& state, const std::string& exe) {
  char pattern[] = "/tmp/startup-bench-XXXXXX";
  const std::string home = mkdtemp(pattern) ? pattern : "/tmp";
  for (auto _ : state) {
    if (!RunOnce(exe, home)) {
      state.SkipWithError(("cannot run " + exe).c_str());
      break;
    }
  }
  std::system(("rm -rf '" + home + "'").c_str());
}

void BM_GameToFirstFrame(benchmark::State& state) { StartUp(state, BuildDir() + "/src/spindrell"); }
void BM_HostkitOneFrame(benchmark::State& state) { StartUp(state, BuildDir() + "/tools/present_one_frame"); }

BENCHMARK(BM_GameToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_HostkitOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double game = reporter.Time("BM_GameToFirstFrame");
  const double baseline = reporter.Time("BM_HostkitOneFrame");
  if (game > 0 && baseline > 0) {
    std::printf("game start-up to first frame: %.1f ms; hostkit one frame: %.1f ms; ratio %.2f\n", game, baseline,
                game / baseline);
  }
  return 0;
}
