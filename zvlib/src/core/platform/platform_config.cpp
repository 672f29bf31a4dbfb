/*
 * Holds the process-wide table of text settings: a write stores the value, has the cheat mode
 * evaluated again for three keys, then goes on to the platform data if that exists.
 */
#include "zv/config.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

namespace QL51 {

TConfig::TConfigMap& TConfig::Map() {
  // A local static exists from its first use, whatever the order of initialization between files.
  static TConfigMap sMap;
  return sMap;
}

TConfig::TConfigMap& TConfig::mConfigMap = TConfig::Map();

str TPlatform::GetConfig(const str& key, const str& def) {
  const TConfig::TConfigMap::const_iterator it = TConfig::Map().find(key);
  return it == TConfig::Map().end() ? def : it->second;
}

void TPlatform::SetConfig(const str& key, const str& value) {
  TConfig::Map()[key] = value;
  if (key == str(kEncryptionKey) || key == str("cheatcode") || key == str(kComputerId)) EvaluateCheatMode();
  if (mPlatform && mPlatform->mData) mPlatform->mData->HandleSetConfig(key, value);
}

bool TPlatform::IsEnabled(const str& key) { return GetConfig(key, str()).to_int() != 0; }

}  // namespace QL51
