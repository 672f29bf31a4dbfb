// The formatting pass behind str::getFormatted, and the plain vararg form.
//
// Format texts can come from configuration files, so a directive is never
// handed to the C library as written: it is parsed into flags, width and
// precision, and rebuilt around the length modifier that matches the value
// actually passed. Other characters in a directive (length modifiers, "*",
// "N$" argument positions, stray letters) are dropped, and "%n" produces
// nothing.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zv/str.h"
#include "zv/utf8.h"

namespace QL51 {
namespace zvStrFormat {

namespace {

// Widths and precisions beyond this come from broken format texts; they are
// held here rather than making one directive produce megabytes.
const int kMaxField = 4096;

enum EKind { eKindText = 0, eKindChar = 1, eKindInteger = 2, eKindFloat = 3, eKindLongFloat = 4 };

// Kind of each conversion character ("cdieEfgGosuxXpn"), -1 for the others.
// Built at compile time, so that formatting from other static initialisers
// finds it ready.
struct TConversionTable {
  signed char kind[256];
  constexpr TConversionTable() : kind() {
    for (int i = 0; i < 256; ++i) kind[i] = -1;
    for (const char* c = "dioxXupn"; *c; ++c) kind[static_cast<unsigned char>(*c)] = eKindInteger;
    for (const char* c = "eEfgG"; *c; ++c) kind[static_cast<unsigned char>(*c)] = eKindFloat;
    kind[static_cast<unsigned char>('s')] = eKindText;
    kind[static_cast<unsigned char>('c')] = eKindChar;
  }
};
constexpr TConversionTable kConversions;

// The text produced so far: on the stack while short.
class TFormatBuffer {
 public:
  TFormatBuffer() = default;
  TFormatBuffer(const TFormatBuffer&) = delete;
  TFormatBuffer& operator=(const TFormatBuffer&) = delete;
  ~TFormatBuffer() {
    if (mData != mInline) std::free(mData);
  }

  // Room for `n` more bytes and a NUL; returns where they go.
  char* Reserve(size_t n) {
    if (mSize + n + 1 > mCapacity) GrowTo(mSize + n + 1);
    return mData + mSize;
  }
  size_t Room() const { return mCapacity - mSize; }
  void Commit(size_t n) { mSize += n; }
  void Append(const char* s, size_t n) {
    std::memcpy(Reserve(n), s, n);
    mSize += n;
  }
  void Append(char c, size_t count) {
    std::memset(Reserve(count), c, count);
    mSize += count;
  }
  str Take() const { return mSize ? str(mData, mSize) : str(); }

 private:
  void GrowTo(size_t n) {
    size_t capacity = mCapacity * 2;
    if (capacity < n) capacity = n;
    char* data;
    if (mData == mInline) {
      data = static_cast<char*>(std::malloc(capacity));
      if (data) std::memcpy(data, mInline, mSize);
    } else {
      data = static_cast<char*>(std::realloc(mData, capacity));
    }
    if (!data) std::abort();
    mData = data;
    mCapacity = capacity;
  }

  char mInline[512];
  char* mData = mInline;
  size_t mSize = 0;
  size_t mCapacity = sizeof mInline;
};

// One directive: its kind and the printf fields kept from its text.
struct TDirective {
  int kind = eKindText;
  char conversion = 's';
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;

