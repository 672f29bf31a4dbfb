#include "zv/sound_instance_data.h"

#include <AL/al.h>

#include "apple/openal/loopback_output.h"
#include "apple/openal/openal_lock.h"
#include "zv/sound_manager_data.h"

namespace QL51 {

namespace {

// On the virtual clock a run must be the same on any machine, so a voice's
// end is its play clock's, as a silent voice's is, and not the moment a
// streaming pass happens to find its buffers played. The device, rendered in
// step with that clock, has played the voice's data by then.
bool EndsOnPlayClock() { return TSoundManagerData::RendersOnClock(); }

}  // namespace

TSoundInstanceFade::TSoundInstanceFade(float duration, float start, float end, bool stopAtEnd, bool pauseAtEnd)
    : mClock(TClock::Create()), mDuration(duration), mStart(start), mEnd(end), mStopAtEnd(stopAtEnd),
      mPauseAtEnd(pauseAtEnd) {
  mClock->Start();
}

bool TSoundInstanceFade::Update(float* value) {
  const float t = mClock->GetTime() / 1000.0f;
  if (t <= mDuration && mDuration > 0) {
    const float f = t / mDuration;
    *value = (1.0f - f) * mStart + f * mEnd;
    return true;
  }
  *value = mEnd;
  return false;
}

TSoundInstanceData::TSoundInstanceData(const boost::shared_ptr<TClock>& clock,
                                       const boost::shared_ptr<TSoundDataSource>& source,
                                       const boost::shared_ptr<TSound>& sound, bool looping)
    : TSoundSpooler(source, sound), mClock(clock), mVoiceFactor(1.0f), mGroupVolume(1.0f), mFade(nullptr), mLooping(looping),
      mStarted(false), mDone(false), mSourcePaused(false), mSilent(false), mBufferFree{1, 1}, mBuffers{kNoName, kNoName},
      mSource(kNoName), mSecondBufferDue(0) {}

TSoundInstanceData::~TSoundInstanceData() {
  TScopedLock hold(mMutex);
  Kill(0);
  delete mFade;
  mFade = nullptr;
}

void TSoundInstanceData::SetPosition(float seconds) {
  TScopedLock hold(mMutex);
  TSoundSpooler::SetPosition(seconds);
}

void TSoundInstanceData::AddDataSource(const boost::shared_ptr<TSoundDataSource>& source,
                                       const boost::shared_ptr<TSound>& sound) {
  TScopedLock hold(mMutex);
  TSoundSpooler::AddDataSource(source, sound);
}

void TSoundInstanceData::SetCallback(TSoundDataSourceCallback* callback) {
  TScopedLock hold(mMutex);
  TSoundSpooler::SetCallback(callback);
}

void TSoundInstanceData::Play(bool rewind, float fadeIn) {
  std::vector<TNotice> notices;
  {
    TScopedLock hold(mMutex);
    if (mStarted || mDone) return;
    if (rewind) TSoundSpooler::SetPosition(0);
    if (!TSoundManagerData::HasDevice()) {
      // No device: the voice plays silently on its play clock.
      mSilent = true;
      mStarted = true;
      mSourcePaused = false;
      return;
    }
    bool refused = false;
    {
      TScopedLock al(OpenAlLock());
      alGetError();
      ALuint names[2] = {0, 0};
      alGenBuffers(2, names);
      if (alGetError() != AL_NO_ERROR) {
        refused = true;
      } else {
        mBuffers[0] = names[0];
        mBuffers[1] = names[1];
        CreateAudioSource();
        if (mSource == kNoName) {
          FreeBuffers();
          refused = true;
        }
      }
    }
    if (refused) {
      // A voice the device refuses ends at once, so the manager drops it.
      mBuffers[0] = mBuffers[1] = kNoName;
      mDone = true;
      return;
    }
    delete mFade;
    mFade = fadeIn > 0 ? new TSoundInstanceFade(fadeIn, 0.0f, 1.0f, false, false) : nullptr;
    mSourcePaused = false;
    UpdateVolume(mGroupVolume);
    // Only the first buffer is decoded here, on the caller's thread (both
    // would double what a frame starting a music pays); a later pass decodes
    // the second while the first plays. On real time that is the streaming
    // thread's next pass, within its period: the first buffer's length is
    // the margin, the one every later refill has too (a buffer is refilled
    // once played, while the other plays on). On the virtual clock the passes
    // come as a frame is shown, on the thread that shows it, so the second
    // buffer waits until a further chunk of output is rendered: a later
    // frame's pass fills it, with most of the first still to play, and the
    // output is what both buffers filled here would give, to the sample.
    StreamHelper(1);
    if (TSoundManagerData::RendersOnClock()) {
      mSecondBufferDue = TLoopbackOutput::FramesRendered() + TLoopbackOutput::kChunkFrames;
    }
    {
      TScopedLock al(OpenAlLock());
      alSourcePlay(mSource);
      alGetError();
    }
    mStarted = true;
    notices = TakeNotices();
  }
  DeliverNotices(notices);
}

void TSoundInstanceData::CreateAudioSource() {
  TScopedLock al(OpenAlLock());
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  mSource = source;
  alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
  alGetError();
}

void TSoundInstanceData::UpdateBufferStates() {
  if (mSource == kNoName) return;
  TScopedLock al(OpenAlLock());
  ALint processed = 0;
  alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
  alGetError();
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) break;
    if (buffer == mBuffers[0]) {
      mBufferFree[0] = 1;
    } else {
      mBufferFree[1] = 1;
    }
  }
}

