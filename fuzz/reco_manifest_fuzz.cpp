// Arbitrary bytes as the stored content manifest "user:recomanifest.txt":
// any input is read without a crash, and no entry it yields names a path
// outside the content folder or a script.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "system/reco_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  zvfuzz::NoUserFolder();
  zvfuzz::MemoryInput input("user:recomanifest.txt", data, size);
  TRecoManifest manifest;
  manifest.LoadManifest("user:recomanifest.txt");
  for (const TRecoManifestEntry& entry : manifest.GetEntries()) {
    const char* reason = nullptr;
    if (!TRecoManifest::IsAcceptablePath(entry.mLocalPath.get_utf8(), static_cast<size_t>(entry.mLocalPath.bytes()),
                                         &reason)) {
      __builtin_trap();
    }
  }
  return 0;
}
