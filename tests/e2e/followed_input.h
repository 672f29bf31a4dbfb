// Scripted input a test writes while the program runs: hostkit follows a
// named pipe (HOSTKIT_INPUT_FOLLOW), so the program plays the events written
// so far and then waits, its virtual clock with it, for the next line. The
// test looks at what the program did by then (a kept frame, a request its
// server got) before it writes on, so nothing depends on how fast a loaded
// machine runs the frames.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "e2e/run_program.h"
#include "hostkit/image.h"
#include "support/file_bytes.h"

namespace e2e {

class FollowedInput {
 public:
  // Points the run's input at a pipe in its folder. A frame limit the run
  // has still ends it.
  explicit FollowedInput(Run& run) : mRun(run), mPipe(run.dir.path() + "/input.pipe") {
    mkfifo(mPipe.c_str(), 0600);
    run.env["HOSTKIT_INPUT"] = mPipe;
    run.env["HOSTKIT_INPUT_FOLLOW"] = "1";
  }
  ~FollowedInput() {
    if (mPid > 0) Finish();
  }
  FollowedInput(const FollowedInput&) = delete;
  FollowedInput& operator=(const FollowedInput&) = delete;

  // Starts the program; it waits at its first frame for the test's input.
  void Begin(const std::string& exe) {
    mPid = mRun.Spawn(exe);
    // Read and write, so that opening does not wait for the program's end
    // of the pipe (a program that fails to start would leave the test
    // waiting).
    mFd = open(mPipe.c_str(), O_RDWR);
    signal(SIGPIPE, SIG_IGN);
  }

  void Send(const std::string& lines) {
    // LIVE_GAME_RECORD keeps what was sent, to play the same game again
    // from a plain input file (with probes, say).
    if (const char* record = std::getenv("LIVE_GAME_RECORD")) std::ofstream(record, std::ios::app) << lines;
    if (mFd < 0) return;
    for (size_t done = 0; done < lines.size();) {
      const ssize_t n = write(mFd, lines.data() + done, lines.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
  }

  // The frame presented at `ms` of the virtual clock, kept as <name>.png in
  // the run's folder (a drawn run's); null (with a failure) when the program
  // ended or hung.
  std::shared_ptr<hostkit::Image> FrameAt(int ms, const std::string& name) {
    const std::string png = FramePath(name);
    std::filesystem::remove(png);
    Send(std::to_string(ms) + " screenshot " + name + "\n");
    mNow = ms;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Run::kRunSeconds);
    while (!std::filesystem::exists(png)) {
      if (!Running()) {
        ADD_FAILURE() << "the program ended before the frame " << name << ":\n" << zvtest::ReadFile(mRun.Log());
        return nullptr;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no frame " << name << " after " << Run::kRunSeconds << " s";
        return nullptr;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return hostkit::Image::FromFile(png);
  }
  std::string FramePath(const std::string& name) const { return mRun.dir.path() + "/" + name + ".png"; }
  // The time of the last frame asked for: input must come after it.
  int Now() const { return mNow; }

  // Whether the program still runs.
  bool Running() {
    int status = 0;
    if (mPid > 0 && waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return mPid > 0;
  }

  // Ends the program (a terminate at `ms`, 100 ms after the last frame
  // asked for by default) and collects its output, with the run's checks;
  // the status is -1 when the program had ended before.
  RunResult Finish(int ms = -1) {
    if (!Running()) return Ended();
    Send(std::to_string(ms >= 0 ? ms : mNow + 100) + " terminate\n");
    return RunOut();
  }

  // Ends the input: the program plays on to its own end (its frame limit,
  // the signal given, sent just before the input is closed, or without
  // either the input's end) and its output is collected, with the run's
  // checks. The program gets as long as a whole run (Run::kRunSeconds)
  // unless `seconds` says otherwise, then it is killed (status -1): under
  // the sanitizers on a loaded machine its end (the files it keeps, the
  // leak check) can take many seconds.
  RunResult RunOut(int signal = 0, int seconds = Run::kRunSeconds) {
    if (!Running()) return Ended();
    if (signal != 0) kill(mPid, signal);
    Close();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Running()) {
      if (std::chrono::steady_clock::now() > deadline) {
        Kill();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Collected(RunResult());
  }

  // Sends the signal while the program waits for its next line, the pipe
  // left open, and collects its output once it has ended (killed, status
  // -1, after `seconds`), with the run's checks; signalToAnswerMs and
  // signalToExitMs say how long the output took to hold `answer`, and the
  // end.
  RunResult SignalWhileWaiting(int signal, const std::string& answer, int seconds = Run::kRunSeconds) {
    if (!Running()) return Ended();
    const size_t before = zvtest::ReadFile(mRun.Log()).size();
    const auto sent = std::chrono::steady_clock::now();
    kill(mPid, signal);
    const auto deadline = sent + std::chrono::seconds(seconds);
    const auto since = [&sent] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
    };
    RunResult result;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
      if (result.signalToAnswerMs < 0 && zvtest::ReadFile(mRun.Log()).find(answer, before) != std::string::npos) {
        result.signalToAnswerMs = since();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto ended = std::chrono::steady_clock::now();
    // An answer written just before the exit counts at the exit.
    if (result.signalToAnswerMs < 0 && zvtest::ReadFile(mRun.Log()).find(answer, before) != std::string::npos) {
      result.signalToAnswerMs = since();
    }
    if (Running()) {
      Kill();
    } else {
      result.signalToExitMs = std::chrono::duration_cast<std::chrono::milliseconds>(ended - sent).count();
    }
    Close();
    return Collected(result);
  }

 private:
  // A program that ended before the test ended its input did not end as
  // asked: its status is left at -1.
  RunResult Ended() {
    Close();
    RunResult result;
    result.output = zvtest::ReadFile(mRun.Log());
    return result;
  }

  void Close() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
  }

  // Kills the program still running; its status is -1.
  void Kill() {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
    mStatus = -1;
  }

  // The ended program's status and output, with the run's checks.
  RunResult Collected(RunResult result) {
    result.status = mStatus;
    result.output = zvtest::ReadFile(mRun.Log());
    mRun.CheckOutput(result);
    return result;
  }

  Run& mRun;
  std::string mPipe;
  pid_t mPid = -1;
  int mFd = -1;
  int mNow = 0;
  int mStatus = -1;
};

}  // namespace e2e
