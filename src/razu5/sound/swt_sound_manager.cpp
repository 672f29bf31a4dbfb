/*
 * Starts sounds by name, keeps the resulting voices so they can be queried or faded, and passes
 * clamped volumes to the engine. Both play and fadein go through start, which prunes finished
 * voices, looks the sound up in the asset manager and records the new voice. The asset manager is
 * fetched once, at construction, so the application has to exist by then for any name to resolve.
 */
#include "razu5/sound/swt_sound_manager.h"

#include <algorithm>

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

float ClampVolume(float volume) {
  // Written so that NaN fails the first test and becomes 1.
  volume = volume <= 1.0f ? volume : 1.0f;
  return volume < 0.0f ? 0.0f : volume;
}

// A null voice counts as finished, so names that did not resolve are pruned along with voices that
// ended.
bool IsLive(const boost::shared_ptr<QL51::TSoundInstance>& voice) { return voice && !voice->IsDonePlaying(); }

}  // namespace

void swtSoundManagerList::fadeout(float seconds) {
  fading = true;
  if (instance) instance->Kill(seconds);
}

swtSoundManager::swtSoundManager() {
  if (swtApplication::mInstance) assets = swtApplication::mInstance->getAssetManager();
  // These setters also push 1.0 to the engine when there is one, replacing the levels it had.
  setMasterVolume(1.0f);
  setMusicVolume(1.0f);
  setSFXVolume(1.0f);
}

swtSoundManager::~swtSoundManager() {
  // The vector holds raw pointers that are owned here; the voices in items are shared pointers and
  // release themselves.
  for (swtSoundManagerList* list : lists) delete list;
}

void swtSoundManager::start(const swtString& name, bool loop, float fadeIn) {
  cleanList();
  boost::shared_ptr<QL51::TSoundInstance> voice;
  if (assets) {
    if (boost::shared_ptr<QL51::TSound> sound = assets->getSound(name)) voice = sound->Play(loop, fadeIn);
  }
  items.push_back(swtSoundManagerItem{name, voice});
}

void swtSoundManager::play(swtString name, bool loop) { start(name, loop, 0.0f); }

void swtSoundManager::fadein(swtString name, float seconds, bool loop) { start(name, loop, seconds); }

bool swtSoundManager::isPlaying(swtString name) {
  cleanList();
  // Several voices may carry the same name; one live voice is enough.
  return std::any_of(items.begin(), items.end(),
                     [&](const swtSoundManagerItem& item) { return item.name == name && IsLive(item.instance); });
}

void swtSoundManager::fadeoutAll(float seconds) {
  for (auto it = items.begin(); it != items.end();) {
    if (IsLive(it->instance)) {
      it->instance->Kill(seconds);
      // A voice being killed over time may still be playing, so cleanList could keep it; it is
      // dropped here instead. As erase returns the next element, only the other branch advances.
      it = items.erase(it);
    } else {
      ++it;
    }
  }
  for (swtSoundManagerList* list : lists) fadeoutList(list->name, seconds);
  cleanList();
}

// Stops at the first list with that name; an unknown name does nothing.
void swtSoundManager::fadeoutList(swtString name, float seconds) {
  for (swtSoundManagerList* list : lists) {
    if (list->name == name) {
      list->fadeout(seconds);
      return;
    }
  }
}

void swtSoundManager::cleanList() {
  items.erase(std::remove_if(items.begin(), items.end(),
                             [](const swtSoundManagerItem& item) { return !IsLive(item.instance); }),
              items.end());
}

void swtSoundManager::setMasterVolume(float volume) {
  // The clamped value is kept even when there is no engine to receive it, so the getter still
  // reports it: 1.5 is stored as 1 and -0.2 as 0.
  masterVolume = ClampVolume(volume);
  if (QL51::TSoundManager* engine = QL51::TSoundManager::GetInstance()) engine->SetVolume(masterVolume);
}

void swtSoundManager::setMusicVolume(float volume) {
  musicVolume = ClampVolume(volume);
  if (QL51::TSoundManager* engine = QL51::TSoundManager::GetInstance()) engine->SetTypeVolume(MUSIC_GROUP, musicVolume);
}

void swtSoundManager::setSFXVolume(float volume) {
  sfxVolume = ClampVolume(volume);
  if (QL51::TSoundManager* engine = QL51::TSoundManager::GetInstance()) engine->SetTypeVolume(SFX_GROUP, sfxVolume);
}
