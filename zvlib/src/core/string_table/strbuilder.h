// An append-only byte buffer that collects formatted text as UTF-8.
#pragma once

#include <string>

#include "zv/str.h"

namespace QL51 {

class strbuilder {
 public:
  strbuilder() { mBytes.reserve(16); }
  // Appends the UTF-8 form of a code point; code points UTF-8 cannot carry
  // (and 0) add nothing.
  void append(unsigned int codepoint);
  void append(const str& text);
  void append(const char* bytes, size_t count) { mBytes.append(bytes, count); }
  str getStr() const { return str(mBytes.data(), mBytes.size()); }
  size_t size() const { return mBytes.size(); }

 private:
  std::string mBytes;
};

}  // namespace QL51
