// Starts a program of the build (the game or the shell's probe game)
// headless on a bundle with a scratch per-user root, and collects its exit
// status and everything it wrote.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace e2e {

struct RunResult {
  // The exit status, or -1 when the program did not exit by itself.
  int status = -1;
  // Milliseconds from the signal asked for (Run::SignalWhen) to the answer
  // it names showing in the output, and to the exit; -1 when none was sent
  // or the answer never showed.
  long long signalToAnswerMs = -1;
  long long signalToExitMs = -1;
  // The most memory the program held at once (its peak resident set), in KiB.
  long peakKb = 0;
  std::string output;
  bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
  // The lines that begin with `prefix`, in order.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }
};

// A port of the loopback address that nothing listens on (one the system
// gave and took back): a request to it fails at once.
inline int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 9;  // discard, closed on a test machine, should the system give none
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

// The requests a run's output says it made to a host beyond the loopback
// ("HTTP request to <url> failed: ..."; a request not sent made none).
inline std::vector<std::string> OutsideRequests(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("HTTP request to ");
    if (at == std::string::npos || line.find(" failed: ", at) == std::string::npos) continue;
    std::string host = line.substr(at + 16);
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos) host = host.substr(scheme + 3);
    host = host.substr(0, host.find_first_of(":/ "));
    if (host != "127.0.0.1" && host != "localhost") lines.push_back(line);
  }
  return lines;
}

inline bool FramesDrawn();

