// What the benchmarks share, so that each benchmark file holds only what it
// measures and against what:
//  - the refusal to print any figure when the work measured did not happen
//    (an error line during the run, a benchmark that stopped with an error,
//    a frame without lit pixels, a check a benchmark makes of its own work);
//  - the console table with each benchmark's times kept, and main: the run,
//    then the ratios against the references (Main);
//  - medians and the thread's CPU time, for benchmarks that time by hand;
//  - drawing offscreen as the game draws (OffscreenStage), one frame of the
//    renderer (DrawFrame) and the pixels it left;
//  - the application and the game on the built sample bundle (SampleStage,
//    StartSampleGame) or on a catalogue of the benchmark's own
//    (StartBenchApplication).
#pragma once

#include <benchmark/benchmark.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hostkit {
class GLContext;
}
namespace QL51 {
class TPlatform;
}
class gmSpindrell;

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

// While one lives, every warning line of the engine ("Warning: ...", which
// a screen writes when its script did not make a window it looks for, so
// that it opens short) refuses the run as well, naming `who`; the lines
// still reach the output. A screen's look (LookAtDialog) holds one: a
// screen built short would otherwise be measured, and its reference built
// from what it made.
class RefuseWarnings {
 public:
  explicit RefuseWarnings(std::string who);
  ~RefuseWarnings();
  RefuseWarnings(const RefuseWarnings&) = delete;
  RefuseWarnings& operator=(const RefuseWarnings&) = delete;

 private:
  std::function<void(const char*)> mPrevious;
};

// Whether `line` is an engine warning line (its prefix after blanks).
bool IsWarningLine(const std::string& line);

// ---- Goals
//
// Every figure printed beside a goal goes through Goal, so that a missed
// goal reads the same in every benchmark: "<figure> (goal <= <most>)" when
// met, "<figure> (goal <= <most>: MISSED)" when not, and each miss is kept
// for the closing list (PrintMissedGoals). A figure of several values (the
// wall and the CPU time of a ratio) misses when any of them is over.

// The verdict to print after the figures `values` (already printed) of
// `what` against the goal of at most `most`, in the figures' format
// (printf's, for one value).
std::string Goal(const std::string& what, const std::vector<double>& values, double most,
                 const char* format = "%.2f");
// "<value> (goal <= <most>...)" for a figure of one value.
std::string AgainstGoal(const std::string& what, double value, double most, const char* format = "%.2f");

// Prints "goals missed: <n>" and one line for each miss kept so far, or
// "every goal printed was met" when there were goals and none was missed;
// nothing when no goal was printed.
void PrintMissedGoals();

// For figures a program works out itself rather than through RunBenchmarks:
// Report keeps them (printf's format), PrintReport prints them when the run
// may report (MayReport) and answers whether it did.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool PrintReport();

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
// With a `goal` (at most), the verdict of Goal follows on both figures.
inline void PrintRatio(const RatioReporter& reporter, const char* label, const std::string& a, const std::string& b,
                       int decimals = 2, double scaleB = 1.0, double goal = 0) {
  if (Refused()) return;
  const double timeA = reporter.Time(a);
  const double timeB = reporter.Time(b);
  const double cpuA = reporter.CpuTime(a);
  const double cpuB = reporter.CpuTime(b);
  std::vector<double> figures;
  if (timeA > 0 && timeB > 0 && cpuA > 0 && cpuB > 0) {
    figures = {timeA / (timeB * scaleB), cpuA / (cpuB * scaleB)};
    std::printf("%s: %.*f (CPU %.*f)", label, decimals, figures[0], decimals, figures[1]);
  } else if (timeA > 0 && timeB > 0) {
    figures = {timeA / (timeB * scaleB)};
    std::printf("%s: %.*f", label, decimals, figures[0]);
  } else {
    return;
  }
  const std::string format = "%." + std::to_string(decimals) + "f";
  std::printf("%s\n", goal > 0 ? Goal(label, figures, goal, format.c_str()).c_str() : "");
}

// Prints "<label>: frame <a> ms / <b> ms = <ratio>; main-thread CPU ..." from
// the medians of `a` and `b`, when both ran and the run was not refused;
// with a `goal` (at most), the verdict of Goal on both ratios.
void PrintFrameRatio(const RatioReporter& reporter, const char* label, const std::string& a, const std::string& b,
                     double goal = 0);

