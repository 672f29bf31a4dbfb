#pragma once
// Plays the game's sounds and music by catalogue name on the engine's sound
// system, remembers the voices it started (to tell whether a name still
// plays and to fade everything out) and holds the master, music and effects
// volumes. Voices that finished are forgotten at the next play, fadein,
// isPlaying or fadeoutAll. Main thread only.

#include <boost/shared_ptr.hpp>
#include <vector>

#include "razu5/application/swt_string.h"

namespace QL51 {
class TSoundInstance;
}

class swtAssetManager;

// The engine sound groups of the framework's effects and music.
enum swtDefaultSoundGroup { SFX_GROUP = 0, MUSIC_GROUP = 1 };

struct swtSoundManagerItem {
  swtString name;
  // Null when the name could not be resolved.
  boost::shared_ptr<QL51::TSoundInstance> instance;
};

// A named voice that fades out on its own.
struct swtSoundManagerList {
  swtString name;
  boost::shared_ptr<QL51::TSoundInstance> instance;
  bool fading = false;

  // Kills the voice, if any, over that many seconds.
  void fadeout(float seconds);
};

class swtSoundManager {
 public:
  // Takes the application's catalogue; all volumes 1.0.
  swtSoundManager();
  // Deletes the lists; the engine keeps the voices that still play.
  virtual ~swtSoundManager();
  swtSoundManager(const swtSoundManager&) = delete;
  swtSoundManager& operator=(const swtSoundManager&) = delete;

  // Starts the catalogued sound at full volume. An unknown name starts
  // nothing but is remembered until the next clean-up.
  void play(swtString name, bool loop);
  // As play, rising from silence over that many seconds.
  void fadein(swtString name, float seconds, bool loop);
  bool isPlaying(swtString name);
  // Every live voice fades to silence over that time and is forgotten at
  // once, so isPlaying is false straight away; then every list fades.
  void fadeoutAll(float seconds);
  void fadeoutList(swtString name, float seconds);
  // Forgets the voices that are gone or done.
  void cleanList();

  // Each clamps to 0..1 (anything that is not at most 1, NaN included,
  // becomes 1), keeps the value and applies it to the engine.
  void setMasterVolume(float volume);
  void setMusicVolume(float volume);
  void setSFXVolume(float volume);
  float getMasterVolume() const { return masterVolume; }
  float getMusicVolume() const { return musicVolume; }
  float getSFXVolume() const { return sfxVolume; }

  const std::vector<swtSoundManagerItem>& getItems() const { return items; }

 private:
  void start(const swtString& name, bool loop, float fadeIn);

  swtAssetManager* assets = nullptr;
  float musicVolume = 1.0f;
  float sfxVolume = 1.0f;
  float masterVolume = 1.0f;
  std::vector<swtSoundManagerItem> items;
  std::vector<swtSoundManagerList*> lists;
};
