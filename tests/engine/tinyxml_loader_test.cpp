/*
 * Checks the two scans made over raw XML bytes, one for clean UTF-8 and one for element depth, and
 * then the parse call that reports a refusal. The scans take a pointer and a length, so small
 * wrappers feed them strings. The parse cases expect false plus a debug line naming the source,
 * and a good document must still load.
 */
#include "zv/tinyxml_loader.h"
#include "support/debug_capture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using QL51::zvIsCleanUtf8;
using QL51::zvXmlNestingDepth;

namespace {

bool Clean(const std::string& text) { return zvIsCleanUtf8(text.data(), text.size()); }
int Depth(const std::string& text) { return zvXmlNestingDepth(text.data(), text.size()); }

TEST(XmlLoader, AcceptsOnlyWellFormedUtf8WithoutNul) {
  EXPECT_TRUE(Clean("<a>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC</a>"));
  const char* const refused[] = {
      "\xE2\x82",              // a sequence cut short at the end
      "\xE2\x82<a/>",          // ... or in the middle
      "\xC0\xAF",              // overlong
      "\xE0\x80\xAF",          // overlong
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // past U+10FFFF
      "\x80",                  // a lone continuation byte
      "\xFF",
  };
  for (const char* text : refused) EXPECT_FALSE(Clean(text)) << text;
  // The explicit length 8 keeps the NUL and the four bytes after it; built from the bare literal,
  // the string would end at "<a>".
  EXPECT_FALSE(Clean(std::string("<a>\0</a>", 8)));
}

TEST(XmlLoader, CountsElementNestingOnly) {
  EXPECT_EQ(Depth("<a><b/><c><d>x</d></c></a>"), 3);
  EXPECT_EQ(Depth("<?xml version=\"1.0\"?><!-- <x><y> --><a><![CDATA[<b><c>]]></a>"), 1);
  EXPECT_EQ(Depth("<a t='>'><b t=\"/>\"></b></a>"), 2);
  // A '<' with no element name after it opens no level.
  EXPECT_EQ(Depth(std::string(1000, '<')), 0);
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<e>";
  EXPECT_EQ(Depth(deep), 300);
}

TEST(XmlLoader, RefusesWithADiagnosticNamingTheSource) {
  std::string deep;
  // The <= gives 257 open tags, one past the limit of 256. They are also never closed, yet the
  // depth message is the one expected.
  for (int i = 0; i <= QL51::kMaxXmlDepth; ++i) deep += "<e>";
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"<a>\xE2\x82", "ERROR: test.xml is not well-formed UTF-8 text"},
      {deep, "ERROR: test.xml nests its elements deeper than 256 levels"},
      {"<a><b></a>", "ERROR: test.xml is not valid XML"},
      {"", "ERROR: test.xml is not valid XML"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps an earlier message from satisfying a later check.
    TiXmlDocument document;
    zvtest::DebugCapture capture;
    EXPECT_FALSE(QL51::zvParseXmlText(document, c.text.data(), c.text.size(), "test.xml"));
    EXPECT_NE(capture.Text().find(c.says), std::string::npos) << c.says;
  }
  TiXmlDocument document;
  const std::string good = "<settings><a>1</a><b/></settings>";
  EXPECT_TRUE(QL51::zvParseXmlText(document, good.data(), good.size(), "test.xml"));
  EXPECT_STREQ(document.RootElement()->FirstChildElement()->GetText(), "1");
}

}  // namespace
