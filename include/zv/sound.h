// A sound asset: one sound file with a volume group, streamed from the file
// or held in memory ("inmemory" option). Playing it makes a voice.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/sound_data_source.h"

namespace QL51 {

class TSoundInstance;

class TSound : public TAsset {
  ZV_CLASS_IDENTITY(TSound)

 public:
  // Finds or makes the sound of a name such as "door?group=3,inmemory".
  // Empty for an empty name or when no sound file exists.
  static boost::shared_ptr<TSound> Get(const str& name, bool loadNow);
  static boost::shared_ptr<TSound> InternalGet(const str& name);
  static boost::shared_ptr<TSound> InternalNew(const str& registryName, const str& fileName, int group,
                                               bool inMemory);

  TSound(const str& fileName, int group, bool inMemory);
  ~TSound() override;

  bool Process() override;

  // A new voice, started (fading in over `fadeIn` seconds when above 0) and
  // registered with the sound manager; empty when the sound cannot load.
  boost::shared_ptr<TSoundInstance> Play(bool looping, float fadeIn);
  float GetSoundLength();
  boost::shared_ptr<TSound> GetRef();

  int GetGroup() const { return mGroup; }
  const str& GetFileName() const { return mFileName; }
  bool IsInMemory() const { return mInMemory; }
  boost::shared_ptr<TSoundDataSource> GetDataSource() const { return mDataSource; }

 private:
  int mGroup;
  str mFileName;
  bool mInMemory;
  boost::shared_ptr<TSoundDataSource> mDataSource;
};

}  // namespace QL51
