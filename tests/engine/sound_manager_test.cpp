// The sound manager and its voices on the null audio device, on a clock the
// test moves: group volumes and mute, kills and fades, pauses, interruptions
// and reactivation, notifications, dead sounds.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "hostkit/audio_session.h"
#include "apple/platform_time.h"
#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "zv/asset_manager.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/platform.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"
#include "zv/sound_manager_data.h"
#include "zv/sound_spooler.h"

namespace {

using hostkit::AudioSession;
using QL51::TSound;
using QL51::TSoundInstance;
using QL51::TSoundManager;
using Voice = boost::shared_ptr<TSoundInstance>;

// Drives the sound manager by hand: tests move this clock, then call UpdateSoundInstances for
// fades or OnFrameUpdate for queued notifications and session retries, and look at the voices
// afterwards. Moving the clock alone changes no voice. Gains and states are read from the voice's
// audio source, so they show what was really applied and not just what was asked for. AudioSession
// stands in for the system's side, raising interruptions and refusing activation on demand.
std::atomic<unsigned> sSoundNow{0};
unsigned FakeSoundNow() { return sSoundNow.load(); }

class SoundManagerTest : public testing::Test {
 protected:
  // The order matters: the clock, the data sources and a fresh session are in place before the
  // manager is built, because building it already activates the session.
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    sSoundNow = 100000;
    QL51::zvSetMsSinceStartSource(&FakeSoundNow);
    QL51::TOggDataSource::Register();
    QL51::TIma4DataSource::Register();
    mFolder.Copy("tone1000_3s.ogg", "music.ogg");
    mFolder.Copy("tone1500_1s.ogg", "click.ogg");
    AudioSession::Reset();
    mManager.reset(new TSoundManager());
  }
  // The manager goes first, while the session and the test's clock it was built with are still
  // there.
  void TearDown() override {
    mManager.reset();
    AudioSession::Reset();
    QL51::zvSetMsSinceStartSource(nullptr);
    QL51::TPlatform::SetConfig("warnondeadsound", "");
  }

  // Loops unless told otherwise, so a voice does not run out while a test moves the clock. The
  // sound is kept in mSounds because a voice does not keep its sound alive. EXPECT is used since
  // ASSERT cannot leave a function that returns a value.
  Voice Play(const char* name, bool looping = true, float fade = 0) {
    boost::shared_ptr<TSound> sound = TSound::Get(name, true);
    EXPECT_TRUE(sound) << name;
    mSounds.push_back(sound);
    return sound ? sound->Play(looping, fade) : Voice();
  }
  // What the audio library itself says of the voice's source.
  static float Gain(const Voice& voice) { return voice->GetVoice()->GetGain(); }
  // A voice without a source gives 0, which is no OpenAL state, so a comparison with AL_PLAYING or
  // AL_PAUSED fails.
  static ALint SourceState(const Voice& voice) {
    const unsigned source = voice->GetVoice()->GetSource();
    ALint state = 0;
    if (source != QL51::TSoundInstanceData::kNoName) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }
  void Advance(unsigned ms) { sSoundNow += ms; }
  // Lets `ms` pass, then has the manager update its voices' fades.
  void AdvanceAndUpdate(unsigned ms) {
    Advance(ms);
    mManager->UpdateSoundInstances();
  }

  zvtest::SoundFolder mFolder;
  std::unique_ptr<TSoundManager> mManager;
  std::vector<boost::shared_ptr<TSound>> mSounds;
};

