// Creates the engine services in their fixed order on the first frame step
// and tears them down at termination. The platform object deletes the
// services it holds; the bootstrapper deletes only the platform object.
#pragma once

#include "zv/str.h"

namespace QL51 {

class TAssetManager;
class TFlurryGameStateHandler;
class TPlatform;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TWindowManager;

class TBootstrapper {
 public:
  TBootstrapper();
  ~TBootstrapper() {}

  void AssembleServices();
  void DestroyServices();

  // The analytics-events file: when its root names a non-empty "gameid", an
  // analytics handler is registered with the game-state registry (which owns
  // it) and every named "event" is declared with its named "parameter"s.
  // Null when no handler was registered.
  static TFlurryGameStateHandler* RegisterAnalyticsEvents(const str& file);

  TPlatform* GetPlatform() const { return mPlatform; }

 private:
  TWindowManager* mWindowManager;
  TAssetManager* mAssetManager;
  TStringTable* mStringTable;
  TPlatformData* mPlatformData;
  TPlatform* mPlatform;
  TSoundManager* mSoundManager;
};

}  // namespace QL51
