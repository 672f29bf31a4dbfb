/*
 * Holds the edited text as UTF-16, so the ranges shown to the delegate count UTF-16 units, and
 * converts from and to UTF-8 at the edges. Typed text, backspace and return all end in Keystroke,
 * where the delegate may refuse the change; SetText replaces the text without asking. At most one
 * field is the first responder, and gaining or giving up that role switches SDL's text input.
 */
#include "hostkit/text_field.h"

#include <SDL.h>

namespace hostkit {

namespace {

TextField* gFirstResponder = nullptr;

void SetTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Decodes one code point; malformed, overlong and surrogate sequences give
// U+FFFD and consume one byte.
char32_t DecodeOne(const std::string& s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // string is refused before it is read.
  if (extra < 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The shift leaves the lead byte's payload: five, four or three bits. For E2 82 AC, 0x02 grows
  // to 0x82 and then to 0x20AC.
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  // The least code point that needs each length. C0 80 decodes to 0, below 0x80, so it is refused,
  // and its second byte then gives another U+FFFD.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return c;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
  } else {
    out += char16_t(c);
  }
}

}  // namespace

TextField::TextField(const Rect& frame) : View(frame) {}

// Clears the global pointer if it names this field, so it never outlives it.
TextField::~TextField() { ResignFirstResponder(); }

std::u16string TextField::ToUtf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeOne(utf8, i));
  return out;
}

std::string TextField::ToUtf8(const std::u16string& utf16) {
  std::string out;
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The increment also consumes the low half; a half without its partner becomes U+FFFD below.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void TextField::SetText(const std::string& utf8) { mText = ToUtf16(utf8); }

std::string TextField::Text() const { return ToUtf8(mText); }

bool TextField::BecomeFirstResponder() {
  if (gFirstResponder == this) return true;
  // Taking over from another field leaves text input running; that field's later resignation then
  // changes nothing.
  gFirstResponder = this;
  SetTextInput(true);
  return true;
}

bool TextField::ResignFirstResponder() {
  if (gFirstResponder != this) return true;
  gFirstResponder = nullptr;
  SetTextInput(false);
  return true;
}

TextField* TextField::FirstResponder() { return gFirstResponder; }

void TextField::Keystroke(TextRange range, const std::u16string& replacement) {
  if (mDelegate && !mDelegate->ShouldChangeCharacters(*this, range, replacement)) return;
  // The delegate may have set a shorter text meanwhile.
  if (range.location > mText.size()) return;
  // A length past the end is cut to fit, but a start past it would throw, hence the check above.
  mText.replace(range.location, range.length, replacement);
}

void TextField::TypeText(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    std::u16string one;
    AppendUtf16(one, DecodeOne(utf8, i));
    // One keystroke for each code point, always at the current end, since the delegate may have
    // changed the text in between.
    Keystroke(TextRange{mText.size(), 0}, one);
  }
}

void TextField::TypeBackspace() {
  size_t n = mText.size();
  // A surrogate pair is deleted whole. On empty text the delegate is still asked, with an empty
  // range at 0.
  size_t unit = n >= 2 && mText[n - 1] >= 0xDC00 && mText[n - 1] <= 0xDFFF &&
                        mText[n - 2] >= 0xD800 && mText[n - 2] <= 0xDBFF
                    ? 2
                    : (n ? 1 : 0);
  Keystroke(TextRange{n - unit, unit}, u"");
}

void TextField::TypeReturn() { Keystroke(TextRange{mText.size(), 0}, u"\n"); }

}  // namespace hostkit
