// Arbitrary bytes as the stored post settings "user:postsettings.xml", which
// decide whether exit statistics are sent: any input is read as an answer,
// never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  zvfuzz::NoUserFolder();
  zvfuzz::MemoryInput input("user:postsettings.xml", data, size);
  QL51::IsPostMetricsDisabledByPostSettings();
  return 0;
}