TEST_F(SoundManagerTest, GroupVolumesAndMuteReachEveryVoiceOfTheGroup) {
  Voice music = Play("music?group=2");
  Voice effect = Play("click?group=3,inmemory");
  ASSERT_TRUE(music && effect);
  EXPECT_EQ(music->GetGroupId(), 2);
  EXPECT_TRUE(music->GetVoice()->IsStarted());

  mManager->SetTypeVolume(2, 0.5f);
  EXPECT_FLOAT_EQ(Gain(music), 0.5f);
  EXPECT_FLOAT_EQ(Gain(effect), 1.0f);
  mManager->SetVolume(0.8f);
  // The gain is the group's volume times the master: 0.5 * 0.8 = 0.4. Group 3 was never set and
  // counts as 1.
  EXPECT_FLOAT_EQ(Gain(music), 0.4f);
  EXPECT_FLOAT_EQ(Gain(effect), 0.8f);

  // Muting saves the master volume and sets it to 0.
  const float saved = mManager->GetVolume(-1);
  // The group volumes survive the mute, so restoring the master alone brings the old gains back.
  mManager->SetVolume(0);
  EXPECT_FLOAT_EQ(Gain(music), 0.0f);
  EXPECT_FLOAT_EQ(Gain(effect), 0.0f);
  mManager->SetVolume(saved);
  EXPECT_FLOAT_EQ(Gain(effect), 0.8f);

  // Group -1 is the master for GetVolume, an ordinary group otherwise.
  mManager->SetTypeVolume(-1, 0.5f);
  // GetVolume(-1) ignores the 0.5 just set and gives the master, 0.8; GetVolumeForSoundGroup(-1)
  // gives 0.5 * 0.8 = 0.4. Group 7 has no volume of its own and gives the bare master.
  EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 0.8f);
  EXPECT_FLOAT_EQ(mManager->GetVolumeForSoundGroup(-1), 0.4f);
  EXPECT_FLOAT_EQ(mManager->GetVolume(2), 0.4f);
  EXPECT_FLOAT_EQ(mManager->GetVolume(7), 0.8f);
  // A new voice starts at its group's volume.
  EXPECT_FLOAT_EQ(Gain(Play("music?group=2")), 0.4f);
}

TEST_F(SoundManagerTest, KillAllSoundsTakesOnlyTheGroupAsked) {
  Voice a = Play("music?group=2");
  Voice b = Play("click?group=2");
  Voice c = Play("music");
  ASSERT_EQ(mManager->GetVoiceCount(), 3u);
  // Voices killed this way leave the manager's count at once, with no update in between.
  mManager->KillAllSounds(2);
  EXPECT_EQ(mManager->GetVoiceCount(), 1u);
  EXPECT_TRUE(a->IsKilled() && b->IsKilled());
  EXPECT_TRUE(a->GetVoice()->IsDone());
  EXPECT_FALSE(c->IsKilled());
  // Here -1 means every group, so the voice named without a group goes too.
  mManager->KillAllSounds(-1);
  EXPECT_EQ(mManager->GetVoiceCount(), 0u);
}

TEST_F(SoundManagerTest, KillWithAFadeFallsToSilenceOverOneSecondThenStops) {
  Voice voice = Play("music");
  voice->Kill(1.0f);
  // No time has passed since Kill, so the first update must leave the gain at full.
  mManager->UpdateSoundInstances();
  EXPECT_FLOAT_EQ(Gain(voice), 1.0f);
  AdvanceAndUpdate(300);
  EXPECT_NEAR(Gain(voice), 0.7f, 1e-5);
  AdvanceAndUpdate(600);
  // 900 of 1000 ms have passed, which leaves a tenth; the voice is still not done. The next step
  // takes it to 1200 ms, past the end.
  EXPECT_NEAR(Gain(voice), 0.1f, 1e-5);
  EXPECT_FALSE(voice->GetVoice()->IsDone());
  AdvanceAndUpdate(300);
  EXPECT_TRUE(voice->GetVoice()->IsDone());
  EXPECT_FALSE(voice->GetVoice()->IsStarted());
  // The count is taken after one more update, which clears finished voices out of the manager.
  mManager->UpdateSoundInstances();
  EXPECT_EQ(mManager->GetVoiceCount(), 0u);

  // Pausing a voice fading out after Kill stops it at once; resuming does
  // nothing.
  Voice other = Play("music");
  other->Kill(1.0f);
  other->Pause(false, 0);
  // Resuming neither cancels the fade nor ends the voice.
  EXPECT_FALSE(other->GetVoice()->IsDone());
  other->Pause(true, 0);
  EXPECT_TRUE(other->GetVoice()->IsDone());
}

