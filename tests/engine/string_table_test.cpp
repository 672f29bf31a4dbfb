// The string table: rows and cells of the spreadsheet form, merging, look-ups
// with arguments and label placeholders, the "#####" rule, the "stringtest"
// mask, and the table generator's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/string_table.h"
#include "zv/tinyxml_loader.h"
#include "zv/zxml.h"
#include "support/str_text.h"

using QL51::str;
using QL51::TFile;
using QL51::TPlatform;
using QL51::TStringTable;
using zvtest::ReadFile;
using zvtest::WriteFile;

namespace {

using zvtest::S;

std::string Row(const std::string& label, const std::string& text) {
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
         "</Data></Cell></Row>\n";
}

std::string Sheet(const std::string& rows) {
  return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows + "</Table></Worksheet></Workbook>\n";
}

// Files are written into a scratch working folder and named "::file".
class StringTable : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mWorkingDir.Enter(mDir.path()));
    TFile::ShutDownFileSystem();
    TPlatform::SetConfig("stringtest", "0");
  }
  void TearDown() override {
    TPlatform::SetConfig("stringtest", "0");
    TFile::ShutDownFileSystem();
  }
  str Get(TStringTable& table, const char* label, const char* a1 = "", const char* a2 = "") {
    return table.GetString(label, a1, a2, "", "", "");
  }

  zvtest::TempDir mDir;
  zvtest::WorkingDir mWorkingDir;
};

TEST_F(StringTable, PlainAndCompressedFilesGiveTheSameTexts) {
  const std::string sheet = Sheet(Row("hello", "Hello, %1%!") + Row("amp", "Fish &amp; chips") +
                                  Row("letter", "&#65;&#x42;&#67") + Row("&lt;odd&gt;", "label decoded") +
                                  Row("utf8", "Caf\xC3\xA9 &#8364;") + Row("markup", "bold <b>cut</b> here"));
  WriteFile("plain.xml", sheet);
  std::string packed;
  ASSERT_TRUE(QL51::PackZxml(sheet.data(), sheet.size(), &packed));
  WriteFile("packed.xml", packed);

  TStringTable plain, compressed;
  ASSERT_TRUE(plain.LoadStringTable("::plain.xml"));
  ASSERT_TRUE(compressed.LoadStringTable("::packed.xml"));
  const struct {
    const char* label;
    const char* text;
  } expected[] = {
      {"hello", "Hello, Dorov!"},
      {"amp", "Fish & chips"},
      {"letter", "AB&#67"},  // a reference without ";" stays
      {"<odd>", "label decoded"},
      {"utf8", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"markup", "bold "},  // a cell's text ends at its first "<"
  };
  EXPECT_EQ(plain.GetCount(), 6u);
  EXPECT_EQ(compressed.GetCount(), 6u);
  for (const auto& e : expected) {
    EXPECT_EQ(S(Get(plain, e.label, "Dorov")), e.text) << e.label;
    EXPECT_EQ(S(Get(compressed, e.label, "Dorov")), e.text) << e.label;
  }
}

TEST_F(StringTable, RowsAndCellsByTheirMarkers) {
  // Row one has no second cell: its text is empty, and the next row's cell is
  // not taken for it. Row two's first cell lies in row three.
  WriteFile("rows.xml",
        "<Row><Cell><Data>alone</Data></Cell></Row>"
        "<Row></Row>"
        "<Row><Data>k</Data><Data>v</Data></Row>"
        "<Row><Data>unclosed</Data><Data>text without end");
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::rows.xml"));
  EXPECT_EQ(table.GetCount(), 3u);
  EXPECT_TRUE(table.HasString("alone"));
  EXPECT_EQ(S(Get(table, "alone")), "");
  EXPECT_EQ(S(Get(table, "k")), "v");
  EXPECT_EQ(S(Get(table, "unclosed")), "");

  // A file with no rows, or not XML at all, merges nothing but loads.
  WriteFile("junk.xml", "just text < > & no rows <Data>x</Data>");
  EXPECT_TRUE(table.MergeStringTable("::junk.xml"));
  EXPECT_EQ(table.GetCount(), 3u);
}

