#include "core/stand_ins/sound_manager.h"

namespace QL51 {

TSoundManager* TSoundManager::sInstance = nullptr;

TSoundManager::TSoundManager() : mMasterVolume(1.0f) { sInstance = this; }

TSoundManager::~TSoundManager() {
  if (sInstance == this) sInstance = nullptr;
}

TSoundManager* TSoundManager::GetInstance() { return sInstance; }

float TSoundManager::GetVolume(int /*group*/) const { return mMasterVolume; }

void TSoundManager::SetVolume(float volume) { mMasterVolume = volume; }

}  // namespace QL51
