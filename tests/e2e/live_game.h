// The real game played a step at a time, as a player plays it: the test
// writes the scripted input while the game runs (hostkit follows the pipe,
// HOSTKIT_INPUT_FOLLOW), asks for the frame at a moment of the virtual
// clock, looks at it, and only then decides where to tap or drag next. The
// game waits, its clock with it, while the test looks. Positions are the
// frame's pixels (960 x 720); the input gets screen points.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "e2e/game_run.h"
#include "hostkit/image.h"
#include "support/file_bytes.h"

namespace e2e {

class LiveGame : public GameRun {
 public:
  explicit LiveGame(const std::string& home = std::string()) : GameRun(home) {
    DrawFrames();
    env["HOSTKIT_FRAME_LIMIT"] = "0";
    mPipe = dir.path() + "/input.pipe";
    mkfifo(mPipe.c_str(), 0600);
    env["HOSTKIT_INPUT"] = mPipe;
    env["HOSTKIT_INPUT_FOLLOW"] = "1";
  }
  ~LiveGame() {
    if (mPid > 0) Finish();
  }

  // Starts the game; it waits at its first frame for the test's input.
  void Begin() {
    mPid = Spawn(ZV_SPINDRELL_EXE);
    // Read and write, so that opening does not wait for the game's end of
    // the pipe (a game that fails to start would leave the test waiting).
    mFd = open(mPipe.c_str(), O_RDWR);
    signal(SIGPIPE, SIG_IGN);
  }

  // The frame presented at `ms` of the virtual clock, kept as <name>.png in
  // the run's folder; null (with a failure) when the game ended or hung.
  std::shared_ptr<hostkit::Image> FrameAt(int ms, const std::string& name) {
    const std::string png = dir.path() + "/" + name + ".png";
    std::filesystem::remove(png);
    Send(std::to_string(ms) + " screenshot " + name + "\n");
    mNow = ms;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
    while (!std::filesystem::exists(png)) {
      int status = 0;
      if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mPid = -1;
        ADD_FAILURE() << "the game ended before the frame " << name << ":\n" << zvtest::ReadFile(Log());
        return nullptr;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no frame " << name << " after " << kRunSeconds << " s";
        return nullptr;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mLast = name;
    return hostkit::Image::FromFile(png);
  }
  std::string FramePath(const std::string& name) const { return dir.path() + "/" + name + ".png"; }
  // Copies every frame looked at into the folder, for a person to look at.
  void KeepFrames(const std::filesystem::path& folder) const {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().extension() == ".png") {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
  // The time of the last frame asked for: input must come after it.
  int Now() const { return mNow; }

  // A finger down and up at a pixel of the frame, from `ms` on.
  void TapAt(int ms, int x, int y) { Send(e2e::Tap(ms, x / 2, y / 2)); }
  // A finger put down at one pixel, moved in ten steps to another, lifted.
  void DragAt(int ms, int x0, int y0, int x1, int y1) {
    std::string lines = std::to_string(ms) + " down 1 " + std::to_string(x0 / 2) + " " + std::to_string(y0 / 2) + "\n";
    for (int i = 1; i <= 10; ++i) {
      const int x = x0 + (x1 - x0) * i / 10, y = y0 + (y1 - y0) * i / 10;
      lines += std::to_string(ms + 40 * i) + " move 1 " + std::to_string(x / 2) + " " + std::to_string(y / 2) + "\n";
    }
    lines += std::to_string(ms + 440) + " up 1 " + std::to_string(x1 / 2) + " " + std::to_string(y1 / 2) + "\n";
    Send(lines);
  }
  void Type(int ms, const std::string& text) { Send(std::to_string(ms) + " text " + text + "\n"); }
  void Send(const std::string& lines) {
    if (mFd < 0) return;
    for (size_t done = 0; done < lines.size();) {
      const ssize_t n = write(mFd, lines.data() + done, lines.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
  }

  // Ends the game (the pipe closed ends its input; it ends at the next
  // moment asked for) and collects its output.
  RunResult Finish(int ms = -1) {
    RunResult result;
    if (mPid <= 0) {
      result.output = zvtest::ReadFile(Log());
      return result;
    }
    Send(std::to_string(ms >= 0 ? ms : mNow + 100) + " terminate\n");
    if (mFd >= 0) close(mFd);
    mFd = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(mPid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(mPid, SIGKILL);
        waitpid(mPid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mPid = -1;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = zvtest::ReadFile(Log());
    CheckOutput(result);
    return result;
  }

 private:
  std::string mPipe;
  std::string mLast;
  pid_t mPid = -1;
  int mFd = -1;
  int mNow = 0;
};

}  // namespace e2e
