// What the voices really play, read back from the audio device's wave
// writer: the mixer at the rate the engine asks for, a streamed Ogg tone and
// an IMA4 ".caf" at the right frequency and length, two voices mixed, a
// looping voice with no gap while the streaming thread refills it, and a
// pause that holds the voice where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "support/test_paths.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;
using QL51::TSoundManager;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;

constexpr int kRate = 22050;

// The device writes 16-bit stereo into this file, at the mixer rate the
// engine asks for (the configuration names none). Set before the first
// audio call of the process.
const zvtest::TempDir& OutputDir() {
  static zvtest::TempDir dir;
  return dir;
}
std::string WavePath() { return OutputDir().file("out.wav"); }

class WaveDevice : public testing::Environment {
 public:
  void SetUp() override {
    zvtest::WriteFile(OutputDir().file("alsoft.conf"),
                      "[general]\nchannels = stereo\nsample-type = int16\n"
                      "[wave]\nfile = " + WavePath() + "\n");
    setenv("ALSOFT_CONF", OutputDir().file("alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
};
testing::Environment* const kWaveDevice = testing::AddGlobalTestEnvironment(new WaveDevice);

uint32_t Le32(const std::string& bytes, size_t at) {
  return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
         uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Where the body of the written wave's chunk `id` begins, and its size; 0
// when the file has no such chunk.
size_t FindChunk(const std::string& bytes, const char* id, uint32_t* size) {
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + Le32(bytes, at + 4)) {
    if (bytes.compare(at, 4, id) == 0) {
      *size = Le32(bytes, at + 4);
      return at + 8;
    }
  }
  return 0;
}

// The sample rate the device wrote at.
uint32_t WaveRate() {
  const std::string bytes = zvtest::ReadFile(WavePath());
  uint32_t size = 0;
  const size_t format = FindChunk(bytes, "fmt ", &size);
  return format && size >= 8 ? Le32(bytes, format + 4) : 0;
}

// The left channel of the written wave, as signed samples.
std::vector<int> ReadLeftChannel() {
  const std::string bytes = zvtest::ReadFile(WavePath());
  std::vector<int> samples;
  uint32_t size = 0;
  const size_t data = FindChunk(bytes, "data", &size);
  if (!data) return samples;
  for (size_t i = data; i + 4 <= bytes.size() && i < data + size; i += 4) {
    samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  }
  return samples;
}

struct Span {
  size_t begin = 0, end = 0;
  double Seconds() const { return double(end - begin) / kRate; }
};

// From the first to the last sample louder than the threshold.
Span Audible(const std::vector<int>& s, int threshold = 500) {
  Span span;
  size_t i = 0;
  while (i < s.size() && std::abs(s[i]) < threshold) ++i;
  span.begin = i;
  size_t j = s.size();
  while (j > i && std::abs(s[j - 1]) < threshold) --j;
  span.end = j;
  return span;
}

// Rising zero crossings per second over the span.
double Frequency(const std::vector<int>& s, Span span) {
  int crossings = 0;
  for (size_t i = span.begin + 1; i < span.end; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / span.Seconds();
}

// Relative power of one frequency over a window (Goertzel).
double Power(const std::vector<int>& s, size_t begin, size_t count, double frequency) {
  const double w = 2 * M_PI * frequency / kRate;
  double a = 0, b = 0;
  for (size_t i = begin; i < begin + count && i < s.size(); ++i) {
    const double c = s[i] + 2 * std::cos(w) * a - b;
    b = a;
    a = c;
  }
  return (a * a + b * b - 2 * std::cos(w) * a * b) / (double(count) * count);
}

class SoundOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    QL51::TOggDataSource::Register();
    QL51::TIma4DataSource::Register();
    for (const char* name : {"tone1000_3s.ogg", "tone1500_1s.ogg", "tone440.caf"}) mFolder.Copy(name);
    mManager.reset(new TSoundManager());
    ASSERT_TRUE(mManager->HasDevice());
  }

  // Waits (the streaming thread plays) until every voice is done, then
  // closes the device so the wave file is complete.
  std::vector<int> Finish(const std::vector<Voice>& voices, double limitSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (const Voice& v : voices) {
      while (!v->IsDonePlaying() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_TRUE(v->IsDonePlaying());
    }
    mManager.reset();
    // Every figure below is at the rate the engine asks the mixer for.
    EXPECT_EQ(WaveRate(), uint32_t(kRate));
    return ReadLeftChannel();
  }

  zvtest::SoundFolder mFolder;
  std::unique_ptr<TSoundManager> mManager;
  std::vector<boost::shared_ptr<TSound>> mSounds;
};

TEST_F(SoundOutputTest, StreamedOggToneHasItsFrequencyAndLength) {
  boost::shared_ptr<TSound> sound = TSound::Get("tone1000_3s", true);
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->IsInMemory());
  const std::vector<int> out = Finish({sound->Play(false, 0)}, 8);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 3.0, 0.02);
  EXPECT_NEAR(Frequency(out, span), 1000, 5);
}

TEST_F(SoundOutputTest, Ima4ToneHasItsFrequencyAndLength) {
  boost::shared_ptr<TSound> sound = TSound::Get("tone440", true);
  ASSERT_TRUE(sound);
  const std::vector<int> out = Finish({sound->Play(false, 0)}, 6);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 1.0, 0.02);
  EXPECT_NEAR(Frequency(out, span), 440, 3);
}

