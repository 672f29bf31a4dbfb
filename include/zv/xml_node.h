// The engine's small XML reader: a forgiving tree of TXmlNode built from a
// file, a text or a compressed "ZXML" block (zv/zxml.h). It knows elements,
// attributes, text content, the five predefined entities and decimal
// character references; it does not validate and does not match closing tags
// against opening ones. Parsing goes through virtual callbacks, so a subclass
// can react to tags instead of keeping the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zv/str.h"

namespace QL51 {

class TFile;

// A source of code points for the parser, with two slots of push-back (the
// first is read before the second).
class TGetChar {
 public:
  TGetChar();
  TGetChar(const TGetChar&) = delete;
  TGetChar& operator=(const TGetChar&) = delete;
  virtual ~TGetChar();
  // Back to the first byte; pushed-back code points are dropped.
  virtual void Rewind() = 0;
  // The next byte as 0 to 255, or -1 at the end.
  virtual int DoGetChar() = 0;

  // The next code point decoded from UTF-8, or -1 at the end. The bytes after
  // a lead byte are taken without checking them.
  int GetCodepoint();
  void PushBack(int codepoint);

 protected:
  void ClearPushBack();

 private:
  int32_t mPushBack[2];
};

// Reads a file by virtual name; a name that does not open reads as empty.
class TGetCharFile : public TGetChar {
 public:
  explicit TGetCharFile(str name);
  ~TGetCharFile() override;
  void Rewind() override;
  int DoGetChar() override;
  bool IsOpen() const { return mFile != nullptr; }
  TFile* GetFile() const { return mFile; }

 private:
  TFile* mFile;
};

// Reads `length` bytes of a text or a byte block. The text form keeps its own
// reference to the text; the block form needs the bytes to outlive it.
class TGetCharString : public TGetChar {
 public:
  TGetCharString(const str& text, int length);
  TGetCharString(const char* bytes, unsigned long length);
  void Rewind() override;
  int DoGetChar() override;

 private:
  str mText;
  const unsigned char* mBytes;
  unsigned long mLength;
  unsigned long mPosition;
};

class TXmlAttribute {
 public:
  TXmlAttribute(const str& name, const str& value, bool quoted) : mName(name), mValue(value), mQuoted(quoted) {}
  str mName;
  str mValue;
  // Whether the value was written in double quotes.
  bool mQuoted;
};

class TXmlNode {
 public:
  TXmlNode();
  explicit TXmlNode(const str& name);
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;
  virtual ~TXmlNode();

  // Parse into this node. The file and text forms take "ZXML" blocks as well;
  // they return false when the file does not open or a compressed block is
  // damaged (reported on the debug output), in which case nothing is parsed.
  // Malformed XML is not an error: it yields whatever tree it spells.
  bool ParseFile(str name);
  bool ParseString(str text);
  bool DecompressAndParse(const char* data, unsigned long size);
  void Parse(TGetChar* source);
  // Reads one tag after its "<"; sets *closed for a closing tag. Returns the
  // node that receives the tag's content, or null.
  TXmlNode* ParseTag(TGetChar* source, bool* closed);

  TXmlNode* CreateChild(str name);
  TXmlNode* GetChild(str name);
  void ResetChildren();
  bool GetNextChild(str* name, TXmlNode** child);
  // The first attribute of that name, or the empty text; *quoted is stored
  // only when the attribute exists.
  str GetAttribute(str name, bool* quoted = nullptr);
  void ResetAttributes();
  bool GetNextAttribute(str* name, str* value);

  const str& GetName() const { return mName; }
  const str& GetContent() const { return mContent; }
  size_t GetChildCount() const { return mChildren.size(); }
  size_t GetAttributeCount() const { return mAttributes.size(); }

  // The parser's callbacks. A subclass returns another node (or null, to
  // skip the tag's attributes and content) from OnOpenTag.
  virtual TXmlNode* OnOpenTag(const str& name);
  virtual void OnEndTag(const str& token);
  virtual void OnContent(const str& text);
  virtual void OnAttribute(const str& name, const str& value, bool quoted);

 private:
  bool UnpackAndParse(const char* data, unsigned long size, const str& source);

  str mContent;
  str mName;
  std::vector<std::unique_ptr<TXmlNode>> mChildren;
  size_t mChildCursor;
  std::vector<std::unique_ptr<TXmlAttribute>> mAttributes;
  size_t mAttributeCursor;
};

// The next token of the source: "<", ">" or "=" alone, a double-quoted text
// (*quoted set) or a run up to white space or one of those three. References
// in it are decoded; *startsWithReference tells that its first character came
// from one. The empty text at the end of the input.
str zvGetToken(TGetChar* source, bool* quoted, bool* startsWithReference);

// Decodes "&#NNN;" and the five predefined entities in place; any other "&"
// stays as text.
void removeXMLEscapeChars(str& text, bool* startsWithReference);

}  // namespace QL51
