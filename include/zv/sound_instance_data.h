// The device half of a voice: one audio source fed by two buffers that are
// refilled in turn from the voice's data sources, with gain, fades, pause and
// stop. Starting a voice fills its first buffer only; a later streaming pass
// fills the second while the first plays. With no audio device the voice is
// silent: it keeps time on the play clock and is done once its sound's length
// has passed (never, looping). On hostkit's virtual clock, where the device is
// rendered in step with the clock, a voice on the device keeps time the same
// way (and its fades end on their clock), so that a run does not depend on
// when a streaming pass looks at it.
// TSoundInstanceFade is a timed linear volume ramp.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/clock.h"
#include "zv/mutex.h"
#include "zv/sound_spooler.h"

namespace QL51 {

class TSoundInstanceFade {
 public:
  TSoundInstanceFade(float duration, float start, float end, bool stopAtEnd, bool pauseAtEnd);
  // The value at the fade clock's time; false once the fade has ended (the
  // value is then the end value).
  bool Update(float* value);
  bool StopsAtEnd() const { return mStopAtEnd; }
  bool PausesAtEnd() const { return mPauseAtEnd; }

 private:
  boost::shared_ptr<TClock> mClock;
  float mDuration;
  float mStart;
  float mEnd;
  bool mStopAtEnd;
  bool mPauseAtEnd;
};

class TSoundInstanceData : public TSoundSpooler {
 public:
  static constexpr unsigned kStreamingBufferBytes = 131072;
  static constexpr unsigned kNoName = 0xFFFFFFFFu;

  TSoundInstanceData(const boost::shared_ptr<TClock>& clock, const boost::shared_ptr<TSoundDataSource>& source,
                     const boost::shared_ptr<TSound>& sound, bool looping);
  ~TSoundInstanceData() override;

  void SetPosition(float seconds);
  void AddDataSource(const boost::shared_ptr<TSoundDataSource>& source,
                     const boost::shared_ptr<TSound>& sound) override;
  void SetCallback(TSoundDataSourceCallback* callback) override;
  void Play(bool rewind, float fadeIn);
  void Pause(bool pause, float fade);
  void Kill(float fade);
  void UpdateVolume(float groupVolume);
  // True while the voice is not done.
  bool Stream();
  // Only refills the buffers the device has played, from the voice's data.
  void Refill();

  bool IsStarted();
  bool IsDone();
  bool IsSilent();
  bool IsSourcePaused();
  bool HasFade();
  // The source's gain as the audio library reports it; -1 without a source.
  float GetGain();
  // The audio source's name, kNoName while there is none.
  unsigned GetSource();

 private:
  void CreateAudioSource();
  void UpdateBufferStates();
  void FreeSource();
  void FreeBuffers();
  // Fills at most `most` of the buffers the device has played, in turn.
  void StreamHelper(unsigned most = 2);
  // Ends a voice once its play clock has passed its length.
  void EndOnPlayClock();
  // Both buffers played and none refilled.
  bool Drained() const;

  TMutex mMutex;
  // The voice's play clock: the silent voice's time.
  boost::shared_ptr<TClock> mClock;
  float mVoiceFactor;
  float mGroupVolume;
  TSoundInstanceFade* mFade;
  bool mLooping;
  bool mStarted;
  bool mDone;
  bool mSourcePaused;
  bool mSilent;
  unsigned mBufferFree[2];
  unsigned mBuffers[2];
  unsigned mSource;
  // While not 0, on the virtual clock: the output frame from which a voice
  // just started may fill its second buffer.
  uint64_t mSecondBufferDue;
};

}  // namespace QL51
