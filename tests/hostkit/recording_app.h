// A small application for driving hostkit the way the game's shell does: a
// window with a GL view and its controller, a text field with the keyboard, a
// frame chain started on becoming active and re-armed 1 ms after each frame
// while active, and a log of the life cycle, touches, keystrokes and frames.
#pragma once

#include <GLES/gl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/application.h"
#include "hostkit/clock.h"
#include "hostkit/gl_context.h"
#include "hostkit/run_loop.h"
#include "hostkit/screen.h"
#include "hostkit/text_field.h"
#include "hostkit/view_controller.h"
#include "hostkit/window.h"

namespace hostkit_test {

struct Log {
  std::vector<std::string> events;
  std::vector<uint32_t> frameTimes;
  std::vector<std::u16string> keystrokes;
  // The frames made and the times the application resigned active so far,
  // for a thread that watches the run.
  std::atomic<int> frames{0};
  std::atomic<int> resigns{0};
  // What the test does at will-terminate, after the log records it.
  std::function<void()> atTerminate;
  // What the test does before each frame is drawn, given the clock's time.
  std::function<void(uint32_t ms)> atFrame;
  void Clear() {
    events.clear();
    frameTimes.clear();
    keystrokes.clear();
    frames = 0;
    resigns = 0;
    atTerminate = nullptr;
    atFrame = nullptr;
  }
};

inline Log& TheLog() {
  static Log log;
  return log;
}

inline std::string Describe(const hostkit::Touch& t) {
  static const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  hostkit::Point p = t.LocationInWindow();
  return std::string(kPhases[int(t.Phase())]) + " " + std::to_string(t.Id()) + " " +
         std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

class RecordingController : public hostkit::ViewController {
 public:
  bool ShouldAutorotateToInterfaceOrientation(hostkit::InterfaceOrientation o) override {
    return o == hostkit::InterfaceOrientation::kLandscapeRight;
  }
  void TouchesBegan(const std::vector<hostkit::Touch>& t) override { Record(t); }
  void TouchesMoved(const std::vector<hostkit::Touch>& t) override { Record(t); }
  void TouchesEnded(const std::vector<hostkit::Touch>& t) override { Record(t); }
  void TouchesCancelled(const std::vector<hostkit::Touch>& t) override { Record(t); }

 private:
  static void Record(const std::vector<hostkit::Touch>& touches) {
    std::string batch = "touches";
    for (const hostkit::Touch& t : touches) batch += " [" + Describe(t) + "]";
    TheLog().events.push_back(batch);
  }
};

// A key window over the whole screen whose root controller records the
// touches it is given, for tests that deliver touches without running the
// application.
struct RecordingWindow {
  RecordingWindow() : window(hostkit::Screen::Main().Bounds()), view(hostkit::Screen::Main().Bounds()) {
    controller.SetView(&view);
    window.SetRootViewController(&controller);
    window.MakeKeyAndVisible();
  }
  ~RecordingWindow() { view.RemoveFromSuperview(); }

  hostkit::Window window;
  hostkit::View view;
  RecordingController controller;
};

class RecordingField : public hostkit::TextFieldDelegate {
 public:
  bool ShouldChangeCharacters(hostkit::TextField&, hostkit::TextRange,
                              const std::u16string& replacement) override {
    TheLog().keystrokes.push_back(replacement);
    return true;
  }
};

class RecordingDelegate : public hostkit::ApplicationDelegate {
 public:
  void DidFinishLaunching(hostkit::Application&) override {
    TheLog().events.push_back("launch");
    window = std::make_unique<hostkit::Window>(hostkit::Screen::Main().Bounds());
    view = std::make_unique<hostkit::View>(hostkit::Screen::Main().Bounds());
    view->SetContentScaleFactor(hostkit::Screen::Main().Scale());
    controller.SetView(view.get());
    window->SetRootViewController(&controller);
    field.SetDelegate(&fieldDelegate);
    view->AddSubview(&field);
    context = hostkit::GLContext::Create(1);
    hostkit::GLContext::SetCurrent(context.get());
    context->RenderbufferStorageFromDrawable(*view, nullptr, nullptr);
    window->MakeKeyAndVisible();
    field.BecomeFirstResponder();
  }
  void DidBecomeActive(hostkit::Application&) override {
    TheLog().events.push_back("active");
    if (!active) {
      active = true;
      Arm();
    }
  }
  void WillResignActive(hostkit::Application&) override {
    TheLog().events.push_back("resign");
    ++TheLog().resigns;
    active = false;
  }
  void DidReceiveMemoryWarning(hostkit::Application&) override {
    TheLog().events.push_back("memory");
  }
  void WillTerminate(hostkit::Application&) override {
    TheLog().events.push_back("terminate");
    if (TheLog().atTerminate) TheLog().atTerminate();
  }
  ~RecordingDelegate() override {
    view->RemoveFromSuperview();
    field.RemoveFromSuperview();
  }

 private:
  void Arm() {
    hostkit::RunLoop::Main().PerformAfterDelay(0.001, [this] { Frame(); });
  }
  void Frame() {
    if (!active) return;  // the chain stops while inactive
    TheLog().frameTimes.push_back(hostkit::Clock::Shared().MsSinceStart());
    ++TheLog().frames;
    if (TheLog().atFrame) TheLog().atFrame(TheLog().frameTimes.back());
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context->PresentRenderbuffer();
    Arm();
  }

  bool active = false;
  std::unique_ptr<hostkit::Window> window;
  std::unique_ptr<hostkit::View> view;
  RecordingController controller;
  hostkit::TextField field;
  RecordingField fieldDelegate;
  std::unique_ptr<hostkit::GLContext> context;
};

// Registers the delegate class once per test program.
inline void RegisterRecordingDelegate() {
  static bool done = hostkit::Application::RegisterDelegateClass(
      "RecordingDelegate", [] { return std::make_unique<RecordingDelegate>(); });
  (void)done;
}

}  // namespace hostkit_test
