// Scripted input: a small text file of timed events that stands in for a
// person. One event per line, "<milliseconds since start> <event> <args>";
// blank lines and lines starting with '#' are skipped:
//
//   100 down 1 240 160       finger 1 touches (x, y in points of the screen)
//   120 move 1 250 160
//   140 up 1 250 160         (also "cancel <finger> <x> <y>")
//   200 text Hello world     typed, one keystroke per character
//   210 backspace
//   220 return
//   300 resign-active        (also become-active, memory-warning, terminate)
//   400 frame-step 200       the virtual clock's step per frame from now on
//   500 screenshot menu      the next presented frame kept as menu.png beside
//                            the run's screenshot (HOSTKIT_SCREENSHOT)
//
// Events keep file order within one time; touch changes of one phase at one
// time reach the application as one batch. A malformed line is reported and
// skipped; the rest of the script still runs.
//
// A followed script (`Follow`) is read as it is written, from a pipe: once
// every event read so far has been delivered and the frames they asked for
// are kept, the run waits (the virtual clock with it) for the next line, so
// that a test can look at a kept frame before it decides where to tap. A
// frame asked for while none can come (the application in the background,
// nothing else left to run) does not hold the reading up: the next lines
// are read, and the frame is the next one presented. The end of the pipe
// ends the script, and the run too when it has no frame limit. SIGINT or
// SIGTERM ends the wait for the writer at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/run_loop.h"

namespace hostkit {

class FollowedPipe;

class InputScript : public RunLoopSource {
 public:
  enum class Kind {
    kDown,
    kMove,
    kUp,
    kCancel,
    kText,
    kBackspace,
    kReturn,
    kResignActive,
    kBecomeActive,
    kMemoryWarning,
    kTerminate,
    kFrameStep,
    kScreenshot
  };
  struct Event {
    uint32_t timeMs = 0;
    Kind kind = Kind::kDown;
    int finger = 0;
    float x = 0;
    float y = 0;
    // Typed text (kText) or the screenshot's name (kScreenshot).
    std::string text;
    // The virtual clock's new step per frame (kFrameStep).
    uint32_t stepMs = 0;
    int line = 0;
  };

  // Reads the events of the text, in time order; one message per malformed
  // line goes to *errors when given ("line N: ...").
  static InputScript Parse(const std::string& text, std::vector<std::string>* errors = nullptr);
  // Parse of a file, reporting malformed lines (and an unreadable file) as
  // diagnostic lines. An unreadable file gives an empty script.
  static InputScript Load(const std::string& path);
  // A script read line by line as its writer goes on (see above). A path
  // that cannot be opened gives an empty script, with a diagnostic line.
  static InputScript Follow(const std::string& path);

  const std::vector<Event>& Events() const { return mEvents; }
  bool Finished() const { return mNext >= mEvents.size(); }

  // Delivers every event whose time has come.
  void Poll() override;
  std::optional<int64_t> NextDueMicros() const override;
  // A followed script waiting for a frame it asked for when nothing else
  // is left to run: no frame can come (an application in the background
  // presents none), so the writer's next lines are read after all.
  bool TakeInMoreWhenIdle() override;
  // Whether an event not yet delivered terminates the application by the
  // given time (microseconds on the clock).
  bool TerminatesBy(int64_t micros) const;
  // The script the running application reads; null when it reads none.
  static const InputScript* Running() { return sRunning; }
  static void SetRunning(const InputScript* script) { sRunning = script; }

 private:
  void Deliver(const Event& e);
  // Followed scripts: blocks until at least one more event is read, the
  // writer has finished or a signal asks for the end.
  void ReadFollowed();
  static inline const InputScript* sRunning = nullptr;
  std::vector<Event> mEvents;
  size_t mNext = 0;
  std::shared_ptr<FollowedPipe> mFollowed;
  int mLinesRead = 0;
  std::string mPath;
};

}  // namespace hostkit
