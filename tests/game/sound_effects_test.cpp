// Sound effects by number heard in the audio output: the game object plays
// the bundle's generated tones through the framework and the engine's sound
// system, on the virtual clock's frames, with the device's output kept in a
// wave file. Each effect is a tone of its own frequency
// (tools/bundle_sounds.txt), so the output tells which played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_object_fixture.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/sound/swt_sound_manager.h"
#include "support/virtual_clock.h"
#include "support/wave_output.h"
#include "zv/ogg_data_source.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

// The effects' tones: 400 Hz for the first of the list, 20 Hz apart.
constexpr double kPlaceGood0 = 600, kPlaceObject2 = 740, kPlaceObject3 = 760, kPlaceObject4 = 780;

class SoundEffectsTest : public zvtest::GameObjectFixture {
 protected:
  void SetUp() override {
    GameObjectFixture::SetUp();
    QL51::TOggDataSource::Register();
    zvtest::KeepWaveOutput();
    engine.reset(new QL51::TSoundManager());
    ASSERT_TRUE(engine->HasDevice());
    swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(assets->loadXml("assets.xml", false));
    assets->loadAssetForGame("Spindrell", false);
    assets->assignAssetForGame("Spindrell");
  }
  void TearDown() override {
    engine.reset();
    GameObjectFixture::TearDown();
  }

  // Plays the effect and waits until its voice is done.
  void PlayToTheEnd(gmSpindrell::typeSoundEffect effect, int variant) {
    swtSoundManager* sounds = swtApplication::mInstance->getSoundManager();
    g->processSound(effect, variant);
    ASSERT_FALSE(sounds->getItems().empty());
    boost::shared_ptr<QL51::TSoundInstance> voice = sounds->getItems().back().instance;
    ASSERT_TRUE(voice);
    EXPECT_TRUE(zvtest::PlayFramesUntil([&] { return voice->IsDonePlaying(); }, 10000));
    sounds->cleanList();
  }

  zvtest::VirtualClock clock;
  std::unique_ptr<QL51::TSoundManager> engine;
};

TEST_F(SoundEffectsTest, ThePlacedObjectsThirdSoundThenTheFirstGoodSoundAreHeard) {
  PlayToTheEnd(gmSpindrell::SOUND_PLACE_OBJECT, 3);
  PlayToTheEnd(gmSpindrell::SOUND_PLACE_GOOD, 0);
  // A number without a sound plays nothing.
  g->processSound(static_cast<gmSpindrell::typeSoundEffect>(60), 1);
  engine.reset();
  const std::vector<int> out = zvtest::ReadWaveLeftChannel(zvtest::WaveOutputPath());
  // The game time played: each effect's 0.4 s, one after the other.
  ASSERT_EQ(out.size(), size_t(zvtest::kWaveRate) * 8 / 10);
  // The loudest stretch of each tone, against its neighbours in the list.
  auto strongest = [&](double frequency) {
    double best = 0;
    const size_t window = zvtest::kWaveRate / 10;
    for (size_t at = 0; at + window < out.size(); at += window / 2) {
      best = std::max(best, zvtest::TonePower(out, at, window, frequency));
    }
    return best;
  };
  const double object3 = strongest(kPlaceObject3);
  EXPECT_GT(object3, 20 * strongest(kPlaceObject2));
  EXPECT_GT(object3, 20 * strongest(kPlaceObject4));
  EXPECT_GT(strongest(kPlaceGood0), object3 / 4);
}

}  // namespace
