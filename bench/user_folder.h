// A fresh per-user folder for the preferences database, with the
// application key set; removed when it goes. Set ZV_BENCH_DIR to measure on
// a particular file system (default: the system's temporary folder).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "zv/file.h"
#include "zv/platform.h"

namespace zvbench {

class UserFolder {
 public:
  UserFolder() {
    const char* base = std::getenv("ZV_BENCH_DIR");
    std::string pattern =
        (std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
         "zvbench-XXXXXX")
            .string();
    if (mkdtemp(&pattern[0])) mPath = pattern;
    QL51::TFile::SetUserDataDirs(mPath.c_str(), "", "");
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
  }
  ~UserFolder() {
    QL51::TFile::ShutDownFileSystem();
    if (!mPath.empty()) std::filesystem::remove_all(mPath);
  }
  UserFolder(const UserFolder&) = delete;
  UserFolder& operator=(const UserFolder&) = delete;
  bool Made() const { return !mPath.empty(); }

 private:
  std::string mPath;
};

}  // namespace zvbench
