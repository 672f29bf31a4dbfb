#pragma once
// The engine string's bytes as a std::string, for comparing and printing in
// tests (embedded zero bytes included; an empty string for no text).

#include <string>

#include "zv/str.h"

namespace zvtest {

inline std::string S(const QL51::str& s) {
  const char* bytes = s.get_utf8();
  return bytes ? std::string(bytes, static_cast<size_t>(s.bytes())) : std::string();
}

}  // namespace zvtest
