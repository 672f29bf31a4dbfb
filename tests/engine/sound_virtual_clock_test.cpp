// Voices on the null audio device while hostkit's clock is virtual: they end
// when their play clock has passed their length, and a fade when its clock
// has, however much or little the device's mixer (on real time) has played.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/sound_samples.h"
#include "support/virtual_clock.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;
using Voice = boost::shared_ptr<QL51::TSoundInstance>;

ALint SourceState(const Voice& voice) {
  const unsigned source = voice->GetVoice()->GetSource();
  ALint state = AL_STOPPED;
  if (source != QL51::TSoundInstanceData::kNoName) alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

TEST(SoundVirtualClockTest, AVoiceOnTheDeviceEndsOnItsPlayClockWhateverTheMixerHasPlayed) {
  zvtest::VirtualClock clock;
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  folder.Copy("tone1500_1s.ogg", "click.ogg");
  folder.Copy("tone1000_3s.ogg", "music.ogg");
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  ASSERT_TRUE(manager->HasDevice());
  boost::shared_ptr<TSound> click = TSound::Get("click", true);
  boost::shared_ptr<TSound> music = TSound::Get("music", true);
  ASSERT_TRUE(click && music);

  // A second of sound, hardly begun on the device: over at its length.
  Voice first = click->Play(false, 0);
  ASSERT_FALSE(first->GetVoice()->IsSilent());
  clock.Advance(999);
  EXPECT_FALSE(first->IsDonePlaying());
  clock.Advance(1);
  EXPECT_TRUE(first->IsDonePlaying());
  EXPECT_EQ(first->GetVoice()->GetSource(), QL51::TSoundInstanceData::kNoName) << "the device's source stopped";

  // Played through by the mixer at half its play clock's length: it plays on.
  Voice second = click->Play(false, 0);
  clock.Advance(500);
  const auto start = std::chrono::steady_clock::now();
  while (SourceState(second) == AL_PLAYING && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(SourceState(second), AL_PLAYING) << "the mixer never played the second's data";
  manager->UpdateSoundInstances();
  EXPECT_FALSE(second->IsDonePlaying());
  clock.Advance(500);
  EXPECT_TRUE(second->IsDonePlaying());

  // A looping voice killed with a fade ends when the fade does.
  Voice looping = music->Play(true, 0);
  looping->Kill(0.5f);
  clock.Advance(499);
  EXPECT_FALSE(looping->IsDonePlaying());
  clock.Advance(2);
  EXPECT_TRUE(looping->IsDonePlaying());
  manager.reset();
}

}  // namespace
