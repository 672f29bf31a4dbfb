#include "zv/sound_manager_data.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>

#include "apple/openal/loopback_output.h"
#include "apple/openal/openal_lock.h"
#include "apple/openal/quiet_audio_libraries.h"
#include "hostkit/audio_session.h"
#include "hostkit/clock.h"
#include "hostkit/settings.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"
#include "zv/sound_manager.h"

namespace QL51 {

namespace {

std::atomic<bool> sHasDevice{false};

}  // namespace

TSoundManagerData::TSoundManagerData() : mDevice(nullptr), mContext(nullptr), mRetriesLeft(-1), mNextRetryTime(0) {
  hostkit::AudioSession::Initialize(&TSoundManagerData::interruptionListenerCallback, this);
  hostkit::AudioSession::SetCategory(hostkit::AudioSession::kCategoryAmbientSound);
  hostkit::AudioSession::SetActive(true);

  zvQuietAudioLibraries();
  // Opening the device and its context clears and faults in the mixer's
  // buffers (about 13 ms even on the null device), which the first frame
  // need not wait for: a thread opens them holding the OpenAL lock, taken
  // before this returns, so every OpenAL call and HasDevice wait until the
  // device is open, and only they do.
  std::future<void> locked = mLocked.get_future();
  mOpener = std::thread([this] {
    TScopedLock al(OpenAlLock());
    mLocked.set_value();
    OpenDevice();
  });
  locked.wait();
}

void TSoundManagerData::OpenDevice() {
  // The mixer runs at the device rate the game's sounds are made for.
  if (hostkit::Clock::Shared().IsVirtual()) {
    // In step with the clock, whatever sound card the machine has or lacks.
    TLoopbackOutput::Open(kMixerRate, &mDevice, &mContext);
  } else {
    ALCdevice* device = alcOpenDevice(nullptr);
    mDevice = device;
    if (device) {
      const ALCint attributes[] = {ALC_FREQUENCY, kMixerRate, 0};
      ALCcontext* context = alcCreateContext(device, attributes);
      mContext = context;
      if (context) alcMakeContextCurrent(context);
    }
    if (!hostkit::Settings::Current().waveFile.empty()) {
      zvWriteWarning("HOSTKIT_WAVE_FILE is written on the virtual clock only; on real time the device plays as usual");
    }
  }
  if (mContext) {
    alDistanceModel(AL_NONE);
    alGetError();
    sHasDevice = true;
  } else {
    zvWriteWarning("No audio device could be opened: sound is off.");
  }
}

void TSoundManagerData::FinishOpening() {
  if (mOpener.joinable()) mOpener.join();
}

TSoundManagerData::~TSoundManagerData() {
  FinishOpening();
  if (TSoundManager* manager = TSoundManager::GetInstance()) manager->KillAllSounds(-1);
  hostkit::AudioSession::Initialize(nullptr, nullptr);
  TScopedLock al(OpenAlLock());
  sHasDevice = false;
  TLoopbackOutput::Close();
  ALCcontext* context = static_cast<ALCcontext*>(mContext);
  ALCdevice* device = static_cast<ALCdevice*>(mDevice);
  if (context) {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
  mContext = nullptr;
  mDevice = nullptr;
}

bool TSoundManagerData::RendersOnClock() {
  TScopedLock al(OpenAlLock());
  return TLoopbackOutput::IsOpen();
}

bool TSoundManagerData::HasDevice() {
  // Waits for a device still being opened.
  TScopedLock al(OpenAlLock());
  return sHasDevice;
}

void TSoundManagerData::SetActivated(bool active) {
  TSoundManager* manager = TSoundManager::GetInstance();
  if (!active) {
    // A new interruption cancels a reactivation still being retried.
    mRetriesLeft = -1;
    if (manager) manager->SystemPause(true);
    hostkit::AudioSession::SetActive(false);
    TScopedLock al(OpenAlLock());
    if (mContext) {
      alcMakeContextCurrent(nullptr);
      alcSuspendContext(static_cast<ALCcontext*>(mContext));
    }
    return;
  }
  hostkit::AudioSession::SetCategory(hostkit::AudioSession::kCategoryAmbientSound);
  hostkit::AudioSession::SetActive(true);
  if (hostkit::AudioSession::SetActive(true) == 0) {
    FinishActivation();
    return;
  }
  // The session refused: retry once a second from the frame hook instead of
  // sleeping on the main thread.
  mRetriesLeft = kRetries;
  mNextRetryTime = TPlatform::GetTime() + kRetryIntervalMs;
}

void TSoundManagerData::Poll() {
  if (mRetriesLeft < 0) return;
  if (static_cast<int>(TPlatform::GetTime() - mNextRetryTime) < 0) return;
  --mRetriesLeft;
  if (hostkit::AudioSession::SetActive(true) == 0 || mRetriesLeft == 0) {
    // Also after the last refusal: the voices resume whatever the session says.
    FinishActivation();
    return;
  }
  mNextRetryTime = TPlatform::GetTime() + kRetryIntervalMs;
}

void TSoundManagerData::FinishActivation() {
  mRetriesLeft = -1;
  {
    TScopedLock al(OpenAlLock());
    if (mContext) {
      alcMakeContextCurrent(static_cast<ALCcontext*>(mContext));
      alcProcessContext(static_cast<ALCcontext*>(mContext));
    }
  }
  if (TSoundManager* manager = TSoundManager::GetInstance()) manager->SystemPause(false);
}

void TSoundManagerData::interruptionListenerCallback(void* userData, unsigned state) {
  if (!userData) return;
  TSoundManagerData* data = static_cast<TSoundManagerData*>(userData);
  if (state == hostkit::AudioSession::kBeginInterruption) {
    data->SetActivated(false);
  } else if (state == hostkit::AudioSession::kEndInterruption) {
    data->SetActivated(true);
  }
}

}  // namespace QL51
