// What the audio device played, read back. On hostkit's virtual clock the
// device is rendered in step with the clock, and HOSTKIT_WAVE_FILE keeps its
// output (16-bit stereo, at the 22,050 Hz the engine asks the mixer for):
// what a test reads is what the game's time says was played, whatever the
// machine's load, without waiting on the wall clock. The file's rate and
// left channel, and the power of one tone in it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hostkit/clock.h"
#include "hostkit/settings.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace zvtest {

constexpr int kWaveRate = 22050;
// The game's frames on the virtual clock (HOSTKIT_VIRTUAL_CLOCK=16).
constexpr unsigned kFrameMs = 16;

// Where a test program's device writes what it plays: a file in a scratch
// folder kept for the program's life, started afresh by each sound manager.
inline const TempDir& WaveOutputDir() {
  static TempDir dir;
  return dir;
}
inline std::string WaveOutputPath() { return WaveOutputDir().file("out.wav"); }

// Keeps what the device renders in WaveOutputPath() (hostkit's
// HOSTKIT_WAVE_FILE). Call it after any fixture that resets hostkit's
// settings and before the sound manager is made, with the clock on virtual
// time (zvtest::VirtualClock).
inline void KeepWaveOutput() { hostkit::Settings::Current().waveFile = WaveOutputPath(); }

// Game time played as the program's frames play it: the virtual clock moves
// on `ms` a frame at a time, and the device renders each frame's sound.
inline void PlayFrames(unsigned ms, unsigned frameMs = kFrameMs) {
  hostkit::Clock& clock = hostkit::Clock::Shared();
  for (unsigned played = 0; played < ms;) {
    const unsigned step = std::min(frameMs, ms - played);
    clock.AdvanceTo(clock.MicrosSinceStart() + int64_t(step) * 1000);
    played += step;
  }
}

// Plays frames until `done` holds, for at most `limitMs` of game time;
// whether it came to hold.
template <typename Done>
bool PlayFramesUntil(Done done, unsigned limitMs) {
  for (unsigned played = 0; !done(); played += kFrameMs) {
    if (played >= limitMs) return false;
    PlayFrames(kFrameMs);
  }
  return true;
}

inline uint32_t WaveLe32(const std::string& bytes, size_t at) {
  return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
         uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Where the body of the wave's chunk `id` begins, and its size; 0 when the
// file has no such chunk.
inline size_t FindWaveChunk(const std::string& bytes, const char* id, uint32_t* size) {
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + WaveLe32(bytes, at + 4)) {
    if (bytes.compare(at, 4, id) == 0) {
      *size = WaveLe32(bytes, at + 4);
      return at + 8;
    }
  }
  return 0;
}

// The sample rate a wave file was written at; 0 without a format chunk.
inline uint32_t ReadWaveRate(const std::string& path) {
  const std::string bytes = ReadFile(path);
  uint32_t size = 0;
  const size_t format = FindWaveChunk(bytes, "fmt ", &size);
  return format && size >= 8 ? WaveLe32(bytes, format + 4) : 0;
}

// The left channel of a 16-bit stereo wave file, as signed samples.
inline std::vector<int> ReadWaveLeftChannel(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<int> samples;
  uint32_t size = 0;
  const size_t data = FindWaveChunk(bytes, "data", &size);
  if (!data) return samples;
  for (size_t i = data; i + 4 <= bytes.size() && i < data + size; i += 4) {
    samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  }
  return samples;
}

// Relative power of one frequency over a window (Goertzel): the square of
// the tone's amplitude, up to a constant.
inline double TonePower(const std::vector<int>& s, size_t begin, size_t count, double frequency) {
  const double w = 2 * M_PI * frequency / kWaveRate;
  double a = 0, b = 0;
  for (size_t i = begin; i < begin + count && i < s.size(); ++i) {
    const double c = s[i] + 2 * std::cos(w) * a - b;
    b = a;
    a = c;
  }
  return (a * a + b * b - 2 * std::cos(w) * a * b) / (double(count) * count);
}

}  // namespace zvtest
