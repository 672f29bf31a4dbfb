// Data sources: the factory's choice by extension, Ogg sources streamed,
// held compressed or decoded whole, and the spooler's fills, loops and ends.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "zv/config.h"
#include "zv/ima4_data_source.h"
#include "zv/mem_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/platform.h"
#include "zv/sound_spooler.h"

namespace {

using QL51::TSoundDataSource;
using QL51::TSoundDataSourceFactory;
using QL51::TSoundSpooler;

// Checks how a sound name becomes a data source and how its bytes reach a playback buffer. The
// fixture enters a scratch folder and registers the Ogg and IMA4 sources, so the factory can be
// asked for files copied or written there. What a source delivers is compared with a separate
// decoding by vorbisfile, while the spooler is driven by CountingSource, whose bytes can be worked
// out from their position. Sources are read by explicit position; the spooler is what remembers
// how far playback has come.
class DataSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.Entered());
    QL51::TOggDataSource::Register();
    QL51::TIma4DataSource::Register();
  }
  // The setting outlives the fixture, so it is put back here; otherwise a forced decode would
  // carry over into later tests.
  void TearDown() override { QL51::TPlatform::SetConfig(QL51::TPlatform::kKeepOGGUncompressed, ""); }

  zvtest::SoundFolder mFolder;
};

// Every byte of the file decoded with a plain vorbisfile loop.
std::string DecodeWithVorbisfile(const std::string& path) {
  OggVorbis_File vf;
  std::string pcm;
  // A file that does not open gives an empty string, which the length comparison in the caller
  // would show.
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  char buffer[4096];
  int section = 0;
  // Zero marks the end and a negative value an error; both stop the loop. The arguments to ov_read
  // ask for little-endian, signed 16-bit samples.
  long got;
  while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) pcm.append(buffer, size_t(got));
  ov_clear(&vf);
  return pcm;
}

// Only a short read ends the loop, so a source whose length is a multiple of the chunk is asked
// once more and must answer 0: 2000 bytes in chunks of 1000 take three reads. The chunk must be
// above 0, or no read could be short.
std::string ReadAll(TSoundDataSource& source, unsigned chunk) {
  std::string out;
  std::vector<char> buffer(chunk);
  for (unsigned position = 0;;) {
    const unsigned got = source.Read(buffer.data(), position, chunk);
    out.append(buffer.data(), got);
    position += got;
    if (got < chunk) return out;
  }
}

TEST_F(DataSourceTest, FactoryFindsFilesInExtensionOrder) {
  EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile("door"), QL51::str());
  mFolder.Copy("tone1500_1s.ogg", "door.ogg");
  EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile("door"), QL51::str("door.ogg"));
  // Without an extension the Ogg source opens door.ogg after door fails.
  boost::shared_ptr<TSoundDataSource> ogg = TSoundDataSourceFactory::Create("door", true);
  ASSERT_TRUE(ogg);
  EXPECT_TRUE(dynamic_cast<QL51::TOggDataSource*>(ogg.get()));
  mFolder.Copy("tone440.caf", "door.caf");
  // With both files present the .caf is found before the .ogg; a name that carries its extension
  // is taken as it is.
  EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile("door"), QL51::str("door.caf"));
  EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile("door.ogg"), QL51::str("door.ogg"));
  // An extension given in the name is not swapped for another, though door.ogg and door.caf both
  // exist.
  EXPECT_FALSE(TSoundDataSourceFactory::Create("door.wav", true));
}

TEST_F(DataSourceTest, OggSourcesDeliverWhatVorbisfileDecodesInEveryForm) {
  mFolder.Copy("tone500_1500ms.ogg");
  mFolder.Copy("tone1000_3s.ogg");
  mFolder.Copy("tone700_stereo_3s.ogg");
  struct Case {
    const char* file;
    bool streaming;
    bool keepUncompressed;
    bool expectMemory;
    unsigned channels;
    unsigned rate;
  };
  const Case cases[] = {
      {"tone500_1500ms.ogg", false, false, true, 1, 22050},  // short, in memory: decoded whole
      {"tone500_1500ms.ogg", true, false, false, 1, 22050},  // streamed
      {"tone1000_3s.ogg", false, false, false, 1, 22050},    // long: stays compressed in memory
      {"tone1000_3s.ogg", false, true, true, 1, 22050},      // unless asked to decode
      {"tone700_stereo_3s.ogg", true, false, false, 2, 44100},
  };
  for (const Case& c : cases) {
    // Set before Create, because the choice between decoding whole and staying compressed shows in
    // the type of source it returns.
    QL51::TPlatform::SetConfig(QL51::TPlatform::kKeepOGGUncompressed, c.keepUncompressed ? "1" : "");
    boost::shared_ptr<TSoundDataSource> source = TSoundDataSourceFactory::Create(c.file, c.streaming);
    ASSERT_TRUE(source) << c.file;
    EXPECT_EQ(dynamic_cast<QL51::TMemDataSource*>(source.get()) != nullptr, c.expectMemory) << c.file;
    EXPECT_EQ(source->GetChannels(), c.channels) << c.file;
    // GetBitRate gives samples per second, not bits.
    EXPECT_EQ(source->GetBitRate(), c.rate) << c.file;
    const std::string expected = DecodeWithVorbisfile(zvtest::SoundSample(c.file));
    EXPECT_EQ(source->GetRawLength(), expected.size()) << c.file;
    // Two bytes for each sample of each channel: the stereo file runs at 2 * 2 * 44100 = 176400
    // bytes a second.
    EXPECT_NEAR(source->GetSeconds(), double(expected.size()) / (2 * c.channels * c.rate), 1e-6) << c.file;
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole sound.
    EXPECT_TRUE(ReadAll(*source, 131072) == expected) << c.file;
    // Reads out of order seek; the bytes are the same.
    std::vector<char> buffer(1000);
    // ReadAll has just run to the end, so this read has to go back. 20000 divides by 4, so it
    // starts on a whole frame in stereo too.
    ASSERT_EQ(source->Read(buffer.data(), 20000, 1000), 1000u) << c.file;
    EXPECT_EQ(std::string(buffer.data(), 1000), expected.substr(20000, 1000)) << c.file;
  }
}

