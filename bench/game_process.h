#pragma once
// Running the built game (or another hostkit program) as a process of its
// own, headless on the virtual clock, on a fresh user folder: its output,
// exit, CPU and wall time and peak memory; and the copy of the built bundle
// whose start-up prints a line when the main menu's dialog is made.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace zvbench {

struct Usage {
  bool ok = false;
  double wallMs = 0;
  double cpuMs = 0;
  long peakKb = 0;
  std::string output;
};

// A program to run headless: its bundle, the frames after which hostkit
// ends it, and optionally scripted input (HOSTKIT_INPUT), a screenshot of
// its last frame (HOSTKIT_SCREENSHOT) and arguments.
struct Program {
  std::string exe, bundle;
  int frames = 1;
  std::string input;
  std::string screenshot;
  std::vector<std::string> args;
};

// In the child of a fork: the program headless on the virtual clock with
// Mesa's rasteriser on the calling thread, on the user folder `home`, ended
// by hostkit after `frames` (0: never), its output into `output`.
[[noreturn]] inline void ExecHeadless(const Program& program, const std::string& home, int frames, int output) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("LP_NUM_THREADS", "0", 1);
  setenv("HOSTKIT_VIRTUAL_CLOCK", "16", 1);
  setenv("HOSTKIT_RANDOM_SEED", "7", 1);
  setenv("HOSTKIT_NETWORK", "0", 1);
  setenv("HOSTKIT_FRAME_LIMIT", std::to_string(frames).c_str(), 1);
  setenv("HOSTKIT_HOME", home.c_str(), 1);
  setenv("HOSTKIT_BUNDLE", program.bundle.c_str(), 1);
  dup2(output, 1);
  dup2(output, 2);
  std::vector<char*> argv{const_cast<char*>(program.exe.c_str())};
  for (const std::string& arg : program.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.exe.c_str(), argv.data());
  _exit(127);
}

