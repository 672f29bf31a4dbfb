// The streaming thread reads sounds through the virtual file system, members
// of a packed archive among them, while the main thread loads files and
// sounds, rescans the resources and drives the voices; it refills a voice
// whose queue and callback the main thread changes. Built once more with
// ThreadSanitizer by scripts/test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/quickest.h"
#include "support/sound_samples.h"
#include "zv/file.h"
#include "zv/flat_file_writer.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TFile;
using QL51::TSound;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;

TEST(SoundThreadsTest, StreamingFromAnArchiveWhileTheMainThreadLoads) {
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  QL51::TIma4DataSource::Register();
  ASSERT_EQ(mkdir("packs", 0777), 0);
  std::string archive, error;
  ASSERT_TRUE(QL51::BuildFlatFile(
      {{"music/theme.ogg", zvtest::ReadFile(zvtest::SoundSample("tone1000_3s.ogg"))},
       {"music/noise.ogg", zvtest::ReadFile(zvtest::SoundSample("noise_3s.ogg"))},
       {"sfx/bell.caf", zvtest::ReadFile(zvtest::SoundSample("tone440.caf"))},
       {"data/level.txt", std::string(50000, 'x')}},
      &archive, &error))
      << error;
  zvtest::WriteFile("packs/sounds.zvp", archive);
  TFile::ScanFolderForResources("packs", "");
  folder.Copy("tone1500_1s.ogg", "click.ogg");

  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  std::vector<boost::shared_ptr<TSound>> sounds;
  std::vector<Voice> voices;
  for (const char* name : {"music/theme", "music/noise?group=2", "sfx/bell", "sfx/bell?group=3"}) {
    sounds.push_back(TSound::Get(name, true));
    ASSERT_TRUE(sounds.back()) << name;
    voices.push_back(sounds.back()->Play(true, 0.5f));
    ASSERT_TRUE(voices.back()) << name;
  }

  // The main thread's share for two seconds: loading, rescanning, volumes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
    TFile file;
    ASSERT_TRUE(file.Open("data/level.txt", QL51::eFileModeRead));
    char buffer[4096];
    while (file.Read(buffer, sizeof buffer) > 0) {
    }
    file.Close();
    EXPECT_TRUE(TFile::Exists("music/theme.ogg"));
    if (round % 10 == 0) TFile::ScanFolderForResources("packs", "");
    boost::shared_ptr<TSound> click = TSound::Get(round % 2 ? "click?inmemory" : "click", true);
    ASSERT_TRUE(click);
    click->Play(false, 0);
    manager->SetTypeVolume(2, (round % 10) / 10.0f);
    if (round % 7 == 0) manager->PauseAllSounds(round % 14 == 0, 3);
    manager->OnFrameUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Every looping voice still plays.
  for (const Voice& v : voices) EXPECT_FALSE(v->IsDonePlaying());
  manager->KillAllSounds(-1);
  for (const Voice& v : voices) EXPECT_TRUE(v->IsDonePlaying());
  manager.reset();
}

TEST(SoundThreadsTest, StreamedVoiceEndsAfterItsLength) {
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  folder.Copy("tone1000_3s.ogg", "music.ogg");
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  boost::shared_ptr<TSound> music = TSound::Get("music", true);
  ASSERT_TRUE(music);
  // Three seconds of sound, never over sooner, noticed a streaming period or
  // so later (with room for a sanitizer) at least once in three plays: a
  // loaded machine may hold the device's thread back on any one.
  const auto quickest = zvtest::Quickest(3, std::chrono::milliseconds(4500), [&] {
    const auto start = std::chrono::steady_clock::now();
    Voice voice = music->Play(false, 0);
    while (!voice->IsDonePlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    return took;
  });
  EXPECT_LE(quickest, std::chrono::milliseconds(4500));
  // The manager drops it at one of its next passes.
  const auto drop = std::chrono::steady_clock::now();
  while (manager->GetVoiceCount() > 0 && std::chrono::steady_clock::now() - drop < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(manager->GetVoiceCount(), 0u);
}

// A 44.1 kHz stereo voice, refilled every 0.74 s, that runs from its sound
// into the sources queued meanwhile, while the main thread queues more and
// changes its callback without any other call that would lock the voice.
TEST(SoundThreadsTest, QueueAndCallbackChangeWhileTheVoiceStreams) {
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  folder.Copy("tone700_stereo_3s.ogg", "music.ogg");
  folder.Copy("tone1500_1s.ogg", "click.ogg");
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  boost::shared_ptr<TSound> music = TSound::Get("music", true);
  boost::shared_ptr<TSound> click = TSound::Get("click?inmemory", true);
  ASSERT_TRUE(music && click);
  Voice voice = music->Play(false, 0);
  ASSERT_TRUE(voice);
  struct : QL51::TSoundDataSourceCallback {
    void OnNextDataSource(Voice) override {}
    void OnEndOfData(Voice) override {}
  } callback;
  QL51::TSoundInstanceData* queue = voice->GetVoice();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3600);
  for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
    queue->AddDataSource(click->GetDataSource(), click);
    queue->SetCallback(round % 2 ? &callback : nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  queue->SetCallback(nullptr);
  // Past the music's three seconds, the queued clicks keep it playing.
  EXPECT_FALSE(voice->IsDonePlaying());
  manager.reset();
}

// Stopping the thread wakes it from its wait between passes: destroying the
// manager does not sit out the rest of a 300 ms period. A thread that slept
// the period out would take about 295 ms every time; a loaded machine can
// slow one destruction down, so the quickest of three is the one judged.
TEST(SoundThreadsTest, DestroyingTheManagerDoesNotWaitForThePeriod) {
  double quickest = 1e9;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
    // The device opens beside the caller; destroying waits for that first,
    // which is not what is judged here.
    manager->HasDevice();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    manager.reset();
    quickest = std::min(quickest,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  EXPECT_LT(quickest, 200.0);
}

}  // namespace
