// What the voices really play, read back from the audio device's wave
// writer: the mixer at the rate the engine asks for, a streamed Ogg tone and
// an IMA4 ".caf" at the right frequency and length, two voices mixed, a
// looping voice with no gap while the streaming thread refills it, and a
// pause that holds the voice where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "support/test_paths.h"
#include "support/wave_output.h"
#include "runner/file_selection.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;
using QL51::TSoundManager;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;

constexpr int kRate = zvtest::kWaveRate;

// The device writes 16-bit stereo into a file, at the mixer rate the engine
// asks for (the configuration names none).
testing::Environment* const kWaveDevice = zvtest::AddFileEnvironment(__FILE__, new zvtest::WaveDeviceEnvironment);
std::string WavePath() { return zvtest::WaveOutputPath(); }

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

  // Waits until the device has written `seconds` more of output than it had
  // when called. The device's mixer runs on its own thread and falls behind
  // the wall clock on a loaded machine; a wait counted in what it wrote puts
  // as much output between two calls whatever the load.
  void WaitForOutput(double seconds) {
    constexpr uintmax_t kFrameBytes = 4;  // 16-bit stereo
    const uintmax_t from = OutputBytes();
    const uintmax_t until = from + uintmax_t(seconds * kRate) * kFrameBytes;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (OutputBytes() < until && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(OutputBytes(), until) << "the device wrote too little in a minute";
  }

  static uintmax_t OutputBytes() {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(WavePath(), error);
    return error ? 0 : size;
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
    EXPECT_EQ(zvtest::ReadWaveRate(WavePath()), uint32_t(kRate));
    return zvtest::ReadWaveLeftChannel(WavePath());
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
  const double first1000 = zvtest::TonePower(out, span.begin + 1000, window, 1000);
  const double first1500 = zvtest::TonePower(out, span.begin + 1000, window, 1500);
  const double late1500 = zvtest::TonePower(out, span.begin + 2 * kRate, window, 1500);
  const double late1000 = zvtest::TonePower(out, span.begin + 2 * kRate, window, 1000);
  EXPECT_GT(first1500, first1000 / 4);
  EXPECT_GT(first1000, first1500 / 4);
  EXPECT_LT(late1500, late1000 / 1000);
}

TEST_F(SoundOutputTest, LoopingVoiceIsRefilledWithoutAGap) {
  boost::shared_ptr<TSound> music = TSound::Get("tone1000_3s", true);
  ASSERT_TRUE(music);
  Voice voice = music->Play(true, 0);
  // Two and a half passes of the 128 KB buffers.
  WaitForOutput(7.5);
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
  WaitForOutput(0.5);
  voice->Pause(true, 0);
  WaitForOutput(0.7);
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
