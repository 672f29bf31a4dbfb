// What the fuzz targets share: silencing the engine's diagnostic lines and
// handing the input to readers as a file they open by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "zv/diagnostic.h"
#include "zv/file.h"

namespace zvfuzz {

// Damaged input makes the readers write a diagnostic line per defect, which
// would bury the fuzzer's own output (hundreds of megabytes in minutes). Every
// target makes one of these at the start of each run. The engine's lines are
// dropped through its debug sink; hostkit's, which do not pass through the
// engine, by swapping the stdio stream they are written to. Sanitizer reports
// go to the descriptor and stay. ZV_FUZZ_VERBOSE in the environment keeps the
// lines.
class QuietDiagnostics {
 public:
  QuietDiagnostics() : mSaved(stderr) {
    static const bool verbose = std::getenv("ZV_FUZZ_VERBOSE") != nullptr;
    static FILE* sink = verbose ? nullptr : std::fopen("/dev/null", "w");
    if (verbose) return;
    mQuiet = true;
    mPrevious = QL51::zvSetDbgSink([](const char*) {});
    if (sink) stderr = sink;
  }
  ~QuietDiagnostics() {
    if (!mQuiet) return;
    stderr = mSaved;
    QL51::zvSetDbgSink(std::move(mPrevious));
  }
  QuietDiagnostics(const QuietDiagnostics&) = delete;
  QuietDiagnostics& operator=(const QuietDiagnostics&) = delete;

 private:
  FILE* mSaved;
  bool mQuiet = false;
  QL51::DbgSink mPrevious;
};

// Points "user:" at a folder that does not exist, once, so that readers of
// user files see only the memory files a target registers there.
inline void NoUserFolder() {
  static const bool done = [] {
    QL51::TFile::SetUserDataDirs("/nonexistent/zv-fuzz-user", "", "");
    return true;
  }();
  (void)done;
}

// The input registered as a memory file under `name` for one run. The bytes
// are copied with a zero after them: the registration needs a non-null
// block also for an empty input, and text readers may take the copy as a
// C string. The name is removed again when the run ends.
class MemoryInput {
 public:
  MemoryInput(const char* name, const uint8_t* data, size_t size) : mName(name), mBytes(data, data + size) {
    mBytes.push_back(0);
    QL51::TFile::AddMemoryFile(mName, mBytes.data(), static_cast<unsigned int>(size));
  }
  ~MemoryInput() { QL51::TFile::AddMemoryFile(mName, nullptr, 0); }
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;

  // The copy, followed by a zero byte.
  const char* Text() const { return mBytes.data(); }
  size_t Size() const { return mBytes.size() - 1; }

 private:
  const char* mName;
  std::vector<char> mBytes;
};

}  // namespace zvfuzz
