/*
 * Finds the source and build trees from the environment, and ties a scratch folder and the
 * process-wide working folder to the lifetime of objects.
 */
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zvtest {

static std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

std::string SourceDir() { return EnvOr("ZV_SOURCE_DIR", "."); }
std::string BinaryDir() { return EnvOr("ZV_BINARY_DIR", "."); }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so afterwards the pattern is the
  // folder's real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

std::string TempDir::file(const std::string& name) const { return mPath + "/" + name; }

bool WorkingDir::Enter(const std::string& path) {
  // Only the first Enter records the old folder; a second one must not replace it.
  if (mOldDir.empty()) {
    char cwd[4096];
    mOldDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
  }
  return chdir(path.c_str()) == 0;
}

WorkingDir::~WorkingDir() {
  if (!mOldDir.empty()) {
    EXPECT_EQ(chdir(mOldDir.c_str()), 0) << "cannot go back to " << mOldDir;
  }
}

}  // namespace zvtest
