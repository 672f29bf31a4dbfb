#include "zv/config.h"
#include "zv/platform.h"

namespace QL51 {

TConfig::TConfigMap TConfig::mConfigMap;

str TPlatform::GetConfig(const str& key, const str& def) {
  const TConfig::TConfigMap::const_iterator it = TConfig::mConfigMap.find(key);
  return it == TConfig::mConfigMap.end() ? def : it->second;
}

void TPlatform::SetConfig(const str& key, const str& value) {
  TConfig::mConfigMap[key] = value;
}

bool TPlatform::IsEnabled(const str& key) { return GetConfig(key, str()).to_int() != 0; }

}  // namespace QL51