TEST_F(SoundManagerTest, PauseWithAFadePausesTheSourceAtTheEndAndResumeCancelsIt) {
  Voice voice = Play("music");
  voice->Pause(true, 0.5f);
  AdvanceAndUpdate(250);
  // Half of the 500 ms have passed, and the source goes on playing while it fades. Only at 550 ms,
  // past the end, is it paused.
  EXPECT_NEAR(Gain(voice), 0.5f, 1e-5);
  EXPECT_FALSE(voice->GetVoice()->IsSourcePaused());
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  AdvanceAndUpdate(300);
  EXPECT_TRUE(voice->GetVoice()->IsSourcePaused());
  EXPECT_EQ(SourceState(voice), AL_PAUSED);
  EXPECT_FLOAT_EQ(Gain(voice), 0.0f);

  voice->Pause(false, 0);
  EXPECT_FALSE(voice->GetVoice()->IsSourcePaused());
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  voice->Pause(true, 0.5f);
  Advance(100);
  // Resumed 100 ms into the fade. The update afterwards shows that nothing of the fade is left to
  // lower the gain or pause the source later.
  voice->Pause(false, 0);
  EXPECT_FALSE(voice->GetVoice()->HasFade());
  mManager->UpdateSoundInstances();
  EXPECT_FLOAT_EQ(Gain(voice), 1.0f);
  EXPECT_FALSE(voice->GetVoice()->IsSourcePaused());

  // The owner's pause outlasts a system pause.
  voice->Pause(true, 0);
  EXPECT_EQ(SourceState(voice), AL_PAUSED);
  // The voice keeps the two kinds of pause apart, so the end of the system's pause must not start
  // a voice that its owner has paused.
  mManager->SystemPause(true);
  mManager->SystemPause(false);
  EXPECT_TRUE(voice->IsPaused());
  EXPECT_TRUE(voice->GetVoice()->IsSourcePaused());
  EXPECT_EQ(SourceState(voice), AL_PAUSED);
}

// Both fades rise from silence to the group's volume and then end.
TEST_F(SoundManagerTest, FadeInAndResumeFadeRiseToFullAndEnd) {
  mManager->SetTypeVolume(2, 0.5f);
  Voice voice = Play("music?group=2", true, 1.0f);
  ASSERT_TRUE(voice);
  // The source already plays, but silently; the fade works on the gain alone.
  EXPECT_FLOAT_EQ(Gain(voice), 0.0f);
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  AdvanceAndUpdate(300);
  // The fade is scaled by the group's volume: 0.3 * 0.5 = 0.15, and at 900 ms 0.9 * 0.5 = 0.45. It
  // ends at 0.5, not at 1.
  EXPECT_NEAR(Gain(voice), 0.15f, 1e-5);
  AdvanceAndUpdate(600);
  EXPECT_NEAR(Gain(voice), 0.45f, 1e-5);
  AdvanceAndUpdate(300);
  EXPECT_FLOAT_EQ(Gain(voice), 0.5f);
  EXPECT_FALSE(voice->GetVoice()->HasFade());

  // The resumed source starts silent, not at the volume it paused at.
  voice->Pause(true, 0);
  voice->Pause(false, 1.0f);
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  EXPECT_FLOAT_EQ(Gain(voice), 0.0f);
  AdvanceAndUpdate(300);
  EXPECT_NEAR(Gain(voice), 0.15f, 1e-5);
  // 1100 ms since the resume, past the one second asked for, so the fade has ended and been
  // removed.
  AdvanceAndUpdate(800);
  EXPECT_FLOAT_EQ(Gain(voice), 0.5f);
  EXPECT_FALSE(voice->GetVoice()->HasFade());
}

TEST_F(SoundManagerTest, InterruptionPausesEveryVoiceAndItsEndResumesThem) {
  // Nothing but the fixture has run so far, so it was the manager's construction that activated
  // the session and chose the category.
  EXPECT_TRUE(AudioSession::IsActive());
  EXPECT_EQ(AudioSession::Category(), AudioSession::kCategoryAmbientSound);
  Voice a = Play("music");
  Voice b = Play("click?group=4");
  // The manager is told within this call; the state is checked straight after it, with no frame
  // run.
  AudioSession::RaiseInterruption(AudioSession::kBeginInterruption);
  EXPECT_TRUE(mManager->IsSystemPaused());
  EXPECT_FALSE(AudioSession::IsActive());
  for (const Voice& v : {a, b}) EXPECT_TRUE(v->IsSystemPaused() && v->GetVoice()->IsSourcePaused());

  AudioSession::RaiseInterruption(AudioSession::kEndInterruption);
  EXPECT_FALSE(mManager->IsSystemPaused());
  EXPECT_TRUE(AudioSession::IsActive());
  for (const Voice& v : {a, b}) {
    EXPECT_FALSE(v->IsSystemPaused() || v->GetVoice()->IsSourcePaused());
    EXPECT_EQ(SourceState(v), AL_PLAYING);
  }
}