// A figure main prints against its reference: benchmark `a`'s time over
// benchmark `b`'s (times `scaleB`), as PrintRatio prints it, or per frame as
// PrintFrameRatio does.
struct Ratio {
  std::string label, a, b;
  bool perFrame = false;
  int decimals = 2;
  double scaleB = 1.0;
  // The goal the ratio is held to (at most; 0: none), by its wall and its
  // CPU figure both.
  double goal = 0;
};
inline Ratio GoalRatio(std::string label, std::string a, std::string b, double goal) {
  Ratio ratio{std::move(label), std::move(a), std::move(b)};
  ratio.goal = goal;
  return ratio;
}
inline Ratio FrameRatio(std::string label, std::string a, std::string b, double goal = 0) {
  Ratio ratio{std::move(label), std::move(a), std::move(b), true};
  ratio.goal = goal;
  return ratio;
}

// What a benchmark program prints besides its ratios, from the kept times.
using Figures = std::function<void(const RatioReporter&)>;

// Prints the ratios, then what `more` prints, unless the run was refused.
void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios, const Figures& more);

// A benchmark program's main: runs the benchmarks chosen on the command
// line, then prints `ratios` and `more` unless the run was refused; answers
// the program's exit status (1 when nothing may be reported).
int Main(int argc, char** argv, const std::vector<Ratio>& ratios, const Figures& more = Figures());

// As Main, on `scene`, made once the command line is accepted and deleted
// after the run (the benchmarks reach it through `scene`). When
// `ready(*scene)` is false nothing runs and the run is refused because
// `notReady`.
template <class Scene, class Ready>
int Main(int argc, char** argv, Scene*& scene, Ready ready, const std::string& notReady,
         const std::vector<Ratio>& ratios, const Figures& more = Figures()) {
  RatioReporter reporter;
  if (!RunBenchmarksWith(argc, argv, reporter, scene, [&](Scene& made) { return Expect(ready(made), notReady); }))
    return 1;
  PrintRatios(reporter, ratios, more);
  return 0;
}

// As Main, on `scene`, for a scene that is always ready.
template <class Scene>
int Main(int argc, char** argv, Scene*& scene, const std::vector<Ratio>& ratios, const Figures& more = Figures()) {
  RatioReporter reporter;
  if (!RunBenchmarksWith(argc, argv, reporter, scene)) return 1;
  PrintRatios(reporter, ratios, more);
  return 0;
}

// ---- Timing by hand

// The median of the values (the upper one of an even count); 0 of none.
double Median(std::vector<double> values);

// The calling thread's CPU time, in milliseconds.
double ThreadCpuMs();

// The build folder of a benchmark program, which runs as <build>/bench/<name>.
inline std::string BuildDir() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  for (int i = 0; i < 2; ++i) path = path.substr(0, path.rfind('/'));
  return path;
}

// ---- Drawing offscreen as the game draws

// Points the user's home and the bundle at a fresh scratch folder
// (RequireScratchDir); answers it.
std::string UseScratchHome();

// A current OpenGL ES 1.1 context drawing into a `width` x `height`
// offscreen drawable, hostkit's settings read from the environment as a
// program's start-up reads them (HOSTKIT_KEEP_FREED_MEMORY among them) with
// the folders the benchmark chose kept; exits when none can be made, as
// nothing could be measured without it.
std::unique_ptr<hostkit::GLContext> MakeOffscreenContext(int width, int height);

// Releases a context from MakeOffscreenContext and closes the screen.
void CloseOffscreenContext(std::unique_ptr<hostkit::GLContext>& context);

// Sets the renderer up as the platform's display report does at the game's
// start-up: the draw cache on (without it textured draws are not drawn), the
// size of the drawable and a clip to all of it.
void SetUpRenderer(int width, int height);