  bool Plain() const { return !left && !plus && !space && !alt && !zero && width < 0 && precision < 0; }
};

// State of one formatting pass over a format text.
struct TFormatInfo {
  const char* format = nullptr;
  size_t length = 0;
  size_t scan = 0;         // where the search for the next directive starts
  size_t directiveEnd = 0; // last character of the directive found
  int argument = -1;       // argument of the directive found, -1 unnumbered
  int nextArgument = 1;    // argument of the next unnumbered directive
  TDirective directive;
  TFormatBuffer result;
};

int AddDigit(int value, char c) {
  value = value * 10 + (c - '0');
  return value > kMaxField ? kMaxField : value;
}

// Reads flags, width and precision from the characters between the "%" and
// the conversion character; everything else there is dropped.
void ParseDirective(const char* p, const char* end, TDirective& d) {
  enum { kFlags, kWidth, kStarWidth, kPrecision, kStarPrecision, kRest } state = kFlags;
  bool skippedW = false;
  for (; p < end; ++p) {
    const char c = *p;
    const bool digit = c >= '0' && c <= '9';
    if (d.kind == eKindText && c == 'w' && !skippedW) {
      // "%ws" is the wide-text form of "%s" on the platforms these formats
      // were written for; the text is UTF-8 either way.
      skippedW = true;
      continue;
    }
    switch (state) {
      case kFlags:
        if (c == '-') {
          d.left = true;
        } else if (c == '+') {
          d.plus = true;
        } else if (c == ' ') {
          d.space = true;
        } else if (c == '#') {
          d.alt = true;
        } else if (c == '0') {
          d.zero = true;
        } else if (digit) {
          d.width = c - '0';
          state = kWidth;
        } else if (c == '.') {
          d.precision = 0;
          state = kPrecision;
        } else if (c == '*') {
          state = kStarWidth;
        } else {
          state = kRest;
        }
        break;
      case kWidth:
        if (digit) {
          d.width = AddDigit(d.width, c);
        } else if (c == '$') {
          d.width = -1;  // an argument position: the one value is passed directly
          state = kFlags;
        } else if (c == '.') {
          d.precision = 0;
          state = kPrecision;
        } else if (c == '*') {
          d.width = -1;
          state = kStarWidth;
        } else {
          state = kRest;
        }
        break;
      case kStarWidth:
        // "*" would read the width from a further argument: it is dropped,
        // with the argument position that may follow it.
        if (c == '.') {
          d.precision = 0;
          state = kPrecision;
        } else if (!digit && c != '$') {
          state = kRest;
        }
        break;
      case kPrecision:
        if (digit) {
          d.precision = AddDigit(d.precision, c);
        } else if (c == '*') {
          d.precision = -1;
          state = kStarPrecision;
        } else {
          if (c == '$') d.precision = -1;
          state = kRest;
        }
        break;
      case kStarPrecision:
        if (!digit && c != '$') state = kRest;
        break;
      case kRest:
        break;
    }
  }
}

// Builds "%<flags><width>.<precision><modifier><conversion>", keeping only
// the flags that the conversion defines.
void BuildFormat(const TDirective& d, const char* modifier, char conversion, char* out) {
  const bool text = conversion == 's' || conversion == 'p';
  *out++ = '%';
  if (d.left) *out++ = '-';
  if (!text && d.plus) *out++ = '+';
  if (!text && d.space) *out++ = ' ';
  if (d.alt && conversion != 'd' && conversion != 'i' && conversion != 'u' && !text) *out++ = '#';
  if (d.zero && !text) *out++ = '0';
  if (d.width >= 0) out += std::sprintf(out, "%d", d.width);
  if (d.precision >= 0 && conversion != 'p') out += std::sprintf(out, ".%d", d.precision);
  while (*modifier) *out++ = *modifier++;
  *out++ = conversion;
  *out = 0;
}

template <typename V>
void AppendPrintf(TFormatBuffer& out, const char* format, V value) {
  char* dst = out.Reserve(64);
  const size_t room = out.Room();
  const int n = std::snprintf(dst, room, format, value);
  if (n < 0) return;
  if (static_cast<size_t>(n) >= room) {
    dst = out.Reserve(static_cast<size_t>(n));
    std::snprintf(dst, static_cast<size_t>(n) + 1, format, value);
  }
  out.Commit(static_cast<size_t>(n));
}

char* WriteDecimal(char* end, unsigned long long v) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return end;
}

char* WriteHex(char* end, unsigned long long v, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    *--end = digits[v & 15];
    v >>= 4;
  } while (v);
  return end;
}

// An integer under d, i, o, u, x or X with its flags, width and precision,
// laid out as the C library lays it out.
void AppendInteger(TFormatBuffer& out, const TDirective& d, bool negative, unsigned long long magnitude) {
  const char conv = d.conversion;
  char buf[32];
  char* end = buf + sizeof buf;
  char* digits = end;
  if (!(d.precision == 0 && magnitude == 0)) {
    if (conv == 'x' || conv == 'X') {
      digits = WriteHex(end, magnitude, conv == 'X');
    } else if (conv == 'o') {
      unsigned long long v = magnitude;
      do {
        *--digits = static_cast<char>('0' + (v & 7));
        v >>= 3;
      } while (v);
    } else {
      digits = WriteDecimal(end, magnitude);
    }
  }
  if (d.Plain()) {
    if (negative) out.Append("-", 1);
    out.Append(digits, static_cast<size_t>(end - digits));
    return;
  }
  size_t count = static_cast<size_t>(end - digits);
  size_t zeros = d.precision > 0 && count < static_cast<size_t>(d.precision) ? d.precision - count : 0;
  // "#" with o makes the first digit a 0.
  if (conv == 'o' && d.alt && zeros == 0 && (count == 0 || *digits != '0')) zeros = 1;
  char prefix[2];
  size_t prefixLength = 0;
  if (conv == 'd' || conv == 'i') {
    if (negative) {
      prefix[prefixLength++] = '-';
    } else if (d.plus) {
      prefix[prefixLength++] = '+';
    } else if (d.space) {
      prefix[prefixLength++] = ' ';
    }
  } else if ((conv == 'x' || conv == 'X') && d.alt && magnitude != 0) {
    prefix[prefixLength++] = '0';
    prefix[prefixLength++] = conv;
  }
  const size_t body = prefixLength + zeros + count;
  size_t pad = d.width > 0 && body < static_cast<size_t>(d.width) ? d.width - body : 0;
  if (d.zero && !d.left && d.precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!d.left) out.Append(' ', pad);
  out.Append(prefix, prefixLength);
  out.Append('0', zeros);
  out.Append(digits, count);
  if (d.left) out.Append(' ', pad);
}

// A text under "%s": precision cuts, width pads (both in bytes, as printf).
void AppendText(TFormatBuffer& out, const TDirective& d, const char* s, size_t n) {
  if (d.precision >= 0 && n > static_cast<size_t>(d.precision)) n = static_cast<size_t>(d.precision);
  const size_t pad = (d.width > 0 && n < static_cast<size_t>(d.width)) ? d.width - n : 0;
  if (pad && !d.left) out.Append(' ', pad);
  out.Append(s, n);
  if (pad && d.left) out.Append(' ', pad);
}

void AppendCodePoint(TFormatBuffer& out, unsigned long long cp) {
  // Code point 0 would put a NUL inside the text and cut everything after
  // it; it produces nothing, like a refused code point.
  if (cp == 0 || cp > 0xFFFFFFFFull) return;
  char seq[4];
  const int n = zv_utf8::to_utf8(static_cast<unsigned int>(cp), seq);
  out.Append(seq, static_cast<size_t>(n));
}

int FloatToInt32(double f) {
  if (f != f) return 0;
  if (f >= 2147483647.0) return INT_MAX;
  if (f <= -2147483648.0) return INT_MIN;
  return static_cast<int>(f);
}

unsigned long long Address(const TArg& a) {
  return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a.ptr));
}

