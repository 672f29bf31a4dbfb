// The small XML reader: the tree it builds, references, code points, the
// subclass callbacks, files through the virtual file system and the forgiving
// parse of malformed text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"
#include "zv/xml_node.h"
#include "zv/zxml.h"
#include "support/str_text.h"

using QL51::str;
using QL51::TXmlNode;

namespace {

using zvtest::S;

// The tree as one line: name[attr=value(q)...]{content}(children...).
std::string Dump(TXmlNode* node) {
  std::string out = S(node->GetName());
  node->ResetAttributes();
  str name, value;
  std::string attributes;
  while (node->GetNextAttribute(&name, &value)) {
    bool quoted = false;
    node->GetAttribute(name, &quoted);
    attributes += (attributes.empty() ? "" : " ") + S(name) + "=" + S(value) + (quoted ? "(q)" : "");
  }
  if (!attributes.empty()) out += "[" + attributes + "]";
  if (!node->GetContent().empty()) out += "{" + S(node->GetContent()) + "}";
  node->ResetChildren();
  TXmlNode* child = nullptr;
  std::string children;
  while (node->GetNextChild(&name, &child)) children += (children.empty() ? "" : " ") + Dump(child);
  if (!children.empty()) out += "(" + children + ")";
  return out;
}

std::string ParseAndDump(const std::string& text) {
  TXmlNode root;
  EXPECT_TRUE(root.ParseString(str(text.c_str())));
  return Dump(&root);
}

TEST(XmlReader, ElementsAttributesAndContent) {
  TXmlNode root;
  ASSERT_TRUE(root.ParseString("<a x=\"1\" y=2>hi there</a>"));
  TXmlNode* a = root.GetChild("a");
  ASSERT_NE(a, nullptr);
  bool quoted = false;
  EXPECT_EQ(S(a->GetAttribute("x", &quoted)), "1");
  EXPECT_TRUE(quoted);
  EXPECT_EQ(S(a->GetAttribute("y", &quoted)), "2");
  EXPECT_FALSE(quoted);
  quoted = true;
  EXPECT_EQ(S(a->GetAttribute("z", &quoted)), "");
  EXPECT_TRUE(quoted) << "left alone for a missing attribute";
  EXPECT_EQ(S(a->GetContent()), "hi there");
  EXPECT_EQ(root.GetChild("b"), nullptr);

  // The cursors stay where the last call left them until reset.
  str name, value;
  EXPECT_TRUE(a->GetNextAttribute(&name, &value));
  EXPECT_EQ(S(name), "x");
  EXPECT_TRUE(a->GetNextAttribute(&name, &value));
  EXPECT_EQ(S(value), "2");
  EXPECT_FALSE(a->GetNextAttribute(&name, &value));
  EXPECT_FALSE(a->GetNextAttribute(&name, &value));
  a->ResetAttributes();
  EXPECT_TRUE(a->GetNextAttribute(&name, &value));
  EXPECT_EQ(S(name), "x");
}

TEST(XmlReader, TreeShapes) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"<a><b/><c>t</c></a>", "(a(b c{t}))"},
      {"<a><b /><br/>x</a>", "(a{x}(b br))"},
      {"<a><b x=1/></a>", "(a(b[x=1]))"},
      {"<a>one\n\t two   three</a>", "(a{one two three})"},
      {"<a>a=b c>d</a>", "(a{a = b c > d})"},
      {"<a><b>x</c>y</a>z", "{z}(a{y}(b{x}))"},  // closing tags are not matched
      {"<?xml version=\"1.0\"?><r>1</r>", "(?xml[version=1.0(q)] r{1})"},
      {"<!DOCTYPE r><r/>", "(!DOCTYPE r)"},
      {"<r><!-- a comment --><!--tight-->2</r>", "(r{2}(!-- !--tight--))"},
      {"<r><!-- a > b -->c</r>", "(r{b -- > c}(!--))"},  // a ">" ends the comment
      {"<a>\"\"x</a>", "(a{x})"},
      {"<a>&#0; <b/>x</a>", "(a{x}(b))"},  // a token that decodes to nothing is not the end
      {"<a k=\"\"/>", "(a[k=(q)])"},
      {"<a k>", "(a)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseAndDump(c.text), c.tree) << c.text;
  }
}

