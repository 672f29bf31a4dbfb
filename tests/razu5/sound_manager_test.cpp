// The framework sound manager over the engine's sound system on the null
// audio device, on a clock the test moves: sounds by catalogue name, loops,
// fades, forgetting finished voices, and the group volumes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "apple/platform_time.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/sound/swt_sound_manager.h"
#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "zv/ogg_data_source.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using Voice = boost::shared_ptr<QL51::TSoundInstance>;

// The time in milliseconds that the engine reads through FakeSoundNow. Only SetUp and
// AdvanceAndUpdate change it, so fades and loop lengths come out the same however slowly a test
// runs.
std::atomic<unsigned> sNow{0};
unsigned FakeSoundNow() { return sNow.load(); }

const char kCatalogue[] = R"(<xmlData><assets><game name="Test">
  <sound name="click" path="click.ogg"/>
  <music name="theme" path="theme.ogg"/>
</game></assets></xmlData>)";

// Each test gets its own folder, engine and application, and reads results from two sides: the
// manager's item list, and the gain of the engine voices behind it.
class FrameworkSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    sNow = 100000;
    // The clock is replaced before the engine exists, so the engine takes no time from the real
    // clock; TearDown gives it back only after the engine is gone.
    QL51::zvSetMsSinceStartSource(&FakeSoundNow);
    QL51::TOggDataSource::Register();
    mFolder.Copy("tone1500_1s.ogg", "click.ogg");
    mFolder.Copy("tone1000_3s.ogg", "theme.ogg");
    mFolder.Write("assets.xml", kCatalogue);
    mEngine.reset(new QL51::TSoundManager());
    swtApplication::create(960, 640);
    {
      // No platform here: the settings keep their store in memory, and say so.
      zvtest::DebugCapture quiet;
      swtApplication::mInstance->init();
    }
    swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(assets->loadXml("assets.xml", false));
    assets->loadAssetForGame("Test", false);
    assets->assignAssetForGame("Test");
    sounds = swtApplication::mInstance->getSoundManager();
    // The settings gave it the stored volumes; these tests start from full.
    sounds->setSFXVolume(1.0f);
    sounds->setMusicVolume(1.0f);
  }
  void TearDown() override {
    {
      zvtest::DebugCapture quiet;
      // The reverse of SetUp: the application, with its sound manager, goes while the engine it
      // plays through is still there.
      swtApplication::free();
    }
    mEngine.reset();
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  // The engine voice the manager started last under that name.
  Voice Last(const char* name) const {
    Voice found;
    // There is no break, so of two items with one name the later wins. A name with no item, or an
    // item that got no voice, gives a null pointer.
    for (const swtSoundManagerItem& item : sounds->getItems()) {
      if (item.name == name) found = item.instance;
    }
    return found;
  }
  // The gain after fades and the group and master volumes are multiplied in. The voice must not be
  // null.
  static float Gain(const Voice& voice) { return voice->GetVoice()->GetGain(); }
  void AdvanceAndUpdate(unsigned ms) {
    // The clock moves first, so that the update works out fades for the new time.
    sNow += ms;
    mEngine->UpdateSoundInstances();
  }

  zvtest::SoundFolder mFolder;
  std::unique_ptr<QL51::TSoundManager> mEngine;
  swtSoundManager* sounds = nullptr;
};

// The catalogue's element chooses the group: a sound element plays in SFX_GROUP, a music element
// in MUSIC_GROUP.
TEST_F(FrameworkSoundTest, PlaysByCatalogueNameInTheCataloguedGroup) {
  sounds->play("click", false);
  sounds->play("theme", true);
  Voice click = Last("click");
  Voice theme = Last("theme");
  ASSERT_TRUE(click && theme);
  EXPECT_EQ(click->GetGroupId(), SFX_GROUP);
  EXPECT_EQ(theme->GetGroupId(), MUSIC_GROUP);
  EXPECT_FALSE(click->IsLooping());
  EXPECT_TRUE(theme->IsLooping());
  EXPECT_FLOAT_EQ(Gain(click), 1.0f) << "play starts at full volume";
  EXPECT_TRUE(sounds->isPlaying("click"));
  EXPECT_TRUE(sounds->isPlaying("theme"));
}

TEST_F(FrameworkSoundTest, AnUnknownNameStartsNothingAndIsForgottenAtTheNextCleanUp) {
  sounds->play("nothing", false);
  ASSERT_EQ(sounds->getItems().size(), 1u);
  EXPECT_FALSE(sounds->getItems()[0].instance);
  EXPECT_EQ(mEngine->GetVoiceCount(), 0u);
  // isPlaying does the cleaning up, so the checks on the item must come before this call: the list
  // has one item until here and none after.
  EXPECT_FALSE(sounds->isPlaying("nothing"));
  EXPECT_TRUE(sounds->getItems().empty());
}