void HandleChar(TFormatBuffer& out, const TArg& a) {
  switch (a.type) {
    case TArg::eSigned32:
    case TArg::eSigned64:
      if (a.i >= 0) AppendCodePoint(out, static_cast<unsigned long long>(a.i));
      break;
    case TArg::eUnsigned32:
    case TArg::eUnsigned64:
      AppendCodePoint(out, a.u);
      break;
    case TArg::eFloating:
      if (a.f > -1.0 && a.f < 4294967296.0) AppendCodePoint(out, static_cast<unsigned long long>(a.f));
      break;
    case TArg::eString:
      AppendCodePoint(out, (*a.s)[0]);
      break;
    case TArg::eConstText:
    case TArg::eText:
      if (a.text) AppendCodePoint(out, zv_utf8::to_utf32(a.text));
      break;
    case TArg::ePointer:
      out.Append("#", 1);
      break;
  }
}

void HandleInteger(TFormatBuffer& out, const TDirective& d, const TArg& a) {
  if (d.conversion == 'n') return;  // would store through the argument
  // The value's bits: 32 for the 32-bit types (so -1 under "%u" is
  // 4294967295, as on the device), all 64 for wider types and addresses.
  bool wide = false;
  unsigned long long bits = 0;
  switch (a.type) {
    case TArg::eSigned32:
      bits = static_cast<unsigned int>(static_cast<int>(a.i));
      break;
    case TArg::eUnsigned32:
      bits = static_cast<unsigned int>(a.u);
      break;
    case TArg::eSigned64:
    case TArg::eUnsigned64:
      wide = true;
      bits = a.u;
      break;
    case TArg::eFloating:
      bits = static_cast<unsigned int>(FloatToInt32(a.f));
      break;
    case TArg::eString:
      bits = static_cast<unsigned int>(a.s->to_int(0));
      break;
    case TArg::eConstText:
    case TArg::eText:
    case TArg::ePointer:
      wide = true;
      bits = Address(a);
      break;
  }
  const char conv = d.conversion;
  if (conv == 'p') {
    char format[32];
    BuildFormat(d, "", 'p', format);
    AppendPrintf(out, format, reinterpret_cast<void*>(static_cast<uintptr_t>(bits)));
    return;
  }
  const bool isSigned = conv == 'd' || conv == 'i';
  bool negative = false;
  unsigned long long magnitude = bits;
  if (isSigned) {
    const long long v = wide ? static_cast<long long>(bits) : static_cast<int>(static_cast<unsigned int>(bits));
    negative = v < 0;
    magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  }
  AppendInteger(out, d, negative, magnitude);
}

