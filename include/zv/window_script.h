// The UI's script: the one script object in which screens, dialogs and game
// logic written in Lua run. It publishes the engine's Lua functions, one
// constructor per window and sprite type, the message metatable and the
// window library, and carries window messages and button commands into the
// UI coroutine: a coroutine waiting in WaitForMessage is resumed with them,
// and what arrives while it is busy is queued for its next wait. It also
// keeps the stack of windows that scripts build into. An error that ends
// the UI coroutine does not end the UI: a new coroutine takes over the
// windows left open, and whoever listens is told which screen failed.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/script.h"
#include "zv/str.h"

namespace QL51 {

class TAssetLoader;
class TFlashHost;
class TLuaFunction;
class TMessage;
class TModalWindow;
class TSprite;
class TWindow;
class TWindowScriptLua;

class TWindowScript : public TScript {
 public:
  // Given null, makes (and later closes) a state of its own; given a state,
  // uses it and leaves it open.
  explicit TWindowScript(lua_State* state);
  ~TWindowScript() override;

  // Resumes the coroutine and then runs, outside it, a function the
  // coroutine left in gDeferredCommand before yielding; its result is the
  // value of that yield. When an error ends the coroutine, a new one runs
  // the window library's ContinueMainWindow (the windows still open keep
  // their messages and commands) and the failure is reported; not while
  // scripts are being stopped because the program ends.
  int Resume(int nargs) override;
  // Takes the function on top of the stack: runs it inside the coroutine
  // when the coroutine waits for a message and no native call is under way
  // on top of it, else queues it for the coroutine's next wait.
  bool InjectFunction() override;

  // Defines the Lua constructor of a window or sprite type.
  void AddWindowType(const str& name, TClassId id);
  void AddSpriteType(const str& name, TClassId id);
  TClassId GetWindowType(const str& name) const;
  TClassId GetSpriteType(const str& name) const;

  // Windows that scripts create become children of the top of this stack.
  void PushWindow(TWindow* window) { mWindowStack.push_back(window); }
  // Never removes the last window.
  void PopWindow() {
    if (mWindowStack.size() > 1) mWindowStack.pop_back();
  }
  TWindow* GetCurrentWindow() const { return mWindowStack.empty() ? nullptr : mWindowStack.back(); }
  // Takes the window, and every window pushed after it, off the stack; the
  // window manager tells of every window deleted.
  void ForgetWindow(TWindow* window);
  // Told of the new top modal (null when none is left): what scripts build
  // next goes into it.
  void NewModalWindow(TModalWindow* modal);
  TModalWindow* GetTopModal() const { return mTopModal; }

  // Runs Lua text that may wait (open a dialog, wait for a message) as a UI
  // command. From inside the UI coroutine, under a native function that a
  // Lua command called, a wait could not cross that call: the text is then
  // compiled at once and runs in the coroutine at its next wait, after what
  // is queued already. Anywhere else it runs at once, as DoLuaString. Texts
  // whose effects their caller reads back at once belong in DoLuaString.
  int DoCommandString(const str& text);

  // A message and/or a command for the UI coroutine; owns both. Always true.
  bool OnMessage(TMessage* message, TLuaFunction* command);

  // A screen that could not be opened, or a script error that ended the UI
  // coroutine.
  struct TScreenFailure {
    // The screen file being read when it failed ("scripts/store.lua");
    // empty for an error outside the reading of a screen (a command).
    str screen;
    str message;
    // False: the file is missing or does not compile, nothing of the screen
    // was made and the caller went on. True: the error ended the UI
    // coroutine, and whatever the failed script had built is still open.
    bool coroutineEnded;
  };
  // Told of each failure, inside the script call that met it: the listener
  // records what to do and does it later, outside Lua.
  void SetScreenFailureListener(std::function<void(const TScreenFailure&)> listener);
  void ReportScreenFailure(const TScreenFailure& failure);

  // Application shutdown: a running movie is stopped.
  void CloseRequested();
  // Returns the previous setting.
  bool EnableStringTable(bool enable);
  bool IsStringTableEnabled() const { return mStringTableEnabled; }

  // Used by the Lua functions (window_script_lua.cpp).
  void InitWindow(TWindow* window);
  // Adds the sprite to the one under construction, sets it up from the
  // style table on top of the stack and makes it the one under construction.
  void InitSprite(const boost::shared_ptr<TSprite>& sprite);
  // The root of the sprites that sprite-library tables build.
  const boost::shared_ptr<TSprite>& GetSpriteRoot() const { return mSpriteRoot; }
  // Runs internal text without error handler; errors are ignored.
  void RunInternal(const str& text, const char* chunkName);

  // States of the UI coroutine as seen by message delivery.
  enum EResumeState { kEnded = 0, kCreated = 1, kResumed = 2, kWaitingForMessage = 3 };
  int GetResumeState() const { return mResumeState; }
  // The coroutine is about to yield in a wait for a message, `depth` native
  // calls deep.
  void MarkWaiting(int depth) {
    mResumeState = kWaitingForMessage;
    mWaitDepth = depth;
  }

 protected:
  // A call that failed leaves the window stack as it found it: no
  // half-built window stays current.
  int BeginCall() override { return static_cast<int>(mWindowStack.size()); }
  void CallFailed(int mark) override;

 private:
  friend class TWindowScriptLua;

  // After an error ended the coroutine (`status`): starts the next one and
  // reports the failure; answers the status the caller should see.
  int TakeOverAfterError(int status);
  // Pushes the Lua value of a message (its own userdata for one posted from
  // Lua); takes ownership.
  void PushMessage(TMessage* message);
  // Appends the value on top of the stack to the Lua list named `queue`.
  void QueueForLua(const char* queue);

  std::vector<TWindow*> mWindowStack;
  std::vector<TAssetLoader*> mLoaders;
  std::map<str, TAssetLoader*> mLoaderMap;
  std::map<str, TClassId> mWindowTypes;
  int mResumeState;
  int mWaitDepth;
  bool mStringTableEnabled;
  TFlashHost* mMovie;
  std::vector<boost::shared_ptr<TSprite>> mSpriteStack;
  std::map<str, TClassId> mSpriteTypes;
  boost::shared_ptr<TSprite> mSpriteRoot;
  TModalWindow* mTopModal;
  TWindowScriptLua* mLua;
  std::function<void(const TScreenFailure&)> mFailureListener;
};

}  // namespace QL51
