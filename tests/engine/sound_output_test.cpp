// What the voices really play, read back from the device that hostkit's
// virtual clock renders in step with itself: the mixer at the rate the engine
// asks for, exactly a frame's sound per frame, a streamed Ogg tone and an
// IMA4 ".caf" at the right frequency and length, two voices mixed, a looping
// voice with no gap while it is refilled, a long jump of the clock played
// whole, a pause that holds the voice where it was for as long as it lasted,
// and a voice's start that decodes one buffer, the next frame the other.
// Game time is played in frames; nothing waits on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/clock.h"
#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "support/test_paths.h"
#include "support/virtual_clock.h"
#include "support/wave_output.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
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

// The longest run of near-silent samples inside the span: a tone never
// stays near zero for more than a few samples unless its voice ran dry.
size_t LongestQuiet(const std::vector<int>& s, Span span) {
  size_t quiet = 0, longest = 0;
  for (size_t i = span.begin; i < span.end; ++i) {
    quiet = std::abs(s[i]) < 300 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  return longest;
}

// The Ogg builder's sources, counting the bytes the voices read from them
// (what they decode). Gives the extension back to the Ogg builder when gone.
class CountingOggBuilder : public QL51::TSoundDataSourceBuilder {
 public:
  CountingOggBuilder() { QL51::TSoundDataSourceFactory::Register("ogg", this); }
  ~CountingOggBuilder() override { QL51::TOggDataSource::Register(); }
  boost::shared_ptr<QL51::TSoundDataSource> Create(const QL51::str& name, bool streaming) override {
    boost::shared_ptr<QL51::TSoundDataSource> ogg = mOgg.Create(name, streaming);
    if (!ogg) return ogg;
    return boost::shared_ptr<QL51::TSoundDataSource>(new Counted(ogg, mBytes));
  }
  unsigned BytesRead() const { return *mBytes; }
  void Reset() { *mBytes = 0; }

 private:
  using Count = std::shared_ptr<std::atomic<unsigned>>;
  class Counted : public QL51::TSoundDataSource {
   public:
    Counted(const boost::shared_ptr<QL51::TSoundDataSource>& source, const Count& bytes)
        : mSource(source), mBytes(bytes) {}
    unsigned Read(void* destination, unsigned position, unsigned count) override {
      const unsigned got = mSource->Read(destination, position, count);
      *mBytes += got;
      return got;
    }
    uint64_t GetRawLength() override { return mSource->GetRawLength(); }
    unsigned GetBitRate() override { return mSource->GetBitRate(); }
    unsigned GetChannels() override { return mSource->GetChannels(); }
    double GetSeconds() override { return mSource->GetSeconds(); }

   private:
    boost::shared_ptr<QL51::TSoundDataSource> mSource;
    Count mBytes;
  };
  QL51::TOggDataSourceBuilder mOgg;
  Count mBytes = std::make_shared<std::atomic<unsigned>>(0);
};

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
  EXPECT_LT(LongestQuiet(out, span), 5u);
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
  EXPECT_LT(LongestQuiet(out, span), 5u);
  EXPECT_NEAR(Frequency(out, span), 700, 5);
}

// A voice's start decodes its first buffer only, in the frame that starts
// it; the second waits on this clock until a further chunk of output has been
// rendered, and a pass of a later frame decodes it, so that no frame pays for
// both. The stream with the shortest buffers (stereo at twice the mixer's
// rate, 0.74 s a buffer) still comes out whole and without a gap, the second
// voice as the first.
TEST_F(SoundOutputTest, AVoiceStartDecodesOneBufferAndALaterFrameTheOther) {
  CountingOggBuilder counting;
  boost::shared_ptr<TSound> music = TSound::Get("tone700_stereo_3s", true);
  ASSERT_TRUE(music);
  const unsigned buffer = QL51::TSoundInstanceData::kStreamingBufferBytes;
  ASSERT_GT(music->GetDataSource()->GetRawLength(), 3u * buffer) << "a stream longer than both buffers";

  std::vector<Voice> voices;
  std::vector<size_t> starts;
  for (int time = 1; time <= 2; ++time) {
    PlayFrames(496);
    starts.push_back(size_t(hostkit::Clock::Shared().MicrosSinceStart() * kRate / 1000000));
    counting.Reset();
    voices.push_back(music->Play(false, 0));
    ASSERT_TRUE(voices.back());
    EXPECT_EQ(counting.BytesRead(), buffer) << "time " << time << ": the frame that starts it";
    // The clock moves on as that frame is shown, with a streaming pass.
    PlayFrames(zvtest::kFrameMs);
    EXPECT_EQ(counting.BytesRead(), buffer) << "time " << time << ": the frame that starts it, shown";
    // Frame by frame after it: the second buffer before a fifth of the first
    // has played.
    unsigned frames = 1;
    while (counting.BytesRead() < 2 * buffer && frames < 9) {
      PlayFrames(zvtest::kFrameMs);
      ++frames;
    }
    EXPECT_EQ(counting.BytesRead(), 2 * buffer) << "time " << time << ", " << frames << " frames";
    EXPECT_TRUE(zvtest::PlayFramesUntil([&] { return voices.back()->IsDonePlaying(); }, 8000)) << time;
  }
  const std::vector<int> out = Finish(voices, 100);

  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : out.size();
    ASSERT_LT(starts[i], end);
    const std::vector<int> part(out.begin() + starts[i], out.begin() + end);
    const Span span = Audible(part);
    EXPECT_NEAR(double(span.begin) / kRate, 0.0, 0.005) << "voice " << i + 1 << " starts on its frame";
    EXPECT_NEAR(span.Seconds(), 3.0, 0.01) << "voice " << i + 1;
    EXPECT_LT(LongestQuiet(part, span), 5u) << "voice " << i + 1;
    EXPECT_NEAR(Frequency(part, span), 700, 5) << "voice " << i + 1;
  }
}

}  // namespace
