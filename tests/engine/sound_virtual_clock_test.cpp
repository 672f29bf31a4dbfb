// Voices on the device that hostkit's virtual clock renders in step with
// itself: a voice ends when its play clock has passed its length, all of its
// sound played by then; a fade ends on its own clock, its gain stepping down
// with the frames; the streaming thread leaves the voices to the clock; and
// the same calls at the same game times give the same output to the sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "support/virtual_clock.h"
#include "support/wave_output.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;
using zvtest::PlayFrames;


// The loudest sample of the left channel in [from, to) seconds.
int PeakBetween(const std::vector<int>& out, double from, double to) {
  int peak = 0;
  for (size_t i = size_t(from * zvtest::kWaveRate); i < size_t(to * zvtest::kWaveRate) && i < out.size(); ++i) {
    peak = std::max(peak, std::abs(out[i]));
  }
  return peak;
}

class SoundVirtualClockTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    QL51::TOggDataSource::Register();
    mFolder.Copy("tone1500_1s.ogg", "click.ogg");
    mFolder.Copy("tone1000_3s.ogg", "music.ogg");
    zvtest::KeepWaveOutput();
    mManager.reset(new QL51::TSoundManager());
    ASSERT_TRUE(mManager->HasDevice());
    click = TSound::Get("click", true);
    music = TSound::Get("music", true);
    ASSERT_TRUE(click && music);
  }
  std::vector<int> Output() {
    mManager.reset();
    return zvtest::ReadWaveLeftChannel(zvtest::WaveOutputPath());
  }

  zvtest::VirtualClock mClock;
  zvtest::SoundFolder mFolder;
  std::unique_ptr<QL51::TSoundManager> mManager;
  boost::shared_ptr<TSound> click, music;
};

TEST_F(SoundVirtualClockTest, AVoiceEndsOnItsPlayClockWithAllOfItsSoundPlayed) {
  Voice voice = click->Play(false, 0);
  ASSERT_FALSE(voice->GetVoice()->IsSilent());
  PlayFrames(992);
  EXPECT_FALSE(voice->IsDonePlaying());
  PlayFrames(16);
  EXPECT_TRUE(voice->IsDonePlaying());
  EXPECT_EQ(voice->GetVoice()->GetSource(), QL51::TSoundInstanceData::kNoName) << "the device's source stopped";
  EXPECT_EQ(mManager->GetVoiceCount(), 0u) << "the clock's streaming pass dropped it";
  PlayFrames(500);
  const std::vector<int> out = Output();
  EXPECT_GT(PeakBetween(out, 0.01, 0.99), 5000);
  EXPECT_LT(PeakBetween(out, 1.01, 1.5), 100) << "nothing after its second";
}

// The gain follows the fade's clock frame by frame: half way through a
// half-second fade-out the tone is at half its level, and the voice ends
// when the fade does.
TEST_F(SoundVirtualClockTest, AFadeEndsOnItsClockAndStepsDownWithTheFrames) {
  Voice voice = music->Play(true, 0);
  PlayFrames(496);
  voice->Kill(0.5f);
  PlayFrames(496);
  EXPECT_FALSE(voice->IsDonePlaying());
  PlayFrames(16);
  EXPECT_TRUE(voice->IsDonePlaying());
  const std::vector<int> out = Output();
  const double full = PeakBetween(out, 0.3, 0.49);
  ASSERT_GT(full, 5000);
  EXPECT_NEAR(PeakBetween(out, 0.74, 0.76) / full, 0.5, 0.05);
  EXPECT_LT(PeakBetween(out, 1.01, 1.2), 100);
}

// Real time passing does nothing while the clock stands still: the
// streaming thread makes no pass of its own (it would drop the ended voice).
TEST_F(SoundVirtualClockTest, TheStreamingThreadLeavesTheVoicesToTheClock) {
  Voice voice = click->Play(false, 0);
  PlayFrames(160);
  voice->Kill(0);
  voice.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * QL51::TSoundThread::kPeriodMs));
  EXPECT_EQ(mManager->GetVoiceCount(), 1u);
  PlayFrames(16);
  EXPECT_EQ(mManager->GetVoiceCount(), 0u);
}

// Two runs of the same calls at the same game times, one of them with its
// frames slowed down as a loaded machine runs them (the streaming thread's
// period passes many times over): the same output, sample for sample.
TEST_F(SoundVirtualClockTest, TheSameCallsAtTheSameTimesGiveTheSameOutput) {
  std::string first;
  for (const bool slow : {false, true}) {
    if (!mManager) mManager.reset(new QL51::TSoundManager());
    const auto frames = [slow](unsigned ms) {
      for (unsigned t = 0; t < ms; t += zvtest::kFrameMs) {
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PlayFrames(zvtest::kFrameMs);
      }
    };
    Voice background = music->Play(true, 0.2f);
    frames(304);
    Voice effect = click->Play(false, 0);
    frames(304);
    background->Pause(true, 0);
    frames(208);
    background->Pause(false, 0.1f);
    frames(400);
    background->Kill(0.3f);
    frames(800);
    EXPECT_TRUE(effect->IsDonePlaying() && background->IsDonePlaying());
    mManager.reset();
    const std::string out = zvtest::ReadFile(zvtest::WaveOutputPath());
    ASSERT_GT(out.size(), size_t(zvtest::kWaveRate) * 4 * 2);
    if (first.empty()) {
      first = out;
    } else {
      EXPECT_TRUE(out == first) << "the two runs' output differs";
    }
  }
}

// A wave file that cannot be written (its folder is missing) is said once,
// and the sound goes on as without one.
TEST(SoundVirtualClockWaveFile, OneThatCannotBeWrittenIsSaidOnceAndTheSoundGoesOn) {
  zvtest::VirtualClock clock;
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  folder.Copy("tone1500_1s.ogg", "click.ogg");
  hostkit::Settings::Current().waveFile = folder.Dir().file("missing/out.wav");
  zvtest::DebugCapture capture;
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  ASSERT_TRUE(manager->HasDevice());
  boost::shared_ptr<TSound> click = TSound::Get("click", true);
  ASSERT_TRUE(click);
  Voice voice = click->Play(false, 0);
  PlayFrames(992);
  EXPECT_FALSE(voice->IsDonePlaying());
  PlayFrames(16);
  EXPECT_TRUE(voice->IsDonePlaying());
  manager.reset();
  EXPECT_EQ(capture.Count("Warning: the wave file \""), 1u) << capture.Text();
  EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  hostkit::Settings::Current().waveFile.clear();
}

}  // namespace
