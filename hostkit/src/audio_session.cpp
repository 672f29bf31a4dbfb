/*
 * Stands in for the system's audio session by remembering what it is told; no audio device is
 * touched. All methods work on a single state under its mutex. FailActivations and
 * RaiseInterruption let a caller bring about refused activations and interruptions, and Reset
 * returns everything to its starting values.
 */
#include "hostkit/audio_session.h"

#include <mutex>

namespace hostkit {

namespace {

struct SessionState {
  std::mutex lock;
  AudioSession::InterruptionListener listener = nullptr;
  void* userData = nullptr;
  bool initialized = false;
  uint32_t category = 0;
  bool active = false;
  int failActivations = 0;
  int activationAttempts = 0;
};

SessionState& State() {
  static SessionState state;
  return state;
}

}  // namespace

// May be called again: the new listener and user data replace the old ones.
int AudioSession::Initialize(InterruptionListener listener, void* userData) {
  SessionState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.listener = listener;
  s.userData = userData;
  s.initialized = true;
  return 0;
}

int AudioSession::SetCategory(uint32_t category) {
  SessionState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.category = category;
  return 0;
}

// A refused activation leaves the active flag as it was. After FailActivations(2), two calls with
// true return kCannotActivate and the third succeeds, with three attempts counted. Calls with
// false are neither counted nor refused.
int AudioSession::SetActive(bool active) {
  SessionState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  if (active) {
    ++s.activationAttempts;
    if (s.failActivations > 0) {
      --s.failActivations;
      return kCannotActivate;
    }
  }
  s.active = active;
  return 0;
}

bool AudioSession::IsInitialized() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().initialized;
}

uint32_t AudioSession::Category() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().category;
}

bool AudioSession::IsActive() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().active;
}

int AudioSession::ActivationAttempts() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().activationAttempts;
}

void AudioSession::FailActivations(int count) {
  std::lock_guard<std::mutex> hold(State().lock);
  State().failActivations = count < 0 ? 0 : count;
}

// Listener and user data are copied together under the lock, so they belong to the same Initialize
// call. A Reset that comes after the copy does not stop the call, so the user data must still be
// valid then.
void AudioSession::RaiseInterruption(uint32_t state) {
  InterruptionListener listener;
  void* userData;
  {
    std::lock_guard<std::mutex> hold(State().lock);
    listener = State().listener;
    userData = State().userData;
  }
  // Called without the lock: the listener calls back into the session.
  if (listener) listener(userData, state);
}

void AudioSession::Reset() {
  SessionState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.listener = nullptr;
  s.userData = nullptr;
  s.initialized = false;
  s.category = 0;
  s.active = false;
  s.failActivations = 0;
  s.activationAttempts = 0;
}

}  // namespace hostkit