void TSoundInstanceData::FreeSource() {
  if (mSource == kNoName) return;
  TScopedLock al(OpenAlLock());
  alSourceStop(mSource);
  alDeleteSources(1, &mSource);
  alGetError();
  mSource = kNoName;
}

void TSoundInstanceData::FreeBuffers() {
  if (mBuffers[0] == kNoName && mBuffers[1] == kNoName) return;
  TScopedLock al(OpenAlLock());
  for (unsigned& buffer : mBuffers) {
    if (buffer != kNoName) alDeleteBuffers(1, &buffer);
    buffer = kNoName;
  }
  alGetError();
}

void TSoundInstanceData::StreamHelper(unsigned most) {
  TScopedLock hold(mMutex);
  UpdateBufferStates();
  if (mSecondBufferDue != 0) {
    // A voice just started on the clock: its second buffer waits (see Play).
    if (TLoopbackOutput::FramesRendered() < mSecondBufferDue) {
      most = 0;
    } else {
      mSecondBufferDue = 0;
    }
  }
  unsigned filled = 0;
  for (int i = 0; i < 2 && filled < most; ++i) {
    if (mBufferFree[i] != 1 || mSource == kNoName) continue;
    // A voice whose sound has all been read waits for its end on every pass:
    // no buffer of nothing is made for it.
    if (!HasQueued()) break;
    const unsigned channels = GetNumChannels();
    const unsigned rate = GetBitRate();
    TScopedLock al(OpenAlLock());
    TScopedLock buffer(StreamingBufferLock());
    unsigned written = 0;
    StreamToBuffer(kStreamingBufferBytes, StreamingBuffer(), &written, mLooping);
    // OpenAL takes whole frames only.
    const unsigned frame = channels == 1 ? 2 : 4;
    written -= written % frame;
    if (written == 0 || rate == 0) break;
    alBufferData(mBuffers[i], channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, StreamingBuffer(),
                 static_cast<ALsizei>(written), static_cast<ALsizei>(rate));
    alGetError();
    alSourceQueueBuffers(mSource, 1, &mBuffers[i]);
    alGetError();
    mBufferFree[i] = 0;
    ++filled;
  }
  // A voice that keeps time on its play clock waits for it once drained;
  // a looping one drains only when its sound gives nothing, and ends.
  if (Drained() && (mLooping || !EndsOnPlayClock())) mDone = true;
}

void TSoundInstanceData::Refill() {
  std::vector<TNotice> notices;
  {
    TScopedLock hold(mMutex);
    if (!mStarted || mSilent || mSourcePaused || mDone) return;
    StreamHelper();
    notices = TakeNotices();
  }
  DeliverNotices(notices);
}

bool TSoundInstanceData::Drained() const { return mBufferFree[0] == 1 && mBufferFree[1] == 1; }

bool TSoundInstanceData::Stream() {
  bool done;
  std::vector<TNotice> notices;
  {
    TScopedLock hold(mMutex);
    if (mSilent) {
      EndOnPlayClock();
      return !mDone;
    }
    if (mStarted && !mSourcePaused) {
      StreamHelper();
    } else {
      UpdateBufferStates();
    }
    if (EndsOnPlayClock()) EndOnPlayClock();
    if (mStarted && !mSourcePaused && !mDone && !Drained()) {
      TScopedLock al(OpenAlLock());
      ALint state = 0;
      alGetSourcei(mSource, AL_SOURCE_STATE, &state);
      // A source that ran dry before its buffers were refilled stops.
      if (state != AL_PLAYING) alSourcePlay(mSource);
      alGetError();
    }
    done = mDone;
    notices = TakeNotices();
  }
  DeliverNotices(notices);
  return !done;
}

