// The sounds the build makes for the sound tests, and a scratch working
// folder whose "res" folder holds copies of them and is scanned into the
// resource map, so the code under test opens them by plain virtual names
// ("tone440.caf").
#pragma once

#include <sys/stat.h>

#include <string>

#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"

namespace zvtest {

inline std::string SoundSample(const std::string& name) { return BinaryDir() + "/test_sounds/" + name; }

class SoundFolder {
 public:
  SoundFolder() {
    mEntered = mWorking.Enter(mDir.path()) && mkdir("res", 0777) == 0;
    QL51::TFile::ShutDownFileSystem();
  }
  ~SoundFolder() { QL51::TFile::ShutDownFileSystem(); }
  bool Entered() const { return mEntered; }
  // Copies a built sample into the folder under `as` (default: its name).
  void Copy(const std::string& sample, std::string as = "") {
    Write(as.empty() ? sample : as, ReadFile(SoundSample(sample)));
  }
  // Writes the file and scans the folder again.
  void Write(const std::string& name, const std::string& bytes) {
    WriteFile(mDir.file("res/" + name), bytes);
    QL51::TFile::ScanFolderForResources("res", "");
  }
  const TempDir& Dir() const { return mDir; }

 private:
  TempDir mDir;
  WorkingDir mWorking;
  bool mEntered = false;
};

}  // namespace zvtest