// A source of `length` bytes counting up from 1, or delivering nothing.
class CountingSource : public TSoundDataSource {
 public:
  CountingSource(unsigned length, bool delivers) : mLength(length), mDelivers(delivers) {}
  unsigned Read(void* destination, unsigned position, unsigned count) override {
    ++mReads;
    // Testing the position first also keeps the unsigned subtraction below from wrapping round.
    if (!mDelivers || position >= mLength) return 0;
    if (count > mLength - position) count = mLength - position;
    // Values run from 1 to 250, so a delivered byte is never mistaken for the zeros of silence.
    for (unsigned i = 0; i < count; ++i) static_cast<unsigned char*>(destination)[i] = (position + i) % 250 + 1;
    return count;
  }
  uint64_t GetRawLength() override { return mLength; }
  unsigned GetBitRate() override { return 22050; }
  unsigned GetChannels() override { return 1; }
  double GetSeconds() override { return mLength / 44100.0; }
  unsigned mReads = 0;

 private:
  unsigned mLength;
  bool mDelivers;
};

TEST_F(DataSourceTest, SpoolerFillsLoopsAndEnds) {
  boost::shared_ptr<CountingSource> source(new CountingSource(600, true));
  // Filled with a value other than 0, so zeros after the fill must have been written by the
  // spooler.
  std::vector<unsigned char> buffer(1000, 0xEE);
  unsigned written = 0;

  TSoundSpooler once(source, boost::shared_ptr<QL51::TSound>());
  // False says that the data has ended. Only the 600 source bytes count as written, though the
  // other 400 are cleared to silence.
  EXPECT_FALSE(once.StreamToBuffer(1000, buffer.data(), &written, false));
  EXPECT_EQ(written, 600u);
  EXPECT_EQ(buffer[599], 600 % 250);
  EXPECT_EQ(buffer[600], 0);
  EXPECT_EQ(buffer[999], 0);

  TSoundSpooler looping(source, boost::shared_ptr<QL51::TSound>());
  EXPECT_TRUE(looping.StreamToBuffer(1000, buffer.data(), &written, true));
  EXPECT_EQ(written, 1000u);
  EXPECT_EQ(buffer[600], 1);  // from the start again
  // The fill took 600 bytes and then 400 from the start again, and the position is kept within the
  // source.
  EXPECT_EQ(looping.GetPosition(), 400u);
  looping.SetPosition(0);
  EXPECT_EQ(looping.GetPosition(), 0u);
  EXPECT_NEAR(looping.GetLength(), 600 / 44100.0, 1e-6);

  // A looping source that has nothing to give ends the fill instead of
  // spinning for ever.
  for (unsigned length : {0u, 600u}) {
    // A length of 600 with nothing delivered is a source that promises data and fails to give it.
    boost::shared_ptr<CountingSource> empty(new CountingSource(length, false));
    TSoundSpooler spooler(empty, boost::shared_ptr<QL51::TSound>());
    EXPECT_FALSE(spooler.StreamToBuffer(1000, buffer.data(), &written, true)) << length;
    EXPECT_EQ(written, 0u);
    EXPECT_LE(empty->mReads, 1u);
  }
}

TEST_F(DataSourceTest, DamagedOggWritesOneLineAndGivesNoSource) {
  zvtest::DebugCapture capture;
  const std::string good = zvtest::ReadFile(zvtest::SoundSample("tone1000_3s.ogg"));
  mFolder.Write("junk.ogg", "this is no ogg vorbis stream at all");
  mFolder.Write("cut.ogg", good.substr(0, 100));
  for (const char* name : {"junk.ogg", "cut.ogg"}) {
    for (bool streaming : {true, false}) {
      // Cleared for each name and mode, so the count of 1 belongs to a single attempt.
      capture.Clear();
      EXPECT_FALSE(TSoundDataSourceFactory::Create(name, streaming)) << name;
      EXPECT_EQ(capture.Count("OGG file could not be opened"), 1u) << name << capture.Text();
    }
  }
}

}  // namespace
