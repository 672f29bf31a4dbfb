// The real game played a step at a time, as a player plays it: the test
// writes the scripted input while the game runs (hostkit follows the pipe,
// HOSTKIT_INPUT_FOLLOW), asks for the frame at a moment of the virtual
// clock, looks at it, and only then decides where to tap or drag next. The
// game waits, its clock with it, while the test looks. Positions are the
// frame's pixels (960 x 720); the input gets screen points.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/followed_input.h"
#include "e2e/game_run.h"
#include "hostkit/image.h"

namespace e2e {

class LiveGame : public GameRun {
 public:
  explicit LiveGame(const std::string& home = std::string()) : GameRun(home), mInput(*this) {
    DrawFrames();
    env["HOSTKIT_FRAME_LIMIT"] = "0";
  }

  // Starts the game; it waits at its first frame for the test's input.
  void Begin() { mInput.Begin(ZV_SPINDRELL_EXE); }

  // The frame presented at `ms` of the virtual clock, kept as <name>.png in
  // the run's folder; null (with a failure) when the game ended or hung.
  std::shared_ptr<hostkit::Image> FrameAt(int ms, const std::string& name) { return mInput.FrameAt(ms, name); }
  std::string FramePath(const std::string& name) const { return mInput.FramePath(name); }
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
  int Now() const { return mInput.Now(); }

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
  void Send(const std::string& lines) { mInput.Send(lines); }

  // Ends the game (a terminate 100 ms after the last moment asked for
  // unless `ms` says when) and collects its output.
  RunResult Finish(int ms = -1) { return mInput.Finish(ms); }
  // Ends the game as Finish does, and keeps the frames looked at in the
  // folder `shots` of game_screen_shots, beside the test.
  RunResult FinishKeepingFrames(const std::string& shots) {
    RunResult result = Finish();
    KeepFrames(std::filesystem::current_path() / "game_screen_shots" / shots);
    return result;
  }
  // Plays what `play` does, then ends the game as FinishKeepingFrames does.
  // A step the rest stands on throws when it fails (a look that finds no
  // frame): the play stops there with a failure, and the game is ended all
  // the same.
  template <class Play>
  RunResult PlayAndFinish(const std::string& shots, Play play) {
    try {
      play();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    return FinishKeepingFrames(shots);
  }
  // Ends the input: the game plays on until its frame limit or, when one is
  // given, the signal sent then ends it (without either, the input's end
  // does); its output collected, the game killed after `seconds`.
  RunResult RunOut(int signal = 0, int seconds = Run::kRunSeconds) { return mInput.RunOut(signal, seconds); }
  // The signal sent while the game waits for its next line, the input left
  // open; its output collected once it has ended, the time to `answer`
  // timed.
  RunResult SignalWhileWaiting(int signal, const std::string& answer) {
    return mInput.SignalWhileWaiting(signal, answer);
  }

 private:
  FollowedInput mInput;
};

}  // namespace e2e
