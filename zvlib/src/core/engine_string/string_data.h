// The shared buffer behind QL51::str: the text, its reference count, both
// lengths once counted, and the last position looked up, which makes
// sequential access by code-point position cheap. Internal to the string.
#pragma once

#include <atomic>
#include <cstdint>

namespace QL51 {

class TStringData {
 public:
  static const uint32_t kUncounted = 0xFFFFFFFFu;

  // An empty text in a block of at least `capacity` bytes (4 at least); both
  // lengths uncounted.
  static TStringData* Create(uint32_t capacity);
  // A copy of `s` in a block of exactly its size; null gives the empty text.
  static TStringData* CreateFrom(const char* s);
  // The first `n` bytes of `s` and a NUL; the byte length stops at a NUL
  // inside them, so the byte length always matches the text.
  static TStringData* CreateFrom(const char* s, uint32_t n);

  // A private copy of the text, lengths included, in a block of at least
  // `capacity` bytes.
  TStringData* Clone(uint32_t capacity);

  void AddRef() { mRefs.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; frees the buffer with the last one.
  void Release();
  bool IsShared() const { return mRefs.load(std::memory_order_acquire) != 1; }

  char* Text() { return mText; }
  uint32_t Capacity() const { return mCapacity; }
  // Raises the block to hold at least `capacity` bytes; grows by half again
  // at least, so that appending in a loop stays linear.
  void Grow(uint32_t capacity);

  uint32_t GetLength_B();
  uint32_t GetLength_U();
  bool LengthUKnown() const { return mLengthU != kUncounted; }
  bool LengthBKnown() const { return mLengthB != kUncounted; }
  // True when every sequence is whole (lead byte and its continuation bytes,
  // no stray continuation byte), which makes walking backwards agree with
  // walking forwards. Counts the text if needed.
  bool WholeSequences();
  void DirtyLength_U() { mLengthU = kUncounted; }
  void DirtyLength_B() { mLengthB = kUncounted; }
  void set_length_b(uint32_t n) { mLengthB = n; }
  // A code-point length known by arithmetic; only whole-sequence texts keep
  // that knowledge, anything else is counted again on demand.
  void SetLengthU(uint32_t n, bool whole) {
    mLengthU = whole ? n : kUncounted;
    mWhole = whole;
  }
  bool KnownWhole() const { return mLengthU != kUncounted && mWhole; }

  uint32_t GetBfromU(uint32_t index);
  void DirtyOffset(uint32_t index) {
    if (mCacheIndex > index) mCacheIndex = mCacheOffset = 0;
  }
  void ResetCache() { mCacheIndex = mCacheOffset = 0; }

 private:
  TStringData() = default;
  void CalcLength_U();

  std::atomic<int32_t> mRefs{1};
  char* mText = nullptr;
  uint32_t mLengthU = kUncounted;
  uint32_t mLengthB = kUncounted;
  uint32_t mCapacity = 0;
  uint32_t mCacheIndex = 0;
  uint32_t mCacheOffset = 0;
  bool mWhole = false;  // meaningful while mLengthU is counted
  bool mInline = true;  // the text lives in the same block as the record
};

}  // namespace QL51
