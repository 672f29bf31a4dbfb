// JPEG loading and saving: files of known pixels written with libjpeg decode
// to BGRA within the codec's loss, through any backend of the file system;
// saves reload within loss and match the library's own encoding; damaged
// files and failing saves end in a diagnostic and false, never in an exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "image_fixture.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "zv/image_codecs.h"

using zvtest::ReadFile;

namespace {

// The samples are rows of width * components bytes from the top down, with no padding between
// them.
struct JpegSpec {
  int width;
  int height;
  int components;  // 1 grey, 3 RGB, 4 the engine's BGRX
  int quality;
  bool progressive;
  std::vector<uint8_t> samples;
};

// The library's own encoding, into memory.
std::string EncodeWithLibjpeg(const JpegSpec& recipe) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress, which can already report
  // errors. This standard one exits the process on an error, which is acceptable only for fixtures
  // known to be valid.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The library allocates and enlarges this buffer itself. The pointer and size are final only
  // after jpeg_finish_compress, and the buffer then belongs to the caller.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = recipe.width;
  cinfo.image_height = recipe.height;
  cinfo.input_components = recipe.components;
  // JCS_EXT_BGRX is an extension of libjpeg-turbo; its fourth byte is ignored.
  cinfo.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : recipe.components == 3 ? JCS_RGB : JCS_EXT_BGRX;
  // The defaults depend on the input colour space, so that is set first. They would also overwrite
  // the quality and progression, so those come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, recipe.quality, TRUE);
  if (recipe.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t rowBytes = static_cast<size_t>(recipe.width) * recipe.components;
  // The library advances next_scanline as it accepts rows, so the loop keeps no counter of its
  // own.
  while (cinfo.next_scanline < cinfo.image_height) {
    // The interface takes rows without const although the compressor only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(recipe.samples.data() + cinfo.next_scanline * rowBytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor does not release the memory destination's buffer, so it is still
  // readable here and has to be freed by hand.
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// Four flat 16 x 16 quadrants, so that the loss stays small everywhere.
const uint8_t kQuadrants[4][3] = {{200, 30, 40}, {20, 180, 60}, {30, 50, 220}, {128, 128, 128}};

// Both coordinates must be below 32. For (20, 5) the index is 0 * 2 + 1, the second colour; for
// (5, 20) it is 2.
const uint8_t* QuadrantAt(int x, int y) { return kQuadrants[(y / 16) * 2 + x / 16]; }

JpegSpec Quadrants(bool progressive) {
  JpegSpec recipe = {32, 32, 3, 95, progressive, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) recipe.samples.insert(recipe.samples.end(), QuadrantAt(x, y), QuadrantAt(x, y) + 3);
  }
  return recipe;
}

// Noise compresses badly, which keeps the files long enough for refills and for cuts that land in
// image data. The fixed seed makes every run use the same bytes.
JpegSpec Noise(int side, bool progressive) {
  JpegSpec recipe = {side, side, 3, 90, progressive, std::vector<uint8_t>(side * side * 3)};
  std::mt19937 random(7);
  for (uint8_t& sample : recipe.samples) sample = static_cast<uint8_t>(random() >> 24);
  return recipe;
}

// The offset of the frame header's height field.
size_t FrameHeaderSize(const std::string& jpeg) {
  // C0 marks a baseline frame and C2 a progressive one, the two kinds the encoder above writes.
  // The marker and the length take 2 bytes each and the precision 1, so the height starts 5 bytes
  // on.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    const unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) return i + 5;
  }
  ADD_FAILURE() << "no frame header";
  return 0;
}

// Height comes before width, each 16 bits with the high byte first: 32768 is written as 80 00.
// Sides above 65535 do not fit.
std::string JpegWithDimensions(std::string jpeg, unsigned width, unsigned height) {
  const size_t at = FrameHeaderSize(jpeg);
  jpeg[at] = static_cast<char>(height >> 8);
  jpeg[at + 1] = static_cast<char>(height);
  jpeg[at + 2] = static_cast<char>(width >> 8);
  jpeg[at + 3] = static_cast<char>(width);
  return jpeg;
}

class JpegFiles : public zvtest::ImageFiles {};

// Bytes rather than words, because a lossy result has to be compared channel by channel with a
// tolerance.
struct DecodedJpeg {
  bool ok = false;
  int width = -1;
  int height = -1;
  std::vector<uint8_t> bgra;
  std::string diagnostics;
};

DecodedJpeg LoadJpeg(const std::string& name) {
  DecodedJpeg d;
  // A non-null start shows whether a failing load really clears the pointer; with null, an
  // untouched pointer would pass too.
  unsigned char* pixels = reinterpret_cast<unsigned char*>(&d);  // must come back null on failure
  zvtest::DebugCapture capture;
  d.ok = QL51::EzJpegLoadImage(name.c_str(), &pixels, &d.width, &d.height);
  d.diagnostics = capture.Text();
  if (d.ok) {
    // Widening the first factor makes the whole product size_t arithmetic, so large pictures do
    // not overflow int.
    d.bgra.assign(pixels, pixels + static_cast<size_t>(d.width) * d.height * 4);
    QL51::EzJpegFreeImage(pixels);
  } else {
    EXPECT_EQ(pixels, nullptr);
  }
  return d;
}

// Largest difference between the decoded quadrants and their colours, and
// whether every alpha byte is 255. The pixels on either side of a quadrant
// border are left out: the library's chroma upsampling blends across them.
int LargestQuadrantError(const DecodedJpeg& d, bool* opaque) {
  int worst = 0;
  *opaque = true;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The indices assume a full 32 x 32 picture, so call this only after a successful load.
      const uint8_t* p = &d.bgra[(y * 32 + x) * 4];
      // Tested before the border pixels are skipped, so alpha is checked on all 1024 pixels.
      if (p[3] != 255) *opaque = false;
      if (x == 15 || x == 16 || y == 15 || y == 16) continue;
      // Decoded pixels are B, G, R and the table is R, G, B, so p[2 - c] pairs red with red when c
      // is 0.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[2 - c] - QuadrantAt(x, y)[c]));
    }
  }
  return worst;
}