// A run in its own scratch folder: HOSTKIT_HOME is <folder>/home, the
// screenshot <folder>/last.png, scripted input <folder>/input.txt when given.
// A run makes no request beyond the loopback: HTTP to any other host goes to
// a proxy on a closed loopback port and fails there, and a run whose output
// names such a request fails its test.
class Run {
 public:
  Run() {
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["ALSOFT_DRIVERS"] = "null";
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) env[proxy] = nowhere;
    for (const char* local : {"no_proxy", "NO_PROXY"}) env[local] = "127.0.0.1,localhost";
    env["HOSTKIT_HOME"] = Home();
    env["HOSTKIT_BUNDLE"] = ZV_BUNDLE_DIR;
    env["HOSTKIT_VIRTUAL_CLOCK"] = "16";
    env["HOSTKIT_FRAME_LIMIT"] = "20";
    env["HOSTKIT_SCREENSHOT"] = Screenshot();
  }

  std::string Home() const { return dir.path() + "/home"; }
  // For a run whose pixels the test reads: it draws its frames even where
  // the build's runs draw none (see FramesDrawn). There it draws only the
  // frames it reads: those its input keeps by name, the one at its frame
  // limit, the one before a scripted terminate; a run that ends otherwise
  // and reads its last frame draws every frame (DrawEveryFrame).
  void DrawFrames() {
    env["HOSTKIT_DRAW"] = "1";
    if (!FramesDrawn()) env["HOSTKIT_DRAW_UNREAD"] = "0";
  }
  void DrawEveryFrame() {
    env["HOSTKIT_DRAW"] = "1";
    env.erase("HOSTKIT_DRAW_UNREAD");
  }
  std::string Screenshot() const { return dir.path() + "/last.png"; }
  // Sends the signal to the program once its output holds `text`, and
  // times the output's `answer` after it.
  void SignalWhen(const std::string& text, int signal, const std::string& answer) {
    signalText = text;
    signalNumber = signal;
    signalAnswer = answer;
  }
  void Input(const std::string& script) {
    std::ofstream(dir.path() + "/input.txt") << script;
    env["HOSTKIT_INPUT"] = dir.path() + "/input.txt";
  }
  // Links the program hands to the desktop's browser (HOSTKIT_OPEN_LINKS)
  // reach a stand-in for the desktop's opener in the run's folder, which
  // notes each one for OpenedLinks instead of opening it.
  void CatchOpenedLinks() {
    const std::string bin = dir.path() + "/bin", opener = bin + "/xdg-open";
    std::filesystem::create_directories(bin);
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << dir.path() << "/links.txt'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    env["PATH"] = bin + ":" + (path ? path : "/usr/bin:/bin");
    env["HOSTKIT_OPEN_LINKS"] = "1";
  }
  // The links caught so far, in the order opened.
  std::vector<std::string> OpenedLinks() const {
    std::vector<std::string> links;
    std::ifstream in(dir.path() + "/links.txt");
    for (std::string line; std::getline(in, line);) links.push_back(line);
    return links;
  }

  // A copy of a built bundle (the sample bundle unless named) to damage or
  // change; the run uses it.
  std::string CopyBundle(const std::string& from = ZV_BUNDLE_DIR) {
    const std::string copy = dir.path() + "/bundle";
    std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive);
    env["HOSTKIT_BUNDLE"] = copy;
    return copy;
  }

  // A run's game time is the virtual clock's, but its real time grows with
  // the machine's load: under the sanitizers, or beside a full ctest -j with
  // every core busy, one run can take many minutes. The bound only ends a
  // program that hangs, with its output kept, before CTest's limit for the
  // whole test (tests/CMakeLists.txt) ends the test.
  static constexpr int kRunSeconds = 1500;
  // Where the program's output goes.
  std::string Log() const { return dir.path() + "/output.txt"; }
  // Starts the program with the run's settings and returns at once.
  pid_t Spawn(const std::string& exe, const std::vector<std::string>& args = {}) {
    const std::string log = Log();
    const pid_t pid = fork();
    if (pid == 0) {
      for (const auto& entry : env) setenv(entry.first.c_str(), entry.second.c_str(), 1);
      if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
      // Root passes by every file's mode; the program started here does
      // not: the capabilities to override them leave its bounding set, so
      // it starts without them.
      if (obeyFileModes && geteuid() == 0) {
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
          if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) _exit(125);
        }
      }
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(exe.c_str()));
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }

  RunResult Start(const std::string& exe, const std::vector<std::string>& args = {}, int timeoutSeconds = kRunSeconds) {
    RunResult result;
    const std::string log = Log();
    const pid_t pid = Spawn(exe, args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    bool killed = false;
    std::chrono::steady_clock::time_point signalled;
    bool sent = signalNumber == 0;
    size_t sentAt = 0;
    auto since = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled)
          .count();
    };
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
      const std::string written = signalNumber != 0 ? zvtest::ReadFile(log) : std::string();
      if (!sent && written.find(signalText) != std::string::npos) {
        sent = true;
        sentAt = written.size();
        signalled = std::chrono::steady_clock::now();
        kill(pid, signalNumber);
      } else if (sent && signalNumber != 0 && result.signalToAnswerMs < 0 &&
                 written.find(signalAnswer, sentAt) != std::string::npos) {
        result.signalToAnswerMs = since();
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        killed = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.peakKb = usage.ru_maxrss;
    if (signalNumber != 0 && sent) {
      result.signalToExitMs = since();
      // An answer written just before the exit counts at the exit.
      if (result.signalToAnswerMs < 0 && zvtest::ReadFile(log).find(signalAnswer, sentAt) != std::string::npos) {
        result.signalToAnswerMs = result.signalToExitMs;
      }
    }
    result.output = zvtest::ReadFile(log);
    if (killed) result.output += "\n(the program was stopped after " + std::to_string(timeoutSeconds) + " s)\n";
    CheckOutput(result);
    return result;
  }

  // What every run's output must not hold.
  void CheckOutput(const RunResult& result) const {
    if (checkArt) {
      for (const std::string& line : ArtProblems(result)) ADD_FAILURE() << "the sample's art: " << line;
    }
    for (const std::string& line : OutsideRequests(result.output)) ADD_FAILURE() << "a request beyond the loopback: " << line;
    if (checkStrings) {
      for (const std::string& line : MissingStrings(result)) ADD_FAILURE() << "a text the string tables lack: " << line;
    }
  }

  // The lines of a run that say a screen or the floor looked up a text
  // the string tables lack: the table's own (the marker "#####" is drawn in
  // the text's place) and a lesson's (its panel or button goes without).
  static std::vector<std::string> MissingStrings(const RunResult& result) {
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) {
      if (line.find("##### : Missing string for label '") != std::string::npos ||
          line.find("which the string table has not") != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  // The lines of a run that say a picture or an animation of the bundle
  // is missing or broken.
  static std::vector<std::string> ArtProblems(const RunResult& result) {
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) {
      const bool said = line.compare(0, 8, "Warning:") == 0 || line.compare(0, 6, "ERROR:") == 0;
      if (said && (line.find("cannot be read") != std::string::npos || line.find("not found") != std::string::npos ||
                   line.find("has no size") != std::string::npos)) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  std::map<std::string, std::string> env;
  // Whether a line saying the bundle's art is missing or broken fails the
  // test (the game's runs on the sample bundle; a test that damages the art
  // on purpose turns it off).
  bool checkArt = false;
  // Whether a line saying a text is missing from the string tables fails
  // the test (the game's runs on the sample bundle, whose screens must
  // never draw the missing-text marker; a test that damages the tables on
  // purpose turns it off).
  bool checkStrings = false;
  std::string signalText;
  int signalNumber = 0;
  std::string signalAnswer;
  // The folder the program starts in; empty keeps the test's own.
  std::string workdir;
  // The program is held to the files' modes even when the test runs as
  // root (a folder of mode 0555 is then read-only to it too); a run that
  // cannot drop root's override ends with status 125.
  bool obeyFileModes = false;
  zvtest::TempDir dir;
};

// Whether the build's runs draw their frames. scripts/test runs the
// end-to-end tests with HOSTKIT_DRAW=0: most runs check what the program
// does, not what it shows, and the software renderer's pixels are most of
// their time. Such a run writes no screenshot; a run whose pixels are read
// asks for its frames with Run::DrawFrames.
inline bool FramesDrawn() {
  const char* draw = std::getenv("HOSTKIT_DRAW");
  return !(draw && std::string(draw) == "0");
}

// Keeps a run's last frame as <folder>/<name>.png for a person to look at;
// a run that drew nothing, or ended before its first frame, has none to
// keep (its test's own checks say why).
inline void KeepFrame(const std::string& screenshot, const std::filesystem::path& folder, const std::string& name) {
  if (!std::filesystem::exists(screenshot)) return;
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(screenshot, folder / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace e2e