// What every drawing benchmark stands on: a scratch home (the bundle there
// too, unless one is named), the settings' key the game sets, the platform
// with its window manager, asset manager and string table (unless
// `platform` is false), a `width` x
// `height` offscreen context and the renderer set up as the game's start-up
// sets it. Given back, platform first, when it goes: a scene holds it as its
// first base or member, so that the scene's own pictures go before it.
class OffscreenStage {
 public:
  struct Options {
    const char* bundle = nullptr;
    bool platform = true;
    // The engine's clock stands still but for AdvanceClock, so that every
    // run animates the same.
    bool fixedClock = false;
  };
  OffscreenStage(int width, int height) : OffscreenStage(width, height, Options()) {}
  OffscreenStage(int width, int height, const Options& options);
  ~OffscreenStage();
  OffscreenStage(const OffscreenStage&) = delete;
  OffscreenStage& operator=(const OffscreenStage&) = delete;

  const std::string& Home() const { return mHome; }

 private:
  std::string mHome;
  bool mFixedClock = false;
  std::unique_ptr<QL51::TPlatform> mPlatform;
  std::unique_ptr<hostkit::GLContext> mContext;
};

// Moves the clock of a stage with `fixedClock` by `ms`.
void AdvanceClock(unsigned ms);

// One frame of the renderer around `render` (2D drawing), waiting for GL to
// finish it so that both sides of a comparison pay for their pixels.
void DrawFrame(const std::function<void()>& render);

// Pixels of the current GL framebuffer's `width` x `height` corner with any
// colour (the screens are cleared to black); of the whole drawable without
// a size.
long LitPixels(int width, int height);
long LitPixels();

// The framebuffer's `width` x `height` corner, RGBA, bottom row first.
std::vector<uint8_t> ReadFrame(int width, int height);

// The colour (0xRRGGBB) of the pixel at `x`, `y`, counted from the top of a
// drawable `height` rows high.
uint32_t PixelAt(int x, int y, int height);

// After a drawing benchmark's loop: stops the benchmark with an error (which
// refuses the run) when its last frame has no lit pixel (in the whole
// drawable without a size). Clears the frame for the next benchmark.
bool ExpectLitFrame(benchmark::State& state, int width, int height);
bool ExpectLitFrame(benchmark::State& state);

// ---- The application and the game

// ZV_BENCH_BUNDLE, when set, names the bundle every benchmark on the built
// one uses instead (a damaged copy, to see a benchmark refuse it).
const char* BundleOverride();

// The application on the built sample bundle (`bundle`), on its offscreen
// stage: the bundle's "Spindrell" assets, the game's names and settings key,
// its screens and the trace its start-up publishes to their scripts; exits
// when the catalogue does not load. No UI coroutine runs here (the game's
// start-up script starts it), so a screen a level opens is pushed without
// waiting for it to close. The application goes with it.
class SampleStage : public OffscreenStage {
 public:
  SampleStage(int width, int height, const char* bundle, bool fixedClock = false);
  ~SampleStage();
};

// The platform on a bundle (the source tree's sample bundle, for data the
// game reads) with only the application's string table and UI Lua state,
// as the game has them when it loads its data; nothing is drawn. The
// application and the platform go with it.
class DataStage {
 public:
  explicit DataStage(const char* bundle);
  ~DataStage();
  DataStage(const DataStage&) = delete;
  DataStage& operator=(const DataStage&) = delete;

 private:
  std::unique_ptr<QL51::TPlatform> mPlatform;
};

// The game object on a SampleStage's application, which owns it: a player
// "Bench" with every role cast, the sample's first location loaded, the
// random numbers seeded: what the level benchmarks build a level on.
gmSpindrell* StartSampleGame(unsigned seed);

// ---- What the asset manager loaded

// One asset the platform's asset manager processed: its name (a picture's,
// else its kind's), whether it is a picture and whether it loaded.
struct Load {
  std::string name;
  bool picture = false;
  bool loaded = false;
};

// Between the two calls, every asset the asset manager of a stage's
// platform processes is noted, in order; StopRecordingLoads answers them.
void StartRecordingLoads();
std::vector<Load> StopRecordingLoads();

// Writes the text to the virtual file; exits when it cannot.
void WriteUserFile(const char* name, const std::string& text);

// The application object of that size, its catalogue holding the entries
// ("<image name='...' path='...'/>" and the like) as the section "Bench",
// written to "user:bench/assets.xml"; exits when the catalogue does not load.
void StartBenchApplication(int width, int height, const std::string& entries);

}  // namespace zvbench
