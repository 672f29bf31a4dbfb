// Where tests find the source tree, the build tree and a fresh scratch folder.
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

}  // namespace zvtest
