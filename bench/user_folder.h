// A fresh per-user folder for the preferences database (a ScratchDir), with
// the application key set; removed when it goes.
#pragma once

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/platform.h"

namespace zvbench {

class UserFolder {
 public:
  UserFolder() : mPath(ScratchDir()) {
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
