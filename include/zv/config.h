// The process-wide configuration map: key text to value text, keys compared
// case-sensitively. It exists from static initialisation to process exit and
// is rebuilt on every start (nothing is stored). Read and write it through
// TPlatform::GetConfig, SetConfig and IsEnabled.
#pragma once

#include <map>

#include "zv/str.h"

namespace QL51 {

class TConfig {
 public:
  typedef std::map<str, str> TConfigMap;
  // The map itself, made on first use so that code running during static
  // initialisation can already use it.
  static TConfigMap& Map();
  // The same map, by its usual name.
  static TConfigMap& mConfigMap;
};

}  // namespace QL51
