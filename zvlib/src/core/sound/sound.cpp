/*
 * Finds, loads and plays sounds that are shared as assets. Get reads the options in the name,
 * looks up the sound file, registers a new TSound and either queues it or loads it at once.
 * Process creates the data source and records success or failure in the load state. Play and
 * GetSoundLength load a sound that is not loaded yet, and each successful Play makes a new voice.
 */
#include "zv/sound.h"

#include <cstdlib>
#include <string>

#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TSound, TAsset, ZV_OWN_CLASS_ID(TSound))

TSound::TSound(const str& fileName, int group, bool inMemory)
    : mGroup(group), mFileName(fileName), mInMemory(inMemory) {}

TSound::~TSound() {}

boost::shared_ptr<TSound> TSound::Get(const str& name, bool loadNow) {
  if (name.empty()) return boost::shared_ptr<TSound>();
  const std::string text = name.get_utf8();
  const size_t question = text.find('?');
  int group = 0;
  bool inMemory = false;
  std::string base = text;
  if (question != std::string::npos) {
    base = text.substr(0, question);
    const size_t groupAt = text.find("group=", question);
    // 6 is the length of "group=". The name "click?group=2&inmemory" gives the base click, group 2
    // and inMemory true; a value without digits gives group 0.
    if (groupAt != std::string::npos) group = std::atoi(text.c_str() + groupAt + 6);
    inMemory = text.find("inmemory", question) != std::string::npos;
  }

  // The full name with its options is the key, so "click" and "click?group=2" are separate sounds
  // even though they share a file.
  boost::shared_ptr<TSound> sound = InternalGet(name);
  if (sound) return sound;
  const str file = TSoundDataSourceFactory::FindSoundFile(str(base.c_str()));
  if (file.empty()) return boost::shared_ptr<TSound>();
  sound = InternalNew(name, file, group, inMemory);
  if (!loadNow) {
    sound->QueueToLoad(false);
  } else if (sound->GetLoadState() == kNotLoaded) {
    sound->InternalLoadNow();
  }
  return sound;
}

boost::shared_ptr<TSound> TSound::InternalGet(const str& name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return boost::shared_ptr<TSound>();
  // Another kind of asset may hold the name: it is no sound.
  boost::shared_ptr<TAsset> asset = manager->GetAsset(name);
  return asset ? asset->GetSharedCast<TSound>() : boost::shared_ptr<TSound>();
}

boost::shared_ptr<TSound> TSound::InternalNew(const str& registryName, const str& fileName, int group,
                                              bool inMemory) {
  boost::shared_ptr<TSound> sound(new TSound(fileName, group, inMemory));
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(registryName, sound, false);
  return sound;
}

bool TSound::Process() {
  // The second argument asks for streaming, which is the opposite of holding the sound in memory.
  mDataSource = TSoundDataSourceFactory::Create(mFileName, !mInMemory);
  if (mDataSource) {
    mLoadState = kLoaded;
    return true;
  }
  zvWriteDbg(str::getFormatted("TSound Loader: No valid sound file found: %s", mFileName));
  mLoadState = kFailed;
  return false;
}

boost::shared_ptr<TSoundInstance> TSound::Play(bool looping, float fadeIn) {
  if (mLoadState == kNotLoaded) InternalLoadNow();
  if (mLoadState == kFailed || !mDataSource) return boost::shared_ptr<TSoundInstance>();
  boost::shared_ptr<TSoundInstance> voice(new TSoundInstance(GetRef(), looping));
  voice->PostConstruct();
  TSoundManager* manager = TSoundManager::GetInstance();
  // Set before the voice starts, so that it begins at its group's volume.
  if (manager) voice->UpdateVolume(manager->GetVolumeForSoundGroup(mGroup));
  voice->Play(fadeIn);
  if (manager) manager->RegisterNewSoundInstance(voice);
  return voice;
}

float TSound::GetSoundLength() {
  if (mLoadState == kNotLoaded && !mDataSource) InternalLoadNow();
  if (mLoadState == kFailed || !mDataSource) return 0.0f;
  return static_cast<float>(mDataSource->GetSeconds());
}

// Needs the sound to be held by a shared_ptr already, as InternalNew makes sure; shared_from_this
// fails otherwise.
boost::shared_ptr<TSound> TSound::GetRef() { return boost::static_pointer_cast<TSound>(shared_from_this()); }

}  // namespace QL51
