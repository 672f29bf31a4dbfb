#include "zv/tinyxml_loader.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>

#include "zv/file.h"

namespace QL51 {

bool zvIsCleanUtf8(const char* text, size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < size) {
    const unsigned char c = p[i];
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    unsigned long value;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      value = c & 0x07;
    } else {
      return false;
    }
    if (size - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      value = (value << 6) | (p[i + k] & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

namespace {

bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

// The position after `terminator` from `from`, or `size` when it is missing.
size_t Skip(const char* text, size_t size, size_t from, const char* terminator) {
  const std::string_view rest(text + from, size - from);
  const size_t found = rest.find(terminator);
  return found == std::string_view::npos ? size : from + found + std::strlen(terminator);
}

}  // namespace

int zvXmlNestingDepth(const char* text, size_t size) {
  int depth = 0;
  int deepest = 0;
  size_t i = 0;
  while (i < size) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (size - i >= 4 && std::strncmp(text + i, "<!--", 4) == 0) {
      i = Skip(text, size, i + 4, "-->");
    } else if (size - i >= 9 && std::strncmp(text + i, "<![CDATA[", 9) == 0) {
      i = Skip(text, size, i + 9, "]]>");
    } else if (size - i >= 2 && (text[i + 1] == '?' || text[i + 1] == '!')) {
      i = Skip(text, size, i + 2, ">");
    } else if (size - i >= 2 && text[i + 1] == '/') {
      if (depth > 0) --depth;
      i = Skip(text, size, i + 2, ">");
    } else if (size - i >= 2 && IsNameStart(static_cast<unsigned char>(text[i + 1]))) {
      // Find the tag's end, stepping over quoted attribute values.
      size_t j = i + 1;
      char quote = 0;
      while (j < size && (quote || text[j] != '>')) {
        if (quote) {
          if (text[j] == quote) quote = 0;
        } else if (text[j] == '"' || text[j] == '\'') {
          quote = text[j];
        }
        ++j;
      }
      const bool selfClosing = j < size && text[j - 1] == '/';
      if (!selfClosing && ++depth > deepest) deepest = depth;
      i = j < size ? j + 1 : size;
    } else {
      ++i;
    }
  }
  return deepest;
}

namespace {

// Whether something is there under the name, readable or not: the name
// translates, or a "::" name's path exists relative to the resource folder
// (the translation of such a name asks for read access).
bool IsPresent(const str& name) {
  // The resource map keeps a user file's place once it was named, whether
  // or not the file is there (a download that failed left none): a place
  // on disk counts only when something is there.
  const str target = TFile::TranslateResource(name, true);
  if (!target.empty()) {
    const char kind = target.get_utf8()[0];
    struct stat st;
    return kind == '@' || kind == '&' || stat(target.get_utf8(), &st) == 0;
  }
  const char* text = name.get_utf8();
  struct stat st;
  return std::strncmp(text, "::", 2) == 0 && stat(text + 2, &st) == 0;
}

// The checks and the parse of the whole text (a string, so that the parser
// has its terminating NUL without a copy); text in another encoding than UTF-8 skips the
// UTF-8 check but must still be free of NUL bytes.
bool ParseChecked(TiXmlDocument& document, const std::string& whole, const str& source, int encoding,
                  void (*report)(const str&)) {
  const char* text = whole.data();
  const size_t size = whole.size();
  if (encoding == TIXML_ENCODING_UTF8 && !zvIsCleanUtf8(text, size)) {
    report(str::getFormatted("%s is not well-formed UTF-8 text; not read", source));
    return false;
  }
  if (encoding != TIXML_ENCODING_UTF8 && std::memchr(text, 0, size)) {
    report(str::getFormatted("%s holds a NUL byte; not read", source));
    return false;
  }
  if (zvXmlNestingDepth(text, size) > kMaxXmlDepth) {
    report(str::getFormatted("%s nests its elements deeper than %d levels; not read", source, kMaxXmlDepth));
    return false;
  }
  document.Parse(whole.c_str(), nullptr, TiXmlEncoding(encoding));
  if (document.Error() || !document.RootElement()) {
    report(str::getFormatted("%s is not valid XML (%s, line %d); not read", source,
                             document.Error() ? document.ErrorDesc() : "no root element", document.ErrorRow()));
    return false;
  }
  return true;
}

}  // namespace

bool zvParseXmlText(TiXmlDocument& document, const char* text, size_t size, const str& source,
                    void (*report)(const str&)) {
  return ParseChecked(document, std::string(text, size), source, TIXML_ENCODING_UTF8, report);
}

bool zvLoadXmlFile(TiXmlDocument& document, const str& name, void (*report)(const str&)) {
  TFile file;
  if (!file.Open(name, eFileModeRead)) {
    // A missing file is normal and adds nothing; one that is there but cannot
    // be read (no permission, a FIFO, a folder) is said.
    if (IsPresent(name)) report(str::getFormatted("%s cannot be opened; not read", name));
    return false;
  }
  return zvLoadXmlFile(document, file, name, TIXML_ENCODING_UTF8, report);
}

bool zvLoadXmlFile(TiXmlDocument& document, TFile& file, const str& source, int encoding,
                   void (*report)(const str&)) {
  const unsigned long size = file.Size();
  const long at = file.Tell();
  const unsigned long left = at > 0 && (unsigned long)at < size ? size - at : at > 0 ? 0 : size;
  if (left > kMaxXmlFileBytes) {
    report(str::getFormatted("%s is too large for an XML file; not read", source));
    return false;
  }
  std::string text(left, '\0');
  if (left && file.Read(&text[0], left) != left) {
    report(str::getFormatted("%s could not be read whole; not read", source));
    return false;
  }
  return ParseChecked(document, text, source, encoding, report);
}

const TiXmlElement* zvIterateChildrenElement(const TiXmlNode* parent, const char* name, const TiXmlElement* previous) {
  if (previous) return previous->NextSiblingElement(name);
  return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace QL51
