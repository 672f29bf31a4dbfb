// The per-profile mute settings of sound effects and music, applied to the
// engine's sound groups (0 effects, 1 music) whenever the current profile
// changes. It has no state of its own; the profiles module calls it with
// its store.
#pragma once

namespace QL51 {
class TPrefsBase;
}

class TOptionsModule {
 public:
  static constexpr const char* kEffectsMute = "effectsmute";
  static constexpr const char* kMusicMute = "musicmute";
  static constexpr int kEffectsGroup = 0;
  static constexpr int kMusicGroup = 1;

  // Never set: nothing here depends on an instance.
  static TOptionsModule* GetInstance() { return mInstance; }

  // Copies the current profile's mute settings (the global ones when there
  // is no current profile) to the profile `index`.
  static void SetSoundForNewUser(QL51::TPrefsBase& prefs, int index);
  // Sets the effects and music volumes to 0 or 1 from the current
  // profile's mute settings.
  static void SetSoundForCurrentUser(QL51::TPrefsBase& prefs);

 private:
  static TOptionsModule* mInstance;
};