TEST_F(StringTable, LaterFilesReplaceLabels) {
  WriteFile("first.xml", Sheet(Row("title", "First title") + Row("only_first", "kept")));
  WriteFile("second.xml", Sheet(Row("title", "Second title") + Row("only_second", "added")));
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::first.xml"));
  ASSERT_TRUE(table.MergeStringTable("::second.xml"));
  EXPECT_EQ(S(Get(table, "title")), "Second title");
  EXPECT_EQ(S(Get(table, "only_first")), "kept");
  EXPECT_EQ(S(Get(table, "only_second")), "added");

  EXPECT_FALSE(table.MergeStringTable("::missing.xml"));
  EXPECT_EQ(table.GetCount(), 3u);
  ASSERT_TRUE(table.LoadStringTable("::second.xml"));
  EXPECT_FALSE(table.HasString("only_first"));
  EXPECT_FALSE(table.LoadStringTable("::missing.xml"));
  EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(StringTable, ATableNestedDeeperThanAnyXmlReaderTakesIsRefused) {
  // Rows inside elements nested to the limit load; one level more is
  // refused whole, plain or packed, with a line, and the table keeps what
  // it had.
  auto nested = [](int depth) {
    std::string open, close;
    // A row nests three deep itself: Row, Cell, Data.
    for (int i = 0; i < depth - 3; ++i) {
      open += "<e>";
      close += "</e>";
    }
    return open + Row("deep", "down") + close;
  };
  WriteFile("first.xml", Sheet(Row("title", "kept")));
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::first.xml"));
  WriteFile("limit.xml", nested(QL51::kMaxXmlDepth));
  ASSERT_TRUE(table.MergeStringTable("::limit.xml"));
  EXPECT_EQ(S(Get(table, "deep")), "down");

  TStringTable refusing;
  ASSERT_TRUE(refusing.LoadStringTable("::first.xml"));
  std::string packed;
  const std::string deeper = nested(QL51::kMaxXmlDepth + 1);
  ASSERT_TRUE(QL51::PackZxml(deeper.data(), deeper.size(), &packed));
  WriteFile("deeper.xml", deeper);
  WriteFile("deeper.zxml", packed);
  for (const char* file : {"::deeper.xml", "::deeper.zxml"}) {
    zvtest::DebugCapture capture;
    EXPECT_FALSE(refusing.MergeStringTable(file)) << file;
    EXPECT_EQ(capture.Count("nests its elements deeper than 256 levels; not read"), 1u) << capture.Text();
    EXPECT_FALSE(refusing.HasString("deep")) << file;
    EXPECT_EQ(S(Get(refusing, "title")), "kept") << file;
  }
}

TEST_F(StringTable, PlaceholdersAndTheMissingRule) {
  WriteFile("fmt.xml", Sheet(Row("one", "a%1%b") + Row("five", "%5%%4%%3%%2%%1%") + Row("six", "x%6%") +
                         Row("zero", "%0%") + Row("percent", "100%%") + Row("end", "50%") +
                         Row("ref", "[%inner%]") + Row("inner", "in %1% side") + Row("missingref", "%nope%") +
                         Row("arg", "&lt;%1%&gt;") + Row("rescan", "x%1") + Row("", "empty label")));
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::fmt.xml"));
  const struct {
    const char* label;
    const char* a1;
    const char* text;
    bool reported;  // " ##### : Missing string for label ..." written
  } cases[] = {
      {"one", "X", "aXb", false},
      {"percent", "", "100%", false},
      {"ref", "", "[in %1% side]", false},  // the inserted text is not formatted again
      {"arg", "%inner%", "<in %1% side>", false},
      {"arg", "%%", "<%>", false},
      {"arg", "%", "<empty label>", false},  // a lone "%" names the empty label
      {"arg", "%x", "#####", true},
      {"arg", "%missing%", "#####", true},
      {"arg", "plain % text", "<plain % text>", false},
      {"six", "", "#####", true},
      {"zero", "", "#####", true},
      {"missingref", "", "#####", true},
      {"nosuchlabel", "", "#####", true},
      {"rescan", "A", "xA1", false},  // after an unmatched "%" its name is read again as text
  };
  for (const auto& c : cases) {
    zvtest::DebugCapture capture;
    const str text = Get(table, c.label, c.a1);
    const std::string log = capture.Text();
    EXPECT_EQ(S(text), c.text) << c.label << " with " << c.a1;
    const std::string line = std::string(" ##### : Missing string for label '") + c.label + "'\n";
    EXPECT_EQ(log.find(line) != std::string::npos, c.reported) << c.label << ": " << log;
  }
  str args[5] = {"1", "2", "3", "4", "5"};
  EXPECT_EQ(S(table.GetString("five", 5, args)), "54321");
  EXPECT_EQ(S(table.GetString("five", 4, args)), "#####");

  // A "%" at the very end is kept, with its own diagnostic line.
  zvtest::DebugCapture capture;
  EXPECT_EQ(S(Get(table, "end")), "50%");
  EXPECT_EQ(capture.Text(), "Non-matched percent (%) escape found in '50%'\n");

  // The formatting step on its own: the flag is only ever cleared.
  bool ok = true;
  str nine[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  EXPECT_EQ(S(table.FormatString("%9%%1%-%inner%", 9, nine, &ok)), "ia-in %1% side");
  EXPECT_TRUE(ok);
  EXPECT_EQ(S(table.FormatString("%2%|%1%", 1, nine, &ok)), "|a");
  EXPECT_FALSE(ok);
  EXPECT_EQ(S(table.FormatString("%1%%99999999999999%", 0, nullptr, nullptr)), "");
  ok = false;
  table.FormatString("ok", 0, nullptr, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(StringTable, StringTestMasksTextsReadOnce) {
  WriteFile("t.xml", Sheet(Row("two", "Two words") + Row("accent", "Caf\xC3\xA9 %1%")));
  TPlatform::SetConfig("stringtest", "1");
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::t.xml"));
  zvtest::DebugCapture capture;
  EXPECT_EQ(S(Get(table, "missing")), "#####");
  EXPECT_EQ(S(Get(table, "two")), "xxx xxxxx");
  EXPECT_EQ(S(Get(table, "accent", "ab")), "xxxxx xx");  // one "x" per byte
  // Read at the first successful look-up and kept.
  TPlatform::SetConfig("stringtest", "0");
  EXPECT_EQ(S(Get(table, "two")), "xxx xxxxx");
  TStringTable fresh;
  ASSERT_TRUE(fresh.LoadStringTable("::t.xml"));
  EXPECT_EQ(S(Get(fresh, "two")), "Two words");
}

TEST_F(StringTable, GeneratorOutputLoads) {
  const std::string tool = "'" + zvtest::SourceDir() + "/tools/make_string_table.py'";
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  WriteFile("source.txt",
        "# comment line\n"
        "\n"
        "plain\tJust text\n"
        "marks\tA < B & C > D \"quoted\" 'single'\n"
        "args\tHello %1%, you have %2% points (100%%)\n"
        "lines\tOne\\nTwo\\tTabbed \\\\ slash\n"
        "utf8\tCaf\xC3\xA9 \xE2\x82\xAC\n"
        "<Row>\tnot a marker\n");
  ASSERT_EQ(std::system(("python3 " + tool + " source.txt out.xml").c_str()), 0);
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("::out.xml"));
  EXPECT_EQ(table.GetCount(), 6u);
  EXPECT_EQ(S(Get(table, "plain")), "Just text");
  EXPECT_EQ(S(Get(table, "marks")), "A < B & C > D \"quoted\" 'single'");
  EXPECT_EQ(S(Get(table, "args", "Dorov", "12")), "Hello Dorov, you have 12 points (100%)");
  EXPECT_EQ(S(Get(table, "lines")), "One\nTwo\tTabbed \\ slash");
  EXPECT_EQ(S(Get(table, "utf8")), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(S(Get(table, "<Row>")), "not a marker");

  // Malformed sources are refused rather than half written.
  WriteFile("bad.txt", "no tab on this line\n");
  EXPECT_NE(std::system(("python3 " + tool + " bad.txt bad.xml 2>/dev/null").c_str()), 0);
  WriteFile("dup.txt", "a\tone\na\ttwo\n");
  EXPECT_NE(std::system(("python3 " + tool + " dup.txt dup.xml 2>/dev/null").c_str()), 0);

  // The bundle's table is the generator's output of its committed source.
  const std::string bundleTable = zvtest::SourceDir() + "/bundle/assets/strings.xml";
  const std::string source = "'" + zvtest::SourceDir() + "/tools/strings/engine.txt'";
  ASSERT_EQ(std::system(("python3 " + tool + " " + source + " again.xml").c_str()), 0);
  EXPECT_EQ(ReadFile("again.xml"), ReadFile(bundleTable));
  WriteFile("strings.xml", ReadFile(bundleTable));
  ASSERT_TRUE(table.LoadStringTable("::strings.xml"));
  EXPECT_EQ(S(Get(table, "window_title")), "Spindrell");
  for (const char* label : {"tellafriendsubject", "tellafriendbody", "tellafriendurl0", "tellafriendurl1"}) {
    EXPECT_TRUE(table.HasString(label)) << label;
  }
}

}  // namespace
