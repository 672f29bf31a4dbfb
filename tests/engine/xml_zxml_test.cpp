// The compressed "ZXML" container as both readers see it: the XML reader and
// the string table load a sound container the same way, refuse a damaged one
// with a diagnostic line, and read back what the packing tool writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/string_table.h"
#include "zv/xml_node.h"
#include "zv/zxml.h"

using QL51::str;
using QL51::TFile;
using QL51::TStringTable;
using QL51::TXmlNode;
using zvtest::ReadFile;
using zvtest::WriteFile;

namespace {

// Two rows of a label and a text, which is why the loads below expect a count of 2. The &amp; has
// to come back as a plain "&", so a table read from a container shows that its references are
// decoded too.
const std::string kTable =
    "<Workbook><Table>"
    "<Row><Cell><Data>greeting</Data></Cell><Cell><Data>Hello &amp; welcome</Data></Cell></Row>"
    "<Row><Cell><Data>farewell</Data></Cell><Cell><Data>Bye</Data></Cell></Row>"
    "</Table></Workbook>";

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed pack is
// recorded and the test goes on with whatever the string holds.
std::string Pack(const std::string& text) {
  std::string packed;
  EXPECT_TRUE(QL51::PackZxml(text.data(), text.size(), &packed));
  return packed;
}

// Writes the value in place with its lowest byte first: 0x01020304 becomes 04 03 02 01. The string
// must already hold at least four bytes from the offset on.
void PutU32(std::string* bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) (*bytes)[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Reads back what PutU32 writes, starting from the highest byte. The cast to unsigned char
// matters: where char is signed, a byte of 0xFF would widen to -1 and set every higher bit.
uint32_t GetU32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
  return v;
}

class Zxml : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mWorkingDir.Enter(mDir.path()));
    TFile::ShutDownFileSystem();
  }
  // gtest runs this before the fixture's members are destroyed, so mBytes still exists while the
  // file system is shut down.
  void TearDown() override { TFile::ShutDownFileSystem(); }
  // Registers the bytes as the memory file "table.xml" (kept alive here).
  void Register(const std::string& bytes) {
    // The assignment can move the buffer an earlier registration points to, so nothing may read
    // "table.xml" between this line and the next.
    mBytes = bytes;
    TFile::AddMemoryFile("table.xml", mBytes.empty() ? nullptr : &mBytes[0],
                         static_cast<unsigned>(mBytes.size()));
  }

  zvtest::TempDir mDir;
  // Members are destroyed in reverse order, so this one goes before the directory it entered.
  zvtest::WorkingDir mWorkingDir;
  std::string mBytes;
};

TEST_F(Zxml, SoundContainerReadsLikeThePlainText) {
  const std::string packed = Pack(kTable);
  EXPECT_EQ(packed.compare(0, 4, "ZXML"), 0);
  // The field at offset 4 counts only the bytes after the header, while the one at offset 8 gives
  // the size of the unpacked text.
  EXPECT_EQ(GetU32(packed, 4), packed.size() - QL51::kZxmlHeaderSize);
  EXPECT_EQ(GetU32(packed, 8), kTable.size());

  std::string text;
  ASSERT_TRUE(QL51::UnpackZxml(packed.data(), packed.size(), &text, "t"));
  EXPECT_EQ(text, kTable);

  TXmlNode fromPlain, fromPacked;
  ASSERT_TRUE(fromPlain.ParseString(str(kTable.c_str())));
  ASSERT_TRUE(fromPacked.DecompressAndParse(packed.data(), packed.size()));
  TXmlNode* plainTable = fromPlain.GetChild("Workbook")->GetChild("Table");
  TXmlNode* packedTable = fromPacked.GetChild("Workbook")->GetChild("Table");
  ASSERT_NE(packedTable, nullptr);
  EXPECT_EQ(packedTable->GetChildCount(), plainTable->GetChildCount());

  // The empty text packs and unpacks too.
  const std::string empty = Pack("");
  // The string still holds kTable from the first unpacking, so the empty result also shows that
  // unpacking replaces old content instead of adding to it.
  ASSERT_TRUE(QL51::UnpackZxml(empty.data(), empty.size(), &text, "t"));
  EXPECT_EQ(text, "");
  Register(empty);
  TStringTable table;
  // Success means the file was readable, not that it held entries: an empty document merges and
  // leaves the count at 0.
  EXPECT_TRUE(table.MergeStringTable("table.xml"));
  EXPECT_EQ(table.GetCount(), 0u);
}