TEST_F(JpegFiles, KnownPixelsDecodeToBgraWithinLoss) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const JpegSpec recipe = Quadrants(progressive);
    const DecodedJpeg d = LoadJpeg(Put("quadrants.jpg", EncodeWithLibjpeg(recipe)));
    ASSERT_TRUE(d.ok) << d.diagnostics;
    // An intact file must load without even a warning.
    EXPECT_EQ(d.diagnostics, "");
    ASSERT_EQ(d.width, 32);
    ASSERT_EQ(d.height, 32);
    bool opaque = false;
    // Flat areas at quality 95 stay within 6 levels; the save test, at quality 85, allows 8.
    EXPECT_LE(LargestQuadrantError(d, &opaque), 6);
    EXPECT_TRUE(opaque);
  }
}

TEST_F(JpegFiles, LargeProgressiveImagesFitTheDecodersWorkingMemory) {
  // 2048 x 2048 without chroma subsampling holds 24 MiB of coefficients.
  const int side = 2048;
  // JpegSpec has no field for sampling factors and would need all 12 MiB of samples in memory, so
  // this picture is encoded here, row by row.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = cinfo.image_height = side;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 50, TRUE);
  jpeg_simple_progression(&cinfo);
  // The defaults halve the chroma in both directions, which would leave 12 MiB of coefficients. At
  // full size it is 2048 * 2048 * 3 coefficients of 2 bytes, or 24 MiB. This must follow
  // jpeg_set_defaults, which sets the factors.
  for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(side * 3);
  for (int y = 0; y < side; ++y) {
    // Flat grey squares of 64 pixels keep the file small while the coefficient storage stays full
    // size. At pixel 200 of row 130, x is 600 for red: 600 / 3 / 64 * 16 is 48, plus 130 / 64,
    // which is 2, gives 50.
    for (int x = 0; x < side * 3; ++x) row[x] = static_cast<uint8_t>(x / 3 / 64 * 16 + y / 64);
    JSAMPROW rows = row.data();
    jpeg_write_scanlines(&cinfo, &rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);

  const DecodedJpeg d = LoadJpeg(Put("large.jpg", bytes));
  ASSERT_TRUE(d.ok) << d.diagnostics;
  // Only the size is compared; what matters here is that the decoder finishes at all.
  EXPECT_EQ(d.width, side);
  EXPECT_EQ(d.height, side);
}

TEST_F(JpegFiles, GreyImagesGiveEqualColourBytesAndFullAlpha) {
  JpegSpec recipe = {16, 8, 1, 95, false, {}};
  // Each row is the ramp 0, 16, up to 240.
  for (int i = 0; i < 16 * 8; ++i) recipe.samples.push_back(static_cast<uint8_t>(i % 16 * 16));
  const DecodedJpeg d = LoadJpeg(Put("grey.jpg", EncodeWithLibjpeg(recipe)));
  ASSERT_TRUE(d.ok) << d.diagnostics;
  for (size_t i = 0; i < recipe.samples.size(); ++i) {
    SCOPED_TRACE(i);
    // The three colour bytes must agree exactly, since they come from one grey sample; only their
    // distance from the source is subject to loss.
    EXPECT_EQ(d.bgra[i * 4], d.bgra[i * 4 + 1]);
    EXPECT_EQ(d.bgra[i * 4], d.bgra[i * 4 + 2]);
    EXPECT_NEAR(d.bgra[i * 4], recipe.samples[i], 8);
    EXPECT_EQ(d.bgra[i * 4 + 3], 255);
  }
}

TEST_F(JpegFiles, ArchiveMembersAndMemoryFilesDecodeLikeLooseFiles) {
  // Large enough that the source refills its buffer and skips data.
  const std::string bytes = EncodeWithLibjpeg(Noise(128, false));
  // Guards the premise: a shorter file could pass without exercising the refills this test is
  // about.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  const DecodedJpeg loose = LoadJpeg(Put("loose.jpg", bytes));
  ASSERT_TRUE(loose.ok);

  ASSERT_NO_FATAL_FAILURE(PutPackedAndInMemory(bytes, "packed.jpg", "memory.jpg"));
  for (const char* name : {"packed.jpg", "memory.jpg"}) {
    SCOPED_TRACE(name);
    const DecodedJpeg d = LoadJpeg(name);
    ASSERT_TRUE(d.ok) << d.diagnostics;
    // Exact equality is right even for a lossy format, because the same bytes go through the same
    // decoder.
    EXPECT_EQ(d.bgra, loose.bgra);
  }
}

TEST_F(JpegFiles, SavesWithAStrideReloadWithinLossAndMatchTheLibrarysEncoding) {
  // 32 pixels a row in rows of 160 bytes; the fourth byte of each pixel and
  // the padding hold junk that must not reach the file.
  const int width = 32, height = 32, stride = 160;
  std::vector<unsigned char> buffer(stride * height);
  // The reference picture is packed, without padding, and its fourth bytes stay 0. Files can only
  // match if the saver ignores both the padding and the junk.
  JpegSpec bgrx = {width, height, 4, 85, false, std::vector<uint8_t>(width * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride / 4; ++x) {
      unsigned char* p = &buffer[y * stride + x * 4];
      // Columns 32 to 39 are padding. QuadrantAt must not be asked for them: at x 32, y 16 its
      // index would be 4, past the table.
      const uint8_t* colour = x < width ? QuadrantAt(x, y) : kQuadrants[0];
      p[0] = colour[2];
      p[1] = colour[1];
      p[2] = colour[0];
      p[3] = static_cast<unsigned char>(x * 37 + y);
      if (x < width) std::memcpy(&bgrx.samples[(y * width + x) * 4], p, 3);
    }
  }
  zvtest::DebugCapture capture;
  const bool saved = QL51::EzJpegSaveImage("user:saved.jpg", 0.85f, width, height, stride, buffer.data());
  // Checked before the fatal assertion, so that a failed save also shows what it printed.
  EXPECT_EQ(capture.Text(), "");
  ASSERT_TRUE(saved);

  // Quality 0.85 is the library's quality 85 with baseline tables.
  EXPECT_TRUE(ReadFile(mDir.file("saved.jpg")) == EncodeWithLibjpeg(bgrx)) << "differs from libjpeg at quality 85";

  const DecodedJpeg d = LoadJpeg("user:saved.jpg");
  ASSERT_TRUE(d.ok) << d.diagnostics;
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  bool opaque = false;
  EXPECT_LE(LargestQuadrantError(d, &opaque), 8);
  EXPECT_TRUE(opaque);
}

TEST_F(JpegFiles, AFileLackingOnlyItsEndMarkerLoadsAfterAWarning) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::string whole = EncodeWithLibjpeg(Quadrants(progressive));
    // The last two bytes are the end marker, so every scan is still whole and the picture can be
    // complete despite the warning.
    const DecodedJpeg d = LoadJpeg(Put("noend.jpg", whole.substr(0, whole.size() - 2)));
    ASSERT_TRUE(d.ok) << d.diagnostics;
    EXPECT_NE(d.diagnostics.find("Premature end of JPEG file"), std::string::npos) << d.diagnostics;
    bool opaque = false;
    EXPECT_LE(LargestQuadrantError(d, &opaque), 6);
  }
}

