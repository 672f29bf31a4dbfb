// The zv_* functions over the four backends (disk file, memory block,
// archive member, in-memory text) through one table of cases. Every backend
// holds the same bytes; each case runs the same calls on each backend and
// writes a transcript, which must match the backend's expectation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "support/virtual_files.h"
#include "zv/disk_file_data.h"
#include "zv/file.h"
#include "zv/flat_file_writer.h"
#include "zv/memory_file.h"
#include "zv/string_file_data.h"

using QL51::TFile;
using zvtest::ReadRest;
using zvtest::WriteFile;

namespace {

const std::string kContent = "ab\r\ncd\nef";  // last line without a line end

enum Backend { kDisk, kMemory, kArchive, kText, kBackends };
const char* const kBackendNames[kBackends] = {"disk", "memory", "archive", "text"};

// One bundle for the whole suite: the disk file in the user folder, the block
// registered as a memory file, the member in an archive of a scanned folder.
class Bundle {
 public:
  Bundle() {
    if (!mWorkingDir.Enter(mDir.path())) ADD_FAILURE() << "cannot enter " << mDir.path();
    mkdir("user", 0777);
    mkdir("packs", 0777);
    WriteFile("user/data.txt", kContent);
    std::string archive;
    QL51::BuildFlatFile({{"member.txt", kContent}}, &archive, nullptr);
    WriteFile("packs/data.zvp", archive);
    TFile::SetUserDataDirs(mDir.file("user").c_str(), "", "");
    TFile::ScanFolderForResources("packs", "");
    TFile::AddMemoryFile("mem.txt", const_cast<char*>(kContent.data()), kContent.size());
  }
  ~Bundle() { TFile::ShutDownFileSystem(); }

