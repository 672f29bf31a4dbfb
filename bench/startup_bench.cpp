// Start-up of the whole game process, headless, up to its first presented
// frame (hostkit ends the program after that many frames), against the least
// a hostkit program does to show a frame (tools/present_one_frame: video
// system, GL context, one clear and present). Measured twice: on the sample
// bundle as it is (no start-up script, the bare screen) and on a copy whose
// "scripts/main.lua" opens a first screen, up to the first frame that shows
// it. Prints the ratios of the wall-clock times, then the time each start-up
// step takes, measured in a process that starts exactly as the game does
// (this program again, with the game's start-up and timing callbacks).
// Run from the build tree:
//   build-bench/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_window.h"
#include "bench_support.h"
#include "game_process.h"
#include "crosssell/cross_sell.h"
#include "profiles/profiles_module.h"
#include "hostkit/image.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "utilities/ui_utilities.h"
#include "zv/app_bundle.h"
#include "zv/diagnostic.h"
#include "zv/game_routines.h"
#include "zv/platform.h"
#include "zv/window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

using zvbench::BuildDir;

std::string SelfPath() { return BuildDir() + "/bench/startup_bench"; }

// ---- The first screen

// The bench's copy of the sample bundle: its start-up script opens a dialog
// with a white title and a column of labels in the built-in font.
const char kMainLua[] = "return function() DoModal('scripts/first_screen.lua') end\n";
const char kFirstScreenLua[] = R"(MakeDialog {
  Window {
    name = "panel", x = 40, y = 40, w = 600, h = 560,
    Text { name = "title", label = "#Spindrell", x = 0, y = 0, w = 600, h = 60,
           font = { "__DEFAULT", 40, Color(255, 255, 255) } },
    Text { name = "line1", label = "#New game", x = 0, y = 100, w = 600, h = 40 },
    Text { name = "line2", label = "#Continue", x = 0, y = 160, w = 600, h = 40 },
    Text { name = "line3", label = "#Options", x = 0, y = 220, w = 600, h = 40 },
    Text { name = "line4", label = "#Help", x = 0, y = 280, w = 600, h = 40 },
    Text { name = "line5", label = "#Credits", x = 0, y = 340, w = 600, h = 40 },
  },
}
)";