TEST(XmlReader, References) {
  const struct {
    const char* text;
    const char* decoded;
    bool startsWithReference;
  } cases[] = {
      {"a&amp;b", "a&b", false},
      {"&lt;&gt;&quot;&apos;", "<>\"'", true},
      {"&#233;", "\xC3\xA9", true},
      {"x&#65;y", "xAy", false},
      {"&#x41;", "", true},      // no hexadecimal form
      {"&#0;z", "z", true},      // decodes to nothing
      {"&#65 then;z", "Az", true},  // the number ends at the first non-digit
      {"&#65", "&#65", false},   // without ";" the "&" is text
      {"&foo;", "&foo;", false},
      {"&amp", "&amp", false},
      {"&#99999999999;", "", true},
  };
  for (const auto& c : cases) {
    str text(c.text);
    bool flag = !c.startsWithReference;
    QL51::removeXMLEscapeChars(text, &flag);
    EXPECT_EQ(S(text), c.decoded) << c.text;
    EXPECT_EQ(flag, c.startsWithReference) << c.text;
  }

  // A "<" written as a reference at the start of a token is content, never a
  // tag.
  EXPECT_EQ(ParseAndDump("<a>&lt;b&gt; x</a>"), "(a{<b> x})");
  EXPECT_EQ(ParseAndDump("<a v=\"&amp;&#233;\" w=&#x41;>&foo;</a>"), "(a[v=&\xC3\xA9(q) w=]{&foo;})");
}

TEST(XmlReader, CodePoints) {
  // A byte-order mark reads as white space.
  EXPECT_EQ(ParseAndDump("\xEF\xBB\xBF<a>x</a>"), "(a{x})");
  // A four-byte character arrives whole.
  TXmlNode root;
  root.ParseString("<a v=\"\xF0\x9F\x98\x80\"/>");
  EXPECT_EQ(S(root.GetChild("a")->GetAttribute("v")), "\xF0\x9F\x98\x80");

  QL51::TGetCharString source(str("\xF0\x9F\x98\x80" "e\xC3\xA9"), 7);
  EXPECT_EQ(source.GetCodepoint(), 0x1F600);
  EXPECT_EQ(source.GetCodepoint(), 'e');
  source.PushBack('2');
  source.PushBack('1');
  EXPECT_EQ(source.GetCodepoint(), '1');
  EXPECT_EQ(source.GetCodepoint(), '2');
  EXPECT_EQ(source.GetCodepoint(), 0xE9);
  EXPECT_EQ(source.GetCodepoint(), -1);
  source.Rewind();
  EXPECT_EQ(source.GetCodepoint(), 0x1F600);

  // A sequence cut off by the end of the input ends it.
  QL51::TGetCharString cut(str("a\xE2\x82"), 3);
  EXPECT_EQ(cut.GetCodepoint(), 'a');
  EXPECT_EQ(cut.GetCodepoint(), -1);
  // A length beyond the text reads the text only.
  QL51::TGetCharString shortText(str("ab"), 100);
  EXPECT_EQ(shortText.GetCodepoint(), 'a');
  EXPECT_EQ(shortText.GetCodepoint(), 'b');
  EXPECT_EQ(shortText.GetCodepoint(), -1);
}

