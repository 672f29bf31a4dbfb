// Arbitrary bytes as the manifest's digest file "user:recomanifestmd5.txt":
// read without a crash or a read past its end, and a digest read from it
// writes back as the same 32 digits.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "system/reco.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  zvfuzz::NoUserFolder();
  zvfuzz::MemoryInput input("user:recomanifestmd5.txt", data, size);
  TMd5Checksum digest;
  if (TReco::LoadChecksumFromFile("user:recomanifestmd5.txt", &digest)) {
    const QL51::str text = digest;
    for (int i = 0; i < TMd5Checksum::kTextLength; ++i) {
      if (text.get_utf8()[i] != std::tolower(static_cast<unsigned char>(data[i]))) __builtin_trap();
    }
  }
  return 0;
}
