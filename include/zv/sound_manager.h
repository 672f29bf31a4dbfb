// The sound manager as far as the engine's lower layers need it: a singleton
// holding the master volume, the per-frame call, pausing with the
// application and the system-paused state of an audio interruption. It makes
// no sound (it runs silent); the audio subsystem's manager replaces it.
#pragma once

namespace QL51 {

class TSoundManager {
 public:
  TSoundManager();
  virtual ~TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  // The singleton, or null before it is made and after its destruction.
  static TSoundManager* GetInstance();

  // The master volume (0 to 1) for group -1. There are no sound groups here,
  // so every other group reads the master volume as well.
  float GetVolume(int group) const;
  // Ignored while system-paused.
  void SetVolume(float volume);

  // Once per frame step.
  void OnFrameUpdate() { ++mFrameUpdates; }
  unsigned GetFrameUpdates() const { return mFrameUpdates; }
  // Pauses (true) or resumes every voice of the group (-1: all); there are
  // no voices, so only the state is kept.
  void PauseAllSounds(bool pause, int group);
  bool IsPaused() const { return mPaused; }

  // An audio interruption holds the sound system paused.
  void SystemPause(bool pause) { mSystemPaused = pause; }
  bool IsSystemPaused() const { return mSystemPaused; }

 private:
  float mMasterVolume;
  unsigned mFrameUpdates;
  bool mPaused;
  bool mSystemPaused;
  static TSoundManager* sInstance;
};

// Whether a data-source builder is registered for the extension (the sound
// decoders register theirs by extension).
bool zvIsSoundExtensionRegistered(const char* extension);

}  // namespace QL51
