// The first frame of each screen as a player meets it: once, in a process
// just started, on the way a player takes to it from the launch, in the
// built game itself (src/spindrell on its bundle, drawn, headless on the
// virtual clock, LP_NUM_THREADS=0). Each way is a fresh process:
//  - the launch: the main menu after start-up;
//  - the switch-player badge: the player dialog;
//  - Play with a player who has cleared levels: the level map;
//  - Trophies, then its bonus shop button: the trophies and the bonus store;
//  - Play with a new player: the clapper still and the loading screen, the
//    comic (skipped) and the level's first frame;
//  - the playthrough's first session (tests/e2e/playthrough), played as a
//    player meets its screens after a level: the score card of the first
//    level played by taps, the level map after that card, the score card
//    of the second level lost, and the clapper still (with the store) after
//    Retry on that card (about 19,000 frames: the longest way by far; name
//    the others on the command line to leave it out).
// A preloaded library (swap_clock_preload.cpp) prints the presenting
// thread's CPU time of every frame, swap included; a copy of the bundle
// whose start-up script prints a line when each dialog is made tells which
// frame opened which screen. A screen's opening frame is the frame its
// dialog was made in (its script run, its pictures loaded, its first
// drawing; the dialog's first, second... making on the way, as the screen
// says); its steady frame is the median of its frames from the 20th on
// while it stays up. Figures are medians of three runs of each way (--runs
// to change it).
//
// Given another build tree, its game runs interleaved with this one's (the
// same ways, the same bundle copy made from each tree's own bundle) and
// both are printed, with this / other. The load average is printed before
// and after: the runs share the machine. Build the whole tree first:
//   <build>/bench/screen_opening_bench [--other <build tree>] [--runs N] [way ...]
// Ways: start-up, player, map, trophies, level, session.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_process.h"

namespace {

const int kSettled = 20;

using zvbench::Median;

// Screen points of the buttons the ways tap (half the screens' pixels).
std::string Tap(int ms, int x, int y) {
  const std::string at = " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(ms) + " down" + at + std::to_string(ms + 50) + " up" + at;
}

// A screen met on a way: its row's label, its dialog's name, up to which
// frame after its opening it stays up (0: until the next screen of the way
// is made), and which making of that dialog on the way opens it (the first
// unless said).
struct Screen {
  const char* label;
  const char* dialog;
  int lastFrame;
  int making = 1;
};

struct Way {
  const char* name;
  // Lua run before the game starts (the player's profile).
  const char* lua;
  std::string input;
  int frames;
  std::vector<Screen> screens;
};

const char kPlayerWithLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)\n"
    "  for level = 0, 2 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 800 - 100 * level) end\n"
    "end\n";
const char kNewPlayer[] = "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n";

// The first session's input, and the frames it takes up to two seconds
// after its last event (the clock's step per frame changes where the input
// says so).
std::string FirstSession(int* frames) {
  std::ifstream in(std::string(ZV_PLAYTHROUGH_DIR) + "/first_session.txt");
  std::string line, kept;
  int step = 16, lastMs = 0;
  double counted = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const int ms = std::atoi(line.c_str());
    counted += double(ms - lastMs) / step;
    lastMs = ms;
    int newStep = 0;
    if (std::sscanf(line.c_str(), "%*d frame-step %d", &newStep) == 1 && newStep > 0) step = newStep;
    kept += line + "\n";
  }
  *frames = int(counted + 2000.0 / step);
  return kept;
}

std::vector<Way> Ways() {
  int sessionFrames = 0;
  const std::string session = FirstSession(&sessionFrames);
  return {
      {"start-up", "", "", 130, {{"main menu after start-up", "mainmenu", 120}}},
      {"player", "", Tap(1700, 260, 30), 220, {{"player dialog", "userchange", 100}}},
      {"map", kPlayerWithLevels, Tap(1700, 240, 232), 300, {{"level map", "metamap", 140}}},
      {"trophies",
       "",
       Tap(1700, 240, 325) + Tap(4000, 80, 332),
       420,
       {{"trophies", "trophies", 0}, {"bonus store", "bonusstore", 140}}},
      {"level",
       kNewPlayer,
       Tap(1700, 240, 232) + Tap(4500, 240, 332),
       450,
       {{"clapper still and loading screen", "still", 0}, {"level's first frame", "game", 60}}},
      {"session",
       "",
       session,
       sessionFrames,
       {{"score card after a level", "scorecard", 100},
        {"level map after a score card", "metamap", 140},
        {"score card after a lost level", "scorecard", 100, 2},
        {"clapper still and store after Retry", "still", 300, 2}}},
  };
}