TEST_F(SoundOutputTest, TwoVoicesMix) {
  boost::shared_ptr<TSound> music = TSound::Get("tone1000_3s", true);
  boost::shared_ptr<TSound> effect = TSound::Get("tone1500_1s?inmemory", true);
  ASSERT_TRUE(music && effect);
  const std::vector<int> out = Finish({music->Play(false, 0), effect->Play(false, 0)}, 8);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 3.0, 0.05);
  // Both tones in the first half second, only the music after the effect.
  const size_t window = kRate / 2;
  const double first1000 = Power(out, span.begin + 1000, window, 1000);
  const double first1500 = Power(out, span.begin + 1000, window, 1500);
  const double late1500 = Power(out, span.begin + 2 * kRate, window, 1500);
  const double late1000 = Power(out, span.begin + 2 * kRate, window, 1000);
  EXPECT_GT(first1500, first1000 / 4);
  EXPECT_GT(first1000, first1500 / 4);
  EXPECT_LT(late1500, late1000 / 1000);
}

TEST_F(SoundOutputTest, LoopingVoiceIsRefilledWithoutAGap) {
  boost::shared_ptr<TSound> music = TSound::Get("tone1000_3s", true);
  ASSERT_TRUE(music);
  Voice voice = music->Play(true, 0);
  // Two and a half passes of the 128 KB buffers.
  std::this_thread::sleep_for(std::chrono::milliseconds(7500));
  voice->Kill(0);
  const std::vector<int> out = Finish({voice}, 2);
  const Span span = Audible(out);
  EXPECT_GT(span.Seconds(), 7.0);
  // A 1 kHz tone never stays near zero for more than a few samples.
  size_t quiet = 0, longest = 0;
  for (size_t i = span.begin; i < span.end; ++i) {
    quiet = std::abs(out[i]) < 300 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  EXPECT_LT(longest, 5u);
  EXPECT_NEAR(Frequency(out, span), 1000, 5);
}

// The voice holds still while paused and then plays on from there: the
// tone's three seconds come out whole, with the pause as a gap inside them.
TEST_F(SoundOutputTest, PausedVoiceResumesWhereItStopped) {
  boost::shared_ptr<TSound> music = TSound::Get("tone1000_3s", true);
  ASSERT_TRUE(music);
  Voice voice = music->Play(false, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  voice->Pause(true, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  voice->Pause(false, 0);
  const std::vector<int> out = Finish({voice}, 8);

  // 10 ms blocks: audible ones, and the longest silent run between them.
  const size_t block = kRate / 100;
  size_t audible = 0, quiet = 0, longestGap = 0;
  const Span span = Audible(out);
  for (size_t at = span.begin; at + block <= span.end; at += block) {
    int peak = 0;
    for (size_t i = at; i < at + block; ++i) peak = std::max(peak, std::abs(out[i]));
    if (peak > 500) {
      ++audible;
      quiet = 0;
    } else {
      longestGap = std::max(longestGap, ++quiet);
    }
  }
  EXPECT_NEAR(audible / 100.0, 3.0, 0.05);
  EXPECT_GE(longestGap / 100.0, 0.5);
}

}  // namespace