// Logs every callback and keeps no tree: every tag's content comes back to
// this node.
class Recorder : public TXmlNode {
 public:
  TXmlNode* OnOpenTag(const str& name) override {
    log.push_back("open " + S(name));
    return S(name) == "skip" ? nullptr : this;
  }
  void OnEndTag(const str& token) override { log.push_back("end " + S(token)); }
  void OnContent(const str& text) override { log.push_back("text " + S(text)); }
  void OnAttribute(const str& name, const str& value, bool quoted) override {
    log.push_back("attr " + S(name) + "=" + S(value) + (quoted ? " quoted" : ""));
  }
  std::vector<std::string> log;
};

TEST(XmlReader, SubclassCallbacks) {
  Recorder recorder;
  recorder.ParseString("<?xml v=\"1\"?><a x=\"1\" y=2>hi<b/><skip z=3/></a>tail");
  const std::vector<std::string> expected = {
      "open ?xml", "attr v=1 quoted", "end >",  "open a", "attr x=1 quoted", "attr y=2",
      "text hi",   "open b",          "end >",  "open skip",  // no attributes without a node
      "end /a",    "text tail",
  };
  EXPECT_EQ(recorder.log, expected);
  EXPECT_EQ(recorder.GetChildCount(), 0u);
}

class XmlFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mWorkingDir.Enter(mDir.path()));
    QL51::TFile::ShutDownFileSystem();
  }
  void TearDown() override { QL51::TFile::ShutDownFileSystem(); }
  zvtest::TempDir mDir;
  zvtest::WorkingDir mWorkingDir;
};

TEST_F(XmlFiles, ParseFileThroughTheFileSystem) {
  // Bytes above 0x7F read the same from a disk file, a memory file and a text.
  const std::string text = "<prefs>\n <install id=\"Caf\xC3\xA9\" n=\"\xE2\x82\xAC" "5\"/>\n</prefs>\n";
  zvtest::WriteFile("prefs.xml", text);
  QL51::TFile::AddMemoryFile("mem.xml", const_cast<char*>(text.data()), text.size());
  std::string packed;
  ASSERT_TRUE(QL51::PackZxml(text.data(), text.size(), &packed));
  QL51::TFile::AddMemoryFile("packed.xml", &packed[0], packed.size());

  const std::string expected = "(prefs(install[id=Caf\xC3\xA9(q) n=\xE2\x82\xAC" "5(q)]))";
  for (const char* name : {"::prefs.xml", "mem.xml", "packed.xml"}) {
    TXmlNode root;
    EXPECT_TRUE(root.ParseFile(name)) << name;
    EXPECT_EQ(Dump(&root), expected) << name;
  }
  EXPECT_EQ(ParseAndDump(text), expected);

  TXmlNode block;
  EXPECT_TRUE(block.DecompressAndParse(packed.data(), packed.size()));
  EXPECT_EQ(Dump(&block), expected);

  TXmlNode missing;
  EXPECT_FALSE(missing.ParseFile("::nothing.xml"));
  EXPECT_EQ(missing.GetChildCount(), 0u);
}

TEST(XmlReader, MalformedTextGivesWhatItSpells) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"<a>text", "(a{text})"},
      {"<a x=", "(a)"},
      {"<a x=\"open", "(a[x=open(q)])"},
      {"<a", "(a)"},
      {"<", ""},
      {"</a>after", ""},  // a closing tag ends the root's content
      {"<<b>>", "(<{>})"},  // "<" is a name like any other
      {"<a>\xF0", "(a)"},
      {"<a>\x80x</a>", "(a{x})"},  // a stray continuation byte 0x80 carries nothing
      {">=<", "{> =}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseAndDump(c.text), c.tree) << c.text;
  }
}

TEST(XmlReader, DeepNestingNeitherParsesNorFreesByRecursion) {
  std::string text;
  for (int k = 0; k < 200000; ++k) text += "<a>";
  auto root = std::make_unique<TXmlNode>();
  root->ParseString(str(text.c_str()));
  TXmlNode* node = root.get();
  int depth = 0;
  while ((node = node->GetChild("a"))) ++depth;
  EXPECT_EQ(depth, 200000);
  root.reset();
}

}  // namespace
