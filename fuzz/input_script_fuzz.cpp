// The scripted-input reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hostkit/input_script.h"

// Parses the input as a script and traps when an event is timed earlier than the one before it;
// equal times pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  std::vector<std::string> errors;
  // The explicit length keeps zero bytes inside the input from cutting the text short.
  hostkit::InputScript script = hostkit::InputScript::Parse(
      std::string(reinterpret_cast<const char*>(data), size), &errors);
  uint32_t last = 0;
  for (const auto& e : script.Events()) {
    if (e.timeMs < last) __builtin_trap();  // events must come in time order
    last = e.timeMs;
  }
  return 0;
}
