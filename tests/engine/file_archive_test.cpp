// Packed archives: the writer against the engine's reader, reading members as
// windows of the archive, and damaged archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "support/virtual_files.h"
#include "zv/file.h"
#include "zv/flat_file.h"
#include "zv/flat_file_writer.h"

using QL51::TFile;
using QL51::TFlatFileMember;
using zvtest::Contents;
using zvtest::WriteFile;

namespace {

// Uses EXPECT because an ASSERT can only stand in a function returning void. A failed build
// therefore marks the test as failed but lets it run on.
std::string PackZvp(const std::vector<TFlatFileMember>& members) {
  std::string archive;
  std::string error;
  EXPECT_TRUE(QL51::BuildFlatFile(members, &archive, &error)) << error;
  return archive;
}

// A scratch working folder; archives go into its folder "packs", which the
// tests scan.
class Archives : public testing::Test {
 protected:
  // Entering the scratch folder makes relative paths such as "packs/a.zvp" land there. The file
  // system is shut down before and after each test, so that archives scanned by one are not still
  // known to the next.
  void SetUp() override {
    ASSERT_TRUE(mWorkingDir.Enter(mDir.path()));
    mkdir("packs", 0777);
    TFile::ShutDownFileSystem();
  }
  void TearDown() override { TFile::ShutDownFileSystem(); }
  // The second argument is the prefix archives are named through: empty gives "::packs/round.zvp",
  // while "user:" gives "user:extra.zvp".
  void Scan() { TFile::ScanFolderForResources("packs", ""); }

