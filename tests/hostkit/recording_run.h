// A test fixture that runs the recording application: a scratch folder as
// both per-user root and bundle, the virtual clock, an optional input
// script, and hostkit's settings cleared again after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "hostkit/application.h"
#include "recording_app.h"
#include "support/test_paths.h"

namespace hostkit_test {

class RecordingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecordingDelegate();
    TheLog().Clear();
    setenv("HOSTKIT_HOME", dir.path().c_str(), 1);
    setenv("HOSTKIT_BUNDLE", dir.path().c_str(), 1);
    setenv("HOSTKIT_VIRTUAL_CLOCK", "16", 1);
  }
  void TearDown() override {
    for (const char* v : {"HOSTKIT_HOME", "HOSTKIT_BUNDLE", "HOSTKIT_VIRTUAL_CLOCK", "HOSTKIT_INPUT",
                          "HOSTKIT_FRAME_LIMIT"})
      unsetenv(v);
  }
  // The input script the next run reads.
  void Script(const std::string& text) {
    std::ofstream(dir.file("input.txt")) << text;
    setenv("HOSTKIT_INPUT", dir.file("input.txt").c_str(), 1);
  }
  // Runs the application to its end; its exit code.
  int Run() {
    char name[] = "spindrell";
    char* argv[] = {name, nullptr};
    return hostkit::Application::Main(1, argv, "RecordingDelegate");
  }

  zvtest::TempDir dir;
};

}  // namespace hostkit_test
