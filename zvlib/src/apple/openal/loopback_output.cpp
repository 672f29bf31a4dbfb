/*
 * Pulls audio out of OpenAL Soft in step with the virtual clock. Open takes the clock's time as
 * the origin and registers RenderToClock as listener; each call then compares the frames due since
 * that origin with sRendered and renders the difference, chunk by chunk, through sSamples into the
 * wave file. Close detaches the listener before it lets go of the device.
 */
#include "apple/openal/loopback_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "apple/openal/openal_lock.h"
#include "apple/openal/wave_writer.h"
#include "hostkit/clock.h"
#include "hostkit/settings.h"
#include "zv/sound_manager.h"

namespace QL51 {

namespace {

constexpr unsigned kChunkFrames = TLoopbackOutput::kChunkFrames;
constexpr unsigned kChannels = 2;

// Guarded by the OpenAL lock; sOpen is also read without it.
std::atomic<bool> sOpen{false};
ALCdevice* sDevice = nullptr;
LPALCRENDERSAMPLESSOFT sRender = nullptr;
int sRate = 0;
int64_t sStartMicros = 0;
uint64_t sRendered = 0;
TWaveWriter sWave;
int16_t sSamples[kChunkFrames * kChannels];

// Frames still to render up to the clock's time, at most one chunk.
unsigned FramesDue() {
  const hostkit::Clock& clock = hostkit::Clock::Shared();
  if (!sOpen || !clock.IsVirtual()) return 0;
  const int64_t elapsed = clock.MicrosSinceStart() - sStartMicros;
  if (elapsed <= 0) return 0;
  // Taken from the whole time since opening, not from each step, so rounding never adds up. At
  // 22050 frames a second, 100000 microseconds make 2205 frames: with none rendered yet, the first
  // call returns 2048 and the next 157.
  const uint64_t due = uint64_t(elapsed) * uint64_t(sRate) / 1000000u;
  return due > sRendered ? unsigned(std::min<uint64_t>(due - sRendered, kChunkFrames)) : 0;
}

}  // namespace

bool TLoopbackOutput::Open(int rate, void** device, void** context) {
  // Asked of the null device, because the functions that open a loopback device are needed before
  // there is one.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return false;
  ALCdevice* loopback = open(nullptr);
  if (!loopback) return false;
  // The format has to match sSamples: interleaved 16-bit stereo.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY,            rate,            0};
  ALCcontext* made = supported(loopback, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)
                         ? alcCreateContext(loopback, attributes)
                         : nullptr;
  if (!made) {
    alcCloseDevice(loopback);
    return false;
  }
  alcMakeContextCurrent(made);
  sDevice = loopback;
  sRender = render;
  sRate = rate;
  sStartMicros = hostkit::Clock::Shared().MicrosSinceStart();
  sRendered = 0;
  const std::string& wave = hostkit::Settings::Current().waveFile;
  if (!wave.empty()) sWave.Open(wave, unsigned(rate), kChannels);
  // Set after the state above, since IsOpen and RenderToClock read it without the lock.
  sOpen = true;
  hostkit::Clock::Shared().SetAdvanceListener(&TLoopbackOutput::RenderToClock);
  *device = loopback;
  *context = made;
  return true;
}

void TLoopbackOutput::Close() {
  // The sound manager's data calls this for an ordinary device too, where there is nothing to
  // close here.
  if (!sOpen) return;
  hostkit::Clock::Shared().SetAdvanceListener(nullptr);
  sOpen = false;
  sWave.Close();
  sDevice = nullptr;
  sRender = nullptr;
}

bool TLoopbackOutput::IsOpen() { return sOpen; }

uint64_t TLoopbackOutput::FramesRendered() {
  TScopedLock al(OpenAlLock());
  return sRendered;
}

void TLoopbackOutput::RenderToClock() {
  if (!sOpen) return;
  for (;;) {
    {
      TScopedLock al(OpenAlLock());
      // Only a look, to spare the voices a refill when nothing is due. The lock is let go again
      // before RefillVoices takes those that come ahead of it.
      if (FramesDue() == 0) break;
    }
    // The voices' buffers are refilled before every part, in the lock order:
    // the manager's and the voices' locks before the OpenAL lock.
    if (TSoundManager* manager = TSoundManager::GetInstance()) manager->RefillVoices();
    TScopedLock al(OpenAlLock());
    // Asked again, as the lock was free during the refill: after a Close in between this gives 0,
    // and the null sRender is not called.
    const unsigned frames = FramesDue();
    if (frames == 0) break;
    sRender(sDevice, sSamples, ALCsizei(frames));
    sRendered += frames;
    sWave.Append(sSamples, frames);
  }
  // Both breaks lead here, so the streaming pass runs even when no whole frame was due.
  if (TSoundManager* manager = TSoundManager::GetInstance()) manager->UpdateSoundInstances();
}

}  // namespace QL51
