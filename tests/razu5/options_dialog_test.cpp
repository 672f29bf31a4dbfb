// The options dialog built by a window script ("swtOptionsDialog") around
// real sliders and custom buttons: the settings shown on them, the sound
// groups' volumes set by dragging, the test sound on release, the toggles'
// commands flipping the settings, the tell-a-friend mail link, and its Lua
// functions once the dialog is gone.
#include <gtest/gtest.h>

#include <string>

#include "framework_widget_fixture.h"
#include "hostkit/browser.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_options_dialog.h"
#include "razu5/sound/swt_sound_manager.h"
#include "support/test_paths.h"
#include "zv/event.h"
#include "zv/message.h"
#include "zv/slider.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TEvent;

// Sliders 200 long at (10, 10) and (10, 40) with 20 x 20 thumbs; toggle
// buttons whose commands flip the settings.
const char* const kOptions =
    "swtOptionsDialog { name = 'options', x = 0, y = 0, w = 320, h = 480, SliderTestSound = 'click',"
    "  Slider { name = 'sfx', x = 10, y = 10, w = 200, h = 20, sliderimage = 'user:thumb.png' },"
    "  Slider { name = 'music', x = 10, y = 40, w = 200, h = 20, sliderimage = 'user:thumb.png' },"
    "  swtCustomButton { name = 'full', type = 1, x = 10, y = 100, w = 40, h = 20 },"
    "  swtCustomButton { name = 'soundmute', type = 1, x = 60, y = 100, w = 40, h = 20,"
    "    command = function() gsw_toggleSoundMute() end },"
    "  swtCustomButton { name = 'musicmute', type = 1, x = 110, y = 100, w = 40, h = 20,"
    "    command = function() gsw_toggleMusicMute() end },"
    "  swtCustomButton { name = 'cursor', type = 1, x = 160, y = 100, w = 40, h = 20 } }";
const char* const kInit = "gfn_optionsDialogInit('sfx', 'music', 'full', 'soundmute', 'musicmute', 'cursor')";

class OptionsDialogTest : public zvtest::FrameworkWidgetFixture {
 public:
  void SetUp() override {
    bundle = zvtest::SourceDir() + "/tests/content/widgets";
    images = {Solid("thumb", 20, 20, QL51::TColor32(255, 255, 255, 255))};
    sounds = {"click"};
    FrameworkWidgetFixture::SetUp();
    hostkit::Browser::ClearOpened();
  }
  swtOptionsDialog* Options() { return Find<swtOptionsDialog>("options"); }
  bool On(const char* name) { return Find<swtCustomButton>(name)->getOn(); }
  swtSoundManager* Sounds() { return app->getSoundManager(); }
};