// A double under e, E, f, g or G through std::to_chars, whose digits are
// printf's by definition; false for the forms left to the C library ("#",
// infinities and NaNs, very long results).
bool AppendDouble(TFormatBuffer& out, const TDirective& d, double v) {
  if (d.alt || !std::isfinite(v)) return false;
  const char conv = d.conversion;
  const bool upper = conv == 'E' || conv == 'G';
  std::chars_format style = std::chars_format::general;
  if (conv == 'f') {
    style = std::chars_format::fixed;
  } else if (conv == 'e' || conv == 'E') {
    style = std::chars_format::scientific;
  }
  char buf[128];
  const int precision = d.precision < 0 ? 6 : d.precision;
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, style, precision);
  if (r.ec != std::errc()) return false;
  char* digits = buf;
  size_t count = static_cast<size_t>(r.ptr - buf);
  if (upper) {
    for (char* p = digits; p < r.ptr; ++p) {
      if (*p == 'e') *p = 'E';
    }
  }
  char sign = 0;
  if (*digits == '-') {
    sign = '-';
    ++digits;
    --count;
  } else if (d.plus) {
    sign = '+';
  } else if (d.space) {
    sign = ' ';
  }
  const size_t body = count + (sign ? 1 : 0);
  size_t pad = d.width > 0 && body < static_cast<size_t>(d.width) ? d.width - body : 0;
  size_t zeros = 0;
  if (d.zero && !d.left) {
    zeros = pad;
    pad = 0;
  }
  if (!d.left) out.Append(' ', pad);
  if (sign) out.Append(&sign, 1);
  out.Append('0', zeros);
  out.Append(digits, count);
  if (d.left) out.Append(' ', pad);
  return true;
}

