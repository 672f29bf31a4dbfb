// Where tests find the source tree, the build tree and a fresh scratch folder,
// and a working folder that is put back after the test.
#pragma once

#include <string>

namespace zvtest {

// The repository root (from ZV_SOURCE_DIR, set by CTest).
std::string SourceDir();
// The build tree (from ZV_BINARY_DIR, set by CTest).
std::string BinaryDir();

// A new empty folder under the system's temporary folder, removed with the
// object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return mPath; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string mPath;
};

// Makes a folder the working folder for a while: relative names the code
// under test opens then land in it. The folder that was current before
// Enter() is put back when the object goes; failing to go back fails the
// test.
class WorkingDir {
 public:
  WorkingDir() = default;
  ~WorkingDir();
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;
  // False when `path` cannot be entered.
  bool Enter(const std::string& path);

 private:
  std::string mOldDir;
};

}  // namespace zvtest
