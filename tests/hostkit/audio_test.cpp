// The audio session's recorded state and test controls, and the ".caf"
// reader: chunks it reads, skips and rejects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/audio_file.h"
#include "hostkit/audio_session.h"

namespace {

using hostkit::AudioFile;
using hostkit::AudioSession;

// The session takes a plain function pointer that can capture nothing, so what Listener receives
// is kept in these two globals. The test clears the vector itself before it starts.
std::vector<uint32_t> gStates;
void* gUserData = nullptr;
void Listener(void* userData, uint32_t state) {
  gUserData = userData;
  gStates.push_back(state);
}

TEST(AudioSessionTest, RecordsStateRaisesInterruptionsAndRefusesActivationOnRequest) {
  AudioSession::Reset();
  gStates.clear();
  AudioSession::RaiseInterruption(AudioSession::kBeginInterruption);  // no listener yet
  EXPECT_TRUE(gStates.empty());

  int token = 0;
  EXPECT_EQ(AudioSession::Initialize(&Listener, &token), 0);
  EXPECT_EQ(AudioSession::SetCategory(AudioSession::kCategoryAmbientSound), 0);
  EXPECT_EQ(AudioSession::Category(), 0x616D6269u);
  EXPECT_EQ(AudioSession::SetActive(true), 0);
  EXPECT_TRUE(AudioSession::IsActive());

  AudioSession::RaiseInterruption(AudioSession::kBeginInterruption);
  AudioSession::RaiseInterruption(AudioSession::kEndInterruption);
  // One entry for each raise, in order: the begin arrives as 1 and the end as 0. The earlier
  // raise, made without a listener, is not delivered late.
  EXPECT_EQ(gStates, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(gUserData, &token);

  AudioSession::SetActive(false);
  // Only the next two activations are refused; the third goes through without another call here.
  AudioSession::FailActivations(2);
  EXPECT_EQ(AudioSession::SetActive(true), AudioSession::kCannotActivate);
  EXPECT_EQ(AudioSession::SetActive(true), AudioSession::kCannotActivate);
  EXPECT_FALSE(AudioSession::IsActive());
  EXPECT_EQ(AudioSession::SetActive(true), 0);
  EXPECT_TRUE(AudioSession::IsActive());
  // Refused attempts count too: one success at the start, two refusals and the last success make
  // 4. SetActive(false) adds nothing.
  EXPECT_EQ(AudioSession::ActivationAttempts(), 4);
  // The session's state is static and outlives this test, so it is put back for whatever runs next
  // in the process.
  AudioSession::Reset();
}

// A ".caf" file in memory, built chunk by chunk.
struct CafBytes {
  // The length is given because the literal holds zero bytes; without it the string would end
  // after "caff". Bytes 4 and 5 are the version, 6 and 7 the flags.
  std::string bytes = std::string("caff\x00\x01\x00\x00", 8);

  // Big-endian, highest byte first, as the format wants: 34 becomes 00 00 00 22.
  void Be32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(char(v >> s));
  }
  void Be64(uint64_t v) {
    Be32(uint32_t(v >> 32));
    Be32(uint32_t(v));
  }
  // Writes only the 12-byte header, four of type and eight of size. The size is not compared with
  // what follows, so a test can declare a wrong one; it is signed because -1 has a meaning for
  // data.
  void Chunk(const char* type, int64_t size) {
    bytes.append(type, 4);
    Be64(uint64_t(size));
  }
  // The body must add up to the declared 32: eight bytes of sample rate and six fields of four.
  // The rate goes out as the bit pattern of the double, copied with memcpy so that its bytes can
  // be put in big-endian order.
  void Desc(double rate, uint32_t bytesPerPacket, uint32_t framesPerPacket, uint32_t channels) {
    Chunk("desc", 32);
    uint64_t bits;
    std::memcpy(&bits, &rate, 8);
    Be64(bits);
    bytes += "ima4";
    Be32(0);
    Be32(bytesPerPacket);
    Be32(framesPerPacket);
    Be32(channels);
    Be32(0);
  }
  // Two counts of eight bytes and two of four make the 24. The frame count stands apart from the
  // packet count, so it can end inside the last packet.
  void Pakt(uint64_t packets, uint64_t frames) {
    Chunk("pakt", 24);
    Be64(packets);
    Be64(frames);
    Be32(0);
    Be32(0);
  }
  // `packets` packets whose bytes are their packet number.
  void Data(unsigned packets, int64_t declared = -2) {
    // -2 stands for "the true size", since -1 is itself a size that a file may declare. The 4 is
    // the edit count written before the packets: Data(5) declares 5 * 34 + 4 = 174.
    Chunk("data", declared == -2 ? int64_t(packets) * 34 + 4 : declared);
    Be32(0);
    for (unsigned p = 0; p < packets; ++p) bytes += std::string(34, char(p));
  }
};

// A read that crosses the end is shortened and still succeeds: 4 bytes asked at position 8 of 10
// give 2. Starting exactly at the end gives 0 bytes and status 0; only a position beyond it or
// below zero fails.
int Read(void* client, int64_t position, uint32_t count, void* buffer, uint32_t* actual) {
  const std::string& bytes = *static_cast<const std::string*>(client);
  *actual = 0;
  if (position < 0 || uint64_t(position) > bytes.size()) return -1;
  *actual = uint32_t(std::min<uint64_t>(count, bytes.size() - uint64_t(position)));
  std::memcpy(buffer, bytes.data() + position, *actual);
  return 0;
}

int64_t Size(void* client) { return int64_t(static_cast<const std::string*>(client)->size()); }

// The string itself is the callbacks' client pointer, so it has to outlive the opened file, which
// reads through it.
int Open(std::string* bytes, std::unique_ptr<AudioFile>* file) {
  return AudioFile::OpenWithCallbacks(bytes, &Read, &Size, AudioFile::kCafType, file);
}

TEST(AudioFileTest, ReadsFormatPacketsAndDuration) {
  struct Case {
    const char* name;
    CafBytes caf;
    uint64_t packets;
    double seconds;
  };
  std::vector<Case> cases(4);
  cases[0].name = "plain";
  cases[0].caf.Desc(22050, 34, 64, 1);
  cases[0].caf.Data(5);
  cases[0].packets = 5;
  cases[0].seconds = 5 * 64 / 22050.0;
  cases[1].name = "pakt gives the frames, other chunks skipped";
  cases[1].caf.Desc(22050, 34, 64, 1);
  // The table disagrees with the data on purpose: it says 3 packets where 4 follow, and 150 frames
  // where 3 full packets would hold 192. Both answers must come from the table.
  cases[1].caf.Pakt(3, 150);
  // An odd size, with the next chunk starting right after its three bytes: chunks are not padded.
  cases[1].caf.Chunk("free", 3);
  cases[1].caf.bytes += "abc";
  cases[1].caf.Data(4);
  cases[1].packets = 3;
  cases[1].seconds = 150 / 22050.0;
  cases[2].name = "data size -1 runs to the end, partial packet dropped";
  cases[2].caf.Desc(11025, 34, 64, 1);
  // After the edit count come 6 * 34 + 3 = 207 bytes, which hold 6 whole packets; the 3 left over
  // must not count as a seventh.
  cases[2].caf.Data(6, -1);
  cases[2].caf.bytes += "xyz";
  cases[2].packets = 6;
  cases[2].seconds = 6 * 64 / 11025.0;
  cases[3].name = "empty data";
  cases[3].caf.Desc(22050, 34, 64, 1);
  cases[3].caf.Data(0);
  cases[3].packets = 0;
  cases[3].seconds = 0;
  for (Case& c : cases) {
    std::unique_ptr<AudioFile> file;
    ASSERT_EQ(Open(&c.caf.bytes, &file), 0) << c.name;
    EXPECT_EQ(file->AudioDataPacketCount(), c.packets) << c.name;
    EXPECT_DOUBLE_EQ(file->EstimatedDuration(), c.seconds) << c.name;
    EXPECT_EQ(file->DataFormat().bytesPerPacket, 34u) << c.name;
    EXPECT_EQ(file->DataFormat().formatId, AudioFile::kIma4Format) << c.name;
  }

  // Reads return the packets actually there.
  CafBytes caf;
  caf.Desc(22050, 34, 64, 1);
  caf.Data(5);
  std::unique_ptr<AudioFile> file;
  ASSERT_EQ(Open(&caf.bytes, &file), 0);
  std::vector<unsigned char> buffer(34 * 8);
  // The count goes in as the packets wanted and comes back as the packets read. From packet 3 of 5
  // only 3 and 4 are left, so 8 becomes 2, and byte 34 is the first of packet 4.
  uint32_t count = 8;
  EXPECT_EQ(file->ReadPackets(3, &count, buffer.data()), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(buffer[34], 4);
  count = 1;
  // Starting right after the last packet is the end of the file, not an error.
  EXPECT_EQ(file->ReadPackets(5, &count, buffer.data()), 0);
  EXPECT_EQ(count, 0u);
}

TEST(AudioFileTest, DamagedFilesGiveANonZeroStatus) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  auto add = [&](const char* name, const CafBytes& caf) { cases.push_back({name, caf.bytes}); };
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    caf.Data(3);
    std::string good = caf.bytes;
    cases.push_back({"truncated inside data", good.substr(0, good.size() - 10)});
    // File header 8, desc header 12 and desc body 32 are whole; then only 5 of the data header's
    // 12 bytes remain.
    cases.push_back({"truncated inside a chunk header", good.substr(0, 8 + 12 + 32 + 5)});
    cases.push_back({"only the file header", good.substr(0, 8)});
    cases.push_back({"empty", ""});
    std::string magic = good;
    magic[0] = 'C';
    cases.push_back({"wrong magic", magic});
    std::string version = good;
    // Byte 5 is the low byte of the big-endian version, so this makes it 2.
    version[5] = 2;
    cases.push_back({"wrong version", version});
  }
  {
    CafBytes caf;
    caf.Data(3);
    add("data before desc", caf);
  }
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    add("no data chunk", caf);
  }
  {
    CafBytes caf;
    // The body really has 31 bytes, so the chunks after it still line up and only the short size
    // can be the reason.
    caf.Chunk("desc", 31);
    caf.bytes += std::string(31, '\0');
    caf.Data(1);
    add("short desc", caf);
  }
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    // Three packets and the edit count take 106 bytes, far fewer than declared.
    caf.Data(3, 1000);
    add("data size beyond the file", caf);
  }
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    caf.Chunk("free", int64_t(1) << 62);
    caf.Data(1);
    add("huge chunk size", caf);
  }
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    // Adding a negative size would move the reader backwards. Only the data chunk may use -1.
    caf.Chunk("free", -5);
    caf.Data(1);
    add("negative chunk size", caf);
  }
  {
    CafBytes caf;
    caf.Desc(22050, 34, 64, 1);
    // Room for the packet count alone, where the table's fixed part needs 24 bytes.
    caf.Chunk("pakt", 8);
    caf.bytes += std::string(8, '\0');
    caf.Data(1);
    add("short pakt", caf);
  }
  // Each row spoils one field of the format the other tests open without error. A zero rate or
  // packet size would otherwise end up as a divisor for the duration or the packet count.
  for (auto [rate, bpp, fpp, channels] : std::vector<std::tuple<double, uint32_t, uint32_t, uint32_t>>{
           {0, 34, 64, 1}, {-1, 34, 64, 1}, {22050, 0, 64, 1}, {22050, 34, 0, 1}, {22050, 34, 64, 0}}) {
    CafBytes caf;
    caf.Desc(rate, bpp, fpp, channels);
    caf.Data(1);
    add("impossible format", caf);
  }
  for (Case& c : cases) {
    std::unique_ptr<AudioFile> file;
    EXPECT_NE(Open(&c.bytes, &file), 0) << c.name;
    EXPECT_FALSE(file) << c.name;
  }
  CafBytes caf;
  caf.Desc(22050, 34, 64, 1);
  caf.Data(1);
  std::unique_ptr<AudioFile> file;
  // The bytes are a good file, so the refusal comes from the type asked for.
  EXPECT_NE(AudioFile::OpenWithCallbacks(&caf.bytes, &Read, &Size, 0x57415645 /* 'WAVE' */, &file), 0);
}

}  // namespace
