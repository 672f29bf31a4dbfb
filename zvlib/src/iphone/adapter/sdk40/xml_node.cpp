// The reader's tree and its parser.
#include "zv/xml_node.h"

#include <cstring>
#include <string>
#include <utility>

#include "iphone/adapter/sdk40/xml_token.h"
#include "zv/zxml.h"

namespace QL51 {

namespace {

bool Is(const str& token, const char* text) { return std::strcmp(token.get_utf8(), text) == 0; }

bool StartsWith(const str& token, const char* prefix) {
  return std::strncmp(token.get_utf8(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

TXmlNode::TXmlNode() : mChildCursor(0), mAttributeCursor(0) {}

TXmlNode::TXmlNode(const str& name) : mName(name), mChildCursor(0), mAttributeCursor(0) {}

TXmlNode::~TXmlNode() {
  // Deleting level by level keeps a deeply nested tree from exhausting the
  // stack: each node is emptied of its children before it goes.
  std::vector<std::unique_ptr<TXmlNode>> pending = std::move(mChildren);
  while (!pending.empty()) {
    std::unique_ptr<TXmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<TXmlNode>& child : node->mChildren) pending.push_back(std::move(child));
    node->mChildren.clear();
  }
}

// Returns false only if the file cannot be opened, read whole or unpacked. Malformed XML still
// gives true, with whatever tree Parse could build.
bool TXmlNode::ParseFile(str name) {
  TGetCharFile source(name);
  if (!source.IsOpen()) return false;
  char head[4];
  unsigned long got = 0;
  // Reads raw bytes rather than code points, since packed data is not UTF-8 and decoding would
  // change it. A file under four bytes just leaves got smaller.
  for (int b; got < sizeof head && (b = source.DoGetChar()) >= 0; ++got) head[got] = static_cast<char>(b);
  if (IsZxml(head, got)) {
    std::string bytes;
    if (!ReadWholeFile(source.GetFile(), kZxmlMaxFileSize, &bytes, name)) return false;
    return UnpackAndParse(bytes.data(), bytes.size(), name);
  }
  // The bytes used for the test above are part of the text and must be read again.
  source.Rewind();
  Parse(&source);
  return true;
}

bool TXmlNode::ParseString(str text) {
  if (IsZxml(text.get_utf8(), static_cast<unsigned long>(text.bytes()))) {
    return UnpackAndParse(text.get_utf8(), static_cast<unsigned long>(text.bytes()), "text");
  }
  TGetCharString source(text, text.bytes());
  Parse(&source);
  return true;
}

bool TXmlNode::DecompressAndParse(const char* data, unsigned long size) {
  return UnpackAndParse(data, size, "block");
}

bool TXmlNode::UnpackAndParse(const char* data, unsigned long size, const str& source) {
  std::string text;
  if (!UnpackZxml(data, size, &text, source)) return false;
  // The reader works directly on text's bytes, so text has to stay alive until Parse returns.
  TGetCharString reader(text.data(), text.size());
  Parse(&reader);
  return true;
}

// Adds to this node without clearing it, so a second parse appends to the first. For <a><b
// x="1"/>hi</a>, a is pushed, b is attached to a but not pushed, "hi" goes to a's content, and
// </a> pops a.
void TXmlNode::Parse(TGetChar* source) {
  // The nodes whose content is being read, innermost last; a closing tag ends
  // the innermost whatever its name.
  std::vector<TXmlNode*> open(1, this);
  while (!open.empty()) {
    TXmlNode* node = open.back();
    bool quoted = false;
    bool fromReference = false;
    bool atEnd = false;
    const str token = ReadXmlToken(source, &quoted, &fromReference, &atEnd);
    // Elements still open at the end of the input stay in the tree with what they have so far.
    if (atEnd) return;
    // A token that decodes to nothing, or "", adds nothing to running text.
    if (token.empty()) continue;
    // A token that comes from "&lt;" also reads "<" but is text, which is why fromReference is
    // checked.
    if (!fromReference && Is(token, "<")) {
      bool closed = false;
      if (TXmlNode* child = node->ParseTag(source, &closed)) {
        open.push_back(child);
      } else if (closed) {
        // One closing tag too many pops this node itself; the loop then ends and the rest of the
        // input is not read.
        open.pop_back();
      }
      continue;
    }
    node->OnContent(token);
  }
}

// Reads from after "<" to ">". Returns the new child if its content follows, and null for a
// closing tag, a self-closing one or a declaration; closed is set for a closing tag alone, so that
// Parse knows when to pop.
TXmlNode* TXmlNode::ParseTag(TGetChar* source, bool* closed) {
  enum { eName, eAttributeName, eValue } state = eName;
  TXmlNode* opened = nullptr;
  bool special = false;
  str attributeName;
  str lastAttributeName;
  for (;;) {
    bool quoted = false;
    bool fromReference = false;
    bool atEnd = false;
    const str token = ReadXmlToken(source, &quoted, &fromReference, &atEnd);
    if (atEnd) return opened;
    // An empty token is a value ("", "&#0;") and nothing anywhere else.
    if (token.empty() && state != eValue) continue;
    if (!fromReference && Is(token, ">")) {
      // Looks at the last name read, kept apart from attributeName because that is cleared after
      // each value. In <b x="1"/> it is "/", which marks b as complete.
      const char first = lastAttributeName.get_utf8()[0];
      if (first == '/' || first == '?' || special) {
        OnEndTag(">");
        return nullptr;
      }
      return opened;
    }
    switch (state) {
      case eName:
        if (!fromReference && token.get_utf8()[0] == '/') {
          if (closed) *closed = true;
          OnEndTag(token);
        } else {
          opened = OnOpenTag(token);
          // These have no closing tag. If they were left open, the elements after them would
          // become their children.
          special = Is(token, "?xml") || Is(token, "!DOCTYPE") || StartsWith(token, "!--");
        }
        state = eAttributeName;
        break;
      case eAttributeName:
        if (!fromReference && Is(token, "=")) {
          state = eValue;
        } else {
          // A name with no "=" after it is overwritten by the next one, so an attribute without a
          // value is not stored.
          attributeName = token;
          lastAttributeName = token;
        }
        break;
      case eValue:
        // The attributes of a closing tag go nowhere; the state stays.
        if (opened) {
          opened->OnAttribute(attributeName, token, quoted);
          attributeName = str();
          state = eAttributeName;
        }
        break;
    }
  }
}

// Each child is allocated on its own, so the returned pointer stays valid while mChildren grows.
// Parse's stack depends on that. The parent keeps ownership.
TXmlNode* TXmlNode::CreateChild(str name) {
  mChildren.push_back(std::make_unique<TXmlNode>(name));
  return mChildren.back().get();
}

// Looks at direct children only and gives the first of that name, or null.
TXmlNode* TXmlNode::GetChild(str name) {
  for (const std::unique_ptr<TXmlNode>& child : mChildren) {
    if (child->mName == name) return child.get();
  }
  return nullptr;
}

void TXmlNode::ResetChildren() { mChildCursor = 0; }

// Each node has a single cursor, so two loops over the same node's children disturb each other.
// Call ResetChildren before starting over.
bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
  if (mChildCursor >= mChildren.size()) return false;
  TXmlNode* next = mChildren[mChildCursor++].get();
  if (name) *name = next->mName;
  if (child) *child = next;
  return true;
}

// A missing attribute and an empty value both give an empty string, and quoted is left untouched
// when nothing is found. Of repeated names the first counts here, while GetNextAttribute gives
// them all.
str TXmlNode::GetAttribute(str name, bool* quoted) {
  for (const std::unique_ptr<TXmlAttribute>& attribute : mAttributes) {
    if (attribute->mName == name) {
      if (quoted) *quoted = attribute->mQuoted;
      return attribute->mValue;
    }
  }
  return str();
}

void TXmlNode::ResetAttributes() { mAttributeCursor = 0; }

bool TXmlNode::GetNextAttribute(str* name, str* value) {
  if (mAttributeCursor >= mAttributes.size()) return false;
  const TXmlAttribute& next = *mAttributes[mAttributeCursor++];
  if (name) *name = next.mName;
  if (value) *value = next.mValue;
  return true;
}

TXmlNode* TXmlNode::OnOpenTag(const str& name) { return CreateChild(name); }

void TXmlNode::OnEndTag(const str& /*token*/) {}

void TXmlNode::OnContent(const str& text) {
  // The tokenizer drops the blanks between words, so one is put back: "a   b" becomes "a b". Text
  // on both sides of a child element is joined the same way.
  if (!mContent.empty()) mContent += ' ';
  mContent += text;
}

void TXmlNode::OnAttribute(const str& name, const str& value, bool quoted) {
  mAttributes.push_back(std::make_unique<TXmlAttribute>(name, value, quoted));
}

}  // namespace QL51