// White pixels of the title's box (40, 40) to (640, 100): its glyphs.
bool ShowsTheFirstScreen(const std::string& png) {
  const std::shared_ptr<hostkit::Image> image = hostkit::Image::FromFile(png);
  if (!image || image->Width() < 640 || image->Height() < 100) return false;
  int lit = 0;
  for (int y = 40; y < 100; ++y) {
    for (int x = 40; x < 640; ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      lit += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  }
  return lit > 100;
}

class Scratch {
 public:
  Scratch() : mPath(zvbench::RequireScratchDir()) {}
  ~Scratch() {
    if (!mPath.empty()) std::filesystem::remove_all(mPath);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

Scratch& Work() {
  static Scratch work;
  return work;
}

std::string FirstScreenBundle() {
  static const std::string bundle = [] {
    const std::string copy = Work().Path() + "/bundle";
    std::filesystem::copy(BuildDir() + "/bundle", copy, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(copy + "/assets/scripts");
    std::ofstream(copy + "/assets/scripts/main.lua") << kMainLua;
    std::ofstream(copy + "/assets/scripts/first_screen.lua") << kFirstScreenLua;
    return copy;
  }();
  return bundle;
}

// ---- Running a program

using zvbench::Program;
using zvbench::RunProgram;

std::string GameExe() { return BuildDir() + "/src/spindrell"; }

// The fewest frames after which the game's last frame shows the first screen
// (0 when none of the first ten does).
int FramesToFirstScreen() {
  static const int frames = [] {
    const std::string exe = GameExe();
    const std::string shot = Work().Path() + "/first.png";
    for (int n = 1; n <= 10; ++n) {
      std::filesystem::remove(shot);
      if (RunProgram({exe, FirstScreenBundle(), n, "", shot, {}}).ok && ShowsTheFirstScreen(shot)) return n;
    }
    return 0;
  }();
  return frames;
}

void StartUp(benchmark::State& state, const Program& run) {
  for (auto _ : state) {
    if (!RunProgram(run).ok) {
      state.SkipWithError(("cannot run " + run.exe).c_str());
      break;
    }
  }
}

void BM_GameToFirstFrame(benchmark::State& state) {
  const std::string exe = GameExe();
  StartUp(state, Program{exe, BuildDir() + "/bundle", 1, {}, {}, {}});
}
void BM_GameToFirstScreen(benchmark::State& state) {
  const int frames = FramesToFirstScreen();
  if (frames == 0) return state.SkipWithError("no frame shows the start-up script's first screen");
  const std::string exe = GameExe();
  StartUp(state, Program{exe, FirstScreenBundle(), frames, {}, {}, {}});
}
void BM_HostkitOneFrame(benchmark::State& state) {
  const std::string exe = BuildDir() + "/tools/present_one_frame";
  StartUp(state, Program{exe, BuildDir() + "/bundle", 1, {}, {}, {}});
}

BENCHMARK(BM_GameToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_GameToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_HostkitOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// ---- The steps, in a process that starts as the game does

// Time stamps (steady clock, shared by every process on the machine) of the
// child's steps, in order, written to the file named on its command line
// when it shuts down.
std::vector<std::pair<std::string, Clock::time_point>>& Marks() {
  static std::vector<std::pair<std::string, Clock::time_point>> marks;
  return marks;
}
void Mark(const std::string& step) { Marks().emplace_back(step, Clock::now()); }
const char* gMarksFile = nullptr;
int gFrames = 0;

bool ChildInit(const char*) {
  Mark("engine: sound manager, renderer, first frame steps");
  swtApplication* application = swtApplication::mInstance;
  for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
    (application->*step.run)(false);
    Mark(std::string("application init: ") + step.name);
  }
  TProfilesModule::Create();
  TCrossSell::Register();
  TAdWindow::Register();
  UIUtilities::RegisterUtilities();
  Mark("online services (profiles module, window types, utilities)");
  application->runScript("scripts/main.lua");
  Mark("start-up script (opens the first screen)");
  return true;
}
bool ChildEvent(const QL51::TEvent& event) {
  return swtApplication::mInstance && swtApplication::mInstance->onEvent(event);
}
void ChildUpdate(float seconds) {
  if (swtApplication::mInstance) swtApplication::mInstance->onUpdate(seconds);
}
void ChildDraw() {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->DrawStack();
  Mark("frame " + std::to_string(++gFrames) + " (update and draw)");
}
void ChildShutDown() {
  TProfilesModule::Destroy();
  swtApplication::free();
  Mark("profiles module and application freed");
  std::ofstream out(gMarksFile);
  for (const auto& mark : Marks()) {
    out << std::chrono::duration_cast<std::chrono::nanoseconds>(mark.second.time_since_epoch()).count() << ' '
        << mark.first << '\n';
  }
}

int RunChild(int argc, char** argv) {
  Mark("process start to main");
  gMarksFile = argv[2];
  // The platform object's line closes the first part of the engine's start.
  QL51::zvSetDbgSink([](const char* line) {
    if (std::strstr(line, ", version ")) Mark("engine: window, GL view, services up to the platform object");
  });
  QL51::zvQLInit();
  Mark("engine first set-up (configuration, bundle settings)");
  swtApplication::create(TGameUnit(800), TGameUnit(600));
  swtApplication::mInstance->preInit("spindrell", "zorvanite", "Qm7tVx2Lp9Rk", "spindrell");
  Mark("application create and preInit");
  return QL51::ZorvaniteExec(argc, argv, ChildInit, ChildEvent, ChildDraw, ChildUpdate, ChildShutDown, false);
}

// Runs the timed child `runs` times; per step, the median milliseconds.
std::vector<std::pair<std::string, double>> StepTimes(int runs) {
  std::map<std::string, std::vector<double>> times;
  std::vector<std::string> order;
  const std::string marks = Work().Path() + "/marks.txt";
  const int frames = FramesToFirstScreen();
  if (frames == 0) return {};
  for (int r = 0; r < runs; ++r) {
    std::filesystem::remove(marks);
    const Clock::time_point start = Clock::now();
    const std::string self = SelfPath();
    if (!RunProgram({self, FirstScreenBundle(), frames, "", "", {"--startup-child", marks}}).ok) {
      return {};
    }
    const Clock::time_point end = Clock::now();
    std::ifstream in(marks);
    Clock::time_point previous = start;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      long long ns = 0;
      fields >> ns;
      std::string step;
      std::getline(fields >> std::ws, step);
      const Clock::time_point at{std::chrono::nanoseconds(ns)};
      if (!times.count(step)) order.push_back(step);
      times[step].push_back(std::chrono::duration<double, std::milli>(at - previous).count());
      previous = at;
    }
    const std::string last = "engine shut-down and exit";
    if (!times.count(last)) order.push_back(last);
    times[last].push_back(std::chrono::duration<double, std::milli>(end - previous).count());
  }
  std::vector<std::pair<std::string, double>> medians;
  for (const std::string& step : order) medians.emplace_back(step, zvbench::Median(times[step]));
  return medians;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--startup-child") == 0) return RunChild(argc, argv);
  if (Work().Path().empty()) return 1;
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double bare = reporter.Time("BM_GameToFirstFrame");
  const double screen = reporter.Time("BM_GameToFirstScreen");
  const double baseline = reporter.Time("BM_HostkitOneFrame");
  if (bare > 0 && baseline > 0) {
    std::printf("game start-up to first frame (bare screen): %.1f ms; hostkit one frame: %.1f ms; ratio %.2f\n", bare,
                baseline, bare / baseline);
  }
  if (screen > 0 && baseline > 0) {
    std::printf("game start-up to the first frame showing the first screen (%d frames): %.1f ms; ratio %.2f\n",
                FramesToFirstScreen(), screen, screen / baseline);
  }
  const std::vector<std::pair<std::string, double>> steps = StepTimes(9);
  if (!zvbench::MayReport()) return 1;
  if (!steps.empty()) {
    double total = 0;
    std::printf("start-up steps (median of 9 runs, ms):\n");
    for (const auto& step : steps) {
      std::printf("  %8.2f  %s\n", step.second, step.first.c_str());
      total += step.second;
    }
    std::printf("  %8.2f  total\n", total);
  }
  return 0;
}
