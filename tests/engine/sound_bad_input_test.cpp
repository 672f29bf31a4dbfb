// Damaged sound files, one table: each gives a diagnostic line and either no
// voice or a voice that ends, never a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/debug_capture.h"
#include "support/sound_samples.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager.h"

namespace {

using QL51::TSound;

// Offsets of the IMA4 encoder's header fields (no 'pakt' chunk written
// before 'desc').
constexpr size_t kDescSize = 12;           // size of the 'desc' chunk
constexpr size_t kSampleRate = 20;         // in 'desc', a big-endian double
constexpr size_t kBytesPerPacket = 36;     // in 'desc'
constexpr size_t kChannels = 44;           // in 'desc'

std::string Patch32(std::string bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
  return bytes;
}

std::string PatchDouble(std::string bytes, size_t at, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes[at + i] = char(bits >> (56 - 8 * i));
  return bytes;
}

// The offset of the 'data' chunk header.
size_t DataChunk(const std::string& caf) { return caf.find("data"); }

TEST(SoundBadInputTest, DamagedFilesGiveALineAndNoVoiceOrOneThatEnds) {
  zvtest::SoundFolder folder;
  ASSERT_TRUE(folder.Entered());
  QL51::TOggDataSource::Register();
  QL51::TIma4DataSource::Register();
  const std::string ogg = zvtest::ReadFile(zvtest::SoundSample("tone1500_1s.ogg"));
  const std::string caf = zvtest::ReadFile(zvtest::SoundSample("tone440.caf"));
  ASSERT_FALSE(ogg.empty());
  ASSERT_FALSE(caf.empty());

  // Audio pages damaged in the middle: the headers still open.
  std::string scrambled = zvtest::ReadFile(zvtest::SoundSample("noise_3s.ogg"));
  const size_t middle = scrambled.size() / 2;
  for (size_t i = middle; i < middle + 200; ++i) scrambled[i] = char(scrambled[i] ^ 0x5A);
  // A file cut short: at half the first pages still play, at three tenths
  // none of them does.
  const std::string noise = zvtest::ReadFile(zvtest::SoundSample("noise_3s.ogg"));
  std::string lyingData = caf;
  lyingData = Patch32(lyingData, DataChunk(caf) + 8, 0x7FFFFFFF);
  std::string stereo = Patch32(Patch32(caf, kChannels, 2), kBytesPerPacket, 68);

  struct Case {
    const char* name;
    std::string bytes;
    const char* line;
  };
  const Case cases[] = {
      {"junk.ogg", "OggS but no stream follows", "OGG file could not be opened"},
      {"empty.ogg", "", "OGG file could not be opened"},
      {"headers_cut.ogg", ogg.substr(0, 120), "OGG file could not be opened"},
      {"scrambled.ogg", scrambled, "Damaged Ogg Vorbis data in scrambled.ogg"},
      {"half.ogg", noise.substr(0, noise.size() / 2),
       "Warning: Ogg Vorbis file half.ogg is cut short (its stream has no end); only its first 0.75 s play."},
      {"three_tenths.ogg", noise.substr(0, noise.size() * 3 / 10),
       "Warning: Ogg Vorbis file three_tenths.ogg is cut short (its stream has no end) before any of its sound; it "
       "plays silent."},
      {"cut_in_page.ogg", ogg.substr(0, ogg.size() - 10), "Ogg Vorbis file cut_in_page.ogg is cut short"},
      {"empty.caf", "", "Error opening .ima4 file: empty.caf"},
      {"cut.caf", caf.substr(0, caf.size() - 1000), "Error opening .ima4 file: cut.caf"},
      {"lying_data.caf", lyingData, "Error opening .ima4 file: lying_data.caf"},
      {"lying_desc.caf", Patch32(caf, kDescSize, 40), "Error opening .ima4 file: lying_desc.caf"},
      {"no_packets.caf", Patch32(caf, kBytesPerPacket, 0), "Error opening .ima4 file: no_packets.caf"},
      {"stereo.caf", stereo, "Only mono IMA4 sounds can be played: stereo.caf"},
      // Rates no unsigned integer holds, above and below.
      {"rate_1e10.caf", PatchDouble(caf, kSampleRate, 1e10), "Error opening .ima4 file: rate_1e10.caf"},
      {"rate_half.caf", PatchDouble(caf, kSampleRate, 0.5), "Error opening .ima4 file: rate_half.caf"},
  };
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    zvtest::DebugCapture capture;
    boost::shared_ptr<TSound> sound = TSound::Get(c.name, true);
    ASSERT_TRUE(sound) << c.name;
    boost::shared_ptr<QL51::TSoundInstance> voice = sound->Play(false, 0);
    if (voice) {
      // Played on the streaming thread; it must end by itself.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!voice->IsDonePlaying() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_TRUE(voice->IsDonePlaying()) << c.name;
    } else {
      EXPECT_TRUE(capture.Contains("TSound Loader: No valid sound file found: ")) << c.name << capture.Text();
    }
    EXPECT_TRUE(capture.Contains(c.line)) << c.name << "\n" << capture.Text();
  }
}

}  // namespace