// A copy of a build tree's bundle whose start-up runs `lua` and prints
// "opened <name>" whenever a dialog (or any named window) is made.
std::string MarkedBundle(const std::string& build, const std::string& work, const std::string& lua) {
  const std::string copy = work + "/bundle";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(work);
  std::filesystem::copy(build + "/bundle", copy, std::filesystem::copy_options::recursive);
  const std::string scripts = copy + "/assets/scripts/";
  std::filesystem::rename(scripts + "main.lua", scripts + "game_main.lua");
  std::ofstream(scripts + "main.lua") << "local start = ReadFile('scripts/game_main.lua')\n"
                                      << lua
                                      << "local makeDialog = MakeDialog\n"
                                         "function MakeDialog(t)\n"
                                         "  if t.name then print('opened ' .. t.name) end\n"
                                         "  return makeDialog(t)\n"
                                         "end\n"
                                         "return start\n";
  return copy;
}

// The frames of a run and the frames each dialog of the way was made in,
// in order.
struct Timeline {
  std::vector<double> frames;
  std::map<std::string, std::vector<size_t>> opened;
};

// The frame a screen's dialog was made in on the way; false when it was not
// made that often.
bool OpeningFrame(const Timeline& timeline, const Screen& screen, size_t* frame) {
  const auto made = timeline.opened.find(screen.dialog);
  if (made == timeline.opened.end() || made->second.size() < size_t(screen.making)) return false;
  *frame = made->second[size_t(screen.making) - 1];
  return *frame < timeline.frames.size();
}

Timeline ReadTimeline(const std::string& output, const Way& way) {
  Timeline timeline;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    unsigned n = 0;
    double ms = 0;
    if (std::sscanf(line.c_str(), "frame %u %lf", &n, &ms) == 2) {
      timeline.frames.push_back(ms);
      continue;
    }
    for (const Screen& screen : way.screens) {
      if (line == std::string("opened ") + screen.dialog) {
        std::vector<size_t>& made = timeline.opened[screen.dialog];
        // One making per frame: a dialog made twice in a frame opened once.
        if (made.empty() || made.back() != timeline.frames.size()) made.push_back(timeline.frames.size());
        break;
      }
    }
  }
  return timeline;
}

struct Figures {
  std::vector<double> opening, steady;
};

// One build tree's game and its figures per screen.
struct Build {
  std::string dir;
  std::map<std::string, std::string> bundles;
  std::map<std::string, Figures> figures;

  void Prepare(const std::string& buildDir, const std::string& work, const std::vector<Way>& ways) {
    dir = buildDir;
    for (const Way& way : ways) bundles[way.name] = MarkedBundle(dir, work + "/" + way.name, way.lua);
  }

