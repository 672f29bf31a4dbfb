// The main of a layer's test program. A layer's test files are linked into
// one program so that the build links a handful of programs instead of one
// per file; CTest still runs each file by itself, as its own process, by
// naming it with --zv_test_file=<name>_test.cpp. Only the tests defined in
// that file run then, and only the environments that file registered
// through zvtest::AddFileEnvironment.
#include <fnmatch.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runner/file_selection.h"

namespace {

constexpr char kFileFlag[] = "--zv_test_file=";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  for (const std::string& pattern : patterns) {
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

// Whether GoogleTest's own filter (from --gtest_filter or GTEST_FILTER)
// lets `name` run: positive patterns, then a '-' and negative ones.
bool PassesFilter(const std::string& filter, const std::string& name) {
  const size_t dash = filter.find('-');
  const std::string positive = filter.substr(0, dash);
  std::vector<std::string> include = Split(positive.empty() ? "*" : positive, ':');
  std::vector<std::string> exclude;
  if (dash != std::string::npos) exclude = Split(filter.substr(dash + 1), ':');
  return MatchesAny(include, name) && !MatchesAny(exclude, name);
}

}  // namespace

int main(int argc, char** argv) {
  // GoogleTest leaves the file flag alone, and passes it on to the
  // programs it starts for death tests.
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFileFlag, sizeof kFileFlag - 1) == 0) file = argv[i] + sizeof kFileFlag - 1;
  }
  testing::InitGoogleMock(&argc, argv);
  if (file.empty()) return RUN_ALL_TESTS();

  zvtest::SelectFile(file);
  const std::string given = GTEST_FLAG_GET(filter);
  std::string filter;
  int defined = 0;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!zvtest::IsSelectedFile(test.file())) continue;
      ++defined;
      const std::string name = std::string(suite.name()) + "." + test.name();
      if (PassesFilter(given, name)) filter += (filter.empty() ? "" : ":") + name;
    }
  }
  // A file whose tests are not found is a fault of the build, not a pass.
  if (defined == 0) {
    std::fprintf(stderr, "no test of this program is defined in %s\n", file.c_str());
    return 1;
  }
  // An empty filter would run every test; "-*" runs none.
  GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
  return RUN_ALL_TESTS();
}
