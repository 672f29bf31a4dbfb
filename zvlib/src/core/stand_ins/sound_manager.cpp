/*
 * Keeps the volume and pause state of the sound singleton, and a separate set of sound file
 * extensions. The data sources' Register functions fill that set, and zvIsSoundExtensionRegistered
 * queries it.
 */
#include "zv/sound_manager.h"

#include <set>
#include <string>

#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"

namespace QL51 {

TSoundManager* TSoundManager::sInstance = nullptr;

TSoundManager::TSoundManager()
    : mMasterVolume(1.0f), mFrameUpdates(0), mPaused(false), mSystemPaused(false) {
  sInstance = this;
}

TSoundManager::~TSoundManager() {
  if (sInstance == this) sInstance = nullptr;
}

TSoundManager* TSoundManager::GetInstance() { return sInstance; }

float TSoundManager::GetVolume(int /*group*/) const { return mMasterVolume; }

void TSoundManager::SetVolume(float volume) {
  // A volume set during a system pause is dropped, not kept for later.
  if (!mSystemPaused) mMasterVolume = volume;
}

void TSoundManager::PauseAllSounds(bool pause, int /*group*/) { mPaused = pause; }

namespace {

// Built on first use, so registering works even during static initialisation.
std::set<std::string>& Extensions() {
  static std::set<std::string> extensions;
  return extensions;
}

}  // namespace

void TOggDataSource::Register() { Extensions().insert("ogg"); }

void TIma4DataSource::Register() { Extensions().insert("caf"); }

bool zvIsSoundExtensionRegistered(const char* extension) {
  // The match is exact: "ogg" is found, but ".ogg" and "OGG" are not.
  return extension && Extensions().count(extension) > 0;
}

}  // namespace QL51
