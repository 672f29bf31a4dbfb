/*
 * Implements a copy-on-write UTF-8 string whose handle is either null, meaning empty, or holds one
 * counted reference to a TStringData buffer. Copies share the buffer, and a modifying method first
 * gets a private one through unique() or writable(). Callers give positions in code points; these
 * are made absolute, then turned into byte offsets by GetBfromU before bytes are moved. After an
 * edit the byte length, the code-point length and the cached offsets have to be brought back in
 * line with the text. Searches run through Scan, which replace() repeats for each match.
 */
#include "zv/str.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "core/engine_string/string_data.h"
#include "core/engine_string/utf8_walk.h"
#include "zv/utf8.h"

namespace QL51 {

namespace {

const char kEmptyText[1] = {0};

// Bytes of 0x80 and above pass through unchanged, so multi-byte UTF-8 sequences stay intact.
unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The code point at `index` (< the code-point length) of a counted buffer.
unsigned int CodePointAt(TStringData* d, uint32_t index) {
  return zv_utf8::to_utf32(d->Text() + d->GetBfromU(index));
}

// The first code-point position from `i` that `matches(position, code
// point)` accepts, walking forwards while below `end` or backwards down to
// 0; -1 when none does. The walk stops at the text's end marker, and an
// anchored search looks at its first position only.
template <class Match>
int Scan(TStringData* d, int i, long long end, bool reverse, bool anchored, Match matches) {
  // A reverse walk ignores `end`, so a matcher can be asked about positions where its pattern no
  // longer fits and has to reject them itself.
  for (; reverse ? i >= 0 : i < end; reverse ? --i : ++i) {
    const unsigned int c = CodePointAt(d, static_cast<uint32_t>(i));
    if (c == 0) break;
    if (matches(i, c)) return i;
    if (anchored) break;
  }
  return -1;
}

// Where a search of `s` begins: `start` made absolute, and past the end
// pulled back to the last code point for a reverse search; -1 when there is
// nothing to search (an empty text, or a forward start past the end).
int SearchStart(const str& s, str::StrFlag flags, int start) {
  if (s.empty()) return -1;
  const int n = s.length_u();
  const int i = s.absolutestart(start, flags);
  if (i < n) return i;
  return flags.has(str::eReverse) ? n - 1 : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and release

str::str() : mData(nullptr) {}

str::str(const char* s) : mData(TStringData::CreateFrom(s)) {}

str::str(const char* s, unsigned long n) : mData(nullptr) {
  // A count this large, such as -1 converted to unsigned long, means that the length is not given,
  // and the text is measured up to its NUL. The bound keeps the length within int, which bytes()
  // returns.
  if (n >= 0x7FFFFFFFul) n = s ? strnlen(s, 0x7FFFFFFEul) : 0;
  mData = TStringData::CreateFrom(s, static_cast<uint32_t>(n));
}

str::str(int codepoint) : mData(nullptr) {
  char seq[4];
  const int n = zv_utf8::to_utf8(static_cast<unsigned int>(codepoint), seq);
  // A code point that to_utf8 refuses leaves the handle null, that is, an empty string.
  if (n == 0) return;
  mData = TStringData::Create(static_cast<uint32_t>(n + 1));
  std::memcpy(mData->Text(), seq, n);
  mData->Text()[n] = 0;
  mData->set_length_b(static_cast<uint32_t>(n));
  mData->SetLengthU(1, true);
}

str::str(const str& other) : mData(other.mData) {
  if (mData) mData->AddRef();
}

str::str(str&& other) noexcept : mData(other.mData) { other.mData = nullptr; }

str::~str() {
  if (mData) mData->Release();
}

str& str::operator=(const str& other) {
  if (this == &other) return *this;
  if (other.mData) other.mData->AddRef();
  TStringData* old = mData;
  mData = other.mData;
  if (old) old->Release();
  return *this;
}

str& str::operator=(str&& other) noexcept {
  // Without this test a self-move would set mData to null and then release the only reference this
  // handle had, losing the text.
  if (this == &other) return *this;
  TStringData* old = mData;
  mData = other.mData;
  other.mData = nullptr;
  if (old) old->Release();
  return *this;
}

str& str::operator=(const char* s) { return *this = str(s); }

// The temporary is built from `s` before the old buffer is released, so `s` may point into this
// string's own text.
str& str::assign(const char* s, unsigned long n) { return *this = str(s, n); }

str str::dupchar(unsigned int n, char c) {
  if (c == 0 || n == 0) return str("");
  if (n >= 0x7FFFFFFFu) n = 0x7FFFFFFEu;
  str r;
  r.mData = TStringData::Create(n + 1);
  std::memset(r.mData->Text(), c, n);
  r.mData->Text()[n] = 0;
  r.mData->set_length_b(n);
  // A repeated byte of 0x80 or more is not a run of complete characters, so n is marked as a known
  // code-point count only for ASCII.
  r.mData->SetLengthU(n, static_cast<unsigned char>(c) < 0x80);
  return r;
}

void str::RemoveRef() {
  if (!mData) return;
  mData->Release();
  mData = nullptr;
}

void str::unique() {
  // A buffer held by this handle alone is already private; copying it again
  // would change nothing anyone can see.
  if (!mData || !mData->IsShared()) return;
  TStringData* copy = mData->Clone(0);
  mData->Release();
  mData = copy;
}

// A shared buffer with enough room stays shared, so the next write to this handle still allocates
// a copy.
void str::reserve(unsigned n) {
  if (!mData || mData->Capacity() < n) _reserve(n);
}

void str::_reserve(unsigned n) {
  TStringData* d;
  if (mData) {
    d = mData->Clone(n);
    mData->Release();
  } else {
    d = TStringData::Create(n);
    d->set_length_b(0);
    d->SetLengthU(0, true);
  }
  mData = d;
}

// Returns a buffer held by this handle alone with the requested capacity, keeping the present
// text: created for a null handle, cloned when shared, grown otherwise. The text may move, so
// callers must read Text() again afterwards and carry positions across as byte offsets.
TStringData* str::writable(unsigned capacity) {
  if (!mData) {
    mData = TStringData::Create(capacity);
    mData->set_length_b(0);
    mData->SetLengthU(0, true);
  } else if (mData->IsShared()) {
    TStringData* copy = mData->Clone(capacity);
    mData->Release();
    mData = copy;
  } else {
    mData->Grow(capacity);
  }
  return mData;
}

// ---------------------------------------------------------------------------
// Access

const char* str::get_utf8() const { return mData ? mData->Text() : kEmptyText; }

const char* str::really_get_utf8() const { return get_utf8(); }

// Goes by the first byte, not the stored length, so a text that begins with an embedded NUL counts
// as empty whatever bytes() says.
bool str::empty() const { return !mData || !mData->Text() || mData->Text()[0] == 0; }

int str::length_u() const { return mData ? static_cast<int>(mData->GetLength_U()) : 0; }

int str::bytes() const { return mData ? static_cast<int>(mData->GetLength_B()) : 0; }

bool str::is_ascii() const {
  if (!mData) return true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(mData->Text()); *p; ++p) {
    if (*p >= 0x80) return false;
  }
  return true;
}

unsigned int str::operator[](int pos) const {
  if (!mData) return 0;
  const int n = length_u();
  const int p = absolutepos(pos);
  // Reading past the end gives 0 instead of failing; the case-blind search in find() relies on
  // this to detect both the end of the pattern and the end of the text.
  if (p >= n) return 0;
  return CodePointAt(mData, static_cast<uint32_t>(p));
}

const char* str::GetPfromU(int pos) const {
  if (!mData) return kEmptyText;
  const int n = length_u();
  // Positions are clamped here, not counted from the end: a negative one gives the start of the
  // text, and one past the end gives the terminating NUL.
  if (pos < 0) pos = 0;
  if (pos > n) pos = n;
  return mData->Text() + mData->GetBfromU(static_cast<uint32_t>(pos));
}

// Negative positions count back from the end: with 5 code points, -2 becomes 3 and -9 becomes 0.
// Positive ones are returned unchecked, so callers must compare them with the length.
int str::absolutepos(int pos) const {
  if (pos >= 0) return pos;
  const long long p = static_cast<long long>(length_u()) + pos;
  return p < 0 ? 0 : static_cast<int>(p);
}

int str::absolutestart(int pos, StrFlag flags) const {
  const int n = length_u();
  if (pos == kDefaultStart) return flags.has(eReverse) ? n - 1 : 0;
  return std::min(absolutepos(pos), n);
}

str str::substr(int start, int count) const {
  if (empty()) return str();
  const long long n = length_u();
  const long long p = absolutepos(start);
  if (p >= n) return str();
  long long c = count;
  // A count of -1 takes the rest; any other negative count fails the test below and gives an empty
  // string. For "hello", start -3 and count 2 give p = 2 and "ll". The 64-bit sum keeps a huge
  // count from overflowing before it is clipped.
  if (count == -1) c = n - p;
  if (p + c > n) c = n - p;
  if (c < 1) return str();
  const uint32_t b = mData->GetBfromU(static_cast<uint32_t>(p));
  const uint32_t s = utf8walk::Advance(mData->Text() + b, static_cast<uint32_t>(c)).bytes;
  str r;
  r.mData = TStringData::Create(s + 1);
  std::memcpy(r.mData->Text(), mData->Text() + b, s);
  r.mData->Text()[s] = 0;
  r.mData->set_length_b(s);
  r.mData->SetLengthU(static_cast<uint32_t>(c), mData->KnownWhole());
  return r;
}

// ---------------------------------------------------------------------------
// Searching

int str::find(int codepoint, StrFlag flags, int start) const {
  const int i = SearchStart(*this, flags, start);
  if (i < 0) return -1;
  const int n = length_u();
  const bool reverse = flags.has(eReverse);
  const bool ignoreCase = flags.has(eIgnoreCase);
  unsigned int sought = static_cast<unsigned int>(codepoint);
  // Only ASCII is folded, on both sides of the comparison; other code points must match exactly.
  // Code point 0 is never found, because Scan stops at it before asking the matcher.
  if (ignoreCase && sought <= 127) sought = zv_utf8::to_lower(sought);
  auto matches = [&](int, unsigned int c) {
    if (ignoreCase && c <= 127) return zv_utf8::to_lower(c) == sought;
    return c == sought;
  };
  int found = Scan(mData, i, n, reverse, flags.has(eAnchored), matches);
  if (found >= 0 && flags.has(eAfterMatch)) ++found;
  return found;
}

int str::find(const str& pattern, StrFlag flags, int start) const {
  // Working on a copy lets downcase() fold the pattern without touching the caller's string, since
  // the shared buffer is cloned first.
  str pat(pattern);
  const int i = SearchStart(*this, flags, start);
  if (i < 0) return -1;
  const int n = length_u();
  const bool reverse = flags.has(eReverse);
  const bool ignoreCase = flags.has(eIgnoreCase);
  const int patLength = pat.length_u();
  // One past the last start at which the pattern fits: 5 code points and a pattern of 3 give 3, so
  // position 2 is the last one tried. A pattern longer than the text gives 0 or less, and the
  // forward walk never starts.
  const long long limit = static_cast<long long>(n) + 1 - patLength;
  if (ignoreCase) pat.downcase();
  // Taken after downcase(), which may have moved the pattern to another buffer.
  const char* patText = pat.get_utf8();
  const size_t patBytes = static_cast<size_t>(pat.bytes());

  auto matchAt = [&](int at, unsigned int) {
    // Near the end of the text strncmp stops at the NUL and reports a difference, which rejects
    // reverse positions where the pattern does not fit. An empty pattern compares zero bytes and
    // matches at once.
    if (!ignoreCase) return std::strncmp(GetPfromU(at), patText, patBytes) == 0;
    for (int k = 0;; ++k) {
      const unsigned int pc = pat[k];
      if (pc == 0) return true;
      unsigned int c = (*this)[at + k];
      if (c < 128) c = zv_utf8::to_lower(c);
      if (c != pc) return false;
    }
  };

  // Forwards, a match must fit before the end.
  int found = Scan(mData, i, limit, reverse, flags.has(eAnchored), matchAt);
  if (found >= 0 && flags.has(eAfterMatch)) found += patLength;
  return found;
}

int str::find_first_of(const str& set, int start) const {
  if (empty() || set.empty()) return -1;
  const int n = length_u();
  int i = absolutestart(start, StrFlag());
  if (i >= n) return -1;
  std::vector<unsigned int> wanted;
  const int setLength = set.length_u();
  wanted.reserve(static_cast<size_t>(setLength));
  for (int k = 0; k < setLength; ++k) wanted.push_back(set[k]);
  // Sorting the set once lets each code point of the text be looked up by binary search instead of
  // a pass over the whole set.
  std::sort(wanted.begin(), wanted.end());
  for (; i < n; ++i) {
    const unsigned int c = CodePointAt(mData, static_cast<uint32_t>(i));
    if (std::binary_search(wanted.begin(), wanted.end(), c)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Modifying

str& str::operator+=(const str& other) {
  TStringData* od = other.mData;
  if (!od) return *this;
  if (!mData) return *this = other;
  const uint32_t ob = od->GetLength_B();
  if (ob == 0) return *this;
  const uint32_t ab = mData->GetLength_B();
  // The new code-point count is the sum of both only when both are known; otherwise 0 is passed
  // with a false flag, and the cache is reset.
  const bool whole = mData->KnownWhole() && od->KnownWhole();
  const uint32_t lengthU = whole ? mData->GetLength_U() + od->GetLength_U() : 0;
  // When `other` is this very handle, `od` is the buffer being grown and
  // its first `ob` bytes are read after the move, which is still right.
  TStringData* d = writable(ab + ob + 1);
  if (!whole) d->ResetCache();
  std::memcpy(d->Text() + ab, od->Text(), ob);
  d->Text()[ab + ob] = 0;
  d->set_length_b(ab + ob);
  d->SetLengthU(lengthU, whole);
  return *this;
}

str& str::operator+=(int codepoint) {
  // A zero code point would put a NUL inside the text and hide whatever is appended later.
  if (codepoint == 0) return *this;
  char seq[4];
  const int n = zv_utf8::to_utf8(static_cast<unsigned int>(codepoint), seq);
  if (n == 0) return *this;
  if (!mData) return *this = str(codepoint);
  const uint32_t ab = mData->GetLength_B();
  const bool whole = mData->KnownWhole();
  const uint32_t lengthU = whole ? mData->GetLength_U() + 1 : 0;
  // Room for the longest UTF-8 sequence, 4 bytes, and the NUL.
  TStringData* d = writable(ab + 5);
  if (!whole) d->ResetCache();
  std::memcpy(d->Text() + ab, seq, n);
  d->Text()[ab + n] = 0;
  d->set_length_b(ab + static_cast<uint32_t>(n));
  d->SetLengthU(lengthU, whole);
  return *this;
}

str& str::append(const char* s, unsigned long n) { return *this += str(s, n); }

// Passing `other` by value holds a reference to its buffer. Inserting a string into itself
// therefore finds the buffer shared, and writable() clones it, leaving the source bytes in place
// during the move.
str& str::insert(int pos, str other) {
  if (other.empty()) return *this;
  const int p = absolutepos(pos);
  if (p == 0) return *this = other + *this;
  if (p >= length_u()) return *this += other;
  const uint32_t ab = mData->GetLength_B();
  const uint32_t ob = other.mData->GetLength_B();
  const bool whole = mData->KnownWhole() && other.mData->KnownWhole();
  const uint32_t lengthU = whole ? mData->GetLength_U() + other.mData->GetLength_U() : 0;
  TStringData* d = writable(ab + ob + 1);
  const uint32_t b = d->GetBfromU(static_cast<uint32_t>(p));
  char* text = d->Text();
  // The tail moves with its NUL. Inserting "XY" at 2 in "abcd" has b = 2, ob = 2 and ab = 4, so 3
  // bytes go from offset 2 to 4 before "XY" fills the gap.
  std::memmove(text + b + ob, text + b, ab - b + 1);
  std::memcpy(text + b, other.mData->Text(), ob);
  d->set_length_b(ab + ob);
  d->SetLengthU(lengthU, whole);
  d->DirtyOffset(static_cast<uint32_t>(p));
  return *this;
}

str& str::erase(int pos, int count) {
  unique();
  if (empty()) return *this;
  const long long n = length_u();
  long long p = pos;
  if (p < 0) p += n;
  if (p < 0) p = 0;
  if (p >= n) return *this;
  const long long k = count < 0 ? n - p : count;
  TStringData* d = mData;
  const bool whole = d->KnownWhole();
  const uint32_t b = d->GetBfromU(static_cast<uint32_t>(p));
  char* text = d->Text();
  // For "hello", position 1 and count 3, 4 < 5 holds: e is 4, and the 2 bytes "o" and NUL move to
  // offset 1, leaving "ho". When the range reaches the end, cutting the text at b is enough.
  if (p + k < n) {
    const uint32_t lb = d->GetLength_B();
    const uint32_t e = b + utf8walk::Advance(text + b, static_cast<uint32_t>(k)).bytes;
    std::memmove(text + b, text + e, lb - e + 1);
    d->set_length_b(lb - (e - b));
    d->SetLengthU(static_cast<uint32_t>(n - k), whole);
  } else {
    text[b] = 0;
    d->set_length_b(b);
    d->SetLengthU(static_cast<uint32_t>(p), whole);
  }
  d->DirtyOffset(static_cast<uint32_t>(p));
  return *this;
}

str& str::replace(const str& pattern, str replacement, StrFlag flags, int start) {
  // The pattern may be this very string; holding it makes the copy below
  // leave it intact.
  const str pat(pattern);
  // Replacing starts at the match itself; a position after the match would
  // make the byte moves below run past the end of the text.
  flags = flags.without(eAfterMatch);
  unique();
  if (empty()) return *this;

  const bool reverse = flags.has(eReverse);
  const uint32_t patBytes = static_cast<uint32_t>(pat.bytes());
  const uint32_t patLength = static_cast<uint32_t>(pat.length_u());
  const uint32_t repBytes = static_cast<uint32_t>(replacement.bytes());
  const uint32_t repLength = static_cast<uint32_t>(replacement.length_u());
  const bool partsWhole = (!pat.mData || pat.mData->KnownWhole()) &&
                          (!replacement.mData || replacement.mData->KnownWhole());
  // The by-value replacement keeps its own reference, so this pointer stays valid even when the
  // replacement is this very string: unique() has already given the edited text a separate buffer.
  const char* repText = replacement.get_utf8();

  int from = start;
  for (;;) {
    const int p = find(pat, flags, from);
    if (p < 0) break;
    TStringData* d = mData;
    const bool whole = d->KnownWhole() && partsWhole;
    const uint32_t lengthU = whole ? d->GetLength_U() : 0;
    const uint32_t b = d->GetBfromU(static_cast<uint32_t>(p));
    const uint32_t lb = d->GetLength_B();
    // A case-blind match compares code points, so the text's bytes of the
    // match can differ in number from the pattern's (an over-long sequence
    // on either side): replace what the text holds.
    uint32_t matchBytes = patBytes;
    if (flags.has(eIgnoreCase)) matchBytes = utf8walk::Advance(d->Text() + b, patLength).bytes;
    // Going forwards, the search resumes behind the inserted text, so a replacement containing the
    // pattern is not replaced again: "a" to "aa" turns "aba" into "aabaa" and ends.
    from = reverse ? p - 1 : p + static_cast<int>(repLength);
    // Growing may move the text, so its pointer is fetched only afterwards; b is an offset and
    // stays valid.
    if (repBytes > matchBytes) d->Grow(lb + (repBytes - matchBytes) + 1);
    char* text = d->Text();
    // Replacing "one" by "three" in "one two" moves 7 - 0 - 3 + 1 = 5 bytes, the rest and its NUL,
    // from offset 3 to 5. Copying the replacement first would overwrite part of that rest.
    if (repBytes != matchBytes) std::memmove(text + b + repBytes, text + b + matchBytes, lb - b - matchBytes + 1);
    std::memcpy(text + b, repText, repBytes);
    d->DirtyOffset(static_cast<uint32_t>(p));
    d->set_length_b(lb - matchBytes + repBytes);
    d->SetLengthU(lengthU - patLength + repLength, whole);
    if (!flags.has(eReplaceAll)) break;
    // Here `from` is -1, which would start the search again at the end of the text.
    if (reverse && p == 0) break;
    // An empty pattern matches again right behind each insertion, for ever.
    if (!reverse && patBytes == 0) break;
  }
  return *this;
}

// Changes ASCII letters byte for byte, so neither length nor the cached offsets need updating.
str& str::downcase() {
  if (empty()) return *this;
  unique();
  for (unsigned char* p = reinterpret_cast<unsigned char*>(mData->Text()); *p; ++p) *p = LowerAscii(*p);
  return *this;
}

str str::operator+(const str& other) const {
  if (!mData) return other;
  if (!other.mData) return *this;
  const uint32_t ab = mData->GetLength_B();
  const uint32_t ob = other.mData->GetLength_B();
  const bool whole = mData->KnownWhole() && other.mData->KnownWhole();
  str r;
  r.mData = TStringData::Create(ab + ob + 1);
  std::memcpy(r.mData->Text(), mData->Text(), ab);
  std::memcpy(r.mData->Text() + ab, other.mData->Text(), ob);
  r.mData->Text()[ab + ob] = 0;
  r.mData->set_length_b(ab + ob);
  r.mData->SetLengthU(whole ? mData->GetLength_U() + other.mData->GetLength_U() : 0, whole);
  return r;
}

str str::operator+(int codepoint) const {
  str r(*this);
  r += codepoint;
  return r;
}

// ---------------------------------------------------------------------------
// Comparison and conversion

int str::compare(const str& other, StrFlag flags) const {
  if (mData == other.mData) return 0;
  if (!mData) return other.bytes() ? -1 : 0;
  if (!other.mData) return bytes() ? 1 : 0;
  const unsigned char* a = reinterpret_cast<const unsigned char*>(mData->Text());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(other.mData->Text());
  if (flags.has(eIgnoreCase)) {
    for (;; ++a, ++b) {
      const unsigned char ca = LowerAscii(*a);
      const unsigned char cb = LowerAscii(*b);
      if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
    }
  }
  for (;; ++a, ++b) {
    if (*a != *b || *a == 0) return static_cast<int>(*a) - static_cast<int>(*b);
  }
}

bool str::operator==(const str& other) const {
  // Differing byte counts settle the answer without reading either text.
  if (bytes() != other.bytes()) return false;
  return compare(other) == 0;
}

bool str::operator!=(const str& other) const { return compare(other) != 0; }

bool str::operator<(const str& other) const { return compare(other) < 0; }

namespace {

// The byte where a number is read from, or null when `pos` is past the end.
const char* NumberStart(const str& s, int pos) {
  if (s.empty()) return nullptr;
  const int p = s.absolutepos(pos);
  if (p > 0 && p >= s.length_u()) return nullptr;
  return s.GetPfromU(p);
}

}  // namespace

int str::to_int(int pos) const {
  const char* p = NumberStart(*this, pos);
  if (!p) return 0;
  // As atoi, but a number beyond the range of int saturates instead of
  // being undefined.
  const long v = std::strtol(p, nullptr, 10);
  // Where long is 32 bits these tests never hold, but strtol has then already saturated at the
  // same limits. Text after the digits is ignored, so "12px" gives 12, and text without a number
  // gives 0.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

unsigned long str::to_uint(int pos, eRadix base) const {
  const char* p = NumberStart(*this, pos);
  if (!p) return 0;
  // A minus sign is accepted and the value negated as unsigned, so "-1" gives ULONG_MAX, the same
  // result as a number too large for the type.
  return std::strtoul(p, nullptr, static_cast<int>(base));
}

float str::to_float(int pos) const {
  const char* p = NumberStart(*this, pos);
  if (!p) return 0.0f;
  const double v = std::strtod(p, nullptr);
  // Narrowing a double beyond float's range is undefined; it becomes infinity.
  const double maxFloat = std::numeric_limits<float>::max();
  // A NaN fails both comparisons and passes through the cast as a NaN.
  if (v > maxFloat) return std::numeric_limits<float>::infinity();
  if (v < -maxFloat) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// Reads up to the first NUL, as compare() does, so strings that are equal under operator== hash
// alike, including a null handle and an empty buffer.
size_t StrHash::operator()(const str& s) const noexcept {
  // FNV-1a over the bytes.
  size_t h = static_cast<size_t>(1469598103934665603ull);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s.get_utf8()); *p; ++p) {
    h ^= *p;
    h *= static_cast<size_t>(1099511628211ull);
  }
  return h;
}

}  // namespace QL51