void HandleFloat(TFormatBuffer& out, const TDirective& d, const TArg& a) {
  long double v = 0;
  switch (a.type) {
    case TArg::eSigned32:
    case TArg::eSigned64:
      v = static_cast<long double>(a.i);
      break;
    case TArg::eUnsigned32:
    case TArg::eUnsigned64:
      v = static_cast<long double>(a.u);
      break;
    case TArg::eFloating:
      v = a.f;
      break;
    case TArg::eString:
      v = a.s->to_float(0);
      break;
    case TArg::eConstText:
      v = d.kind == eKindLongFloat ? ConvertParamToLongDouble(a.text) : static_cast<long double>(Address(a));
      break;
    case TArg::eText:
    case TArg::ePointer:
      v = static_cast<long double>(Address(a));
      break;
  }
  if (d.kind != eKindLongFloat && AppendDouble(out, d, static_cast<double>(v))) return;
  char format[32];
  if (d.kind == eKindLongFloat) {
    BuildFormat(d, "L", d.conversion, format);
    AppendPrintf(out, format, v);
  } else {
    BuildFormat(d, "", d.conversion, format);
    AppendPrintf(out, format, static_cast<double>(v));
  }
}

void HandleText(TFormatBuffer& out, const TDirective& d, const TArg& a) {
  char scratch[400];
  const char* text = scratch;
  size_t n = 0;
  char* end = scratch + sizeof scratch;
  switch (a.type) {
    case TArg::eSigned32:
    case TArg::eSigned64: {
      const unsigned long long magnitude = a.i < 0 ? 0ull - static_cast<unsigned long long>(a.i)
                                                   : static_cast<unsigned long long>(a.i);
      char* begin = WriteDecimal(end, magnitude);
      if (a.i < 0) *--begin = '-';
      text = begin;
      n = static_cast<size_t>(end - begin);
      break;
    }
    case TArg::eUnsigned32:
    case TArg::eUnsigned64: {
      char* begin = WriteDecimal(end, a.u);
      text = begin;
      n = static_cast<size_t>(end - begin);
      break;
    }
    case TArg::eFloating: {
      const int written = std::snprintf(scratch, sizeof scratch, "%f", a.f);
      n = written < 0 ? 0 : static_cast<size_t>(written);
      if (n >= sizeof scratch) n = sizeof scratch - 1;
      break;
    }
    case TArg::eString:
      text = a.s->get_utf8();
      n = std::strlen(text);
      break;
    case TArg::eConstText:
    case TArg::eText:
      text = a.text ? a.text : "";
      n = std::strlen(text);
      break;
    case TArg::ePointer:
      if (!a.ptr) {
        text = "[null]";
        n = 6;
      } else {
        *--end = ']';
        char* begin = WriteHex(end, Address(a), false);
        *--begin = '[';
        text = begin;
        n = static_cast<size_t>(end + 1 - begin);
      }
      break;
  }
  if (d.Plain()) {
    out.Append(text, n);
  } else {
    AppendText(out, d, text, n);
  }
}

void HandleType(TFormatInfo& info, const TArg& a) {
  const TDirective& d = info.directive;
  switch (d.kind) {
    case eKindChar:
      HandleChar(info.result, a);
      break;
    case eKindInteger:
      HandleInteger(info.result, d, a);
      break;
    case eKindFloat:
    case eKindLongFloat:
      HandleFloat(info.result, d, a);
      break;
    default:
      HandleText(info.result, d, a);
      break;
  }
}

// Appends literal format text with every "%%" made "%".
void AppendLiteral(TFormatBuffer& out, const char* s, size_t n) {
  while (n) {
    const char* pct = static_cast<const char*>(std::memchr(s, '%', n));
    if (!pct) {
      out.Append(s, n);
      return;
    }
    size_t upto = static_cast<size_t>(pct - s) + 1;  // through the "%"
    out.Append(s, upto);
    if (upto < n && s[upto] == '%') ++upto;
    s += upto;
    n -= upto;
  }
}

