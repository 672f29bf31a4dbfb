/*
 * Reads and writes one disk file through a C stdio stream. Open sends the modes that read through
 * a checked descriptor and the others straight to fopen. While no stream is open, the operations
 * act as on an empty file at its end, so callers need no test of their own. Read remembers its
 * last byte, which Unget can push back.
 */
#include "zv/disk_file_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QL51 {

namespace {

const char* StdioMode(_eFileMode mode) {
  switch (mode) {
    case eFileModeWrite:
      return "wb";
    case eFileModeAppend:
      return "ab";
    case eFileModeReadWrite:
      // Neither creates nor truncates: the file must already exist.
      return "r+b";
    default:
      return "rb";
  }
}

// A mode that reads opens only a regular file: a FIFO would block the opener
// until a writer comes, and a device such as /dev/zero never ends. The open is
// non-blocking so that a FIFO can be refused at once.
FILE* OpenForReading(const char* path, bool alsoWrite) {
  const int fd = open(path, (alsoWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  // The flag was needed for the open alone; the stream should read in the normal blocking way.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, alsoWrite ? "r+b" : "rb");
  // fdopen takes over the descriptor only when it succeeds.
  if (!file) close(fd);
  return file;
}

}  // namespace

TDiskFileData::TDiskFileData() : mFile(nullptr), mLastByte(-1) {}

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(str path, _eFileMode mode) {
  Close();
  if (path.empty()) return false;
  const char* stdioMode = StdioMode(mode);
  if (stdioMode[0] == 'r') {
    mFile = OpenForReading(path.get_utf8(), mode == eFileModeReadWrite);
  } else {
    mFile = std::fopen(path.get_utf8(), stdioMode);
  }
  return mFile != nullptr;
}

void TDiskFileData::Close() {
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
  mLastByte = -1;
}

// One step back per Read: the remembered byte is used up, so a second call in a row does nothing.
void TDiskFileData::Unget() {
  if (!mFile || mLastByte < 0) return;
  std::ungetc(mLastByte, mFile);
  mLastByte = -1;
}

void TDiskFileData::Seek(long offset, _eFileSeek origin) {
  if (!mFile) return;
  int whence = SEEK_CUR;
  if (origin == eFileSeekStart) whence = SEEK_SET;
  if (origin == eFileSeekEnd) whence = SEEK_END;
  std::fseek(mFile, offset, whence);
}

unsigned long TDiskFileData::Size() {
  if (!mFile) return 0;
  const long here = std::ftell(mFile);
  std::fseek(mFile, 0, SEEK_END);
  const long end = std::ftell(mFile);
  // A successful fseek also clears the end-of-file flag, so AtEOF is false after this until a read
  // meets the end again.
  std::fseek(mFile, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<unsigned long>(end);
}

long TDiskFileData::Tell() { return mFile ? std::ftell(mFile) : 0; }

unsigned long TDiskFileData::Read(void* buffer, unsigned long count) {
  if (!mFile || count == 0) return 0;
  const size_t got = std::fread(buffer, 1, count, mFile);
  // Taken as unsigned, so that a 0xFF byte is kept as 255 and not confused with -1, which means no
  // byte.
  if (got > 0) mLastByte = static_cast<unsigned char*>(buffer)[got - 1];
  return got;
}

unsigned long TDiskFileData::Write(const void* buffer, unsigned long count) {
  if (!mFile || count == 0) return 0;
  return std::fwrite(buffer, 1, count, mFile);
}

// feof turns true once a read has tried to pass the end: after reading exactly 10 bytes of a
// 10-byte file this is still false.
bool TDiskFileData::AtEOF() { return !mFile || std::feof(mFile) != 0; }

}  // namespace QL51
