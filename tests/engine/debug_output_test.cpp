/*
 * Checks the text of debug, error and warning messages, on the standard error stream and in a
 * DebugCapture, which takes the output over while it is in scope.
 */
#include <gtest/gtest.h>

#include "support/debug_capture.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/str.h"

TEST(DebugOutput, WritesOneLinePerMessage) {
  testing::internal::CaptureStderr();
  QL51::zvWriteDbg("first");
  // A null message still ends its line, which gives the empty line in the expected text.
  QL51::zvWriteDbg(nullptr);
  QL51::zvWriteDbg("ERROR: second");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "first\n\nERROR: second\n");
}

TEST(DebugOutput, ErrorAndWarningLinesCarryTheirPrefixAndReachTheSink) {
  zvtest::DebugCapture capture;
  QL51::zvWriteError("no file");
  QL51::zvWriteWarning(QL51::str("kept the default"));
  QL51::zvWriteError(static_cast<const char*>(nullptr));
  EXPECT_EQ(capture.Text(), "ERROR: no file\nWarning: kept the default\nERROR: \n");
}

TEST(DebugOutput, RemovingTheSinkRestoresTheErrorStream) {
  { zvtest::DebugCapture capture; QL51::zvWriteDbg("captured"); }
  // The capture's block has ended, so the output is back on the stream.
  testing::internal::CaptureStderr();
  QL51::zvWriteDbg("visible");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "visible\n");
}
