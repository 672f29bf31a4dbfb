// A voice: one playing of a sound, owned by the sound manager until it is
// done and by whoever holds the pointer Play returned. Paused by its owner,
// by the sound system (an interruption), or both; killed for good.
#pragma once

#include <atomic>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "zv/clock.h"
#include "zv/str.h"

namespace QL51 {

class TSound;
class TSoundInstanceData;

class TSoundInstance : public boost::enable_shared_from_this<TSoundInstance> {
 public:
  TSoundInstance(const boost::shared_ptr<TSound>& sound, bool looping);
  virtual ~TSoundInstance();
  TSoundInstance(const TSoundInstance&) = delete;
  TSoundInstance& operator=(const TSoundInstance&) = delete;

  // Once, right after the instance is put into its shared pointer.
  void PostConstruct();

  // Starts from the beginning. While the sound system is paused the voice
  // waits and starts when the system resumes.
  void Play(float fadeIn);
  void Pause(bool pause, float fade);
  void SystemPause(bool pause);
  void Kill(float fade);
  void UpdateVolume(float volume);
  // Refills the voice's buffers; true while it still plays.
  bool Stream();

  int GetGroupId();
  boost::shared_ptr<TSound> GetSound();
  // Replaces the sound reference (the weak one in dead-sound mode).
  void SetSound(const boost::shared_ptr<TSound>& sound);
  bool IsDonePlaying();

  bool IsPaused() const { return mPaused; }
  bool IsSystemPaused() const { return mSystemPaused; }
  bool IsKilled() const { return mKilled; }
  bool IsLooping() const { return mLooping; }
  boost::shared_ptr<TClock> GetClock() const { return mClock; }
  TSoundInstanceData* GetVoice() const { return mVoice; }

 private:
  // Written on the main thread; killed also by the streaming thread.
  std::atomic<bool> mPaused;
  std::atomic<bool> mSystemPaused;
  std::atomic<bool> mKilled;
  bool mLooping;
  // Played while the sound system was paused: starts when it resumes.
  std::atomic<bool> mStartOnResume;
  float mStartFade;
  int mGroupId;
  boost::shared_ptr<TClock> mClock;
  boost::weak_ptr<TSound> mWeakSound;
  str mSoundName;
  boost::shared_ptr<TSound> mSound;
  TSoundInstanceData* mVoice;
};

}  // namespace QL51