 private:
  zvtest::TempDir mDir;
  zvtest::WorkingDir mWorkingDir;
};

// Opens the backend's file in `mode`. The text backend is filled first when
// opened for reading, so that it holds the same bytes as the others.
TFile* OpenOn(Backend backend, int mode) {
  switch (backend) {
    case kDisk:
      return zv_open(mode == 0 ? "user:data.txt" : "user:scratch.txt", mode);
    case kMemory:
      return zv_open("mem.txt", mode);
    case kArchive:
      return zv_open("member.txt", mode);
    default: {
      TFile* file = zv_open("buffer:", mode);
      if (file && mode == 0) {
        zv_write(file, kContent.data(), kContent.size());
        zv_seek(file, 0, QL51::eFileSeekStart);
      }
      return file;
    }
  }
}

// What a write through OpenOn(backend, 1) left behind.
TFile* OpenWritten(Backend backend) {
  return backend == kDisk ? zv_open("user:scratch.txt", 0) : OpenOn(backend, 0);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

struct Case {
  const char* name;
  std::function<std::string(Backend)> run;
  // Per backend; a missing entry is the first one.
  const char* expected[kBackends];
};

// Appends " key=value" to a transcript; one call per step, so that the
// calls happen in the order written.
class Transcript {
 public:
  Transcript& operator()(const char* key, long value) { return Add(key, std::to_string(value)); }
  Transcript& operator()(const char* key, const std::string& value) { return Add(key, Escape(value)); }
  const std::string& text() const { return mText; }

 private:
  Transcript& Add(const char* key, const std::string& value) {
    if (!mText.empty()) mText += ' ';
    mText += std::string(key) + "=" + value;
    return *this;
  }
  std::string mText;
};

std::string ByteText(int c) { return c < 0 ? "-1" : std::string(1, static_cast<char>(c)); }

const Case kCases[] = {
    {"ReadWhole",
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       t("error", zv_error(f));
       t("size", f->Size());
       char buffer[64];
       const unsigned long got = zv_read(f, buffer, sizeof buffer);
       t("read", std::string(buffer, got));
       t("eof", zv_eof(f));
       t("tell", zv_tell(f));
       zv_close(f);
       return t.text();
     },
     {"error=0 size=9 read=ab\\r\\ncd\\nef eof=1 tell=9"}},
    {"ReadExactlyToTheEnd",
     // A memory block reports its end with its last byte; the others only
     // after a read finds nothing more.
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       char buffer[16];
       t("read", zv_read(f, buffer, 9));
       t("eof", zv_eof(f));
       t("again", zv_read(f, buffer, 1));
       t("eof", zv_eof(f));
       zv_close(f);
       return t.text();
     },
     {"read=9 eof=0 again=0 eof=1", "read=9 eof=1 again=0 eof=1"}},
    {"SeekAndTell",
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       zv_seek(f, 3, QL51::eFileSeekStart);
       t("start3", zv_tell(f));
       zv_seek(f, 0, QL51::eFileSeekCurrent);
       t("cur0", zv_tell(f));
       t("getc", ByteText(zv_getc(f)));
       zv_seek(f, -2, QL51::eFileSeekEnd);
       t("end-2", zv_tell(f));
       t("getc", ByteText(zv_getc(f)));
       zv_seek(f, 0, QL51::eFileSeekStart);
       t("rewound", zv_tell(f));
       t("eof", zv_eof(f));
       zv_close(f);
       return t.text();
     },
     {"start3=3 cur0=3 getc=\\n end-2=7 getc=e rewound=0 eof=0"}},
    {"SeekPastTheEnd",
     // The C library lets a disk stream stand past its end; the other
     // backends stop at their length.
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       zv_seek(f, 20, QL51::eFileSeekStart);
       t("tell", zv_tell(f));
       t("getc", ByteText(zv_getc(f)));
       t("eof", zv_eof(f));
       zv_close(f);
       return t.text();
     },
     {"tell=20 getc=-1 eof=1", "tell=9 getc=-1 eof=1", "tell=9 getc=-1 eof=1", "tell=9 getc=-1 eof=1"}},
    {"GetsEveryLine",
     // The last line has no line end and must still arrive; the pointer
     // returned is the terminating zero.
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       char line[32];
       for (int i = 0; i < 5; ++i) {
         char* end = zv_gets(f, line, sizeof line);
         if (!end) {
           t("null", line);
           break;
         }
         t(end == line + std::string(line).size() ? "line" : "bad end", line);
       }
       zv_close(f);
       return t.text();
     },
     {"line=ab\\n line=cd\\n line=ef null="}},
    {"GetsShortBuffer",
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       char line[3];
       while (zv_gets(f, line, sizeof line)) t("line", line);
       zv_close(f);
       return t.text();
     },
     {"line=ab line=\\n line=cd line=\\n line=ef"}},
    {"GetcToTheEndThenUngetc",
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       std::string bytes;
       for (int c; (c = zv_getc(f)) != -1;) bytes += static_cast<char>(c);
       t("bytes", bytes);
       t("after", zv_getc(f));
       zv_ungetc(f, 0);
       t("again", ByteText(zv_getc(f)));
       zv_close(f);
       return t.text();
     },
     {"bytes=ab\\r\\ncd\\nef after=-1 again=f"}},
    {"UngetcTwice",
     // A disk stream remembers only the last byte read.
     [](Backend b) {
       TFile* f = OpenOn(b, 0);
       Transcript t;
       zv_getc(f);
       zv_getc(f);
       zv_ungetc(f, 0);
       zv_ungetc(f, 0);
       t("next", ByteText(zv_getc(f)));
       t("tell", zv_tell(f));
       zv_close(f);
       return t.text();
     },
     {"next=b tell=2", "next=a tell=1", "next=a tell=1", "next=a tell=1"}},
    {"Write",
     // Memory blocks open only for reading; archive members take no bytes;
     // the text's bytes go with its handle.
     [](Backend b) {
       TFile* f = OpenOn(b, 1);
       if (!f) return std::string("open failed");
       Transcript t;
       t("write", zv_write(f, "xyz", 3));
       t("tell", zv_tell(f));
       zv_close(f);
       TFile* back = OpenWritten(b);
       t("then", ReadRest(back));
       zv_close(back);
       return t.text();
     },
     {"write=3 tell=3 then=xyz", "open failed", "write=0 tell=0 then=ab\\r\\ncd\\nef",
      "write=3 tell=3 then=ab\\r\\ncd\\nef"}},
    {"Append",
     [](Backend b) {
       TFile* f = OpenOn(b, 1);
       if (!f) return std::string("open failed");
       zv_write(f, "ab", 2);
       zv_close(f);
       f = OpenOn(b, 2);
       Transcript t;
       t("write", zv_write(f, "cd", 2));
       zv_close(f);
       f = OpenWritten(b);
       t("then", ReadRest(f));
       zv_close(f);
       return t.text();
     },
     {"write=2 then=abcd", "open failed", "write=0 then=ab\\r\\ncd\\nef", "write=2 then=ab\\r\\ncd\\nef"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FileBackends : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { sBundle = new Bundle; }
  static void TearDownTestSuite() {
    delete sBundle;
    sBundle = nullptr;
  }
  static Bundle* sBundle;
};

Bundle* FileBackends::sBundle = nullptr;

TEST_P(FileBackends, SameCallsOnEveryBackend) {
  const Case& c = GetParam();
  for (int b = 0; b < kBackends; ++b) {
    const char* expected = c.expected[b] ? c.expected[b] : c.expected[0];
    EXPECT_EQ(c.run(static_cast<Backend>(b)), expected) << kBackendNames[b];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileBackends, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FileGets, CarriageReturnHandling) {
  zvtest::TempDir dir;
  WriteFile(dir.file("cr.txt"), "ab\rcd");
  TFile::SetUserDataDirs(dir.path().c_str(), "", "");
  TFile* f = zv_open("user:cr.txt", 0);
  ASSERT_NE(f, nullptr);
  char line[16];
  ASSERT_NE(zv_gets(f, line, sizeof line), nullptr);
  EXPECT_EQ(std::string(line), "ab\r");
  EXPECT_EQ(zv_getc(f), 'c');
  zv_close(f);
  TFile::ShutDownFileSystem();
}

// Opening a FIFO to read blocks until a writer comes, and a device may never
// end: the disk backend refuses both in the modes that read, at once.
TEST(DiskFile, ReadingModesOpenOnlyRegularFiles) {
  zvtest::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  WriteFile(dir.file("plain.txt"), "x");
  const struct {
    std::string path;
    QL51::_eFileMode mode;
    bool opens;
  } cases[] = {
      {dir.file("fifo"), QL51::eFileModeRead, false},
      {dir.file("fifo"), QL51::eFileModeReadWrite, false},
      {"/dev/zero", QL51::eFileModeRead, false},
      {dir.path(), QL51::eFileModeRead, false},
      {dir.file("plain.txt"), QL51::eFileModeRead, true},
      {dir.file("plain.txt"), QL51::eFileModeReadWrite, true},
  };
  for (const auto& c : cases) {
    QL51::TDiskFileData disk;
    EXPECT_EQ(disk.Open(c.path.c_str(), c.mode), c.opens) << c.path << " in mode " << c.mode;
  }

  // Through a virtual name, too.
  TFile::SetUserDataDirs(dir.path().c_str(), "", "");
  EXPECT_EQ(zv_open("user:fifo", 0), nullptr);
  TFile::ShutDownFileSystem();
}

TEST(FileHandle, EmptyHandlesAndNullHandlesAreNeutral) {
  TFile empty;
  EXPECT_FALSE(empty.Open("no/such/name.txt", QL51::eFileModeRead));
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.Tell(), -1);
  EXPECT_TRUE(empty.AtEOF());
  EXPECT_EQ(empty.Size(), 0u);
  char byte;
  EXPECT_EQ(empty.Read(&byte, 1), 0u);

  EXPECT_EQ(zv_open("no/such/name.txt", 0), nullptr);
  EXPECT_EQ(zv_error(nullptr), 1);
  EXPECT_EQ(zv_getc(nullptr), -1);
  EXPECT_EQ(zv_gets(nullptr, &byte, 1), nullptr);
  zv_close(nullptr);
}

TEST(FileHandle, BufferNameIsExact) {
  TFile file;
  EXPECT_TRUE(file.Open("buffer:", QL51::eFileModeRead));
  EXPECT_TRUE(file.IsValid());
  EXPECT_FALSE(file.Open("buffer:x", QL51::eFileModeRead));
}

TEST(StringFile, WritesGrowAndOverwrite) {
  QL51::TStringFileData text;
  text.Open("", QL51::eFileModeWrite);
  EXPECT_EQ(text.GetBase(), nullptr);
  EXPECT_EQ(text.Write("01234567", 8), 8u);
  text.Seek(2, QL51::eFileSeekStart);
  EXPECT_EQ(text.Write("xy", 2), 2u);
  EXPECT_EQ(text.Size(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text.GetBase()), 8), "01xy4567");
  // A large write after small ones keeps every earlier byte.
  std::string big(1000, 'z');
  text.Seek(0, QL51::eFileSeekEnd);
  text.Write(big.data(), big.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text.GetBase()), 1008), "01xy4567" + big);
}

TEST(MemoryFile, AddressesAreReadInFull) {
  // Static data of a position-independent program lies above 4 GiB.
  static const char kBlock[] = "block";
  const uintptr_t address = reinterpret_cast<uintptr_t>(kBlock);
  if (address <= UINT32_MAX) GTEST_SKIP() << "block lies below 4 GiB here";
  char reference[64];
  std::snprintf(reference, sizeof reference, "&%" PRIuPTR ",5", address);
  QL51::TMemoryFile file;
  ASSERT_TRUE(file.Open(reference, QL51::eFileModeRead));
  char out[5];
  ASSERT_EQ(file.Read(out, 5), 5u);
  EXPECT_EQ(std::string(out, 5), "block");
}

TEST(MemoryFile, MalformedReferencesFail) {
  QL51::TMemoryFile file;
  for (const char* reference : {"&0,5", "&12345", "&", "x1,2"}) {
    EXPECT_FALSE(file.Open(reference, QL51::eFileModeRead)) << reference;
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u) << reference;
  }
}

}  // namespace
