/*
 * Copies mute flags from one profile to another and turns the current profile's flags into group
 * volumes. Both functions first read the current index from the global values (index -1), so a
 * profile must be selected before its volumes are applied.
 */
#include "options/options_module.h"

#include "profiles/profiles_module.h"
#include "zv/prefs.h"
#include "zv/sound_manager.h"

TOptionsModule* TOptionsModule::mInstance = nullptr;

void TOptionsModule::SetSoundForNewUser(QL51::TPrefsBase& prefs, int index) {
  const int current = prefs.GetInt(TProfilesModule::kCurrentUser, -1, -1);
  const int effects = prefs.GetInt(kEffectsMute, 0, current);
  const int music = prefs.GetInt(kMusicMute, 0, current);
  prefs.SetInt(kEffectsMute, effects, index, true);
  prefs.SetInt(kMusicMute, music, index, true);
}

void TOptionsModule::SetSoundForCurrentUser(QL51::TPrefsBase& prefs) {
  const int current = prefs.GetInt(TProfilesModule::kCurrentUser, -1, -1);
  // Only a stored 1 mutes. A flag never written reads as 0 and gives volume 1.
  const bool effectsMuted = prefs.GetInt(kEffectsMute, 0, current) == 1;
  const bool musicMuted = prefs.GetInt(kMusicMute, 0, current) == 1;
  QL51::TSoundManager* sounds = QL51::TSoundManager::GetInstance();
  if (!sounds) return;
  sounds->SetTypeVolume(kEffectsGroup, effectsMuted ? 0.0f : 1.0f);
  sounds->SetTypeVolume(kMusicGroup, musicMuted ? 0.0f : 1.0f);
}
