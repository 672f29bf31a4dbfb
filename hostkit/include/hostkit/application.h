// The application: made by Main with the delegate class named by the
// program, it reports its life cycle to the delegate (finished launching,
// became active, will resign active, memory warning, will terminate) and runs
// the main run loop until it terminates. Closing the window, the scripted
// "terminate", the frame limit and SIGINT/SIGTERM all end it the same way:
// will-terminate, then Main returns (0 for a signal too). A signal stops the
// run loop wherever it waits, after the step under way; a step that does not
// end soon is told to give up (EndOverdue), a wait gives up at once
// (EndAsked), and the process ends without the step when it still has not
// ended (see README.md, "Ending").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/view_controller.h"

namespace hostkit {

class Application;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual void DidFinishLaunching(Application& /*app*/) {}
  virtual void DidBecomeActive(Application& /*app*/) {}
  virtual void WillResignActive(Application& /*app*/) {}
  virtual void DidReceiveMemoryWarning(Application& /*app*/) {}
  virtual void WillTerminate(Application& /*app*/) {}
};

class Application {
 public:
  using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;

  // Makes a delegate class known by name; false when the name is taken.
  static bool RegisterDelegateClass(const std::string& name, DelegateFactory factory);

  // Loads the settings, makes the delegate of the named class, launches,
  // makes the application active and runs the main run loop until the
  // application terminates. Answers the status given to Terminate (0 for a
  // normal end), or 1 (with a diagnostic) when the delegate class is unknown
  // or no screen can be opened.
  static int Main(int argc, char** argv, const std::string& delegateClassName);

  // The running application, or null outside Main.
  static Application* Shared();

  ApplicationDelegate* Delegate() const { return mDelegate.get(); }
  // The process arguments Main was given, the program path first.
  const std::vector<std::string>& Arguments() const { return mArguments; }
  bool IsActive() const { return mActive; }
  bool IsTerminating() const { return mTerminating; }

  // Life-cycle changes as the system reports them; each is passed to the
  // delegate every time it happens. Resigning also cancels the fingers down.
  void BecomeActive();
  void ResignActive();
  void ReceiveMemoryWarning();
  // Ends the run loop after what it is doing now; will-terminate follows.
  // A non-zero status (a start-up that cannot go on) is what Main answers;
  // the first non-zero status given is kept.
  void Terminate(int exitStatus = 0);

  // True once SIGINT or SIGTERM asked for the end and the step under way
  // has not ended within 0.4 s: code that can stop what it does
  // (a script interpreter in a script that does not end) should. Any thread.
  static bool EndOverdue();
  // True from the moment SIGINT or SIGTERM asks for the end: a wait (for
  // another thread, for a pipe) gives up then, at once, so that the step
  // under way ends long before the end is overdue. Any thread.
  static bool EndAsked();
  // Called once SIGINT or SIGTERM asks for the end, on a thread of
  // hostkit's own, to wake the waits that cannot poll for it (a condition
  // variable's). Null (the default) for none.
  static void SetEndAskedListener(void (*listener)());

  // Hands the link to the system browser (see Browser).
  bool OpenURL(const std::string& url);

  void SetStatusBarOrientation(InterfaceOrientation o, bool /*animated*/) { mStatusBar = o; }
  InterfaceOrientation StatusBarOrientation() const { return mStatusBar; }

 private:
  Application() = default;

  std::unique_ptr<ApplicationDelegate> mDelegate;
  std::vector<std::string> mArguments;
  bool mActive = false;
  bool mTerminating = false;
  int mExitStatus = 0;
  InterfaceOrientation mStatusBar = InterfaceOrientation::kPortrait;
};

}  // namespace hostkit