  bool Run(const Way& way, const std::string& work) {
    zvbench::Program program;
    program.exe = dir + "/src/spindrell";
    program.bundle = bundles[way.name];
    program.frames = way.frames;
    if (!way.input.empty()) {
      program.input = work + "/input.txt";
      std::ofstream(program.input) << way.input;
    }
    const zvbench::Usage run = zvbench::RunProgram(program);
    if (!zvbench::Sound(run, way.name)) return false;
    // A screen that did not find a window it looks for says so and opens
    // short: not the screen a player meets.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      if (zvbench::IsWarningLine(line)) {
        std::printf("%s: not measured: a warning line: %s\n", way.name, line.c_str());
        return false;
      }
    }
    const Timeline timeline = ReadTimeline(run.output, way);
    // The splash is presented too, before the application's frames.
    if (timeline.frames.size() < size_t(way.frames)) {
      std::printf("%s: not measured: %zu frames timed of %d (is the swap clock preloaded?)\n", way.name,
                  timeline.frames.size(), way.frames);
      return false;
    }
    for (size_t i = 0; i < way.screens.size(); ++i) {
      const Screen& screen = way.screens[i];
      size_t first = 0;
      if (!OpeningFrame(timeline, screen, &first)) {
        std::printf("%s: not measured: \"%s\" was not made %d time(s)\n", screen.label, screen.dialog, screen.making);
        return false;
      }
      size_t end = first + size_t(screen.lastFrame);
      if (screen.lastFrame == 0) {
        size_t next = timeline.frames.size();
        if (i + 1 < way.screens.size() && !OpeningFrame(timeline, way.screens[i + 1], &next)) {
          next = timeline.frames.size();
        }
        end = next;
      }
      end = std::min(end, timeline.frames.size());
      // A screen up for fewer frames than it takes to settle: its frames
      // after the opening one.
      const size_t settled = end > first + kSettled + 5 ? first + kSettled : first + 1;
      if (settled >= end) {
        std::printf("%s: not measured: up for %zu frames\n", screen.label, end - first);
        return false;
      }
      Figures& f = figures[screen.label];
      f.opening.push_back(timeline.frames[first]);
      f.steady.push_back(Median(std::vector<double>(timeline.frames.begin() + long(settled),
                                                    timeline.frames.begin() + long(end))));
    }
    return true;
  }

  void Report(const std::vector<Way>& ways) const {
    std::printf("%s: opening frame against the same screen's steady frame, ms of the presenting thread's CPU\n",
                dir.c_str());
    std::printf("  %-34s %-22s %8s %7s\n", "screen", "opening (min-max)", "steady", "ratio");
    for (const Way& way : ways) {
      for (const Screen& screen : way.screens) {
        const auto f = figures.find(screen.label);
        if (f == figures.end()) continue;
        const std::vector<double>& o = f->second.opening;
        char opening[64];
        std::snprintf(opening, sizeof opening, "%.0f (%.0f-%.0f)", Median(o), *std::min_element(o.begin(), o.end()),
                      *std::max_element(o.begin(), o.end()));
        std::printf("  %-34s %-22s %8.1f %6.1fx\n", screen.label, opening, Median(f->second.steady),
                    Median(o) / Median(f->second.steady));
      }
    }
  }
};

void PrintLoad(const char* when) {
  std::ifstream in("/proc/loadavg");
  std::string load;
  std::getline(in, load);
  std::printf("load average %s: %s\n", when, load.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string other;
  int runs = 3;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--other") == 0 && i + 1 < argc) {
      other = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      names.push_back(argv[i]);
    }
  }
  std::vector<Way> ways;
  for (const Way& way : Ways()) {
    if (names.empty() || std::find(names.begin(), names.end(), way.name) != names.end()) ways.push_back(way);
  }
  if (ways.empty()) {
    std::printf("no such way; the ways: start-up, player, map, trophies, level, session\n");
    return 1;
  }
  // The game's processes, not this one, carry the clock.
  setenv("LD_PRELOAD", ZV_SWAP_CLOCK_LIBRARY, 1);
  const std::string work = zvbench::RequireScratchDir();
  std::vector<Build> builds(other.empty() ? 1 : 2);
  builds[0].Prepare(zvbench::BuildDir(), work + "/this", ways);
  if (!other.empty()) builds[1].Prepare(other, work + "/other", ways);
  PrintLoad("before");
  for (int i = 0; i < runs; ++i) {
    for (const Way& way : ways) {
      for (Build& build : builds) {
        if (!build.Run(way, work)) return 1;
      }
    }
  }
  PrintLoad("after");
  std::filesystem::remove_all(work);
  for (const Build& build : builds) build.Report(ways);
  if (builds.size() == 2) {
    std::printf("this / other, opening frames:\n");
    for (const Way& way : ways) {
      for (const Screen& screen : way.screens) {
        const Figures& a = builds[0].figures.at(screen.label);
        const Figures& b = builds[1].figures.at(screen.label);
        std::printf("  %-34s %.2f (steady %.2f)\n", screen.label, Median(a.opening) / Median(b.opening),
                    Median(a.steady) / Median(b.steady));
      }
    }
  }
  return 0;
}
