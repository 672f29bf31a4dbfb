/*
 * Connects the options screen's sliders and toggle buttons with the stored settings and the sound
 * manager. optionsDialogInit must run first, since it finds the sliders and keeps the names by
 * which OnMessage recognises their messages. Slider moves then change only the live volumes;
 * nothing is stored until saveVolumeLevels is called. The mail part is separate: it builds a
 * mailto link from string table texts and opens it.
 */
#include "razu5/gui/swt_options_dialog.h"

#include <cmath>
#include <string>

#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/handheld_platform.h"
#include "zv/message.h"
#include "zv/slider.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtOptionsDialog, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtOptionsDialogDynamicCreate))

QL51::TWindow* swtOptionsDialogDynamicCreate() { return new swtOptionsDialog(); }

namespace {

// Every byte but the unreserved characters of a URL as %XX, so that the
// text stays one value of the mail link whatever it holds.
std::string PercentEncoded(const QL51::str& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  const char* bytes = text.get_utf8();
  for (int i = 0; i < text.bytes(); ++i) {
    // The unsigned type keeps bytes of 0x80 and above positive, so that c >> 4 below stays a valid
    // index from 0 to 15.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // A space, byte 0x20, becomes %20. A character of several UTF-8 bytes gets one group per
      // byte, so é comes out as %C3%A9.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void ReplaceFirst(QL51::str& text, const char* pattern, const QL51::str& replacement) {
  const int at = text.find(QL51::str(pattern));
  // A text without the pattern is left as it is; of several matches only the first is replaced.
  if (at < 0) return;
  text = text.substr(0, at) + replacement + text.substr(at + QL51::str(pattern).length_u());
}

}  // namespace

// Both pointers stay null when there is no application, which is why the methods test them before
// use.
swtOptionsDialog::swtOptionsDialog()
    : mSettings(swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr),
      mSounds(swtApplication::mInstance ? swtApplication::mInstance->getSoundManager() : nullptr) {
  publishLua();
}

swtOptionsDialog::~swtOptionsDialog() = default;

void swtOptionsDialog::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  mTestSound = style.GetString("SliderTestSound", QL51::str());
}

void swtOptionsDialog::optionsDialogInit(QL51::str effectsSlider, QL51::str musicSlider, QL51::str fullScreenButton,
                                         QL51::str soundMuteButton, QL51::str musicMuteButton,
                                         QL51::str cursorButton) {
  mEffectsSliderName = effectsSlider;
  mMusicSliderName = musicSlider;
  mFullScreenButtonName = fullScreenButton;
  mSoundMuteButtonName = soundMuteButton;
  mMusicMuteButtonName = musicMuteButton;
  mCursorButtonName = cursorButton;
  const auto button = [this](const QL51::str& name) {
    QL51::TWindow* window = GetChildWindow(name, 2);
    return window ? window->GetCast<swtCustomButton>() : nullptr;
  };
  // Without settings every value reads as 0: both mute buttons then show on, the cursor button
  // off, and the sliders stand at 0.
  const auto setting = [this](int id) { return mSettings ? mSettings->getGameSetting(id) : 0; };
  if (swtCustomButton* b = button(fullScreenButton)) {
    b->setOn(swtApplication::mInstance && swtApplication::mInstance->isFullScreen());
  }
  // The mute settings are shown inverted: the button is on while the sound is heard, that is,
  // while the setting is 0.
  if (swtCustomButton* b = button(soundMuteButton)) b->setOn(setting(swtSettings::SETTING_SOUND_MUTE) == 0);
  if (swtCustomButton* b = button(musicMuteButton)) b->setOn(setting(swtSettings::SETTING_MUSIC_MUTE) == 0);
  if (swtCustomButton* b = button(cursorButton)) b->setOn(setting(swtSettings::SETTING_CUSTOM_CURSOR) != 0);
  if (QL51::TWindow* window = GetChildWindow(effectsSlider, 2)) {
    // The slider is stored before its value is set, so that a change message caused by SetValue is
    // already recognised in OnMessage. A stored 70 puts the slider at 0.7.
    if ((mEffectsSlider = window->GetCast<QL51::TSlider>())) {
      mEffectsSlider->SetValue(setting(swtSettings::SETTING_SOUND) / 100.0f, false);
    }
  }
  if (QL51::TWindow* window = GetChildWindow(musicSlider, 2)) {
    if ((mMusicSlider = window->GetCast<QL51::TSlider>())) {
      mMusicSlider->SetValue(setting(swtSettings::SETTING_MUSIC) / 100.0f, false);
    }
  }
}