TEST_F(SoundManagerTest, RefusedReactivationIsRetriedEverySecondWithoutStallingFrames) {
  Voice voice = Play("music");
  AudioSession::RaiseInterruption(AudioSession::kBeginInterruption);
  // The two first calls and one retry fail.
  AudioSession::FailActivations(3);
  const auto start = std::chrono::steady_clock::now();
  AudioSession::RaiseInterruption(AudioSession::kEndInterruption);
  // The test's clock stands still during these frames, so no retry falls due in them.
  for (int frame = 0; frame < 30; ++frame) mManager->OnFrameUpdate();
  // Measured on the real clock, because a stall would cost real time that the test's clock does
  // not show.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_TRUE(mManager->IsSystemPaused());
  EXPECT_EQ(AudioSession::ActivationAttempts(), 3);

  // The interruption's end used up two of the three failures. The retry at 1000 ms meets the
  // third, and the one at 2000 ms succeeds.
  Advance(1000);
  mManager->OnFrameUpdate();
  EXPECT_TRUE(mManager->IsSystemPaused());
  Advance(1000);
  mManager->OnFrameUpdate();
  EXPECT_FALSE(mManager->IsSystemPaused());
  EXPECT_TRUE(AudioSession::IsActive());
  EXPECT_FALSE(voice->GetVoice()->IsSourcePaused());

  // A session that never accepts: the voices resume after the tenth retry.
  AudioSession::RaiseInterruption(AudioSession::kBeginInterruption);
  // More failures than the manager will make attempts, so the resume below cannot come from an
  // accepted activation.
  AudioSession::FailActivations(100);
  AudioSession::RaiseInterruption(AudioSession::kEndInterruption);
  for (int second = 1; second <= 9; ++second) {
    Advance(1000);
    mManager->OnFrameUpdate();
  }
  EXPECT_TRUE(mManager->IsSystemPaused());
  Advance(1000);
  mManager->OnFrameUpdate();
  EXPECT_FALSE(mManager->IsSystemPaused());
  // Takes back the failures not used up, so that later activations are accepted again.
  AudioSession::FailActivations(0);
}

TEST_F(SoundManagerTest, WhatHappensWhileTheSystemIsPausedTakesEffectOnResume) {
  Voice playing = Play("music?group=2");
  mManager->SystemPause(true);
  Voice waiting = Play("click?group=2");
  ASSERT_TRUE(waiting);
  // The new voice is already counted by the manager although it has not started.
  EXPECT_EQ(mManager->GetVoiceCount(), 2u);
  EXPECT_FALSE(waiting->GetVoice()->IsStarted());
  mManager->SetTypeVolume(2, 0.25f);
  mManager->SetVolume(0.5f);
  // Volumes set during the pause are kept but not yet passed on to the source, which still has its
  // old gain.
  EXPECT_FLOAT_EQ(Gain(playing), 1.0f);

  mManager->SystemPause(false);
  EXPECT_TRUE(waiting->GetVoice()->IsStarted());
  // 0.25 for the group times 0.5 for the master, for the voice that was playing and the one that
  // waited alike.
  EXPECT_FLOAT_EQ(Gain(playing), 0.125f);
  EXPECT_FLOAT_EQ(Gain(waiting), 0.125f);

  // A voice killed while it waits never starts.
  mManager->SystemPause(true);
  Voice killed = Play("click");
  // The voice has no source playing that could end, so the kill itself must make it count as done.
  killed->Kill(0);
  mManager->SystemPause(false);
  EXPECT_FALSE(killed->GetVoice()->IsStarted());
  EXPECT_TRUE(killed->IsDonePlaying());
}

