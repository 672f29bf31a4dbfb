#pragma once
// Running the built game (or another hostkit program) as a process of its
// own, headless on the virtual clock, on a fresh user folder: its output,
// exit, CPU and wall time and peak memory; and the copy of the built bundle
// whose start-up prints a line when the main menu's dialog is made.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_support.h"

namespace zvbench {

struct Usage {
  bool ok = false;
  double wallMs = 0;
  double cpuMs = 0;
  long peakKb = 0;
  std::string output;
};

// One headless run on a fresh user folder, with its output, times and peak
// memory.
inline Usage RunProgram(const std::string& exe, const std::string& bundle, int frames, const std::string& input) {
  const std::string work = zvbench::RequireScratchDir();
  const std::string home = work + "/home", log = work + "/output.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("HOSTKIT_VIRTUAL_CLOCK", "16", 1);
    setenv("HOSTKIT_RANDOM_SEED", "7", 1);
    setenv("HOSTKIT_NETWORK", "0", 1);
    setenv("HOSTKIT_FRAME_LIMIT", std::to_string(frames).c_str(), 1);
    setenv("HOSTKIT_HOME", home.c_str(), 1);
    setenv("HOSTKIT_BUNDLE", bundle.c_str(), 1);
    if (!input.empty()) setenv("HOSTKIT_INPUT", input.c_str(), 1);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Usage usage;
  int status = 0;
  rusage used{};
  wait4(pid, &status, 0, &used);
  usage.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  usage.cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000.0 +
                (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000.0;
  usage.peakKb = used.ru_maxrss;
  usage.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  usage.output = text.str();
  std::filesystem::remove_all(work);
  return usage;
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

// The fewest frames whose run of `game` on `bundle` (a MarkedBundle) makes
// the main menu, plus one: its first frame; 0 when it never opens.
inline int FramesToMainMenu(const std::string& game, const std::string& bundle) {
  for (int n = 1; n <= 400; n += n < 20 ? 1 : 10) {
    if (RunProgram(game, bundle, n, "").output.find("main menu made") != std::string::npos) return n + 1;
  }
  return 0;
}

}  // namespace zvbench