// Each damage, seen by the XML reader (a block and a file) and by the string
// table: a diagnostic line, a failed load, nothing taken as data.
TEST_F(Zxml, DamagedContainersAreRefused) {
  const std::string good = Pack(kTable);
  // The damaged sizes are worked out from the true ones, so the cases keep fitting if kTable
  // changes.
  const uint32_t packedSize = GetU32(good, 4);
  const uint32_t textSize = GetU32(good, 8);
  // The good container with one header field stated otherwise.
  auto withField = [&](size_t at, uint32_t value) {
    std::string b = good;
    PutU32(&b, at, value);
    return b;
  };
  // Each case names a damage, builds it when the loop reaches it and gives a fragment the log must
  // contain. Stating one packed byte too many and cutting five off the end share the fragment
  // "only", because both leave fewer bytes than the header promises.
  const struct {
    const char* what;
    std::function<std::string()> make;
    const char* diagnostic;
  } cases[] = {
      {"stream that does not inflate",
       [&] {
         std::string b = good;
         // Overwrites everything after the header and leaves the header alone. Both size fields
         // still agree with the container, so only the inflating itself can fail.
         for (size_t k = QL51::kZxmlHeaderSize; k < b.size(); ++k) b[k] = static_cast<char>(0x5A ^ k);
         return b;
       },
       "does not inflate"},
      {"text size stated too big", [&] { return withField(8, textSize + 100); }, "inflates to"},
      {"text size stated too small", [&] { return withField(8, textSize - 1); }, "inflates to more than"},
      {"packed size past the end", [&] { return withField(4, packedSize + 1); }, "only"},
      {"packed size cutting the stream", [&] { return withField(4, packedSize / 2); }, "does not inflate"},
      {"stream cut off", [&] { return good.substr(0, good.size() - 5); }, "only"},
      {"header cut short", [&] { return good.substr(0, 7); }, "cut short"},
      {"text size beyond the limit", [&] { return withField(8, 0xFFFFFFFFu); }, "above the limit"},
      {"text size no stream could hold", [&] { return withField(8, packedSize * 2000); }, "more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.make();

    // Made anew for every case, and cleared before each later reader, so that a line logged by one
    // reader can't satisfy the check meant for the next.
    zvtest::DebugCapture capture;
    TXmlNode block;
    EXPECT_FALSE(block.DecompressAndParse(bytes.data(), bytes.size()));
    std::string log = capture.Text();
    EXPECT_EQ(block.GetChildCount(), 0u);
    EXPECT_EQ(block.GetContent(), str());
    // A match of rfind at position 0 means the log begins with this text. A block parsed from
    // memory has no file name, and is reported as 'block'.
    EXPECT_EQ(log.rfind("ERROR: compressed XML 'block' ", 0), 0u) << log;
    EXPECT_NE(log.find(c.diagnostic), std::string::npos) << log;

    Register(bytes);
    capture.Clear();
    TXmlNode file;
    EXPECT_FALSE(file.ParseFile("table.xml"));
    log = capture.Text();
    EXPECT_EQ(file.GetChildCount(), 0u);
    EXPECT_NE(log.find("ERROR: compressed XML 'table.xml'"), std::string::npos) << log;

    // A merge leaves the table as it was; a load has emptied it first.
    TStringTable table;
    // Starts from a sound table of two entries, so that a table left as it was (2) can be told
    // from an emptied one (0). The damaged bytes then take over the same name.
    Register(kTable);
    ASSERT_TRUE(table.LoadStringTable("table.xml"));
    Register(bytes);
    capture.Clear();
    EXPECT_FALSE(table.MergeStringTable("table.xml"));
    log = capture.Text();
    EXPECT_NE(log.find("ERROR: compressed XML 'table.xml'"), std::string::npos) << log;
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_FALSE(table.LoadStringTable("table.xml"));
    EXPECT_EQ(table.GetCount(), 0u);
  }
}

TEST_F(Zxml, PackingToolOutputReadsInBothReaders) {
  const std::string tool = zvtest::BinaryDir() + "/tools/zxmlpack";
  // Without the tool the test is skipped, not failed, and the macro returns from the test here.
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "zxmlpack not built";
  // The quotes keep a path with spaces as one word in the shell. The plain file names below work
  // because the child process inherits the temporary directory entered in SetUp.
  const std::string run = "'" + tool + "'";
  WriteFile("plain.xml", kTable);
  ASSERT_EQ(std::system((run + " plain.xml packed.xml").c_str()), 0);
  ASSERT_EQ(std::system((run + " --unpack packed.xml unpacked.xml").c_str()), 0);
  EXPECT_EQ(ReadFile("unpacked.xml"), kTable);
  EXPECT_EQ(ReadFile("packed.xml").compare(0, 4, "ZXML"), 0);

  TXmlNode root;
  // Names starting with "::" are used here for files on disk, unlike the bare name that Register
  // gives to a memory file.
  ASSERT_TRUE(root.ParseFile("::packed.xml"));
  TXmlNode* row = root.GetChild("Workbook")->GetChild("Table")->GetChild("Row");
  ASSERT_NE(row, nullptr);
  // GetChild gave the first of the two rows, and here gives the first of its two cells, hence the
  // label "greeting" and not its text.
  EXPECT_STREQ(row->GetChild("Cell")->GetChild("Data")->GetContent().get_utf8(), "greeting");

  TStringTable plain, packed;
  ASSERT_TRUE(plain.LoadStringTable("::plain.xml"));
  ASSERT_TRUE(packed.LoadStringTable("::packed.xml"));
  for (const char* label : {"greeting", "farewell"}) {
    EXPECT_EQ(packed.GetString(label, 0, nullptr), plain.GetString(label, 0, nullptr)) << label;
  }
  EXPECT_STREQ(packed.GetString("greeting", 0, nullptr).get_utf8(), "Hello & welcome");

  // A damaged container makes the tool fail as well.
  WriteFile("broken.xml", ReadFile("packed.xml").substr(0, 20));
  // The 20 bytes kept cover the two size fields, which end at byte 12, but not the whole stream.
  // The tool must report this through its exit status; its error output is dropped.
  EXPECT_NE(std::system((run + " --unpack broken.xml out.xml 2>/dev/null").c_str()), 0);
}

}  // namespace
