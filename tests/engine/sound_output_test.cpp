// What the voices really play, read back from the device that hostkit's
// virtual clock renders in step with itself: the mixer at the rate the engine
// asks for, exactly a frame's sound per frame, a streamed Ogg tone and an
// IMA4 ".caf" at the right frequency and length, two voices mixed, a looping
// voice with no gap while it is refilled, a long jump of the clock played
// whole, and a pause that holds the voice where it was for as long as it
// lasted. Game time is played in frames; nothing waits on the wall clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "support/test_paths.h"
#include "support/virtual_clock.h"
#include "support/wave_output.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"
#include "zv/sound_manager_data.h"

namespace {

using QL51::TSound;
using QL51::TSoundManager;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;
using zvtest::PlayFrames;

constexpr int kRate = zvtest::kWaveRate;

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
    for (const char* name : {"tone1000_3s.ogg", "tone1500_1s.ogg", "tone440.caf", "tone700_stereo_3s.ogg"}) {
      mFolder.Copy(name);
    }
    zvtest::KeepWaveOutput();
    mManager.reset(new TSoundManager());
    ASSERT_TRUE(mManager->HasDevice());
    ASSERT_TRUE(QL51::TSoundManagerData::RendersOnClock());
  }

  // Plays frames until every voice is done, then closes the device.
  std::vector<int> Finish(const std::vector<Voice>& voices, unsigned limitMs) {
    for (const Voice& v : voices) {
      EXPECT_TRUE(zvtest::PlayFramesUntil([&] { return v->IsDonePlaying(); }, limitMs));
    }
    mManager.reset();
    // Every figure below is at the rate the engine asks the mixer for.
    EXPECT_EQ(zvtest::ReadWaveRate(WavePath()), uint32_t(kRate));
    return zvtest::ReadWaveLeftChannel(WavePath());
  }

  zvtest::VirtualClock mClock;
  zvtest::SoundFolder mFolder;
  std::unique_ptr<TSoundManager> mManager;
};

// However many frames pass, and however long each is, the output holds their
// time to the sample: 100 frames of 16 ms, then one of 3 ms and one of 997 ms.
TEST_F(SoundOutputTest, TheDeviceRendersTheTimeThatPassedAndNoMore) {
  PlayFrames(1600);
  EXPECT_EQ(zvtest::ReadWaveLeftChannel(WavePath()).size(), size_t(kRate * 16 / 10));
  PlayFrames(3, 3);
  PlayFrames(997, 997);
  mManager.reset();
  EXPECT_EQ(zvtest::ReadWaveLeftChannel(WavePath()).size(), size_t(kRate * 26 / 10));
}

TEST_F(SoundOutputTest, StreamedOggToneHasItsFrequencyAndLength) {
  boost::shared_ptr<TSound> sound = TSound::Get("tone1000_3s", true);
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->IsInMemory());
  PlayFrames(160);
  const std::vector<int> out = Finish({sound->Play(false, 0)}, 8000);
  const Span span = Audible(out);
  EXPECT_NEAR(double(span.begin) / kRate, 0.16, 0.005) << "it starts on the frame it was played in";
  EXPECT_NEAR(span.Seconds(), 3.0, 0.01);
  EXPECT_NEAR(Frequency(out, span), 1000, 5);
}

TEST_F(SoundOutputTest, Ima4ToneHasItsFrequencyAndLength) {
  boost::shared_ptr<TSound> sound = TSound::Get("tone440", true);
  ASSERT_TRUE(sound);
  const std::vector<int> out = Finish({sound->Play(false, 0)}, 6000);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 1.0, 0.01);
  EXPECT_NEAR(Frequency(out, span), 440, 3);
}

TEST_F(SoundOutputTest, TwoVoicesMix) {
  boost::shared_ptr<TSound> music = TSound::Get("tone1000_3s", true);
  boost::shared_ptr<TSound> effect = TSound::Get("tone1500_1s?inmemory", true);
  ASSERT_TRUE(music && effect);
  const std::vector<int> out = Finish({music->Play(false, 0), effect->Play(false, 0)}, 8000);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 3.0, 0.01);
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
  PlayFrames(7504);
  voice->Kill(0);
  const std::vector<int> out = Finish({voice}, 100);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 7.504, 0.01);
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
  PlayFrames(496);
  voice->Pause(true, 0);
  PlayFrames(704);
  voice->Pause(false, 0);
  const std::vector<int> out = Finish({voice}, 8000);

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
  EXPECT_NEAR(audible / 100.0, 3.0, 0.02);
  EXPECT_NEAR(longestGap / 100.0, 0.704, 0.02);
}

// The clock's jump over idle time is rendered in one go, with the voice
// refilled as it goes: a stereo stream at twice the mixer's rate, whose two
// buffers hold 1.5 s, comes out whole across a jump of 5 s.
TEST_F(SoundOutputTest, AJumpOfTheClockPlaysAStreamWhole) {
  boost::shared_ptr<TSound> music = TSound::Get("tone700_stereo_3s", true);
  ASSERT_TRUE(music);
  Voice voice = music->Play(false, 0);
  PlayFrames(5000, 5000);
  const std::vector<int> out = Finish({voice}, 100);
  const Span span = Audible(out);
  EXPECT_NEAR(span.Seconds(), 3.0, 0.01);
  size_t quiet = 0, longest = 0;
  for (size_t i = span.begin; i < span.end; ++i) {
    quiet = std::abs(out[i]) < 300 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  EXPECT_LT(longest, 5u);
  EXPECT_NEAR(Frequency(out, span), 700, 5);
}

}  // namespace
