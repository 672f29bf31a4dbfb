// No audio device: the engine runs silent after one line. Voices keep time
// on their play clock and end when their sound's length has passed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "apple/platform_time.h"
#include "hostkit/audio_session.h"
#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "runner/file_selection.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;
using QL51::TSoundManager;

std::atomic<unsigned> sSilentNow{0};
unsigned FakeSilentNow() { return sSilentNow.load(); }

// Only the wave writer is allowed, with no file to write: no device opens.
class NoDevice : public testing::Environment {
 public:
  void SetUp() override {
    static zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("alsoft.conf"), "[wave]\nfile =\n");
    setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
};
testing::Environment* const kNoDevice = zvtest::AddFileEnvironment(__FILE__, new NoDevice);

TEST(SoundSilentTest, RunsSilentWithOneLineAndVoicesEndOnTime) {
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  folder.Copy("tone1500_1s.ogg", "click.ogg");
  QL51::TOggDataSource::Register();
  sSilentNow = 5000;
  QL51::zvSetMsSinceStartSource(&FakeSilentNow);

  zvtest::DebugCapture capture;
  std::unique_ptr<TSoundManager> manager(new TSoundManager());
  EXPECT_FALSE(manager->HasDevice());
  EXPECT_EQ(capture.Count("Warning: No audio device could be opened: sound is off."), 1u) << capture.Text();

  boost::shared_ptr<TSound> click = TSound::Get("click", true);
  ASSERT_TRUE(click);
  boost::shared_ptr<QL51::TSoundInstance> once = click->Play(false, 0);
  boost::shared_ptr<QL51::TSoundInstance> looping = click->Play(true, 0);
  ASSERT_TRUE(once && looping);
  EXPECT_TRUE(once->GetVoice()->IsSilent());
  EXPECT_EQ(manager->GetVoiceCount(), 2u);

  // Paused time does not count.
  sSilentNow += 600;
  once->Pause(true, 0);
  sSilentNow += 5000;
  manager->UpdateSoundInstances();
  EXPECT_FALSE(once->IsDonePlaying());
  once->Pause(false, 0);
  sSilentNow += 500;
  // Ended on its clock, before any update has looked at it.
  EXPECT_TRUE(once->IsDonePlaying());
  manager->UpdateSoundInstances();
  EXPECT_TRUE(once->IsDonePlaying());
  EXPECT_FALSE(looping->IsDonePlaying());

  // Interruptions and kills work as with a device.
  hostkit::AudioSession::RaiseInterruption(hostkit::AudioSession::kBeginInterruption);
  EXPECT_TRUE(looping->IsSystemPaused());
  hostkit::AudioSession::RaiseInterruption(hostkit::AudioSession::kEndInterruption);
  EXPECT_FALSE(looping->IsSystemPaused());
  looping->Kill(0);
  manager->UpdateSoundInstances();
  EXPECT_EQ(manager->GetVoiceCount(), 0u);
  manager.reset();
  QL51::zvSetMsSinceStartSource(nullptr);
  EXPECT_EQ(capture.Count("No audio device"), 1u);
}

}  // namespace