void TSoundInstanceData::UpdateVolume(float groupVolume) {
  TScopedLock hold(mMutex);
  TScopedLock al(OpenAlLock());
  mGroupVolume = groupVolume;
  float value = 1.0f;
  if (mFade && !mFade->Update(&value)) {
    const bool stop = mFade->StopsAtEnd();
    const bool pause = mFade->PausesAtEnd();
    delete mFade;
    mFade = nullptr;
    if (stop) {
      Kill(0);
    } else if (pause) {
      Pause(true, 0);
    }
  }
  const float gain = mVoiceFactor * mGroupVolume * value;
  if (mSource != kNoName) {
    ALfloat current = -1.0f;
    alGetSourcef(mSource, AL_GAIN, &current);
    if (current != gain) alSourcef(mSource, AL_GAIN, gain);
    alGetError();
  }
}

void TSoundInstanceData::Pause(bool pause, float fade) {
  TScopedLock hold(mMutex);
  delete mFade;
  mFade = nullptr;
  if (pause && fade > 0) {
    mFade = new TSoundInstanceFade(fade, 1.0f, 0.0f, false, true);
    return;
  }
  if (!pause && fade > 0) {
    mFade = new TSoundInstanceFade(fade, 0.0f, 1.0f, false, false);
    // Silent from the first sample, not at the old gain until the next pass.
    UpdateVolume(mGroupVolume);
  }
  TScopedLock al(OpenAlLock());
  if (pause && !mSourcePaused) {
    if (mSource != kNoName) alSourcePause(mSource);
    mSourcePaused = true;
  } else if (!pause && mSourcePaused) {
    if (mSource != kNoName) alSourcePlay(mSource);
    mSourcePaused = false;
  }
  alGetError();
}

void TSoundInstanceData::Kill(float fade) {
  TScopedLock hold(mMutex);
  delete mFade;
  mFade = nullptr;
  if (fade > 0) {
    mFade = new TSoundInstanceFade(fade, 1.0f, 0.0f, true, false);
    return;
  }
  TScopedLock al(OpenAlLock());
  if (mSource != kNoName) {
    mBufferFree[0] = mBufferFree[1] = 1;
    FreeSource();
  }
  FreeBuffers();
  mStarted = false;
  mSourcePaused = false;
  mDone = true;
}

bool TSoundInstanceData::IsStarted() {
  TScopedLock hold(mMutex);
  return mStarted;
}

void TSoundInstanceData::EndOnPlayClock() {
  // A fade that stops or pauses the voice ends on its own clock too.
  if (mFade && !mSilent) UpdateVolume(mGroupVolume);
  if (!mStarted || mLooping || mDone || !mClock) return;
  if (mClock->GetTime() < GetLengthFromStart() * 1000.0f) return;
  if (mSilent) {
    mDone = true;
  } else {
    Kill(0);
  }
}

bool TSoundInstanceData::IsDone() {
  TScopedLock hold(mMutex);
  // A voice that keeps time on its play clock, asked after its time, has
  // ended, whenever the streaming thread next comes round.
  if (mSilent || EndsOnPlayClock()) EndOnPlayClock();
  return mDone;
}

bool TSoundInstanceData::IsSilent() {
  TScopedLock hold(mMutex);
  return mSilent;
}

bool TSoundInstanceData::IsSourcePaused() {
  TScopedLock hold(mMutex);
  return mSourcePaused;
}

bool TSoundInstanceData::HasFade() {
  TScopedLock hold(mMutex);
  return mFade != nullptr;
}

float TSoundInstanceData::GetGain() {
  TScopedLock hold(mMutex);
  if (mSource == kNoName) return -1.0f;
  TScopedLock al(OpenAlLock());
  ALfloat gain = -1.0f;
  alGetSourcef(mSource, AL_GAIN, &gain);
  alGetError();
  return gain;
}

unsigned TSoundInstanceData::GetSource() {
  TScopedLock hold(mMutex);
  return mSource;
}

}  // namespace QL51
