// The IMA4 source against a reference decoder written from the IMA ADPCM
// tables, on files our encoder made from noise, a clipping square wave and
// quiet tones, with odd packet counts; and the edge reads of the decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "zv/file.h"
#include "zv/ima4_data_source.h"

namespace {

using QL51::TIma4DataSource;

// The reference: every packet decoded from its own header, the classic
// shift-and-add reconstruction.
const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

uint64_t Be(const std::string& s, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Decodes the 'data' chunk of a mono IMA4 ".caf" into little-endian PCM,
// `packets` packets of it (as many as the file's packet count).
std::string ReferenceDecode(const std::string& caf, uint64_t packets) {
  size_t at = 8;
  std::string pcm;
  while (at + 12 <= caf.size()) {
    const std::string type = caf.substr(at, 4);
    const int64_t size = static_cast<int64_t>(Be(caf, at + 4, 8));
    at += 12;
    if (type != "data") {
      at += size;
      continue;
    }
    const size_t begin = at + 4;
    for (uint64_t p = 0; p < packets; ++p) {
      const size_t packet = begin + p * 34;
      const unsigned header = unsigned(Be(caf, packet, 2));
      int sample = int16_t(header & 0xFF80);
      int index = std::min<int>(header & 0x7F, 88);
      for (int n = 0; n < 64; ++n) {
        const unsigned byte = static_cast<unsigned char>(caf[packet + 2 + n / 2]);
        const int nibble = n % 2 ? byte >> 4 : byte & 15;
        const int step = kSteps[index];
        int delta = step >> 3;
        for (int bit = 0; bit < 3; ++bit) {
          if (nibble & (4 >> bit)) delta += step >> bit;
        }
        sample += (nibble & 8) ? -delta : delta;
        sample = std::max(-32768, std::min(32767, sample));
        index = std::max(0, std::min(88, index + kIndexShift[nibble & 7]));
        pcm.push_back(char(sample & 0xFF));
        pcm.push_back(char((sample >> 8) & 0xFF));
      }
    }
    break;
  }
  return pcm;
}

class Ima4Test : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mFolder.Entered()); }

  // Reads the whole source `chunk` bytes at a time.
  static std::string ReadAll(TIma4DataSource& source, unsigned chunk) {
    std::string out;
    std::vector<char> buffer(chunk);
    for (unsigned position = 0;;) {
      const unsigned got = source.Read(buffer.data(), position, chunk);
      out.append(buffer.data(), got);
      position += got;
      if (got < chunk) break;
    }
    return out;
  }

  zvtest::SoundFolder mFolder;
};

TEST_F(Ima4Test, DecodesBitExactInAnyReadSize) {
  struct Case {
    const char* file;
    uint64_t packets;
  };
  const Case cases[] = {
      {"noise_1p.caf", 1},     {"noise_7p.caf", 7},      {"noise_odd.caf", 334},
      {"square_loud.caf", 173}, {"tone440.caf", 345},    {"ramp_quiet.caf", 104},
  };
  for (const Case& c : cases) {
    mFolder.Copy(c.file);
    TIma4DataSource source;
    ASSERT_TRUE(source.InitFromFile(c.file, true)) << c.file;
    EXPECT_EQ(source.GetChannels(), 1u) << c.file;
    EXPECT_EQ(source.GetBitRate(), 22050u) << c.file;
    EXPECT_EQ(source.GetRawLength(), c.packets * 128) << c.file;
    const std::string expected = ReferenceDecode(zvtest::ReadFile(zvtest::SoundSample(c.file)), c.packets);
    ASSERT_EQ(expected.size(), c.packets * 128) << c.file;
    // The streaming buffer's size, one packet, and sizes that split packets.
    for (unsigned chunk : {131072u, 128u, 1000u, 62u}) {
      const std::string got = ReadAll(source, chunk);
      EXPECT_TRUE(got == expected) << c.file << " read " << chunk << " bytes at a time";
    }
  }
}

TEST_F(Ima4Test, ReadsWholePacketsForAnyRange) {
  mFolder.Copy("noise_7p.caf");
  TIma4DataSource source;
  ASSERT_TRUE(source.InitFromFile("noise_7p.caf", true));
  const std::string all = ReferenceDecode(zvtest::ReadFile(zvtest::SoundSample("noise_7p.caf")), 7);
  ASSERT_EQ(source.GetRawLength(), 896u);
  EXPECT_NEAR(source.GetSeconds(), 448 / 22050.0, 1e-9);

  struct Case {
    unsigned position, count, expected;
  };
  const Case cases[] = {
      {128, 256, 256},  // packets 1 and 2 only, from packet 1's header
      {0, 3, 3},        // one sample and the low byte of the next
      {100, 60, 60},    // unaligned: reaches into a second packet
      {70, 10, 10},
      {800, 500, 96},   // past the last packet: only what exists
      {896, 10, 0},
      {5000, 10, 0},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.count, 'x');
    const unsigned got = source.Read(buffer.data(), c.position, c.count);
    EXPECT_EQ(got, c.expected) << "at " << c.position;
    if (got) {
      EXPECT_EQ(std::string(buffer.data(), got), all.substr(c.position, got)) << "at " << c.position;
    }
  }
}

TEST_F(Ima4Test, FileThatCannotBeOpenedWritesOneLineAndGivesNoSource) {
  zvtest::DebugCapture capture;
  mFolder.Write("bad.caf", "not a caf file at all");
  TIma4DataSource::Register();
  EXPECT_FALSE(QL51::TSoundDataSourceFactory::Create("bad.caf", true));
  EXPECT_EQ(capture.Count("Error opening .ima4 file: bad.caf"), 1u) << capture.Text();
  EXPECT_FALSE(QL51::TSoundDataSourceFactory::Create("missing.caf", true));
  EXPECT_TRUE(capture.Contains("Error opening audio TFile : missing.caf")) << capture.Text();
}

}  // namespace
