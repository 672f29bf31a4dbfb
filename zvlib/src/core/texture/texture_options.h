// Texture and animation names carry options after their first "?"
// ("walk.png?slow,mask=walk.mask.png"); each kind reads the ones it knows.
// An option matches wherever its text stands in the option part.
#pragma once

#include <cstring>
#include <string>

namespace QL51 {

// Whether the option text appears in the name's option part.
inline bool zvHasOption(const std::string& name, const char* option) {
  const size_t mark = name.find('?');
  return mark != std::string::npos && name.find(option, mark) != std::string::npos;
}

// The text after `key` (such as "mask=") in the option part, up to the next
// "," or "?" or the end; false when the key is not there.
inline bool zvOptionValue(const std::string& name, const char* key, std::string* value) {
  const size_t mark = name.find('?');
  if (mark == std::string::npos) return false;
  const size_t at = name.find(key, mark);
  if (at == std::string::npos) return false;
  const size_t from = at + std::strlen(key);
  const size_t end = name.find_first_of(",?", from);
  *value = name.substr(from, end == std::string::npos ? std::string::npos : end - from);
  return true;
}

}  // namespace QL51