// Counts the two kinds of notification apart; the voice passed in is not looked at.
struct RecordingCallback : QL51::TSoundDataSourceCallback {
  void OnNextDataSource(Voice) override { ++next; }
  void OnEndOfData(Voice) override { ++end; }
  int next = 0;
  int end = 0;
};

TEST_F(SoundManagerTest, QueuedNotificationsRunEverySixthFrame) {
  Voice voice = Play("music");
  RecordingCallback callback;
  QL51::SoundDataSourceCallbackInfo info;
  info.voice = voice;
  info.callback = &callback;
  mManager->CallOnNextUpdate(info);
  // An entry with a due time calls OnEndOfData; the first one, queued without, calls
  // OnNextDataSource. 5000 is no reading of the test's clock, which already stands at 100000: the
  // end comes due only once that clock has moved on by 5000.
  info.dueTime = 5000;
  mManager->CallOnNextUpdate(info);
  for (int frame = 1; frame <= 5; ++frame) mManager->OnFrameUpdate();
  EXPECT_EQ(callback.next, 0);
  mManager->OnFrameUpdate();
  EXPECT_EQ(callback.next, 1);
  EXPECT_EQ(callback.end, 0);  // due later: kept
  Advance(5000);
  // The end is due by now, yet it still waits for the sixth frame, since the queue is looked at
  // only then.
  for (int frame = 1; frame <= 5; ++frame) mManager->OnFrameUpdate();
  EXPECT_EQ(callback.end, 0);
  mManager->OnFrameUpdate();
  EXPECT_EQ(callback.end, 1);
}

// A voice plays on into the source queued behind its sound: the manager
// switches it to that sound and tells the callback object, the follow-up at
// the next run and the end once the voice's sound (the music by then) has
// played its length on the voice's play clock.
TEST_F(SoundManagerTest, AVoiceRunsIntoItsQueuedSourceAndTellsItsCallback) {
  boost::shared_ptr<TSound> click = TSound::Get("click", true);
  boost::shared_ptr<TSound> music = TSound::Get("music", true);
  ASSERT_TRUE(click && music);
  // Built by hand instead of through TSound::Play, because the second source and the callback have
  // to be in place before the voice starts.
  Voice voice(new TSoundInstance(click, false));
  voice->PostConstruct();
  RecordingCallback callback;
  voice->GetVoice()->AddDataSource(music->GetDataSource(), music);
  voice->GetVoice()->SetCallback(&callback);
  // The start's fill reads the whole click and the music's start, the next
  // streaming pass the rest of the music.
  voice->Play(0);
  mManager->RegisterNewSoundInstance(voice);
  // The voice has moved on to the music although no time has passed: the switch follows the data
  // read, not the data heard.
  EXPECT_EQ(voice->GetSound(), music);
  mManager->UpdateSoundInstances();

  // Six frames hold exactly one run of the queue, here and in the later loops.
  for (int frame = 1; frame <= 6; ++frame) mManager->OnFrameUpdate();
  EXPECT_EQ(callback.next, 1);
  EXPECT_EQ(callback.end, 0);
  // Rounded down to whole milliseconds; the end is expected at this time and not 10 ms before it.
  // The check below also keeps the subtraction well above zero.
  const unsigned musicMs = unsigned(music->GetSoundLength() * 1000.0f);
  ASSERT_GT(musicMs, 2000u);
  Advance(musicMs - 10);
  for (int frame = 1; frame <= 6; ++frame) mManager->OnFrameUpdate();
  EXPECT_EQ(callback.end, 0);
  Advance(10);
  for (int frame = 1; frame <= 6; ++frame) mManager->OnFrameUpdate();
  EXPECT_EQ(callback.end, 1);
  EXPECT_EQ(callback.next, 1);
  // The callback is a local declared after the voice and so destroyed before it; without this the
  // voice would be left pointing at a dead object.
  voice->GetVoice()->SetCallback(nullptr);
}

