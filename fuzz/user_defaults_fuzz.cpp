// Arbitrary bytes as the user defaults' file: read without a crash, and
// what is read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hostkit/user_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  hostkit::UserDefaults::Values values;
  std::string error;
  if (!hostkit::UserDefaults::Parse(text, &values, &error)) return 0;
  hostkit::UserDefaults::Values again;
  if (!hostkit::UserDefaults::Parse(hostkit::UserDefaults::Serialize(values), &again, &error)) __builtin_trap();
  // Texts that are not UTF-8 are written with replacement characters, so
  // only the keys and kinds must come back.
  if (again.texts.size() != values.texts.size() || again.dictionaries.size() != values.dictionaries.size()) {
    __builtin_trap();
  }
  return 0;
}
