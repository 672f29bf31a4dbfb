// Packed archives: indexing their members into the resource map and reading
// one member as a window of the archive file.
#include "zv/flat_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_locks.h"
#include "core/files/file_system_state.h"
#include "zv/diagnostic.h"
#include "zv/directory_search.h"

namespace QL51 {

const char TFlatFile::kMagic[4] = {'Z', 'V', 'P', 'K'};

namespace {

// The archives read so far, by number; guarded by the archive-list lock.
std::vector<str>& FlatFiles() {
  // An archive's index in this list is the number written into its member references, so entries
  // must keep their places. The list is never freed, which keeps it usable during program exit.
  static std::vector<str>* list = new std::vector<str>;
  return *list;
}

// Low byte first, whatever the host's byte order: 2C 01 00 00 gives 300. On a short read *value is
// left as it was.
bool ReadU32(TFile& file, uint32_t* value) {
  unsigned char bytes[4];
  if (file.Read(bytes, 4) != 4) return false;
  *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// `write` is zvWriteError or zvWriteWarning.
void Report(void (*write)(const char*), const str& archive, const std::string& what) {
  write(("packed archive \"" + std::string(archive.get_utf8()) + "\": " + what).c_str());
}

// The archive number after the "@" of a member reference, or -1.
long ArchiveNumber(const char* reference) {
  if (reference[0] != '@') return -1;
  char* end = nullptr;
  const long number = std::strtol(reference + 1, &end, 10);
  // strtol leaves end at its starting point when no digit follows the "@", which separates a
  // missing number from archive 0.
  return end == reference + 1 ? -1 : number;
}

}  // namespace

TFlatFile::TFlatFile() : mMode(eFileModeRead), mStart(0), mLength(0), mPosition(0), mAtEnd(false) {}

TFlatFile::~TFlatFile() = default;

void TFlatFile::InitFlatFiles(str folder, TResourceMap& resourceMap) {
  std::vector<std::string> archives;
  TDirectorySearch search(folder);
  str entry;
  while (search.GetNextFile(&entry, nullptr)) {
    if (std::strstr(entry.get_utf8(), ".zvp")) archives.push_back(entry.get_utf8());
  }
  // Name order, so that a later archive's member replaces an earlier one.
  std::sort(archives.begin(), archives.end());
  for (const std::string& archive : archives) {
    // Empty when no virtual name can reach the folder; such an archive is skipped.
    const str name = ArchiveVirtualName(folder.get_utf8(), archive);
    if (!name.empty()) ReadFlatFile(resourceMap, name);
  }
}

// Reads the four magic bytes, a 32-bit entry count, then per entry a length byte, the name, and
// the 32-bit offset and length of its data. Offsets count from the start of the archive. Each
// usable entry becomes a name in the map; the data itself is not touched.
void TFlatFile::ReadFlatFile(TResourceMap& resourceMap, str archiveName) {
  // The map lock comes before the archive-list lock; opening the archive
  // below takes it too.
  TFileLock mapLock(EFileLock::eResourceMap);
  TFile archive;
  if (!archive.Open(archiveName, eFileModeRead)) {
    Report(zvWriteWarning, archiveName, "cannot be opened");
    return;
  }
  char magic[4];
  if (archive.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) {
    Report(zvWriteWarning, archiveName, "not a packed archive");
    return;
  }
  const unsigned long long fileSize = archive.Size();
  int number = 0;
  {
    TFileLock listLock(EFileLock::eFlatFiles);
    // The number is given out before the index is read, so the third archive gets 2 even if its
    // index proves truncated. Entries read before the break stay in the map and still need that
    // number.
    number = static_cast<int>(FlatFiles().size());
    FlatFiles().push_back(archiveName);
  }

  uint32_t storedCount = 0;
  if (!ReadU32(archive, &storedCount)) {
    Report(zvWriteError, archiveName, "truncated before its entry count");
    return;
  }
  const int count = static_cast<int>(storedCount);
  for (int index = 0; index < count; ++index) {
    unsigned char nameLength = 0;
    // Large enough for any name, since a length byte holds at most 255.
    char name[256];
    uint32_t offset = 0;
    uint32_t length = 0;
    if (archive.Read(&nameLength, 1) != 1 || archive.Read(name, nameLength) != nameLength ||
        !ReadU32(archive, &offset) || !ReadU32(archive, &length)) {
      Report(zvWriteError, archiveName,
             "index truncated after " + std::to_string(index) + " of " + std::to_string(count) + " entries");
      return;
    }
    const std::string member(name, nameLength);
    // The key is built from a C string, so a zero byte would cut the name short. The stream
    // already stands at the next entry, so skipping this one keeps the reading in step.
    if (member.empty() || member.find('\0') != std::string::npos) {
      Report(zvWriteError, archiveName, "entry " + std::to_string(index) + " has no usable name");
      continue;
    }
    // Summed in 64 bits: offset 4294967295 plus length 10 would wrap to 9 in 32 bits and pass.
    if (static_cast<unsigned long long>(offset) + length > fileSize) {
      Report(zvWriteError, archiveName, "member \"" + member + "\" lies past the end of the file");
      continue;
    }
    // For example "@2:300,40" means 40 bytes from offset 300 of archive 2. Open and Source parse
    // this form, so all three must change together.
    char reference[64];
    std::snprintf(reference, sizeof reference, "@%d:%ld,%ld", number, static_cast<long>(offset),
                  static_cast<long>(length));
    resourceMap[str(LowerAscii(member).c_str())] = str(reference);
  }
}

str TFlatFile::Source(str memberReference) {
  const long number = ArchiveNumber(memberReference.get_utf8());
  TFileLock listLock(EFileLock::eFlatFiles);
  if (number < 0 || static_cast<unsigned long>(number) >= FlatFiles().size()) return str();
  return FlatFiles()[number];
}

// Turns a reference such as "@2:300,40" into a window on the archive. Failure leaves the state set
// by Close: length 0 and at the end, so an attached handle reads as empty.
bool TFlatFile::Open(str memberReference, _eFileMode mode) {
  Close();
  const char* text = memberReference.get_utf8();
  const long number = ArchiveNumber(text);
  str archiveName;
  {
    // Only the copy happens under the archive-list lock: opening the archive
    // translates its name, which takes the resource-map lock.
    TFileLock listLock(EFileLock::eFlatFiles);
    if (number < 0 || static_cast<unsigned long>(number) >= FlatFiles().size()) return false;
    archiveName = FlatFiles()[number];
  }
  // Each open member has its own archive handle, so members of one archive do not disturb each
  // other's position.
  if (!mArchive.Open(archiveName, eFileModeRead)) return false;
  const char* colon = std::strchr(text, ':');
  const char* comma = std::strchr(text, ',');
  if (!colon || !comma) {
    mArchive.Close();
    return false;
  }
  const unsigned long long start = std::strtoull(colon + 1, nullptr, 10);
  const unsigned long long length = std::strtoull(comma + 1, nullptr, 10);
  // Checked again although indexing did so, because the archive file may have changed since then.
  if (start > UINT32_MAX || length > UINT32_MAX || start + length > mArchive.Size()) {
    Report(zvWriteError, archiveName, "member " + std::string(text) + " lies past the end of the file");
    mArchive.Close();
    return false;
  }
  mMode = mode;
  mStart = static_cast<uint32_t>(start);
  mLength = static_cast<uint32_t>(length);
  mAtEnd = false;
  mArchive.Seek(static_cast<long>(mStart), eFileSeekStart);
  mPosition = 0;
  return true;
}

void TFlatFile::Close() {
  mStart = 0;
  mLength = 0;
  mPosition = 0;
  mArchive.Close();
  mAtEnd = true;
}

// Turns the member position into an archive position: start 300 and position 5 give 305. Must
// follow each change of mPosition that did not come from reading.
void TFlatFile::SyncArchive() { mArchive.Seek(static_cast<long>(mStart + mPosition), eFileSeekStart); }

void TFlatFile::Unget() {
  // At the start there is nothing to step back over, and the unsigned position would wrap.
  if (mPosition == 0) return;
  --mPosition;
  // Repositioned rather than pushed back, so that the stream cannot drift
  // from the member position when the archive stream has nothing to push.
  SyncArchive();
  mAtEnd = false;
}

// A target before the start is ignored and one past the end is cut to the length. With 40 bytes,
// seeking to 50 stops at 40 and leaves mAtEnd as it was, while seeking to exactly 40 clears it.
void TFlatFile::Seek(long offset, _eFileSeek origin) {
  long long base = mPosition;
  if (origin == eFileSeekStart) base = 0;
  if (origin == eFileSeekEnd) base = mLength;
  const long long wanted = base + offset;
  if (wanted < 0) return;
  if (wanted > mLength) {
    mPosition = mLength;
  } else {
    mPosition = static_cast<uint32_t>(wanted);
    mAtEnd = false;
  }
  SyncArchive();
}

unsigned long TFlatFile::Size() { return mLength; }

long TFlatFile::Tell() { return mPosition; }

unsigned long TFlatFile::Read(void* buffer, unsigned long count) {
  // The end is flagged when more is asked than is left. At position 30 of 40, reading 10 bytes
  // leaves mAtEnd false and the next read sets it; asking for 20 returns 10 and sets it at once.
  if (count > mLength - mPosition) {
    count = mLength - mPosition;
    mAtEnd = true;
  }
  if (count == 0) return 0;
  const unsigned long got = mArchive.Read(buffer, count);
  mPosition += static_cast<uint32_t>(got);
  if (got < count) {
    // The archive changed or broke under us: report only what arrived.
    zvWriteError(
        ("packed archive member read came short: " + std::to_string(got) + " of " + std::to_string(count) + " bytes")
            .c_str());
    mAtEnd = true;
  }
  return got;
}

// Members are read-only; the zero tells the caller that nothing was written.
unsigned long TFlatFile::Write(const void*, unsigned long) { return 0; }

bool TFlatFile::AtEOF() { return mAtEnd; }

}  // namespace QL51
