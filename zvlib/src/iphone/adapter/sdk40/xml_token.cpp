// The reader's tokens and the decoding of references inside them.
#include <climits>
#include <cstring>
#include <string>

#include "iphone/adapter/sdk40/xml_token.h"
#include "zv/utf8.h"

namespace QL51 {

namespace {

// Each of these is a token by itself and also ends an unquoted token before it.
bool IsMarkup(int c) { return c == '<' || c == '>' || c == '='; }

void AppendUtf8(std::string* out, int codepoint) {
  // A str cannot hold a NUL, so a code point 0 is dropped like any other
  // that UTF-8 cannot carry.
  if (codepoint <= 0) return;
  char seq[4];
  const int n = zv_utf8::to_utf8(static_cast<unsigned int>(codepoint), seq);
  out->append(seq, static_cast<size_t>(n));
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number after "&#" the way the C library's atoi reads it, saturated
// instead of overflowing.
long ReadDecimal(const char* p) {
  while (IsCSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < INT_MAX) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

struct TEntity {
  const char* name;
  size_t length;
  char character;
};

// The ";" is part of each name, so "&amp" without it is not decoded and stays as written.
const TEntity kEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''},
};

}  // namespace

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". The flag tells whether the very first character came from a reference.
void removeXMLEscapeChars(str& text, bool* startsWithReference) {
  if (startsWithReference) *startsWithReference = false;
  const char* s = text.get_utf8();
  if (!std::strchr(s, '&')) return;
  std::string out;
  size_t i = 0;
  while (s[i]) {
    if (s[i] != '&') {
      out += s[i++];
      continue;
    }
    const size_t at = i;
    bool decoded = false;
    if (s[i + 1] == '#') {
      if (const char* end = std::strchr(s + i + 2, ';')) {
        const long value = ReadDecimal(s + i + 2);
        // "&#65;" gives "A". A value of 0 or less adds nothing, yet the reference is still
        // consumed, so the result can be empty.
        if (value > 0) AppendUtf8(&out, static_cast<int>(value));
        i = static_cast<size_t>(end - s) + 1;
        decoded = true;
      }
    } else {
      for (const TEntity& entity : kEntities) {
        if (std::strncmp(s + i + 1, entity.name, entity.length) == 0) {
          out += entity.character;
          i += 1 + entity.length;
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) {
      // An "&" that begins no known reference is kept as plain text, and the scan goes on with the
      // next character.
      out += s[i++];
    } else if (at == 0 && startsWithReference) {
      *startsWithReference = true;
    }
  }
  text = str(out.data(), out.size());
}

// Skips blanks, then returns a markup character, a quoted text without its quotes, or a run up to
// the next blank or markup character. From a=1> come "a", "=", "1" and ">".
str ReadXmlToken(TGetChar* source, bool* quoted, bool* startsWithReference, bool* atEnd) {
  bool isQuoted = false;
  bool fromReference = false;
  int c;
  do {
    c = source->GetCodepoint();
  } while (c >= 0 && zv_utf8::is_space(static_cast<unsigned int>(c)));

  std::string token;
  if (c >= 0 && IsMarkup(c)) {
    token += static_cast<char>(c);
  } else if (c == '"') {
    isQuoted = true;
    while ((c = source->GetCodepoint()) >= 0 && c != '"') AppendUtf8(&token, c);
  } else if (c >= 0) {
    for (; c >= 0; c = source->GetCodepoint()) {
      if (zv_utf8::is_space(static_cast<unsigned int>(c)) || IsMarkup(c)) {
        // "br/>" gives "br", "/" and ">", so that a self-closing tag is seen
        // whether or not a blank stands before its "/".
        if (c == '>' && token.size() >= 2 && token.back() == '/') {
          token.pop_back();
          // Pushed in reverse, because the last one pushed is read first: "/" and then ">".
          source->PushBack('>');
          source->PushBack('/');
        } else {
          source->PushBack(c);
        }
        break;
      }
      AppendUtf8(&token, c);
    }
  }

  str result(token.data(), token.size());
  // Decoding waits until the token is complete, so "a&lt;b" stays one token instead of being split
  // at the "<".
  if (token.find('&') != std::string::npos) removeXMLEscapeChars(result, &fromReference);
  if (quoted) *quoted = isQuoted;
  if (startsWithReference) *startsWithReference = fromReference;
  // A token cut off by the end of the input is still returned as a token; the call after it
  // reports the end.
  if (atEnd) *atEnd = c < 0 && token.empty() && !isQuoted;
  return result;
}

// A caller gets an empty string both at the end of the input and for an empty token, and cannot
// tell them apart here.
str zvGetToken(TGetChar* source, bool* quoted, bool* startsWithReference) {
  return ReadXmlToken(source, quoted, startsWithReference, nullptr);
}

}  // namespace QL51
