// The engine's one string type: a handle on a shared, reference-counted
// buffer of NUL-terminated UTF-8 text. Copies share the buffer; every
// modifying operation first takes a private copy when the buffer is shared.
// Positions and counts are in code points; a negative position counts from
// the end. The null handle behaves as the empty text everywhere.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace QL51 {

class TStringData;

class str {
 public:
  enum EStrFlags {
    eNone = 0,
    eIgnoreCase = 1,
    eReplaceAll = 2,
    eReverse = 4,
    eAfterMatch = 8,
    eAnchored = 16,
  };

  // A set of EStrFlags bits; a flag counts as set when all its bits are in it.
  class StrFlag {
   public:
    StrFlag(EStrFlags a = eNone, EStrFlags b = eNone, EStrFlags c = eNone, EStrFlags d = eNone,
            EStrFlags e = eNone)
        : mFlags(a | b | c | d | e) {}
    bool has(EStrFlags f) const { return (mFlags & f) == static_cast<unsigned>(f); }
    unsigned bits() const { return mFlags; }
    StrFlag without(EStrFlags f) const {
      StrFlag r;
      r.mFlags = mFlags & ~static_cast<unsigned>(f);
      return r;
    }

   private:
    unsigned mFlags;
  };

  enum eRadix { eDecimal = 10, eHexadecimal = 16 };

  // The natural start of a search: 0 forwards, the last code point backwards.
  static const int kDefaultStart = -100000000;

  str();
  str(const char* s);
  str(const char* s, unsigned long n);
  explicit str(int codepoint);
  str(const str& other);
  str(str&& other) noexcept;
  ~str();

  str& operator=(const str& other);
  str& operator=(str&& other) noexcept;
  str& operator=(const char* s);
  str& assign(const char* s, unsigned long n);
  static str dupchar(unsigned int n, char c);
  void RemoveRef();
  void unique();
  void reserve(unsigned n);

  const char* get_utf8() const;
  const char* really_get_utf8() const;
  bool empty() const;
  int length_u() const;
  int bytes() const;
  bool is_ascii() const;
  unsigned int operator[](int pos) const;
  const char* GetPfromU(int pos) const;
  int absolutepos(int pos) const;
  int absolutestart(int pos, StrFlag flags) const;

  str substr(int start, int count = -1) const;

  int find(int codepoint, StrFlag flags = StrFlag(), int start = kDefaultStart) const;
  int find(const str& pattern, StrFlag flags = StrFlag(), int start = kDefaultStart) const;
  int find_first_of(const str& set, int start = kDefaultStart) const;

  str& operator+=(const str& other);
  str& operator+=(int codepoint);
  str& append(const char* s, unsigned long n);
  str& insert(int pos, str other);
  str& erase(int pos, int count = -1);
  str& replace(const str& pattern, str replacement, StrFlag flags = StrFlag(),
               int start = kDefaultStart);
  str& downcase();

  str operator+(const str& other) const;
  str operator+(int codepoint) const;

  // Negative when this string orders first, 0 when equal, positive after;
  // bytes compare as unsigned values, so any text above ASCII orders after
  // all of ASCII.
  int compare(const str& other, StrFlag flags = StrFlag()) const;
  bool operator==(const str& other) const;
  bool operator!=(const str& other) const;
  bool operator<(const str& other) const;

  int to_int(int pos = 0) const;
  unsigned long to_uint(int pos = 0, eRadix base = eDecimal) const;
  float to_float(int pos = 0) const;

  // Typed printf-style formatting: directives take the arguments in order, or
  // by number with "%1%" to "%9%". Defined in zv/str_format.h.
  static str getFormattedUnsafe(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static str getFormattedUnsafeV(const char* format, va_list args)
      __attribute__((format(printf, 1, 0)));
  static str getFormatted(const str& format);
  static str getFormatted(const char* format);
  template <typename A1, typename... Rest>
  static str getFormatted(const str& format, const A1& a1, const Rest&... rest);
  // The same for a C format text, without building a str of it first.
  template <typename A1, typename... Rest>
  static str getFormatted(const char* format, const A1& a1, const Rest&... rest);
  template <typename... Args>
  str& format(const str& fmt, const Args&... args);

 private:
  void _reserve(unsigned n);
  // Makes the buffer private and able to hold `capacity` bytes with its NUL.
  TStringData* writable(unsigned capacity);

  TStringData* mData;
};

inline str operator+(const char* a, const str& b) { return str(a) + b; }

// Hash of the text's bytes, for unordered containers keyed by str.
struct StrHash {
  size_t operator()(const str& s) const noexcept;
};

}  // namespace QL51

#include "zv/str_format.h"
