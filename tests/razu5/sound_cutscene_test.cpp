// A cutscene's sound objects play their catalogued sounds through the
// framework's sound manager, on the virtual clock's frames, read back from
// the audio device's output: a "play" key frame is heard for the sound's
// whole length, a second "play" stops the first voice, and "stop" and the
// end of the object stop the sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cutscene_fixture.h"
#include "razu5/application/swt_application.h"
#include "razu5/cutscene/swt_cutscene.h"
#include "razu5/cutscene/swt_sound_cs.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/sound/swt_sound_manager.h"
#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "support/virtual_clock.h"
#include "support/wave_output.h"
#include "zv/ogg_data_source.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

using CutsceneVoice = boost::shared_ptr<QL51::TSoundInstance>;
using zvtest::Action;
using zvtest::CutsceneXml;
using zvtest::Key;

std::string WavePath() { return zvtest::WaveOutputPath(); }

const char kCutsceneCatalogue[] = R"(<xmlData><assets><game name="Test">
  <sound name="click" path="click.ogg"/>
  <sound name="hum" path="hum.ogg"/>
</game></assets></xmlData>)";

// Plays game frames until the voice is done, for at most `ms` of game time.
bool PlayUntilDone(const CutsceneVoice& voice, unsigned ms) {
  return zvtest::PlayFramesUntil([&] { return voice->IsDonePlaying(); }, ms);
}

class SoundCutsceneTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    QL51::TOggDataSource::Register();
    mFolder.Copy("tone1500_1s.ogg", "click.ogg");
    mFolder.Copy("tone1000_3s.ogg", "hum.ogg");
    mFolder.Write("assets.xml", kCutsceneCatalogue);
    mFolder.Write("cs.xml", CutsceneXml("<object name=\"beep\" type=\"sound\" resource=\"click\"/>" +
                                        Key(0, Action("beep", "sound", "play")) + Key(2000, ""), "10"));
    zvtest::KeepWaveOutput();
    mEngine.reset(new QL51::TSoundManager());
    ASSERT_TRUE(mEngine->HasDevice());
    swtApplication::create(960, 640);
    {
      zvtest::DebugCapture quiet;
      swtApplication::mInstance->init();
    }
    swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(assets->loadXml("assets.xml", false));
    assets->loadAssetForGame("Test", false);
    assets->assignAssetForGame("Test");
    sounds = swtApplication::mInstance->getSoundManager();
    sounds->setSFXVolume(1.0f);
  }
  void TearDown() override {
    {
      zvtest::DebugCapture quiet;
      swtApplication::free();
    }
    mEngine.reset();
  }

  zvtest::VirtualClock mClock;
  zvtest::SoundFolder mFolder;
  std::unique_ptr<QL51::TSoundManager> mEngine;
  swtSoundManager* sounds = nullptr;
};

// The cutscene runs frame by frame on the game's clock, as the game runs it:
// its one-second tone comes out one second long, from the frame of its key.
TEST_F(SoundCutsceneTest, TheKeyFramesSoundIsHeardForItsWholeLength) {
  swtCutscene cutscene;
  ASSERT_TRUE(cutscene.loadFromFile("cs.xml"));
  cutscene.reset();
  cutscene.start();
  zvtest::PlayFrames(320);
  cutscene.update(0);
  swtSoundCS* beep = static_cast<swtSoundCS*>(cutscene.getObjectFromName("beep"));
  ASSERT_TRUE(beep->isPlaying());
  CutsceneVoice voice = beep->getVoice();
  ASSERT_TRUE(voice);
  EXPECT_TRUE(sounds->isPlaying("click")) << "the framework's sound manager knows the voice";
  // 320 ms, then 190 frames of 16 ms.
  for (int frame = 0; frame < 190; ++frame) {
    cutscene.update(zvtest::kFrameMs);
    zvtest::PlayFrames(zvtest::kFrameMs);
  }
  EXPECT_TRUE(voice->IsDonePlaying());
  mEngine.reset();
  const std::vector<int> out = zvtest::ReadWaveLeftChannel(WavePath());
  ASSERT_EQ(out.size(), size_t(zvtest::kWaveRate) * 3360 / 1000) << "the output is the frames' time";
  size_t start = 0;
  while (start < out.size() && std::abs(out[start]) < 500) ++start;
  size_t end = out.size();
  while (end > start && std::abs(out[end - 1]) < 500) --end;
  ASSERT_LT(start, out.size()) << "the tone was heard";
  EXPECT_NEAR(double(start) / zvtest::kWaveRate, 0.32, 0.005) << "from the key's frame";
  EXPECT_NEAR(double(end - start) / zvtest::kWaveRate, 1.0, 0.01) << "the tone's length";
  const double tone = zvtest::TonePower(out, start + 1000, zvtest::kWaveRate / 2, 1500);
  const double other = zvtest::TonePower(out, start + 1000, zvtest::kWaveRate / 2, 1000);
  EXPECT_GT(tone, other * 100);
}

TEST_F(SoundCutsceneTest, APlayStopsTheOneBeforeAndStopAndTheEndSilenceIt) {
  std::unique_ptr<swtSoundCS> hum(new swtSoundCS(nullptr));
  stObject record;
  record.name = "hum";
  record.type = "sound";
  record.resource = "hum";
  ASSERT_TRUE(hum->setData(&record));
  stAction play;
  play.property = "sound";
  play.function = "play";
  stParam loop;
  loop.name = "loop";
  loop.value = "true";
  play.params.push_back(loop);
  ASSERT_TRUE(hum->setAction(&play));
  const CutsceneVoice first = hum->getVoice();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsLooping());
  ASSERT_TRUE(hum->setAction(&play));
  const CutsceneVoice second = hum->getVoice();
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(PlayUntilDone(first, 2000)) << "the first play is stopped";
  EXPECT_FALSE(second->IsDonePlaying());

  stAction stop;
  stop.property = "sound";
  stop.function = "stop";
  ASSERT_TRUE(hum->setAction(&stop));
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_TRUE(PlayUntilDone(second, 2000));

  ASSERT_TRUE(hum->setAction(&play));
  const CutsceneVoice third = hum->getVoice();
  hum.reset();
  EXPECT_TRUE(PlayUntilDone(third, 2000)) << "the object's end stops its sound";

  // Unknown names play nothing; unknown functions are not recognised.
  swtSoundCS quiet(nullptr);
  record.resource = "nothing";
  quiet.setData(&record);
  EXPECT_TRUE(quiet.setAction(&play));
  EXPECT_TRUE(quiet.isPlaying());
  EXPECT_FALSE(quiet.getVoice());
  play.function = "Play";
  EXPECT_FALSE(quiet.setAction(&play));
}

}  // namespace
