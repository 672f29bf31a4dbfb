// Feeds arbitrary bytes to the Ogg Vorbis source, read from the file (the
// virtual file system's callbacks, seeks included) and from memory, and
// reads sequentially and out of order; a file cut short is found by its
// last page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "zv/ogg_data_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.ogg", data, size);
  std::vector<uint8_t> buffer(8192);
  for (bool streaming : {true, false}) {
    QL51::TOggDataSource source;
    if (!source.InitFromFile("fuzz.ogg", streaming)) continue;
    unsigned position = 0;
    // At most 64 reads: a damaged header may announce hours of sound.
    for (int i = 0; i < 64; ++i) {
      const unsigned got = source.Read(buffer.data(), position, 4096);
      if (got > 4096) __builtin_trap();
      if (got == 0) break;
      position += got;
    }
    source.Read(buffer.data(), 2, 8192);
    source.Read(buffer.data(), position / 2, 100);
  }
  return 0;
}
