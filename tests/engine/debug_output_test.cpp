#include <gtest/gtest.h>

#include "zv/debug.h"

TEST(DebugOutput, WritesOneLinePerMessage) {
  testing::internal::CaptureStderr();
  QL51::zvWriteDbg("first");
  QL51::zvWriteDbg(nullptr);
  QL51::zvWriteDbg("ERROR: second");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "first\n\nERROR: second\n");
}