TEST_F(OptionsDialogTest, TheSlidersSetTheSoundGroupsAndTheTogglesShowAndFlipTheSettings) {
  swtSettings* settings = app->getSettings();
  settings->saveGameSetting(swtSettings::SETTING_MUSIC, 40);
  settings->saveGameSetting(swtSettings::SETTING_SOUND_MUTE, 1);
  settings->saveGameSetting(swtSettings::SETTING_CUSTOM_CURSOR, 1);
  Sounds()->setSFXVolume(0);
  OpenDialog(kOptions);
  ASSERT_TRUE(Lua(kInit));
  EXPECT_FLOAT_EQ(Options()->getEffectsSlider()->GetValue(), 0.75f);
  EXPECT_FLOAT_EQ(Options()->getMusicSlider()->GetValue(), 0.4f);
  EXPECT_FLOAT_EQ(Sounds()->getSFXVolume(), 0.0f) << "muted effects stay silent when the dialog opens";
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.4f) << "the value-changed message of any move";
  EXPECT_FALSE(On("soundmute")) << "muted shows off";
  EXPECT_TRUE(On("musicmute"));
  EXPECT_TRUE(On("cursor"));
  EXPECT_EQ(On("full"), app->isFullScreen());

  // Dragging the music slider's thumb (grabbed at its middle) to the
  // middle of the rail: (110 - 10 - 10) / 180.
  Send(TEvent::kMouseDown, 10 + 72 + 10, 50);
  Send(TEvent::kMouseMove, 110, 50);
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(MUSIC_GROUP), 0.5f);
  Send(TEvent::kMouseUp, 110, 50);
  EXPECT_FALSE(Sounds()->isPlaying("click")) << "the music slider plays nothing";
  // The effects slider, from 0.75 (thumb at 145) to the left end.
  Send(TEvent::kMouseDown, 155, 20);
  Send(TEvent::kMouseMove, 0, 20);
  EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(SFX_GROUP), 0.0f);
  Send(TEvent::kMouseUp, 0, 20);
  EXPECT_TRUE(Sounds()->isPlaying("click")) << "the test sound on release";

  Send(TEvent::kMouseDown, 70, 110);
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_SOUND_MUTE), 0);
  EXPECT_TRUE(On("soundmute"));
  EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(SFX_GROUP), 0.75f) << "the kept volume comes back";
  Send(TEvent::kMouseDown, 120, 110);
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_MUSIC_MUTE), 1);
  EXPECT_FALSE(On("musicmute"));
  // With the music muted, its slider moves without making it heard.
  Send(TEvent::kMouseUp, 120, 110);
  Send(TEvent::kMouseDown, 110, 50);
  Send(TEvent::kMouseMove, 190, 50);
  Send(TEvent::kMouseUp, 190, 50);
  EXPECT_GT(Options()->getMusicSlider()->GetValue(), 0.9f);
  EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(MUSIC_GROUP), 0.0f);
}

// A mute stored as any number but 0 (a foreign or damaged value) keeps its
// group silent and shows its switch off; a tap makes the group heard and
// shows the switch on, both together.
TEST_F(OptionsDialogTest, AMuteOfAnyNumberShowsOffAndATapMakesTheGroupHeardAgain) {
  swtSettings* settings = app->getSettings();
  const struct {
    int sound, music;
  } stored[] = {{2, -2}, {2147483647, -2147483647 - 1}};
  for (const auto& s : stored) {
    SCOPED_TRACE(std::to_string(s.sound) + " " + std::to_string(s.music));
    settings->saveGameSetting(swtSettings::SETTING_SOUND_MUTE, s.sound);
    settings->saveGameSetting(swtSettings::SETTING_MUSIC_MUTE, s.music);
    settings->setSoundCurrentUser();
    OpenDialog(kOptions);
    ASSERT_TRUE(Lua(kInit));
    EXPECT_FALSE(On("soundmute"));
    EXPECT_FALSE(On("musicmute"));
    EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(SFX_GROUP), 0.0f);
    EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(MUSIC_GROUP), 0.0f);
    Send(TEvent::kMouseDown, 70, 110);
    Send(TEvent::kMouseUp, 70, 110);
    Send(TEvent::kMouseDown, 120, 110);
    Send(TEvent::kMouseUp, 120, 110);
    EXPECT_TRUE(On("soundmute"));
    EXPECT_TRUE(On("musicmute"));
    EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_SOUND_MUTE), 0);
    EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_MUSIC_MUTE), 0);
    EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(SFX_GROUP), 0.75f);
    EXPECT_FLOAT_EQ(QL51::TSoundManager::GetInstance()->GetVolume(MUSIC_GROUP), 0.75f);
  }
}

