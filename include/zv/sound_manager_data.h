// The device half of the sound manager: the audio session (ambient category,
// interruption listener) and the audio device and its context, suspended and
// resumed around interruptions. The device opens on a thread of its own
// while start-up goes on. With no audio device the engine runs silent. On
// hostkit's virtual clock the device is rendered in step with the clock
// (apple/openal/loopback_output.h) instead of mixing on real time.
#pragma once

#include <future>
#include <thread>

namespace QL51 {

class TSoundManagerData {
 public:
  // Seconds between reactivation attempts after an interruption, and how
  // many follow the first two.
  static constexpr unsigned kRetryIntervalMs = 1000;
  static constexpr int kRetries = 10;
  static constexpr int kMixerRate = 22050;

  TSoundManagerData();
  ~TSoundManagerData();
  TSoundManagerData(const TSoundManagerData&) = delete;
  TSoundManagerData& operator=(const TSoundManagerData&) = delete;

  // false: an interruption begins (every voice pauses, the context is
  // suspended); true: it ends (the session is reactivated, retrying without
  // blocking the frame loop, then the voices resume).
  void SetActivated(bool active);
  // Main thread, once per frame: the next reactivation attempt when due.
  void Poll();
  bool IsReactivating() const { return mRetriesLeft >= 0; }

  // Whether a device and a current context exist (process-wide); waits
  // while the device is being opened.
  static bool HasDevice();
  // Whether the device's output is rendered as the virtual clock moves on,
  // with the streaming passes; waits while the device is being opened.
  static bool RendersOnClock();
  // Waits for the opening thread to end, so that a process ending without
  // destroying the manager has no thread of its own left in OpenAL while
  // the libraries' statics are destroyed.
  void FinishOpening();

  static void interruptionListenerCallback(void* userData, unsigned state);

 private:
  void FinishActivation();
  // On the opening thread, under the OpenAL lock.
  void OpenDevice();

  void* mDevice;
  void* mContext;
  // -1: no reactivation pending; else the attempts still allowed.
  int mRetriesLeft;
  unsigned mNextRetryTime;
  // Opens the device and its context; the manager's first OpenAL call waits
  // for it. Set once the opening thread holds the OpenAL lock (kept with
  // the object, as the thread still touches it after the constructor has
  // seen it set).
  std::thread mOpener;
  std::promise<void> mLocked;
};

}  // namespace QL51
