// Format texts can come from configuration, so any byte string must format
// safely against every kind of argument.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "zv/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  QL51::str format(text.c_str());
  QL51::str word("w\xC3\xA9rd");
  int local = 0;
  QL51::str a = QL51::str::getFormatted(format, 42, -7, 2.5f, "text", word, &local, 'c', 9u,
                                        static_cast<unsigned long>(1) << 40);
  QL51::str b = QL51::str::getFormatted(format, word);
  QL51::str c = QL51::str::getFormatted(format);
  return static_cast<int>(a.bytes() + b.bytes() + c.bytes()) & 0;
}
