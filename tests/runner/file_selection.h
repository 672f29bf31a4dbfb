// Which test file of a layer's test program runs in this process (see
// test_main.cpp), and environments that belong to one file.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace zvtest {

// Called by the program's main before the tests run.
void SelectFile(const std::string& name);
// Whether `path` (a test's __FILE__) is the file that runs; every file is
// when the program was started without naming one.
bool IsSelectedFile(const char* path);

// Registers `environment` (taking it) for the tests of the file `path`
// (pass __FILE__) only: the other files of the same program run without it.
// Use it instead of testing::AddGlobalTestEnvironment.
testing::Environment* AddFileEnvironment(const char* path, testing::Environment* environment);

}  // namespace zvtest
