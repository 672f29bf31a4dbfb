// The registry of named game states: the game reports what happens to it by
// setting key/value texts, the registry keeps the last value of each key and
// forwards every change to the registered handlers (metrics, logs, analytics),
// which also answer the game's yes/no queries. Main thread only.
#pragma once

#include "zv/str.h"

// A receiver of game states. Handlers are made with new and handed to
// TGameState::RegisterHandler, which owns them from then on.
class TGameStateHandler {
 public:
  TGameStateHandler() : mShutdown(false) {}
  virtual ~TGameStateHandler() = default;
  // True when the handler consumed the state: handlers registered after it
  // do not see it.
  virtual bool SetState(const char* key, const char* value) = 0;
  // The value to pass on to the next handler (and finally to the reader).
  virtual const char* GetState(const char* key, const char* current) {
    (void)key;
    return current;
  }
  virtual bool QueryRestartMode() { return false; }
  virtual bool QueryJumpToMenu() { return false; }
  virtual bool QueryMuteGame() { return false; }
  virtual bool QueryPauseGame() { return false; }
  // Called once right before the registry deletes the handler.
  virtual void ShutdownHandler() { mShutdown = true; }

 protected:
  bool mShutdown;
};

namespace QL51 {

class TGameStateData;

class TGameState {
 public:
  static constexpr const char* kPause = "pause";
  static constexpr const char* kMute = "mute";
  static constexpr const char* kMaxLevel = "maxlevel";

  // The singleton, made on the first call once the UI script exists (its Lua
  // state receives the registry's functions); null before that.
  static TGameState* GetInstance();
  // Shuts down and deletes every handler in registration order, then the
  // registry; a later GetInstance makes a new, empty one.
  static void Delete();
  // Appends a handler (taking ownership); allowed before the singleton exists.
  static void RegisterHandler(TGameStateHandler* handler);

  virtual ~TGameState();
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  // A key beginning "++" counts: it is stored without the prefix as its
  // current value plus 1, whatever `value` says.
  void SetState(str key, str value);
  void SetState(str key, int value);
  str GetState(str key);

  bool QueryMuteGame();
  bool QueryRestartMode();
  bool QueryJumpToMenu();

 private:
  TGameState();

  TGameStateData* mData;
};

}  // namespace QL51
