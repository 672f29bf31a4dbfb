/*
 * Keeps the name of the test file chosen for this process and wraps environments so that they act
 * only for their own file; the choice is checked at SetUp and TearDown, not on registering.
 */
#include "runner/file_selection.h"

#include <cstring>
#include <memory>

namespace zvtest {

namespace {

std::string& Selected() {
  static std::string name;
  return name;
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Sets the wrapped environment up only when its file runs.
class FileEnvironment : public testing::Environment {
 public:
  FileEnvironment(const char* path, testing::Environment* environment)
      : mPath(path), mEnvironment(environment) {}
  void SetUp() override {
    if (IsSelectedFile(mPath)) mEnvironment->SetUp();
  }
  void TearDown() override {
    if (IsSelectedFile(mPath)) mEnvironment->TearDown();
  }

 private:
  const char* mPath;
  std::unique_ptr<testing::Environment> mEnvironment;
};

}  // namespace

void SelectFile(const std::string& name) { Selected() = name; }

bool IsSelectedFile(const char* path) {
  // Only the last part of the path counts: "tests/razu5/units_test.cpp" matches "units_test.cpp".
  // A null path matches only while no file is selected.
  return Selected().empty() || (path && Selected() == BaseName(path));
}

testing::Environment* AddFileEnvironment(const char* path, testing::Environment* environment) {
  return testing::AddGlobalTestEnvironment(new FileEnvironment(path, environment));
}

}  // namespace zvtest
