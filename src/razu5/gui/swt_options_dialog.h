#pragma once
// The window behind the options screen. Window scripts create it by the type
// name "swtOptionsDialog" around the screen's sliders and buttons; the
// screen's script hands it their names through gfn_optionsDialogInit. The
// dialog then shows the stored volumes on the two sliders and the audio,
// cursor and full-screen settings on toggle buttons, sets the sound manager's
// effect and music volumes while the sliders move (unless muted), plays a test sound when
// the effects slider is let go, keeps the volumes when the script asks, and
// composes a tell-a-friend mail. Its three
// Lua functions are bound to the dialog made last and taken back when that
// dialog goes, so a call after that is a Lua error.

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TSlider;
}

class swtSettings;
class swtSoundManager;

class swtOptionsDialog : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtOptionsDialog)

 public:
  // Publishes the Lua functions; takes the application's settings and sound
  // manager.
  swtOptionsDialog();
  ~swtOptionsDialog() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // The sliders' value-changed and mouse-up messages; nothing else is taken.
  // A move of the slider of a group whose mute setting is on changes no
  // volume (opening the dialog moves both sliders).
  bool OnMessage(QL51::TMessage* message) override;

  // Finds the named windows (two levels deep) and shows the settings on
  // them; a name that finds no window of the right class is skipped.
  void optionsDialogInit(QL51::str effectsSlider, QL51::str musicSlider, QL51::str fullScreenButton,
                         QL51::str soundMuteButton, QL51::str musicMuteButton, QL51::str cursorButton);
  // Keeps the two sliders' volumes as the settings "swtSound" and
  // "swtMusic" (percent, rounded), which the settings apply at the next
  // start and the dialog shows when it opens again; a slider not found
  // keeps its setting.
  void saveVolumeLevels();
  // Opens the mail composer on a mail naming no recipient, its subject and
  // body from the string table, percent-encoded.
  void openTellAFriend();
  // The mail link openTellAFriend hands to the browser.
  QL51::str tellAFriendLink();

  QL51::TSlider* getEffectsSlider() const { return mEffectsSlider; }
  QL51::TSlider* getMusicSlider() const { return mMusicSlider; }
  const swtString& getTestSound() const { return mTestSound; }

 private:
  void publishLua();
  bool isMuted(int setting) const;

  swtSettings* mSettings;
  swtSoundManager* mSounds;
  QL51::TSlider* mEffectsSlider = nullptr;
  swtString mEffectsSliderName;
  QL51::TSlider* mMusicSlider = nullptr;
  swtString mMusicSliderName;
  swtString mFullScreenButtonName;
  swtString mCursorButtonName;
  swtString mSoundMuteButtonName;
  swtString mMusicMuteButtonName;
  swtString mTestSound;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* swtOptionsDialogDynamicCreate();
