// The owner of every live voice: the master and group volumes, pausing and
// killing by group, the system pause of an audio interruption, the streaming
// thread that refills the voices every 300 ms, and voice notifications run
// on the main thread. Groups are the callers' integers; -1 means all groups
// where an operation takes one.
//
// Lock order, everywhere and on every thread (all locks are recursive):
//   1. the sound manager's mutex (mMutex below),
//   2. a voice's own mutex,
//   3. the process-wide lock around every OpenAL call,
//   4. the lock of the shared streaming buffer,
//   5. a decoder's own mutex (an IMA4 source),
//   6. the file system's locks (the resource map), taken inside file reads.
// The asset registry's mutex is taken only under (1) or with none of these
// held. Nobody joins the streaming thread while holding any of them: the
// thread takes (1) on every pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include <boost/shared_ptr.hpp>

#include "zv/mutex.h"
#include "zv/thread.h"

namespace QL51 {

class TSound;
class TSoundDataSourceCallback;
class TSoundInstance;
class TSoundManagerData;

struct SoundDataSourceCallbackInfo {
  boost::shared_ptr<TSoundInstance> voice;
  TSoundDataSourceCallback* callback = nullptr;
  // Milliseconds on the voice's play clock; 0 means at the next run.
  unsigned dueTime = 0;
};

// Runs a streaming pass every 300 ms. Its wait between passes ends at once
// when the thread is asked to stop, so stopping never waits out a period.
class TSoundThread : public TThread {
 public:
  static constexpr unsigned kPeriodMs = 300;
  ~TSoundThread() override;
  void Task(bool* exitRequested) override;
  void ExitRequest() override;

 private:
  std::mutex mWakeMutex;
  std::condition_variable mWake;
};

class TSoundManager {
 public:
  TSoundManager();
  virtual ~TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  // The singleton, or null before it is made and after its destruction.
  static TSoundManager* GetInstance();

  // Group -1 and groups without a volume of their own read the master.
  float GetVolume(int group) const;
  // Master times the group's volume; -1 is an ordinary group here.
  float GetVolumeForSoundGroup(int group);
  // While the system is paused, volume changes are kept and applied when it
  // resumes.
  void SetVolume(float volume);
  void SetTypeVolume(int group, float volume);
  void UpdateAllVolumes();

  void RegisterNewSoundInstance(const boost::shared_ptr<TSoundInstance>& voice);
  void KillAllSounds(int group);
  void PauseAllSounds(bool pause, int group);
  void SystemPause(bool pause);
  bool IsSystemPaused() const { return mSystemPaused; }

  // One streaming pass: drops finished voices, advances volumes and fades,
  // refills buffers. The streaming thread calls it every 300 ms, or, with a
  // device rendered in step with the virtual clock, the clock's moving on.
  void UpdateSoundInstances();
  // Refills the voices' buffers from their data and does nothing else: between
  // the parts of a long stretch that such a device renders at once.
  void RefillVoices();
  // Stops the streaming thread and waits for it, and for the device still
  // being opened, to end; no pass runs after.
  // For a process that ends without destroying the manager.
  void StopStreaming();
  // Once per frame on the main thread: queued notifications every 6th call,
  // and the audio session's pending reactivation.
  void OnFrameUpdate();
  void CallOnNextUpdate(const SoundDataSourceCallbackInfo& info);
  void CallQueuedCallbacks();
  void NextSound(const boost::shared_ptr<TSoundInstance>& voice, const boost::shared_ptr<TSound>& sound);

  // Whether an audio device plays the voices (false: the engine runs silent).
  bool HasDevice() const;
  size_t GetVoiceCount();
  TSoundManagerData* GetData() const { return mData; }

 private:
  std::deque<SoundDataSourceCallbackInfo*> mQueue;
  TSoundManagerData* mData;
  std::atomic<bool> mSystemPaused;
  TSoundThread* mThread;
  std::atomic<float> mMasterVolume;
  std::map<int, float> mGroupVolumes;
  std::set<boost::shared_ptr<TSoundInstance>> mVoices;
  // Guards the voices, the group volumes and the notification queue. First
  // in the lock order above.
  TMutex* mMutex;
  unsigned mFrameCounter;
};

}  // namespace QL51
