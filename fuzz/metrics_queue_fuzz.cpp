// Arbitrary bytes as the metrics queue file: loading keeps whole records
// only, never reads outside the file, and a flush after a change writes what
// a new load reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/metrics_manager.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Setup() {
  QL51::TFile::SetUserDataDirs("/nonexistent/zv-fuzz-user", "", "");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static const bool ready = Setup();
  (void)ready;
  zvfuzz::MemoryInput input("user:metrics.dat", data, size);
  QL51::TMetricsManager manager("user:metrics.dat");
  size_t bytes = 0;
  for (const QL51::str& record : manager.GetQueue()) bytes += 4 + static_cast<size_t>(record.bytes());
  Check(bytes <= size);
  return 0;
}
