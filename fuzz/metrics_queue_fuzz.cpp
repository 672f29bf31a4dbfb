// Arbitrary bytes as the metrics queue file: loading keeps whole records
// only and never reads outside the file, however the lengths lie.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/metrics_manager.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  zvfuzz::NoUserFolder();
  zvfuzz::MemoryInput input("user:metrics.dat", data, size);
  QL51::TMetricsManager manager("user:metrics.dat");
  size_t bytes = 0;
  for (const QL51::str& record : manager.GetQueue()) bytes += 4 + static_cast<size_t>(record.bytes());
  Check(bytes <= size);
  return 0;
}
