// Feeds arbitrary bytes to the packed-archive reader as a registered memory
// file: indexes them, then opens every member the index gave and reads,
// seeks and steps back through it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/flat_file.h"

using QL51::TFlatFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.zvp", data, size);

  QL51::TResourceMap index;
  TFlatFile::ReadFlatFile(index, "fuzz.zvp");
  for (const auto& entry : index) {
    TFlatFile member;
    if (!member.Open(entry.second, QL51::eFileModeRead)) continue;
    const unsigned long length = member.Size();
    std::vector<uint8_t> buffer(length + 8);
    // A member lies inside the archive, so it can never be longer.
    if (length > size || member.Read(buffer.data(), length + 8) != length) __builtin_trap();
    member.Seek(-1, QL51::eFileSeekEnd);
    member.Unget();
    member.Seek(static_cast<long>(length / 2), QL51::eFileSeekStart);
    uint8_t byte;
    member.Read(&byte, 1);
    member.Unget();
    if (length > 0 && member.Read(&byte, 1) == 1 && byte != buffer[length / 2]) __builtin_trap();
    TFlatFile::Source(entry.second);
  }
  return 0;
}
