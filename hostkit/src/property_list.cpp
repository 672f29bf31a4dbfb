/*
 * Reads an XML property list into a tree of PropertyList values. ReadFile loads the text under a
 * size cap and hands it to Parse, which checks encoding and nesting before TinyXML sees it, then
 * requires a <plist> root with exactly one value. PropertyListReader turns that element into a
 * value, calling itself for arrays and dictionaries. The first error stops the whole read, and the
 * caller's object is then left empty.
 */
#include "hostkit/property_list.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>

#include "regular_file.h"

namespace hostkit {

namespace {

// Deeper nesting is refused before parsing: the XML parser recurses per level.
constexpr int kMaxDepth = 64;

// A property list is a few kilobytes; the cap is the engine's XML loader's.
constexpr size_t kMaxFileBytes = size_t(16) << 20;

// An upper bound of the element nesting, counted from the tags' brackets;
// comments and the like can only make it larger, never hide a level.
bool NestingWithin(const std::string& xml, int limit) {
  int depth = 0;
  for (size_t i = 0; i + 1 < xml.size(); ++i) {
    if (xml[i] != '<') continue;
    char next = xml[i + 1];
    if (next == '/') {
      if (depth > 0) --depth;
    } else if (next != '?' && next != '!') {
      size_t close = xml.find('>', i);
      bool selfClosing = close != std::string::npos && close > 0 && xml[close - 1] == '/';
      if (!selfClosing && ++depth > limit) return false;
    }
  }
  return true;
}

// The XML parser trusts a UTF-8 lead byte's length and can step over the
// text's terminating NUL when a sequence is cut short, so only well-formed
// UTF-8 without NUL bytes reaches it.
bool WellFormedUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == 0) return false;
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size() - i) return false;
    // Keeps the lead byte's payload bits: for n = 2 the mask is 0x7F >> 2 = 0x1F. C3 A9 thus gives
    // (0x03 << 6) | 0x29 = 0xE9.
    uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length. Overlong forms fall below it: C0 80 decodes
    // to 0, under 0x80, and is refused. Values past 0x10FFFF and surrogates are refused too.
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// TinyXML returns null for an element without text, so <string/> reads as an empty string.
const char* ElementText(const TiXmlElement* e) {
  const char* t = e->GetText();
  return t ? t : "";
}

}  // namespace

class PropertyListReader {
 public:
  // Fills *out from one element and its children. On failure *out may be partly filled, so callers
  // pass a local value and drop it.
  static bool Read(const TiXmlElement* e, PropertyList* out, std::string* error) {
    const std::string name = e->ValueStr();
    using T = PropertyList::Type;
    if (name == "string" || name == "integer" || name == "real" || name == "date" ||
        name == "data") {
      out->mType = name == "string"    ? T::kString
                   : name == "integer" ? T::kInteger
                   : name == "real"    ? T::kReal
                   : name == "date"    ? T::kDate
                                       : T::kData;
      if (e->FirstChildElement()) return Fail(error, "<" + name + "> holds an element", e);
      // Numbers, dates and data are kept as their text; nothing is converted or checked here.
      out->mText = ElementText(e);
      return true;
    }
    if (name == "true" || name == "false") {
      out->mType = T::kBool;
      out->mText = name;
      return true;
    }
    if (name == "array") {
      out->mType = T::kArray;
      for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        PropertyList item;
        if (!Read(c, &item, error)) return false;
        out->mItems.push_back(std::move(item));
      }
      return true;
    }
    if (name == "dict") {
      out->mType = T::kDict;
      // Children are taken in pairs: c is the <key>, v the element after it. Setting c to v at the
      // end lets the loop's step move on to the next key.
      for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (c->ValueStr() != "key") return Fail(error, "a <dict> value has no <key>", c);
        const TiXmlElement* v = c->NextSiblingElement();
        if (!v) return Fail(error, "the key \"" + std::string(ElementText(c)) + "\" has no value", c);
        PropertyList value;
        if (!Read(v, &value, error)) return false;
        // Duplicate keys are all stored, in document order; Find decides which one counts.
        out->mEntries.emplace_back(ElementText(c), std::move(value));
        c = v;
      }
      return true;
    }
    return Fail(error, "unknown element <" + name + ">", e);
  }

  // Always returns false, so that a caller can report and leave in one statement.
  static bool Fail(std::string* error, const std::string& what, const TiXmlElement* at) {
    if (error) *error = what + " at line " + std::to_string(at->Row());
    return false;
  }
};

bool PropertyList::Parse(const std::string& xml, PropertyList* out, std::string* error) {
  *out = PropertyList();
  std::string ignored;
  // From here on error can be written without a null check, in the reader as well.
  if (!error) error = &ignored;
  if (!WellFormedUtf8(xml)) {
    *error = "the text is not well-formed UTF-8";
    return false;
  }
  if (!NestingWithin(xml, kMaxDepth)) {
    *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (doc.Error()) {
    *error = std::string(doc.ErrorDesc()) + " at line " + std::to_string(doc.ErrorRow());
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || root->ValueStr() != "plist") {
    *error = "the document is not a <plist>";
    return false;
  }
  const TiXmlElement* value = root->FirstChildElement();
  if (!value) {
    *error = "the <plist> holds no value";
    return false;
  }
  if (value->NextSiblingElement()) {
    *error = "the <plist> holds more than one value";
    return false;
  }
  // Built apart and moved into *out only on success, so a failed read leaves no half-filled tree
  // behind.
  PropertyList result;
  if (!PropertyListReader::Read(value, &result, error)) return false;
  *out = std::move(result);
  return true;
}

bool PropertyList::ReadFile(const std::string& path, PropertyList* out, std::string* error) {
  *out = PropertyList();
  std::string text;
  // ReadRegularFile writes its reason without a null check, while error may be null here.
  std::string reason;
  if (!ReadRegularFile(path, kMaxFileBytes, &text, &reason)) {
    if (error) *error = reason;
    return false;
  }
  return Parse(text, out, error);
}

const PropertyList* PropertyList::Find(const std::string& key) const {
  // Searched from the back, so the last of several equal keys wins. The pointer leads into this
  // object's own entries; a value that is not a dictionary has none and gives null.
  for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

}  // namespace hostkit