TEST_F(SoundManagerTest, DeadSoundModeKillsLoopingVoicesWhoseSoundDied) {
  QL51::TPlatform::SetConfig("warnondeadsound", "1");
  zvtest::DebugCapture capture;
  // Goes round the fixture's Play, which would keep the sound alive. Here the only reference is a
  // temporary that is gone at the end of the statement.
  Voice looping = TSound::Get("music", true)->Play(true, 0);
  Voice once = TSound::Get("click", true)->Play(false, 0);
  ASSERT_TRUE(looping && once);
  EXPECT_FALSE(looping->GetSound());  // nobody else holds the sounds
  mManager->UpdateSoundInstances();
  EXPECT_TRUE(looping->IsKilled());
  // A voice that does not loop is left alone, since it ends by itself.
  EXPECT_FALSE(once->IsKilled());
  EXPECT_EQ(capture.Count("::IsDonePlaying() notices no owner - calls Kill."), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains(":music.ogg]")) << capture.Text();
}

TEST_F(SoundManagerTest, SoundsByNameAndOptions) {
  boost::shared_ptr<TSound> a = TSound::Get("click?group=3,inmemory", true);
  boost::shared_ptr<TSound> b = TSound::Get("click?group=-2", true);
  boost::shared_ptr<TSound> c = TSound::Get("click?group=", true);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->GetGroup(), 3);
  EXPECT_TRUE(a->IsInMemory());
  EXPECT_EQ(b->GetGroup(), -2);
  EXPECT_FALSE(b->IsInMemory());
  EXPECT_EQ(c->GetGroup(), 0);
  // The name holds the extension that was found and none of the options.
  EXPECT_EQ(a->GetFileName(), QL51::str("click.ogg"));
  EXPECT_NEAR(a->GetSoundLength(), 1.0f, 0.01f);
  EXPECT_FALSE(TSound::Get("", true));
  // A name with no file behind it gives no sound at all, unlike the broken file below, which gives
  // a sound in the failed state.
  EXPECT_FALSE(TSound::Get("nothing", true));

  zvtest::DebugCapture capture;
  mFolder.Write("broken.ogg", "no sound here");
  boost::shared_ptr<TSound> broken = TSound::Get("broken", true);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->GetLoadState(), QL51::TAsset::kFailed);
  EXPECT_TRUE(capture.Contains("TSound Loader: No valid sound file found: broken.ogg")) << capture.Text();
  // A failed sound can be used without harm: Play returns no voice, nothing is registered with the
  // manager and the length is 0.
  EXPECT_FALSE(broken->Play(false, 0));
  EXPECT_EQ(broken->GetSoundLength(), 0.0f);
  EXPECT_EQ(mManager->GetVoiceCount(), 0u);
}

TEST_F(SoundManagerTest, SoundFilesLoadAsAssetsByName) {
  QL51::TAssetManager assets;
  boost::shared_ptr<QL51::TAsset> asset = assets.LoadAsset("click?group=5", true, false);
  ASSERT_TRUE(asset);
  // GetCast hands back a plain pointer, so asset has to stay alive while sound is used.
  TSound* sound = asset->GetCast<TSound>();
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->GetGroup(), 5);
  EXPECT_EQ(sound->GetLoadState(), QL51::TAsset::kLoaded);
}

TEST_F(SoundManagerTest, VoicesTheDeviceRefusesEndAndGiveBackWhatTheyHeld) {
  // More voices than the device has sources: the refused ones end at once.
  std::vector<Voice> voices;
  // The test rests on the device having fewer than 300 sources.
  for (int i = 0; i < 300; ++i) voices.push_back(Play("click?inmemory"));
  size_t refused = 0;
  // Done without ever having started marks a refused voice; each one adds 1 to the sum.
  for (const Voice& v : voices) refused += v->GetVoice()->IsDone() && !v->GetVoice()->IsStarted();
  EXPECT_GT(refused, 0u);
  mManager->UpdateSoundInstances();
  // The update has dropped the refused voices, so only those that got a source are left in the
  // count.
  EXPECT_EQ(mManager->GetVoiceCount(), voices.size() - refused);
  // Once the playing ones are killed their sources serve new voices.
  mManager->KillAllSounds(-1);
  voices.clear();
  // This voice can start only if the killed ones have given their sources back.
  Voice again = Play("music");
  EXPECT_TRUE(again->GetVoice()->IsStarted());
}

}  // namespace