bool FindFormat(TFormatInfo& info, size_t from) {
  const char* f = info.format;
  const size_t len = info.length;
  size_t p = from;
  for (;;) {
    const char* pct = static_cast<const char*>(std::memchr(f + p, '%', len - p));
    if (!pct) return false;
    p = static_cast<size_t>(pct - f);
    if (p + 1 < len && f[p + 1] == '%') {
      p += 2;
      continue;
    }
    break;
  }
  TDirective d;
  if (p + 2 < len && zv_utf8::is_digit(static_cast<unsigned char>(f[p + 1])) && f[p + 2] == '%') {
    info.argument = f[p + 1] - '0';
    info.directiveEnd = p + 2;
  } else {
    size_t e = p + 1;
    while (e < len && kConversions.kind[static_cast<unsigned char>(f[e])] < 0) ++e;
    if (e >= len) return false;
    d.conversion = f[e];
    d.kind = kConversions.kind[static_cast<unsigned char>(f[e])];
    if (d.kind == eKindFloat && f[e - 1] == 'L') d.kind = eKindLongFloat;
    ParseDirective(f + p + 1, f + e, d);
    info.argument = -1;
    info.directiveEnd = e;
  }
  info.directive = d;
  info.scan = p;
  return true;
}

bool ProcessFormat(TFormatInfo& info) {
  const size_t s = info.scan;
  if (!FindFormat(info, s)) {
    AppendLiteral(info.result, info.format + s, info.length - s);
    return false;
  }
  AppendLiteral(info.result, info.format + s, info.scan - s);
  if (info.argument == -1) info.argument = info.nextArgument++;
  info.scan = info.directiveEnd + 1;
  return true;
}

}  // namespace

str Format(const char* format, size_t length, const TArg* args, int count) {
  if (!format || length == 0) return str();
  TFormatInfo info;
  info.format = format;
  // A str's byte count can run past an embedded NUL; the text ends there.
  const char* nul = static_cast<const char*>(std::memchr(format, 0, length));
  info.length = nul ? static_cast<size_t>(nul - format) : length;
  while (ProcessFormat(info)) {
    const int k = info.argument;
    HandleType(info, (k >= 2 && k <= count) ? args[k - 1] : args[0]);
  }
  return info.result.Take();
}

str ConvertParamToStr(const void* p) {
  TArg a;
  a.type = TArg::ePointer;
  a.ptr = p;
  TFormatInfo info;
  HandleText(info.result, info.directive, a);
  return info.result.Take();
}

long double ConvertParamToLongDouble(const char* s) {
  if (!s) return 0;
  return str(s).to_float(0);
}

}  // namespace zvStrFormat

str str::getFormatted(const str& format) { return getFormatted(format.get_utf8()); }

str str::getFormatted(const char* format) {
  if (!format) return str();
  zvStrFormat::TFormatBuffer out;
  zvStrFormat::AppendLiteral(out, format, std::strlen(format));
  return out.Take();
}

str str::getFormattedUnsafe(const char* format, ...) {
  va_list args;
  va_start(args, format);
  str r = getFormattedUnsafeV(format, args);
  va_end(args);
  return r;
}

str str::getFormattedUnsafeV(const char* format, va_list args) {
  if (!format) return str();
  char buffer[1024];
  va_list first;
  va_copy(first, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, first);
  va_end(first);
  if (n <= 0) return str();
  if (static_cast<size_t>(n) < sizeof buffer) return str(buffer, static_cast<unsigned long>(n));
  // Longer results are formatted again into a block of the exact size; the
  // list is copied each time, since a va_list is used up by one pass.
  char* big = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
  if (!big) std::abort();
  va_list second;
  va_copy(second, args);
  std::vsnprintf(big, static_cast<size_t>(n) + 1, format, second);
  va_end(second);
  str r(big, static_cast<unsigned long>(n));
  std::free(big);
  return r;
}

}  // namespace QL51
