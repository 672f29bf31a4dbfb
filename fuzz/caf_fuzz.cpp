// Feeds arbitrary bytes to the IMA4 source as a ".caf" file: the platform's
// chunk reader, then reads of the decoder at aligned and unaligned positions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "zv/ima4_data_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.caf", data, size);
  QL51::TIma4DataSource source;
  if (!source.InitFromFile("fuzz.caf", true)) return 0;
  // Packets cannot come from beyond the file.
  if (source.GetRawLength() > uint64_t(size) * 4 + 128) __builtin_trap();
  std::vector<uint8_t> buffer(4099);
  unsigned position = 0;
  for (int i = 0; i < 64; ++i) {
    const unsigned count = 100 + (i * 997) % 4000;
    const unsigned got = source.Read(buffer.data(), position, count);
    if (got > count) __builtin_trap();
    if (got == 0) break;
    position += got;
  }
  source.Read(buffer.data(), 63, 3);
  source.Read(buffer.data(), 0xFFFFFF00u, 4099);
  return 0;
}