TEST_F(JpegFiles, DamagedFilesFailWithADiagnosticAndNoBuffer) {
  const std::string baseline = EncodeWithLibjpeg(Noise(64, false));
  const std::string progressive = EncodeWithLibjpeg(Noise(64, true));
  // libjpeg accepts sides up to 65500, so the two oversized headers are valid to the library and
  // must be refused by the loader's own size check.
  const struct {
    const char* what;
    std::string bytes;
    const char* message;  // the library's, where it has one
  } cases[] = {
      {"empty", "", "Empty input file"},
      {"garbage", "this is not an image at all, only text", "Not a JPEG file"},
      {"start marker then garbage", baseline.substr(0, 2) + std::string(300, '\x5A'), ""},
      {"cut inside the tables", baseline.substr(0, 120), "Premature end of input file"},
      {"cut inside the image data", baseline.substr(0, baseline.size() / 2), "premature end of data segment"},
      {"progressive cut inside a scan", progressive.substr(0, progressive.size() / 2),
       "premature end of data segment"},
      // Right before the tables of the last scan: every scan read is whole.
      {"progressive cut between scans", progressive.substr(0, progressive.rfind("\xFF\xC4")),
       "Premature end of input file"},
      // 32768 * 32768 * 4 is 2^32: zero in 32-bit arithmetic.
      {"size that wraps 32 bits", JpegWithDimensions(baseline, 32768, 32768), "unusable image size"},
      {"absurd size", JpegWithDimensions(baseline, 65500, 65500), "unusable image size"},
      {"zero height", JpegWithDimensions(baseline, 64, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedJpeg d = LoadJpeg(Put("bad.jpg", c.bytes));
    EXPECT_FALSE(d.ok);
    // The loader's own line must name the file in every case, whatever the library reported.
    EXPECT_NE(d.diagnostics.find("ERROR: cannot load JPEG image \"user:bad.jpg\""), std::string::npos)
        << d.diagnostics;
    EXPECT_NE(d.diagnostics.find(c.message), std::string::npos) << d.diagnostics;
  }
}

TEST_F(JpegFiles, MissingFilesFailQuietly) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  zvtest::DebugCapture capture;
  EXPECT_FALSE(QL51::EzJpegLoadImage("user:missing.jpg", &pixels, &width, &height));
  // A null name counts as a missing file: false, and nothing printed.
  EXPECT_FALSE(QL51::EzJpegLoadImage(nullptr, &pixels, &width, &height));
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(pixels, nullptr);
  QL51::EzJpegFreeImage(nullptr);
}

TEST_F(JpegFiles, UnusableSavesFailAndLeaveTheFileAlone) {
  // The fixture runs the checks on whichever save function it is given, so the JPEG and PNG savers
  // are held to the same rules.
  ExpectUnusableSavesLeaveTheFileAlone(QL51::EzJpegSaveImage, 0.9f, "keep.jpg", "ERROR: cannot save JPEG image");
}

TEST_F(JpegFiles, ALibraryErrorWhileSavingIsReportedNotFatal) {
  // The library raises its write error on the short writes, which must come
  // back here as false.
  const std::string diagnostics = SaveToAFullDisk(QL51::EzJpegSaveImage);
  // The standard handler of libjpeg would end the process here. Both texts must arrive: the
  // library's reason and the saver's line naming the file.
  EXPECT_NE(diagnostics.find("Output file write error"), std::string::npos) << diagnostics;
  EXPECT_NE(diagnostics.find("ERROR: cannot save JPEG image \"user:full\""), std::string::npos) << diagnostics;
}

}  // namespace