bool swtOptionsDialog::isMuted(int setting) const { return mSettings && mSettings->getGameSetting(setting) != 0; }

void swtOptionsDialog::saveVolumeLevels() {
  if (!mSettings) return;
  const auto percent = [](const QL51::TSlider* slider) {
    // Rounds to the nearest percent: a slider at 0.456 is kept as 46, where a plain cast would
    // give 45.
    return static_cast<int>(std::lround(slider->GetValue() * 100));
  };
  if (mEffectsSlider) mSettings->saveGameSetting(swtSettings::SETTING_SOUND, percent(mEffectsSlider));
  if (mMusicSlider) mSettings->saveGameSetting(swtSettings::SETTING_MUSIC, percent(mMusicSlider));
}

bool swtOptionsDialog::OnMessage(QL51::TMessage* message) {
  const QL51::str& name = message->GetName();
  // Requiring a found slider as well as the name keeps a message with an empty name from matching
  // a slider that was never set.
  const bool fromEffects = mEffectsSlider && name == mEffectsSliderName;
  const bool fromMusic = mMusicSlider && name == mMusicSliderName;
  switch (message->GetType()) {
    // A group the settings keep muted stays silent: its slider only
    // chooses the volume kept for when it is heard again.
    case QL51::TWindowManager::kSliderValChanged:
      // The message counts as handled even when muting leaves the volume alone.
      if (fromEffects) {
        if (mSounds && !isMuted(swtSettings::SETTING_SOUND_MUTE)) mSounds->setSFXVolume(mEffectsSlider->GetValue());
        return true;
      }
      if (fromMusic) {
        if (mSounds && !isMuted(swtSettings::SETTING_MUSIC_MUTE)) mSounds->setMusicVolume(mMusicSlider->GetValue());
        return true;
      }
      return false;
    case QL51::TWindowManager::kSliderMouseUp:
      // With no test sound in the style, the mouse-up of either slider is left unhandled.
      if (mTestSound.empty()) return false;
      if (fromEffects) {
        if (mSounds) mSounds->play(mTestSound, false);
        return true;
      }
      // The music slider's mouse-up is taken but plays nothing.
      return fromMusic;
    default:
      return false;
  }
}

QL51::str swtOptionsDialog::tellAFriendLink() {
  swtApplication* app = swtApplication::mInstance;
  if (!app) return QL51::str();
  const QL51::str subject = app->getStringFromTable("tellafriendsubject");
  QL51::str body = app->getStringFromTable("tellafriendbody");
  // The URLs go in before the body is encoded, so their own reserved characters are encoded with
  // it; a raw "&" would end the body value of the link early.
  ReplaceFirst(body, "FULL_VERSION_URL", app->getStringFromTable("tellafriendurl0"));
  ReplaceFirst(body, "LITE_VERSION_URL", app->getStringFromTable("tellafriendurl1"));
  // Only the two values are encoded. The "?", "=" and "&" written here must stay raw, because they
  // separate the parts of the link.
  const std::string link = "mailto:?subject=" + PercentEncoded(subject) + "&body=" +
                           PercentEncoded(QL51::str("<html><body>") + body + "</body></html>");
  return QL51::str(link.data(), link.size());
}

void swtOptionsDialog::openTellAFriend() {
  QL51::THandheldPlatform::GetInstance()->OpenBrowserExtended(tellAFriendLink(), true, false);
}