// Waits for the process started at `start` to end: its wall and CPU time
// (user and system), its peak memory and whether it ended cleanly.
inline void Reap(pid_t pid, std::chrono::steady_clock::time_point start, Usage* usage) {
  int status = 0;
  rusage used{};
  wait4(pid, &status, 0, &used);
  usage->wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  usage->cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000.0 +
                 (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000.0;
  usage->peakKb = used.ru_maxrss;
  usage->ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One headless run on a fresh user folder, on the virtual clock with Mesa's
// rasteriser on the calling thread, with its output, times and peak memory.
// An error line of the program refuses the benchmark's figures.
inline Usage RunProgram(const Program& program) {
  const std::string work = zvbench::RequireScratchDir();
  const std::string home = work + "/home", log = work + "/output.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!program.input.empty()) setenv("HOSTKIT_INPUT", program.input.c_str(), 1);
    if (!program.screenshot.empty()) setenv("HOSTKIT_SCREENSHOT", program.screenshot.c_str(), 1);
    ExecHeadless(program, home, program.frames, open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
  }
  Usage usage;
  Reap(pid, start, &usage);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  usage.output = text.str();
  ExpectNoErrorLines(usage.output, program.exe);
  std::filesystem::remove_all(work);
  return usage;
}

// A program played live: hostkit follows its input as it is written
// (HOSTKIT_INPUT_FOLLOW over a named pipe, the clock waiting at the last
// event given) and each line of its output reaches `heard` as it comes, with
// the means to send more input. The player keeps the game's clock at most a
// step ahead of what it has seen, so that it can still answer what it sees:
// `Step` moves the clock on by an event of no effect once the game waits.
class LivePlayer {
 public:
  virtual ~LivePlayer() = default;
  // A line of the game's output; `now` the last moment of the clock given.
  virtual void Heard(const std::string& line) = 0;
  // No line came for `silentSeconds`: the game may wait at the last moment
  // given. What to send before the clock moves on (events at or after
  // Now()); false ends the run.
  virtual bool Waiting(double silentSeconds) = 0;

  int Now() const { return mNow; }
  // Input lines ("<ms> <event> ...") at or after Now(), in order.
  void Send(const std::string& lines) {
    if (mFd < 0) return;
    for (size_t done = 0; done < lines.size();) {
      const ssize_t n = write(mFd, lines.data() + done, lines.size() - done);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  // Moves the clock on to `ms` with an event that changes nothing (the
  // clock's step, as it is).
  void StepTo(int ms) {
    if (ms <= mNow) return;
    mNow = ms;
    Send(std::to_string(ms) + " frame-step 16\n");
  }

 private:
  friend Usage PlayLive(const Program& program, LivePlayer& player, double stallSeconds);
  int mFd = -1;
  int mNow = 0;
};

// Runs the program as RunProgram does (no frame limit: the player ends it),
// its input given live by `player`. The game waits when `player` has given
// nothing more: Waiting is asked whenever no line came for a moment. A run
// that stays silent for `stallSeconds` is ended.
inline Usage PlayLive(const Program& program, LivePlayer& player, double stallSeconds = 120) {
  const std::string work = zvbench::RequireScratchDir();
  const std::string home = work + "/home", pipe = work + "/input.pipe";
  mkfifo(pipe.c_str(), 0600);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("HOSTKIT_INPUT", pipe.c_str(), 1);
    setenv("HOSTKIT_INPUT_FOLLOW", "1", 1);
    ExecHeadless(program, home, 0, out[1]);
  }
  close(out[1]);
  // Read and write, so that opening does not wait for the game's end.
  player.mFd = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
  signal(SIGPIPE, SIG_IGN);
  Usage usage;
  std::string pending, all;
  auto quiet = std::chrono::steady_clock::now();
  bool ending = false;
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, 30);
    if (ready > 0) {
      char chunk[65536];
      const ssize_t n = read(out[0], chunk, sizeof chunk);
      if (n <= 0) break;
      quiet = std::chrono::steady_clock::now();
      pending.append(chunk, size_t(n));
      size_t at;
      while ((at = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, at);
        pending.erase(0, at + 1);
        all += line + "\n";
        if (!ending) player.Heard(line);
      }
      continue;
    }
    const double silent = std::chrono::duration<double>(std::chrono::steady_clock::now() - quiet).count();
    if (!ending && !player.Waiting(silent)) {
      // The script ends with the pipe closed: the game ends at the moment
      // given.
      ending = true;
      player.Send(std::to_string(player.Now() + 100) + " terminate\n");
      close(player.mFd);
      player.mFd = -1;
    } else if (silent > stallSeconds) {
      std::printf("%s: no output for %.0f s: ended\n", program.exe.c_str(), stallSeconds);
      kill(pid, SIGKILL);
      break;
    }
  }
  close(out[0]);
  if (player.mFd >= 0) close(player.mFd);
  player.mFd = -1;
  Reap(pid, start, &usage);
  usage.output = all;
  ExpectNoErrorLines(usage.output, program.exe);
  std::filesystem::remove_all(work);
  return usage;
}

// Where the GL driver (Mesa) keeps the drawing states it has compiled, for
// the game's processes, which inherit this process's environment, and how
// many files it holds. A state met for the first time is compiled in the
// frame that draws it (the main menu's first frame took 48 to 64 ms with the
// cache off against 26 to 31 with it), so figures taken on a cold cache (a
// fresh machine, a new driver) hold compiles that later runs do not.
inline std::string ShaderCacheState() {
  const char* off = std::getenv("MESA_SHADER_CACHE_DISABLE");
  if (off && (std::string(off) == "true" || std::string(off) == "1")) return "off (MESA_SHADER_CACHE_DISABLE)";
  std::string dir;
  if (const char* set = std::getenv("MESA_SHADER_CACHE_DIR")) {
    dir = set;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
    dir = std::string(cache) + "/mesa_shader_cache";
  } else if (const char* home = std::getenv("HOME")) {
    dir = std::string(home) + "/.cache/mesa_shader_cache";
  }
  size_t files = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    files += it->is_regular_file(error);
  }
  return "on, " + (dir.empty() ? std::string("no folder") : dir) + ", " + std::to_string(files) + " files";
}

inline Usage RunProgram(const std::string& exe, const std::string& bundle, int frames, const std::string& input) {
  Program program;
  program.exe = exe;
  program.bundle = bundle;
  program.frames = frames;
  program.input = input;
  return RunProgram(program);
}

// False, with what went wrong said, when the run cannot stand for its
// program: it failed or wrote an ERROR line.
inline bool Sound(const Usage& run, const char* what) {
  if (run.ok && run.output.find("ERROR") == std::string::npos) return true;
  std::printf("%s: not measured: %s\n%s", what, run.ok ? "an ERROR line was written" : "the run failed",
              run.output.c_str());
  return false;
}

// A copy in `work` of a build tree's bundle (this one's by default) whose
// start-up prints a line when the main menu's dialog is made.
inline std::string MarkedBundle(const std::string& work, const std::string& build = BuildDir()) {
  const std::string copy = work + "/bundle";
  std::filesystem::copy(build + "/bundle", copy, std::filesystem::copy_options::recursive);
  const std::string scripts = copy + "/assets/scripts/";
  std::filesystem::rename(scripts + "main.lua", scripts + "game_main.lua");
  std::ofstream(scripts + "main.lua")
      << "local makeDialog = MakeDialog\n"
         "function MakeDialog(t)\n"
         "  if t.name == 'mainmenu' then print('main menu made') end\n"
         "  return makeDialog(t)\n"
         "end\n"
         "return ReadFile('scripts/game_main.lua')\n";
  return copy;
}

// ---- The playthrough's first session (tests/e2e/playthrough)

