/*
 * Presents a block of the program's memory as a read-only file. AddFile stores the block's address
 * and size as text in the resource map, and Open parses that text back into the pointer that Read
 * copies from. The block is neither copied nor freed here, so its owner must keep it alive while
 * its name is registered or a file is open on it.
 */
#include "zv/memory_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/file_system_state.h"

namespace QL51 {

TMemoryFile::TMemoryFile() : mBase(nullptr), mPosition(0), mLength(0), mMode(eFileModeRead) {}

TMemoryFile::~TMemoryFile() { Close(); }

void TMemoryFile::AddFile(TResourceMap& resourceMap, str name, void* data, unsigned int size) {
  // Null data removes the name instead of registering it.
  if (!data) {
    resourceMap.erase(name);
    return;
  }
  // The address is written in full: pointers are 64-bit here.
  char entry[64];
  // A 20-byte block at address 4096 becomes "&4096,20", the form that Open parses.
  std::snprintf(entry, sizeof entry, "&%" PRIuPTR ",%u", reinterpret_cast<uintptr_t>(data), size);
  resourceMap[str(LowerAscii(name.get_utf8()).c_str())] = str(entry);
}

bool TMemoryFile::Open(str reference, _eFileMode mode) {
  Close();
  mMode = mode;
  if (mode != eFileModeRead) return false;
  const char* text = reference.get_utf8();
  if (text[0] != '&') return false;
  const unsigned long long address = std::strtoull(text + 1, nullptr, 10);
  // strtoull also gives 0 when no digits follow the "&", so this refuses both a null and a missing
  // address.
  if (address == 0) return false;
  const char* comma = std::strchr(text, ',');
  if (!comma) {
    Close();
    return false;
  }
  const unsigned long long length = std::strtoull(comma + 1, nullptr, 10);
  if (length > UINT32_MAX) return false;
  mBase = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(address));
  mLength = static_cast<uint32_t>(length);
  mPosition = 0;
  return true;
}

void TMemoryFile::Close() {
  mBase = nullptr;
  mPosition = 0;
  mLength = 0;
}

// At position 0 the target is -1, which Seek ignores.
void TMemoryFile::Unget() { Seek(-1, eFileSeekCurrent); }

void TMemoryFile::Seek(long offset, _eFileSeek origin) {
  long long base = mPosition;
  if (origin == eFileSeekStart) base = 0;
  if (origin == eFileSeekEnd) base = mLength;
  const long long wanted = base + offset;
  // Before the start: stay.
  if (wanted < 0) return;
  mPosition = wanted > mLength ? mLength : static_cast<uint32_t>(wanted);
}

unsigned long TMemoryFile::Size() { return mLength; }

long TMemoryFile::Tell() { return mPosition; }

unsigned long TMemoryFile::Read(void* buffer, unsigned long count) {
  if (!mBase) return 0;
  // Cannot wrap, since Seek and Read keep the position at or below the length.
  const unsigned long left = mLength - mPosition;
  if (count > left) count = left;
  if (count == 0) return 0;
  std::memcpy(buffer, mBase + mPosition, count);
  mPosition += static_cast<uint32_t>(count);
  return count;
}

unsigned long TMemoryFile::Write(const void*, unsigned long) { return 0; }

// True as soon as the last byte is read, without a further attempt, and also for a closed file,
// where both are 0.
bool TMemoryFile::AtEOF() { return mPosition == mLength; }

}  // namespace QL51
