#include "hostkit/image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "support/test_paths.h"

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string BigEndian(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  return BigEndian(uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// A PNG of a few dozen bytes whose header claims width x height RGBA pixels.
std::string PngClaiming(uint32_t width, uint32_t height) {
  const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", "xx") + Chunk("IEND", "");
}

// The header is outside input: a picture whose pixels would pass the engine's
// image limits is refused before anything is allocated for it.
TEST(Image, HeadersClaimingHugePicturesAreRefusedWithADiagnostic) {
  zvtest::TempDir dir;
  const struct {
    uint32_t width, height;
  } cases[] = {{16384, 16384}, {16385, 1}, {1, 16385}, {16384, 4097}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::ofstream(dir.file("huge.png"), std::ios::binary) << PngClaiming(c.width, c.height);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hostkit::Image::FromFile(dir.file("huge.png")), nullptr);
    const std::string lines = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("has an unusable size"), std::string::npos) << lines;
  }
}

TEST(Image, OnlyRegularFilesAreRead) {
  zvtest::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("Default.png").c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(hostkit::Image::FromFile(dir.file("Default.png")), nullptr);
  const std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("not a regular file"), std::string::npos) << lines;
  // A missing image is normal and said nothing about.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(hostkit::Image::FromFile(dir.file("missing.png")), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