// The frames an input file takes up to two seconds after its last event
// (the clock's step per frame changes where the input says so).
inline int FramesOfInput(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int step = 16, lastMs = 0;
  double counted = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const int ms = std::atoi(line.c_str());
    counted += double(ms - lastMs) / step;
    lastMs = ms;
    int newStep = 0;
    if (std::sscanf(line.c_str(), "%*d frame-step %d", &newStep) == 1 && newStep > 0) step = newStep;
  }
  return int(counted + 2000.0 / step);
}

#ifdef ZV_PLAYTHROUGH_DIR

// The first session a new player meets, written into `work`: the
// playthrough's first session (tests/e2e/playthrough/first_session.txt),
// whose comic's Skip brings on the first casting as it does for every new
// player. The casting is answered as a player answers its tutorial (the
// first actor and the second onto the lovers, the third onto the
// competitor, the fourth onto the extra, at a player's pace), then OK,
// and every event after the Skip comes that much later. Answers the file
// and sets `frames` to the frames it takes; empty when the playthrough's
// file has no Skip on the comic.
inline std::string FirstSessionFile(const std::string& work, int* frames) {
  std::ifstream in(std::string(ZV_PLAYTHROUGH_DIR) + "/first_session.txt");
  // Screen points: the comic's Skip; the casting's portraits (a row from
  // the left, 41 points apart), its roles and its OK.
  const char kComicSkipUp[] = " up 1 240 332";
  auto portrait = [](int k) { return 108 + 41 * k; };
  const int kPortraitY = 268, kOkX = 435, kOkY = 322;
  struct Drop {
    int x, y;
  };
  const Drop kDrops[] = {{80, 90}, {80, 90}, {197, 90}, {207, 190}};
  const int kFirstDrop = 1500, kDropEvery = 600, kOkAfterDrops = 200;
  std::ostringstream out;
  int skipMs = -1, shift = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') {
      out << line << "\n";
      continue;
    }
    const int ms = std::atoi(line.c_str());
    const std::string event = line.substr(line.find(' '));
    out << ms + shift << event << "\n";
    if (skipMs >= 0 || event != kComicSkipUp) continue;
    skipMs = ms;
    auto at = [](int x, int y) { return " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    out << "# The first casting: its tutorial's roles, then OK.\n";
    int t = ms + kFirstDrop;
    for (int k = 0; k < 4; ++k, t += kDropEvery) {
      out << t << " down" << at(portrait(k), kPortraitY) << t + 60 << " move"
          << at((portrait(k) + kDrops[k].x) / 2, (kPortraitY + kDrops[k].y) / 2) << t + 120 << " move"
          << at(kDrops[k].x, kDrops[k].y) << t + 180 << " up" << at(kDrops[k].x, kDrops[k].y);
    }
    t += kOkAfterDrops;
    out << t << " down" << at(kOkX, kOkY) << t + 50 << " up" << at(kOkX, kOkY);
    shift = t + 50 - ms;
  }
  if (skipMs < 0) return std::string();
  const std::string path = work + "/first_session.txt";
  std::ofstream(path) << out.str();
  *frames = FramesOfInput(path);
  return path;
}
#endif

// Makes the bundle copy at `copy` print "opened <name>" whenever a dialog
// is made, so that a run of the first session can be followed.
inline void ForFirstSession(const std::string& copy) {
  const std::string main = copy + "/assets/scripts/main.lua";
  std::stringstream text;
  text << std::ifstream(main).rdbuf();
  std::ofstream(main) << "local makeDialogOf = MakeDialog\n"
                         "function MakeDialog(t)\n"
                         "  if t.name then print('opened ' .. t.name) end\n"
                         "  return makeDialogOf(t)\n"
                         "end\n"
                      << text.str();
}

// Whether a run of the first session played it to its end: the first
// casting made, the second level lost, and its clapper still after Retry
// (the third level screen made); else the reason is said.
inline bool FirstSessionPlayed(const std::string& output, const char* what) {
  if (output.find("opened CastingScreen\n") == std::string::npos) {
    std::printf("%s: not measured: the first session met no casting\n", what);
    return false;
  }
  size_t levels = 0;
  for (size_t at = output.find("opened game\n"); at != std::string::npos; at = output.find("opened game\n", at + 1)) {
    ++levels;
  }
  if (levels >= 3) return true;
  std::printf("%s: not measured: the first session stopped before its end (%zu of 3 level screens made)\n", what,
              levels);
  return false;
}

// The fewest frames whose run of `game` on `bundle` (a MarkedBundle) makes
// the main menu, plus one: its first frame; 0 when it never opens.
inline int FramesToMainMenu(const std::string& game, const std::string& bundle) {
  for (int n = 1; n <= 400; n += n < 20 ? 1 : 10) {
    if (RunProgram(game, bundle, n, "").output.find("main menu made") != std::string::npos) return n + 1;
  }
  return 0;
}

}  // namespace zvbench