  zvtest::TempDir mDir;
  zvtest::WorkingDir mWorkingDir;
};

TEST_F(Archives, WriterRoundTripsThroughTheReader) {
  // All 256 byte values, zero and line ends among them, so a reader that stopped at a zero or
  // converted line ends would be noticed.
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  const std::vector<TFlatFileMember> members = {
      {"empty.bin", ""},
      {"Folder/Sub/Bytes.BIN", everyByte},
      {std::string(255, 'n'), "longest name"},
      {"text.txt", "line one\nline two"},
  };
  WriteFile("packs/round.zvp", PackZvp(members));
  Scan();
  // An empty member is present and reads as "", which differs from the "<missing>" of one that
  // cannot be opened. The lines below also ask in lower case for a name packed in mixed case.
  EXPECT_EQ(Contents("empty.bin"), "");
  EXPECT_EQ(Contents("folder/sub/bytes.bin"), everyByte);
  EXPECT_EQ(Contents(std::string(255, 'n').c_str()), "longest name");
  EXPECT_EQ(Contents("text.txt"), "line one\nline two");
  EXPECT_STREQ(TFile::Source("text.txt").get_utf8(), "::packs/round.zvp");

  std::string archive;
  std::string error;
  // A name's length is stored in one byte, so 255 is the longest that fits. Both this name and the
  // empty one are refused when building.
  EXPECT_FALSE(QL51::BuildFlatFile({{std::string(256, 'n'), ""}}, &archive, &error));
  EXPECT_FALSE(QL51::BuildFlatFile({{"", "x"}}, &archive, &error));
}

TEST_F(Archives, PackerToolRoundTrips) {
  const std::string tool = zvtest::BinaryDir() + "/tools/zvpack";
  // The tool runs as a program of its own, so a build without it skips this test instead of
  // failing it.
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "zvpack not built";
  mkdir("source", 0777);
  mkdir("source/Scripts", 0777);
  WriteFile("source/Scripts/Main.lua", "print('packed')");
  WriteFile("source/a.txt", "first");
  ASSERT_EQ(std::system((tool + " packs/tool.zvp source").c_str()), 0);
  Scan();
  EXPECT_EQ(Contents("scripts/main.lua"), "print('packed')");
  EXPECT_EQ(Contents("a.txt"), "first");
  const std::string listing = mDir.file("listing.txt");
  ASSERT_EQ(std::system((tool + " --list packs/tool.zvp > " + listing).c_str()), 0);
  // Names are relative to the packed folder and in lower case, each followed by a tab and its size
  // in bytes: print('packed') is 15.
  EXPECT_EQ(zvtest::ReadFile(listing), "a.txt\t5\nscripts/main.lua\t15\n");
}

TEST_F(Archives, MemberIsAWindowOfTheArchive) {
  // The neighbours hold letters only, so a read that slips over either edge of "ten.bin" shows at
  // once.
  WriteFile("packs/window.zvp", PackZvp({{"before.bin", "BBBB"}, {"ten.bin", "0123456789"}, {"after.bin", "AAAA"}}));
  Scan();
  TFile member;
  ASSERT_TRUE(member.Open("ten.bin", QL51::eFileModeRead));
  char buffer[16] = {};
  EXPECT_EQ(member.Read(buffer, 10), 10u);
  // Reading exactly the ten bytes does not yet count as the end; the next read, which finds
  // nothing left, does.
  EXPECT_FALSE(member.AtEOF());
  EXPECT_EQ(member.Read(buffer, 1), 0u);  // never crosses into the next member
  EXPECT_TRUE(member.AtEOF());

  member.Seek(0, QL51::eFileSeekStart);
  EXPECT_EQ(member.Read(buffer, 15), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_TRUE(member.AtEOF());

  // A seek past the end is held at the size, 20 becoming 10, and counts as the end. A seek back
  // inside clears that.
  member.Seek(20, QL51::eFileSeekStart);
  EXPECT_EQ(member.Tell(), 10);
  EXPECT_TRUE(member.AtEOF());
  member.Seek(5, QL51::eFileSeekStart);
  EXPECT_FALSE(member.AtEOF());
  EXPECT_EQ(member.Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "56");
  // The position stays where the last read left it, 5 + 2 = 7.
  member.Seek(-3, QL51::eFileSeekStart);  // before the start: stays
  EXPECT_EQ(member.Tell(), 7);

  member.Seek(0, QL51::eFileSeekStart);
  member.Unget();  // at the start: nothing
  EXPECT_EQ(member.Tell(), 0);
  EXPECT_EQ(member.Size(), 10u);
}

TEST_F(Archives, LaterArchivesOfAFolderReplaceEarlierOnes) {
  WriteFile("packs/a.zvp", PackZvp({{"same.txt", "from a"}}));
  WriteFile("packs/b.zvp", PackZvp({}));  // takes a number, adds nothing
  WriteFile("packs/c.zvp", PackZvp({{"same.txt", "from c"}, {"only-c.txt", "c"}}));
  WriteFile("packs/notes.txt", "not an archive");
  Scan();
  EXPECT_EQ(Contents("same.txt"), "from c");
  EXPECT_STREQ(TFile::Source("only-c.txt").get_utf8(), "::packs/c.zvp");
  // No archive has the number 999999, so there is no source, the open fails, and reading the
  // unopened file gives 0 bytes.
  EXPECT_STREQ(QL51::TFlatFile::Source("@999999:0,1").get_utf8(), "");
  QL51::TFlatFile bogus;
  EXPECT_FALSE(bogus.Open("@999999:0,1", QL51::eFileModeRead));
  char byte;
  EXPECT_EQ(bogus.Read(&byte, 1), 0u);
}

// An archive laid out by hand, so that its index can say anything.
struct RawEntry {
  std::string name;
  uint32_t offset;
  uint32_t length;
};

// Shifting makes the result independent of the machine's byte order, lowest byte first: 0x7fffffff
// becomes FF FF FF 7F.
std::string Le32(uint32_t value) {
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
  return out;
}

// `count` is written as given and need not match `entries`. An entry is a length byte, the name,
// offset and length, so an 8-letter name takes 1 + 8 + 4 + 4 = 17 bytes, and with two of them the
// data starts at 8 + 2 * 17 = 42.
std::string Raw(uint32_t count, const std::vector<RawEntry>& entries, const std::string& tail) {
  std::string out = "ZVPK" + Le32(count);
  for (const RawEntry& e : entries) out += static_cast<char>(e.name.size()) + e.name + Le32(e.offset) + Le32(e.length);
  return out + tail;
}

// "good.txt" and "last.txt", 9 bytes each, data from offset 42 on.
std::string Sound() { return PackZvp({{"good.txt", "good data"}, {"last.txt", "last data"}}); }

struct Damage {
  // Also becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // A function, so that the archive is built while its test runs and not when the table is
  // initialised.
  std::function<std::string()> bytes;
  const char* good;  // what "good.txt" reads
  const char* last;  // what "last.txt" reads
  // Text the log must contain; empty means that nothing may be logged.
  const char* diagnostic;
};

// The cuts follow the layout. 8 + 17 + 5 keeps the first entry and five bytes of the second, but
// no data, so both members are missing. 55 keeps "good data" (42 to 50) and four bytes of "last
// data". In the wrapping case 0xfffffff0 + 0x20 is 0x10 in 32 bits, which would seem to lie inside
// the file.
const Damage kDamages[] = {
    {"CutInTheMagic", [] { return std::string("ZVP"); }, "<missing>", "<missing>", "not a packed archive"},
    {"CutInTheCount", [] { return Sound().substr(0, 6); }, "<missing>", "<missing>", "truncated before its entry count"},
    {"CutInTheIndex", [] { return Sound().substr(0, 8 + 17 + 5); }, "<missing>", "<missing>", "index truncated after 1 of 2"},
    {"CutInTheLastMember", [] { return Sound().substr(0, 55); }, "good data", "<missing>",
     "member \"last.txt\" lies past the end"},
    {"OffsetPastTheEnd",
     [] { return Raw(2, {{"good.txt", 1000, 9}, {"last.txt", 51, 9}}, "good datalast data"); }, "<missing>",
     "last data", "member \"good.txt\" lies past the end"},
    {"RangeWrapsAround32Bits",
     [] { return Raw(2, {{"good.txt", 0xfffffff0u, 0x20}, {"last.txt", 51, 9}}, "good datalast data"); },
     "<missing>", "last data", "member \"good.txt\" lies past the end"},
    {"CountBeyondTheEntries",
     [] {
       std::string bytes = Sound();
       // Bytes 4 to 7 hold the count. After the two real entries the data is taken for a third:
       // its 'g' asks for a name of 103 bytes where 17 are left, so indexing stops and keeps what
       // it has.
       bytes.replace(4, 4, Le32(0x7fffffff));
       return bytes;
     },
     "good data", "last data", "index truncated after 2 of 2147483647"},
    {"NegativeCount",
     [] {
       std::string bytes = Sound();
       // Read as a signed number this is -1: the archive yields no members, and nothing is logged.
       bytes.replace(4, 4, Le32(0xffffffffu));
       return bytes;
     },
     "<missing>", "<missing>", ""},
    {"NamelessEntry", [] { return Raw(2, {{"", 34, 4}, {"last.txt", 38, 9}}, "xxxxlast data"); }, "<missing>",
     "last data", "entry 0 has no usable name"},
    {"NameWithAZeroByte",
     [] { return Raw(2, {{std::string("go\0d.txt", 8), 42, 9}, {"last.txt", 51, 9}}, "good datalast data"); },
     "<missing>", "last data", "entry 0 has no usable name"},
};

class DamagedArchives : public Archives, public testing::WithParamInterface<Damage> {};

// GoogleTest finds this by its argument type and shows the case name in messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

TEST_P(DamagedArchives, ReportAndKeepOnlyWholeMembers) {
  const Damage& d = GetParam();
  WriteFile("packs/damaged.zvp", d.bytes());
  zvtest::DebugCapture capture;
  Scan();
  const std::string good = Contents("good.txt");
  const std::string last = Contents("last.txt");
  // Taken after both reads, so that it holds what opening the members logs as well as what the
  // scan does.
  const std::string log = capture.Text();
  EXPECT_EQ(good, d.good);
  EXPECT_EQ(last, d.last);
  if (*d.diagnostic) {
    EXPECT_NE(log.find(d.diagnostic), std::string::npos) << log;
  } else {
    EXPECT_EQ(log, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedArchives, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(Archives, ArchiveCutAfterIndexingFailsOpensAndShortensReads) {
  // Larger than a stream buffer, so that the cut is not hidden by bytes
  // buffered before it.
  std::string big(40000, '\0');
  // A pattern repeating every 26 bytes shows data read from a wrong place: offset 20000 must hold
  // 'g', as 20000 % 26 is 6.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  const std::string archive = PackZvp({{"good.txt", "good data"}, {"big.bin", big}});
  // "big.bin" was packed last, so its data is the final 40000 bytes of the archive.
  const size_t bigStart = archive.size() - big.size();
  WriteFile("packs/shrinks.zvp", archive);
  Scan();
  TFile open;
  ASSERT_TRUE(open.Open("big.bin", QL51::eFileModeRead));

  // Cut in the middle of "big.bin" while it is open.
  ASSERT_EQ(truncate("packs/shrinks.zvp", static_cast<off_t>(bigStart + 20000)), 0);
  zvtest::DebugCapture capture;
  // '#' does not occur in the data, so bytes the short read left alone can be told from bytes it
  // wrote.
  std::string buffer(big.size(), '#');
  const unsigned long got = open.Read(&buffer[0], big.size());
  std::string log = capture.Text();
  EXPECT_EQ(got, 20000u);
  EXPECT_EQ(buffer.substr(0, got), big.substr(0, got));
  EXPECT_EQ(buffer.substr(20000), std::string(big.size() - 20000, '#'));
  EXPECT_TRUE(open.AtEOF());
  EXPECT_EQ(open.Tell(), 20000);
  EXPECT_NE(log.find("ERROR: packed archive member read came short"), std::string::npos) << log;

  // A fresh open sees that the member no longer fits.
  capture.Clear();
  TFile again;
  // The range is checked against the archive's present size, not the size at the scan. "good.txt"
  // lies before the cut and still opens.
  EXPECT_FALSE(again.Open("big.bin", QL51::eFileModeRead));
  EXPECT_EQ(again.Read(&buffer[0], 1), 0u);
  EXPECT_TRUE(again.AtEOF());
  log = capture.Text();
  EXPECT_NE(log.find("lies past the end"), std::string::npos) << log;
  EXPECT_EQ(Contents("good.txt"), "good data");
}

TEST_F(Archives, ArchivesInTheUserFolderAreNamedThroughIt) {
  mkdir("user", 0777);
  WriteFile("user/extra.zvp", PackZvp({{"extra.txt", "extra"}}));
  TFile::SetUserDataDirs(mDir.file("user").c_str(), "", "");
  TFile::ScanFolderForResources(mDir.file("user").c_str(), "user:");
  EXPECT_EQ(Contents("extra.txt"), "extra");
  EXPECT_STREQ(TFile::Source("extra.txt").get_utf8(), "user:extra.zvp");
  // These folders are static state of TFile, so they are emptied again for the tests that follow.
  TFile::SetUserDataDirs("", "", "");
}

}  // namespace
