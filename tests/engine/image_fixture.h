// What the image codec tests share: a scratch user folder that images are
// placed in, the same bytes offered as an archive member and a memory file,
// decoded pixels read as words, and the saves that must fail.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/flat_file_writer.h"

namespace zvtest {

typedef std::vector<uint32_t> Words;

// The buffer read as the little-endian 0xAARRGGBB words it is meant to be.
inline Words AsWords(const unsigned char* pixels, size_t count) {
  Words words(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = pixels + i * 4;
    words[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  return words;
}

// The signature the codecs' save functions share.
typedef bool (*ImageSave)(const char* name, float quality, int width, int height, int stride,
                          const unsigned char* pixels);

// A scratch user folder for "user:" names.
class ImageFiles : public testing::Test {
 protected:
  void SetUp() override {
    QL51::TFile::ShutDownFileSystem();
    QL51::TFile::SetUserDataDirs(mDir.path().c_str(), "", "");
  }
  void TearDown() override { QL51::TFile::ShutDownFileSystem(); }

  // Places the bytes as "user:<name>" and returns that name.
  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFile(mDir.file(name), bytes);
    return "user:" + name;
  }

  // Offers the bytes also as the member `member` of an archive in a scanned
  // folder and as the memory file `memory`, whose block the fixture keeps.
  void PutPackedAndInMemory(const std::string& bytes, const char* member, const char* memory) {
    std::string archive;
    ASSERT_TRUE(QL51::BuildFlatFile({{member, bytes}}, &archive, nullptr));
    mkdir(mDir.file("packs").c_str(), 0777);
    WriteFile(mDir.file("packs/images.zvp"), archive);
    QL51::TFile::ScanFolderForResources(mDir.file("packs").c_str(), "");
    mBlock = bytes;
    QL51::TFile::AddMemoryFile(memory, &mBlock[0], static_cast<unsigned int>(mBlock.size()));
  }

  // Each save whose arguments are unusable fails with `message` on the
  // diagnostic output and leaves the file already at "user:<name>" alone.
  void ExpectUnusableSavesLeaveTheFileAlone(ImageSave save, float quality, const std::string& name,
                                            const char* message) {
    std::vector<unsigned char> pixels(64 * 64 * 4, 0x42);
    WriteFile(mDir.file(name), "old contents");
    const struct {
      const char* what;
      int width, height, stride;
      const unsigned char* pixels;
    } cases[] = {
        {"no pixels", 4, 4, 16, nullptr},
        {"zero width", 0, 4, 16, pixels.data()},
        {"negative height", 4, -1, 16, pixels.data()},
        {"stride shorter than a row", 4, 4, 12, pixels.data()},
        {"absurd size", 100000, 100000, 400000, pixels.data()},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      zvtest::DebugCapture capture;
      EXPECT_FALSE(save(("user:" + name).c_str(), quality, c.width, c.height, c.stride, c.pixels));
      EXPECT_NE(capture.Text().find(message), std::string::npos);
      EXPECT_EQ(ReadFile(mDir.file(name)), "old contents");
    }
  }

  // Saves a 256 x 256 image of noise to the standard device that takes no
  // data: the writes come back short once the C library's own buffer is
  // flushed, so the image must be that large. The save must fail; returns
  // the diagnostic output.
  std::string SaveToAFullDisk(ImageSave save) {
    QL51::TFile::SetUserDataDirs("/dev", "", "");
    const int side = 256;
    std::vector<unsigned char> pixels(side * side * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 2654435761u >> 11);
    zvtest::DebugCapture capture;
    EXPECT_FALSE(save("user:full", 1.0f, side, side, side * 4, pixels.data()));
    return capture.Text();
  }

  TempDir mDir;

 private:
  std::string mBlock;
};

}  // namespace zvtest
