/*
 * Runs the application's life from launch to exit. Main loads the settings, sets the clock, starts
 * the video, makes the delegate by its registered class name and runs the main loop until it is
 * stopped or has nothing left to do. It then tells the delegate, writes pending screenshots and
 * undoes the shared state in a fixed order. While Main runs, gShared points at an Application on
 * its stack, so the pointer from Shared() must not be kept after Main returns.
 */
#include "hostkit/application.h"

#include <csignal>
#include <map>

#include "event_pump.h"
#include "hostkit/allocator.h"
#include "hostkit/browser.h"
#include "hostkit/clock.h"
#include "hostkit/input_script.h"
#include "hostkit/run_loop.h"
#include "hostkit/screen.h"
#include "hostkit/screenshot.h"
#include "hostkit/settings.h"
#include "hostkit/text_field.h"
#include "log.h"
#include "termination_signals.h"
#include "touch_tracker.h"

namespace hostkit {

namespace {

Application* gShared = nullptr;

// Built at first use, so a class can be registered from another file's static initialisation,
// whatever order those run in.
std::map<std::string, Application::DelegateFactory>& Factories() {
  static std::map<std::string, Application::DelegateFactory> factories;
  return factories;
}

}  // namespace

// The first registration of a name stays: a second one with the same name returns false and
// changes nothing. An empty factory is refused here, so Main can call whatever it finds.
bool Application::RegisterDelegateClass(const std::string& name, DelegateFactory factory) {
  if (!factory) return false;
  return Factories().emplace(name, std::move(factory)).second;
}

Application* Application::Shared() { return gShared; }

int Application::Main(int argc, char** argv, const std::string& delegateClassName) {
  if (gShared) {
    LogError("the application is running already");
    return 1;
  }
  Settings::Load();
  const Settings& settings = Settings::Current();
  Clock& clock = Clock::Shared();
  // A step of 0 means real time. The clock outlives a run, so one left virtual by an earlier run
  // is switched back here.
  if (settings.virtualClockStepMs) {
    clock.UseVirtualTime(settings.virtualClockStepMs);
  } else if (clock.IsVirtual()) {
    clock.UseRealTime();
  }

  // Installed before the video starts, so that SDL leaves the two signals
  // to it.
  TerminationSignals signals;

  // Looked up before the video starts, so an unknown class name fails without opening a screen.
  auto factory = Factories().find(delegateClassName);
  if (factory == Factories().end()) {
    LogError("no application delegate class is named \"" + delegateClassName + "\"");
    return 1;
  }
  if (!Screen::Main().StartVideo()) return 1;

  Application app;
  for (int i = 0; i < argc && argv; ++i) app.mArguments.push_back(argv[i] ? argv[i] : "");
  app.mDelegate = factory->second();
  if (!app.mDelegate) {
    LogError("the application delegate class \"" + delegateClassName + "\" made no delegate");
    return 1;
  }
  // Set before DidFinishLaunching, so the delegate can already reach the application through
  // Shared() while it launches.
  gShared = &app;

  RunLoop& loop = RunLoop::Main();
  loop.Reset();
  TouchTracker::Shared().Reset();
  EventPump pump;
  loop.AddSource(&pump);
  InputScript script;
  if (!settings.inputScript.empty()) {
    // The script is assigned before its address is given out. The loop and InputScript then hold a
    // pointer to this local, which is why both are cleared before Main returns.
    script = settings.inputFollow ? InputScript::Follow(settings.inputScript) : InputScript::Load(settings.inputScript);
    loop.AddSource(&script);
    InputScript::SetRunning(&script);
  }

  // A signal before the loop was made ready asked for an end all the same.
  if (signals.Received()) loop.Stop();
  app.mDelegate->DidFinishLaunching(app);
  // The delegate may call Terminate while launching; then it is never made active and the loop is
  // not entered, but the winding up below still runs.
  if (!app.mTerminating && !signals.Received()) app.BecomeActive();
  if (!app.mTerminating && loop.Run() == RunLoop::StopReason::kIdle)
    LogWarning("nothing is left to run or to wait for; the application terminates");
  signals.LoopReturned();
  if (const int signal = signals.Received()) {
    LogLine(std::string("hostkit: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
            " received; the application terminates");
  }
  app.mTerminating = true;
  Screenshot::KeepLastPresented();
  app.mDelegate->WillTerminate(app);
  Screenshot::WritePending();

  // Undone before the locals go out of scope. The delegate is destroyed while Shared() still
  // answers and the screen is still open, so its destructor can use both.
  loop.Reset();
  InputScript::SetRunning(nullptr);
  TouchTracker::Shared().Reset();
  app.mDelegate.reset();
  if (TextField* field = TextField::FirstResponder()) field->ResignFirstResponder();
  Screen::Main().Close();
  gShared = nullptr;
  return app.mExitStatus;
}

void Application::BecomeActive() {
  mActive = true;
  if (mDelegate) mDelegate->DidBecomeActive(*this);
}

// The delegate hears of it first; touches still down are cancelled after that, stamped with the
// shared clock's time.
void Application::ResignActive() {
  mActive = false;
  if (mDelegate) mDelegate->WillResignActive(*this);
  TouchTracker& touches = TouchTracker::Shared();
  touches.CancelAll(Clock::Shared().SecondsSinceStart());
  touches.Flush();
}

void Application::ReceiveMemoryWarning() {
  if (mDelegate) mDelegate->DidReceiveMemoryWarning(*this);
  // What the delegate let go of leaves the process, as on the phone.
  Allocator::GiveBackFreedMemory();
}

// Only asks for the end: the loop is stopped and Main does the winding up. The first status other
// than 0 is kept, so calls with 0, 3 and 5 make Main return 3.
void Application::Terminate(int exitStatus) {
  if (mExitStatus == 0) mExitStatus = exitStatus;
  mTerminating = true;
  RunLoop::Main().Stop();
}

bool Application::EndOverdue() { return TerminationSignals::Overdue(); }

bool Application::EndAsked() { return TerminationSignals::Caught(); }

void Application::SetEndAskedListener(void (*listener)()) { TerminationSignals::SetEndAskedListener(listener); }

bool Application::OpenURL(const std::string& url) { return Browser::Open(url); }

}  // namespace hostkit
