#include "core/crypt/key_text.h"

namespace QL51 {

namespace {

const char kFiller[] = "AAAAAAAAAAAA";
const size_t kKeyLength = 12;
const size_t kVaryingLength = 9;

bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 128) return false;
  }
  return true;
}

}  // namespace

std::string zvPrepareKeyText(const std::string& key, bool asGiven) {
  if (asGiven) return key.empty() ? std::string(kFiller) : key;
  std::string text = IsAscii(key) ? key : std::string(kFiller);
  if (text.size() != kKeyLength) text = (text + kFiller).substr(0, kKeyLength);
  // Only the first 9 characters vary, so every key fits the same 54 bits.
  text.replace(kVaryingLength, std::string::npos, kFiller, kKeyLength - kVaryingLength);
  return text;
}

}  // namespace QL51