// Which slider messages the dialog takes: both sliders' moves and releases,
// the music slider's release playing nothing; nothing from other windows.
TEST_F(OptionsDialogTest, TheDialogTakesTheMovesAndReleasesOfItsTwoSliders) {
  OpenDialog(kOptions);
  ASSERT_TRUE(Lua(kInit));
  struct Case {
    int type;
    const char* name;
    bool handled;
  };
  const Case cases[] = {{QL51::TWindowManager::kSliderValChanged, "music", true},
                        {QL51::TWindowManager::kSliderValChanged, "other", false},
                        {QL51::TWindowManager::kSliderMouseUp, "music", true},
                        {QL51::TWindowManager::kSliderMouseUp, "other", false},
                        {QL51::TWindowManager::kButtonPress, "sfx", false},
                        {QL51::TWindowManager::kSliderMouseUp, "sfx", true}};
  for (const Case& c : cases) {
    QL51::TMessage message(c.type, c.name, nullptr);
    EXPECT_EQ(Options()->OnMessage(&message), c.handled) << c.type << " " << c.name;
    EXPECT_EQ(Sounds()->isPlaying("click"), c.type == QL51::TWindowManager::kSliderMouseUp && c.name == std::string("sfx"))
        << "only the effects slider's release plays the test sound";
  }
}

// The volumes the sliders were left at are kept as the settings, which a
// new dialog shows and the settings apply at the next start; before the
// dialog knows its sliders it keeps nothing.
TEST_F(OptionsDialogTest, SavingKeepsTheSlidersVolumesAsTheSettings) {
  swtSettings* settings = app->getSettings();
  OpenDialog(kOptions);
  ASSERT_TRUE(Lua("gfn_saveVolumeLevels()"));
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_SOUND), 75);
  ASSERT_TRUE(Lua(kInit));
  Options()->getEffectsSlider()->SetValue(0.333f, false);
  Options()->getMusicSlider()->SetValue(0.0f, false);
  ASSERT_TRUE(Lua("gfn_saveVolumeLevels()"));
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_SOUND), 33);
  EXPECT_EQ(settings->getGameSetting(swtSettings::SETTING_MUSIC), 0);
  settings->setSoundCurrentUser();
  EXPECT_FLOAT_EQ(Sounds()->getSFXVolume(), 0.33f);
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.0f);
}

TEST_F(OptionsDialogTest, TheMailLinkIsPercentEncodedAndOnlyTheFirstPlaceholdersAreFilled) {
  OpenDialog(kOptions);
  ASSERT_TRUE(Lua("gfn_saveVolumeLevels() gfn_openTellAFriend()"));
  const std::string expected =
      "mailto:?subject=Try%20this%20%26%20more&body=%3Chtml%3E%3Cbody%3EGet%20it%3A%20"
      "https%3A%2F%2Fexample.com%2Ffull%3Fa%3D1%26b%3D2%20or%20https%3A%2F%2Fexample.com%2Flite%2C%20"
      "FULL_VERSION_URL%3C%2Fbody%3E%3C%2Fhtml%3E";
  EXPECT_EQ(std::string(Options()->tellAFriendLink().get_utf8()), expected);
  EXPECT_EQ(hostkit::Browser::Opened(), std::vector<std::string>{expected});
}

TEST_F(OptionsDialogTest, TheLuaFunctionsFollowTheNewestDialogAndAreGoneWithIt) {
  OpenDialog(kOptions);
  swtOptionsDialog* first = Options();
  OpenDialog(kOptions);
  ASSERT_NE(Options(), first);
  // The first dialog goes: the functions stay with the second.
  QL51::TWindow* parent = first->GetParent();
  parent->OrphanChild(first);
  delete first;
  ASSERT_TRUE(Lua(kInit));
  EXPECT_TRUE(Options()->getEffectsSlider());

  manager->_PopModal();
  manager->ClearDestroyedWindows();
  ASSERT_TRUE(Lua("ok, message = pcall(gfn_openTellAFriend)"));
  EXPECT_EQ(Global("ok"), "");
  EXPECT_NE(Global("message").find("attempt to call"), std::string::npos) << Global("message");
  EXPECT_TRUE(hostkit::Browser::Opened().empty());
}

}  // namespace