TEST_F(FrameworkSoundTest, ALoopPlaysUntilFadedOutAndFadeoutAllForgetsEveryVoiceAtOnce) {
  sounds->play("theme", true);
  sounds->play("click", true);
  sounds->play("click", true);
  // Kept now, because fadeoutAll empties the list and Last would then find nothing.
  Voice theme = Last("theme");
  // Ten seconds is past the end of the three-second theme and the one-second click, so only
  // looping keeps all three voices in the list.
  AdvanceAndUpdate(10000);
  EXPECT_TRUE(sounds->isPlaying("theme")) << "a loop outlasts its sound's length";
  EXPECT_EQ(sounds->getItems().size(), 3u) << "two plays of one name are two voices";

  sounds->fadeoutAll(2.0f);
  EXPECT_FALSE(sounds->isPlaying("theme"));
  EXPECT_FALSE(sounds->isPlaying("click"));
  EXPECT_TRUE(sounds->getItems().empty());
  // The voices still sound while they fade over two seconds.
  mEngine->UpdateSoundInstances();
  // Half of the two seconds gone leaves a gain of 1 - 1000/2000 = 0.5; the next 1000 ms bring it
  // to 0.
  AdvanceAndUpdate(1000);
  EXPECT_NEAR(Gain(theme), 0.5f, 1e-5);
  EXPECT_FALSE(theme->IsDonePlaying());
  AdvanceAndUpdate(1000);
  EXPECT_NEAR(Gain(theme), 0.0f, 1e-5);
  // Silent at the end of the fade, it stops at the next streaming pass.
  AdvanceAndUpdate(300);
  EXPECT_TRUE(theme->IsDonePlaying());
}

TEST_F(FrameworkSoundTest, FadeinRisesFromSilenceAndADoneVoiceIsForgotten) {
  sounds->fadein("theme", 2.0f, false);
  Voice theme = Last("theme");
  ASSERT_TRUE(theme);
  // An update with the clock unmoved: 0 of 2000 ms gives silence, where play would start at full
  // gain.
  mEngine->UpdateSoundInstances();
  EXPECT_FLOAT_EQ(Gain(theme), 0.0f);
  AdvanceAndUpdate(1000);
  EXPECT_NEAR(Gain(theme), 0.5f, 1e-5);
  AdvanceAndUpdate(1000);
  EXPECT_FLOAT_EQ(Gain(theme), 1.0f);

  // The voice is ended directly on the engine, so the manager still lists it until isPlaying next
  // looks.
  theme->Kill(0);
  mEngine->UpdateSoundInstances();
  EXPECT_EQ(sounds->getItems().size(), 1u) << "forgotten lazily";
  EXPECT_FALSE(sounds->isPlaying("theme"));
  EXPECT_TRUE(sounds->getItems().empty());
}

TEST_F(FrameworkSoundTest, GroupVolumesAreClampedKeptAndReachTheirVoices) {
  sounds->play("click", true);
  sounds->play("theme", true);
  Voice click = Last("click");
  Voice theme = Last("theme");

  // The new volume reaches voices already playing without an engine update.
  sounds->setMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(Gain(theme), 0.5f);
  EXPECT_FLOAT_EQ(Gain(click), 1.0f);
  sounds->setSFXVolume(0.25f);
  // The master volume multiplies both groups: theme 0.5 * 0.5 = 0.25, click 0.25 * 0.5 = 0.125.
  sounds->setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Gain(theme), 0.25f);
  EXPECT_FLOAT_EQ(Gain(click), 0.125f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float given;
    float kept;
  } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {nan, 1.0f}, {0.3f, 0.3f}};
  // Values outside 0 to 1 go to the nearer end, and NaN, which compares false with both ends, is
  // kept as 1.
  for (const auto& c : cases) {
    sounds->setMusicVolume(c.given);
    sounds->setSFXVolume(c.given);
    sounds->setMasterVolume(c.given);
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), c.kept) << c.given;
    EXPECT_FLOAT_EQ(sounds->getSFXVolume(), c.kept) << c.given;
    EXPECT_FLOAT_EQ(sounds->getMasterVolume(), c.kept) << c.given;
    // Group and master hold the same value here, so the engine's group volume is their product:
    // 0.3 gives 0.09. The voice's gain below is that same product, so the master is not applied
    // twice.
    EXPECT_FLOAT_EQ(mEngine->GetVolume(MUSIC_GROUP), c.kept * c.kept) << c.given;
    EXPECT_FLOAT_EQ(mEngine->GetVolume(-1), c.kept) << c.given;
    EXPECT_FLOAT_EQ(Gain(click), c.kept * c.kept) << c.given;
  }
}

}  // namespace
