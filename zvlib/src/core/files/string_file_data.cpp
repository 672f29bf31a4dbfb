/*
 * Keeps a file's bytes in one growing heap block that the object owns, with a position that reads,
 * writes and seeks share. The position never passes mSize, so Read can subtract the two unsigned
 * values without wrapping. Open starts from an empty block, and Close frees it.
 */
#include "zv/string_file_data.h"

#include <cstdlib>
#include <cstring>

namespace QL51 {

TStringFileData::TStringFileData()
    : mMode(eFileModeRead), mBuffer(nullptr), mCapacity(0), mSize(0), mPosition(0), mAtEnd(true) {}

TStringFileData::~TStringFileData() { std::free(mBuffer); }

bool TStringFileData::Open(str, _eFileMode mode) {
  Close();
  mAtEnd = false;
  mMode = mode;
  return true;
}

void TStringFileData::Close() {
  std::free(mBuffer);
  mBuffer = nullptr;
  mMode = eFileModeRead;
  mCapacity = 0;
  mSize = 0;
  mPosition = 0;
  mAtEnd = true;
}

void TStringFileData::Unget() {
  Seek(-1, eFileSeekCurrent);
  mAtEnd = false;
}

// A target before the start is ignored; one past the end stops at mSize without touching mAtEnd.
// With 10 bytes held, offset 5 from the end lands on 10.
void TStringFileData::Seek(long offset, _eFileSeek origin) {
  long long base = mPosition;
  if (origin == eFileSeekStart) base = 0;
  if (origin == eFileSeekEnd) base = mSize;
  const long long wanted = base + offset;
  if (wanted < 0) return;
  if (wanted > mSize) {
    mPosition = mSize;
  } else {
    mPosition = static_cast<uint32_t>(wanted);
    mAtEnd = false;
  }
}

unsigned long TStringFileData::Size() { return mSize; }

long TStringFileData::Tell() { return mPosition; }

unsigned long TStringFileData::Read(void* buffer, unsigned long count) {
  // Only a read that asks for more than remains sets mAtEnd; taking exactly the last bytes leaves
  // it false until a further read finds none.
  if (count > mSize - mPosition) {
    count = mSize - mPosition;
    mAtEnd = true;
  }
  if (count == 0) return 0;
  std::memcpy(buffer, mBuffer + mPosition, count);
  mPosition += static_cast<uint32_t>(count);
  return count;
}

unsigned long TStringFileData::Write(const void* buffer, unsigned long count) {
  if (count == 0) return 0;
  const unsigned long long end = static_cast<unsigned long long>(mPosition) + count;
  if (end > UINT32_MAX) return 0;
  if (end > mCapacity) {
    // Doubling alone may not hold a large write, so twice its length is added: a full block of 20
    // plus 50 bytes gives 40, then 140, for an end of 70.
    unsigned long long capacity = 2ull * mCapacity;
    if (end > capacity) capacity += 2ull * count;
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    unsigned char* grown = static_cast<unsigned char*>(std::malloc(capacity));
    if (!grown) return 0;
    if (mSize) std::memcpy(grown, mBuffer, mSize);
    std::free(mBuffer);
    mBuffer = grown;
    mCapacity = static_cast<uint32_t>(capacity);
  }
  std::memcpy(mBuffer + mPosition, buffer, count);
  mPosition = static_cast<uint32_t>(end);
  if (mPosition > mSize) mSize = mPosition;
  return count;
}

bool TStringFileData::AtEOF() { return mAtEnd; }

unsigned char* TStringFileData::GetBase() { return mBuffer; }

}  // namespace QL51
