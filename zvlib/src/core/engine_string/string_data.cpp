/*
 * Creates, copies, grows and measures the reference-counted text block behind the string. Create
 * puts the record and its text into one allocation; the first Grow that needs more room moves the
 * text into a block of its own, and mInline tells Release which layout to free. Lengths are
 * counted on demand, and kUncounted marks one that must be counted again. GetBfromU keeps its last
 * index and offset as a pair, so code that edits the text must refresh both the lengths and that
 * cache.
 */
#include "core/engine_string/string_data.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/engine_string/utf8_walk.h"

namespace QL51 {

namespace {

void* AllocOrDie(size_t n) {
  // The engine does not survive running out of memory; stop here rather
  // than write through a null block later.
  void* p = std::malloc(n);
  if (!p) std::abort();
  return p;
}

}  // namespace

TStringData* TStringData::Create(uint32_t capacity) {
  if (capacity < 4) capacity = 4;
  if (capacity > 0x7FFFFFFFu) std::abort();
  void* mem = AllocOrDie(sizeof(TStringData) + capacity);
  TStringData* d = new (mem) TStringData();
  d->mText = static_cast<char*>(mem) + sizeof(TStringData);
  d->mText[0] = 0;
  d->mCapacity = capacity;
  return d;
}

TStringData* TStringData::CreateFrom(const char* s) {
  if (!s) {
    TStringData* d = Create(4);
    d->mLengthB = 0;
    d->SetLengthU(0, true);
    return d;
  }
  const size_t n = std::strlen(s);
  // Keeps n + 1, the size with its NUL, within the limit Create accepts.
  if (n >= 0x7FFFFFFFu) std::abort();
  TStringData* d = Create(static_cast<uint32_t>(n + 1));
  std::memcpy(d->mText, s, n + 1);
  d->mLengthB = static_cast<uint32_t>(n);
  if (n == 0) d->SetLengthU(0, true);
  // A lone byte below 0x80 is one whole character; any other leaves the code-point length
  // uncounted.
  if (n == 1) d->SetLengthU(1, static_cast<unsigned char>(s[0]) < 0x80);
  return d;
}

TStringData* TStringData::CreateFrom(const char* s, uint32_t n) {
  TStringData* d = Create(n + 1);
  const size_t len = s ? strnlen(s, n) : 0;
  std::memcpy(d->mText, s ? s : "", len);
  d->mText[len] = 0;
  d->mLengthB = static_cast<uint32_t>(len);
  if (len == 0) d->SetLengthU(0, true);
  return d;
}

TStringData* TStringData::Clone(uint32_t capacity) {
  const uint32_t n = GetLength_B();
  TStringData* c = Create(capacity > n + 1 ? capacity : n + 1);
  std::memcpy(c->mText, mText, n + 1);
  c->mLengthB = n;
  c->mLengthU = mLengthU;
  c->mWhole = mWhole;
  return c;
}

void TStringData::Release() {
  // Acquire-release order lets the thread that drops the last reference see the other threads'
  // writes before it frees.
  if (mRefs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (!mInline) std::free(mText);
  this->~TStringData();
  std::free(this);
}

void TStringData::Grow(uint32_t capacity) {
  if (capacity <= mCapacity) return;
  if (capacity > 0x7FFFFFFFu) std::abort();
  // At capacity 100, a request for 101 gives 150 and a request for 400 gives 400.
  uint32_t wanted = mCapacity + mCapacity / 2;
  if (wanted < capacity) wanted = capacity;
  // Inline text starts inside the record's allocation, so realloc cannot take its pointer; it is
  // copied out once.
  if (mInline) {
    char* text = static_cast<char*>(AllocOrDie(wanted));
    std::memcpy(text, mText, mCapacity);
    mText = text;
    mInline = false;
  } else {
    char* text = static_cast<char*>(std::realloc(mText, wanted));
    if (!text) std::abort();
    mText = text;
  }
  mCapacity = wanted;
}

uint32_t TStringData::GetLength_B() {
  if (mLengthB == kUncounted) mLengthB = static_cast<uint32_t>(std::strlen(mText));
  return mLengthB;
}

uint32_t TStringData::GetLength_U() {
  if (mLengthU == kUncounted) CalcLength_U();
  return mLengthU;
}

bool TStringData::WholeSequences() {
  GetLength_U();
  return mWhole;
}

void TStringData::CalcLength_U() {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(mText);
  uint32_t n = 0;
  bool whole = true;
  for (;;) {
    const unsigned char b = *p;
    if (b == 0) break;
    ++n;
    ++p;
    if (b < 0x80) continue;
    if (b < 0xC0) {
      whole = false;  // a continuation byte standing alone
      continue;
    }
    const int size = utf8walk::LeadSize(b);
    // Steps by the lead byte's size even over wrong bytes, as Advance does: E2 82 41 counts as one
    // character but is not whole. At a NUL it breaks before moving p, so the outer loop ends
    // there.
    for (int k = 1; k < size; ++k, ++p) {
      if ((*p & 0xC0) != 0x80) {
        whole = false;
        if (*p == 0) break;
      }
    }
  }
  mLengthU = n;
  mWhole = whole;
  if (mLengthB == kUncounted) mLengthB = static_cast<uint32_t>(reinterpret_cast<const char*>(p) - mText);
}

// Takes the cheapest walk: with the cache at 10, index 12 goes two forward, 7 goes three back if
// the text is whole, and 4 starts from the beginning. An index past the end yields the NUL's
// offset, and the cache stores the characters really walked.
uint32_t TStringData::GetBfromU(uint32_t index) {
  if (index == 0) return 0;
  uint32_t offset;
  if (index >= mCacheIndex) {
    const utf8walk::TWalk w = utf8walk::Advance(mText + mCacheOffset, index - mCacheIndex);
    offset = mCacheOffset + w.bytes;
    index = mCacheIndex + w.chars;
  } else if (index > mCacheIndex / 2 && WholeSequences()) {
    // Stepping back over continuation bytes finds the previous lead byte
    // only when every sequence is whole; otherwise the forward walk decides.
    offset = mCacheOffset;
    for (uint32_t i = mCacheIndex; i > index; --i) {
      do {
        --offset;
      } while (offset > 0 && (static_cast<unsigned char>(mText[offset]) & 0xC0) == 0x80);
    }
  } else {
    const utf8walk::TWalk w = utf8walk::Advance(mText, index);
    offset = w.bytes;
    index = w.chars;
  }
  mCacheIndex = index;
  mCacheOffset = offset;
  return offset;
}

}  // namespace QL51
