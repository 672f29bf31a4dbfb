// The sound manager as far as the engine's lower layers need it: a singleton
// holding the master volume. It makes no sound; the audio subsystem's manager
// replaces it.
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
  void SetVolume(float volume);

 private:
  float mMasterVolume;
  static TSoundManager* sInstance;
};

}  // namespace QL51
