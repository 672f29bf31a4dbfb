/*
 * Plays one sound once or in a loop by driving a voice and a clock side by side. The owner's pause
 * and the system's pause are separate flags, so lifting one does not undo the other. In dead-sound
 * mode the sound is held weakly, which lets IsDonePlaying notice that its owner has let go.
 * PostConstruct has to run after a shared pointer owns the object, because shared_from_this cannot
 * work inside the constructor.
 */
#include "zv/sound_instance.h"

#include "zv/debug.h"
#include "zv/platform.h"
#include "zv/sound.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace QL51 {

namespace {

constexpr const char* kWarnOnDeadSound = "warnondeadsound";

bool DeadSoundMode() { return TPlatform::IsEnabled(kWarnOnDeadSound); }

}  // namespace

TSoundInstance::TSoundInstance(const boost::shared_ptr<TSound>& sound, bool looping)
    : mPaused(false), mSystemPaused(false), mKilled(false), mLooping(looping), mStartOnResume(false),
      mStartFade(0), mGroupId(sound ? sound->GetGroup() : 0), mClock(TClock::Create()), mSound(sound),
      mVoice(nullptr) {
  if (DeadSoundMode()) {
    mWeakSound = mSound;
    if (mSound) mSoundName = mSound->GetFileName();
    mSound.reset();
  }
  // In dead-sound mode not even the voice's queue may keep the sound alive.
  mVoice = new TSoundInstanceData(mClock, sound ? sound->GetDataSource() : boost::shared_ptr<TSoundDataSource>(),
                                  mSound, looping);
}

TSoundInstance::~TSoundInstance() {
  delete mVoice;
  mVoice = nullptr;
}

void TSoundInstance::PostConstruct() { mVoice->SetInstanceOwner(shared_from_this()); }

void TSoundInstance::Play(float fadeIn) {
  TSoundManager* manager = TSoundManager::GetInstance();
  // Takes over the manager's pause state first, since a voice made during a system pause was not
  // there when the pause went round.
  SystemPause(manager && manager->IsSystemPaused());
  if (mSystemPaused) {
    // Started when the system resumes, so the voice neither leaks nor
    // stays silent.
    mStartOnResume = true;
    mStartFade = fadeIn;
  } else {
    mVoice->Play(true, fadeIn);
  }
  mPaused = false;
  mClock->Reset();
  mClock->Start();
}

// After a kill, a pause request becomes a kill without fade and a resume is ignored.
void TSoundInstance::Pause(bool pause, float fade) {
  if (mKilled) {
    if (pause) Kill(0);
    return;
  }
  if (mPaused == pause) return;
  mPaused = pause;
  // During a system pause only the flag changes; SystemPause(false) reads it later to decide
  // whether the voice resumes.
  if (mSystemPaused) return;
  mVoice->Pause(pause, fade);
  if (pause) {
    mClock->Pause();
  } else {
    mClock->Start();
  }
}

void TSoundInstance::SystemPause(bool pause) {
  if (mKilled) {
    if (pause) Kill(0);
    return;
  }
  if (mSystemPaused == pause) return;
  mSystemPaused = pause;
  if (!pause && mStartOnResume) {
    mStartOnResume = false;
    mVoice->Play(true, mStartFade);
    // An owner's pause given while waiting holds the voice at its start.
    if (mPaused) mVoice->Pause(true, 0);
  }
  // An owner's pause outlasts the system's: voice and clock stay stopped until Pause(false).
  if (mPaused) return;
  mVoice->Pause(pause, 0);
  if (pause) {
    mClock->Pause();
  } else {
    mClock->Start();
  }
}

void TSoundInstance::Kill(float fade) {
  mKilled = true;
  mStartOnResume = false;
  mVoice->Kill(fade);
}

void TSoundInstance::UpdateVolume(float volume) { mVoice->UpdateVolume(volume); }

bool TSoundInstance::Stream() { return mVoice->Stream(); }

// Falls back on the group noted at construction once the sound itself is gone.
int TSoundInstance::GetGroupId() {
  boost::shared_ptr<TSound> sound = GetSound();
  return sound ? sound->GetGroup() : mGroupId;
}

boost::shared_ptr<TSound> TSoundInstance::GetSound() {
  // Outside dead-sound mode the weak pointer is empty, so the lock fails and mSound answers.
  if (boost::shared_ptr<TSound> sound = mWeakSound.lock()) return sound;
  return mSound;
}

void TSoundInstance::SetSound(const boost::shared_ptr<TSound>& sound) {
  if (!sound) return;
  if (DeadSoundMode()) {
    mWeakSound = sound;
  } else {
    mSound = sound;
  }
}

bool TSoundInstance::IsDonePlaying() {
  // A one-shot sound in group 0 is left to play to its end even when its owner is gone; a looping
  // or grouped one is killed.
  if ((mGroupId != 0 || mLooping) && DeadSoundMode() && mWeakSound.expired() && !mSound) {
    zvWriteDbg(str::getFormatted("TSoundInstance[%p:%s]::IsDonePlaying() notices no owner - calls Kill.",
                                 static_cast<const void*>(this), mSoundName));
    Kill(0);
    return true;
  }
  return mVoice->IsDone();
}

}  // namespace QL51
