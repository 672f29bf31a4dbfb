// What the audio device played, read back: the OpenAL configuration that
// sends a process's output (16-bit stereo at 22,050 Hz) to a wave file
// instead of a sound card, the file's left channel, and the power of one
// tone in it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace zvtest {

constexpr int kWaveRate = 22050;

// The contents of an ALSOFT_CONF file for the "wave" driver writing to `wavePath`.
inline std::string WaveDeviceConfig(const std::string& wavePath) {
  return "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n[wave]\nfile = " + wavePath + "\n";
}

// The left channel of a 16-bit stereo wave file, as signed samples.
inline std::vector<int> ReadWaveLeftChannel(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<int> samples;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = uint8_t(bytes[at + 4]) | uint8_t(bytes[at + 5]) << 8 | uint8_t(bytes[at + 6]) << 16 |
                          uint32_t(uint8_t(bytes[at + 7])) << 24;
    if (bytes.compare(at, 4, "data") == 0) {
      for (size_t i = at + 8; i + 4 <= bytes.size() && i < at + 8 + size; i += 4) {
        samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
      }
      break;
    }
    at += 8 + size;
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
