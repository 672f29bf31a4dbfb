/*
 * Opens and reads files only after checking that they are regular ones. ReadRegularFile builds on
 * OpenRegularFile and adds a size limit. Both write *error without a null check, so it must point
 * to a string.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hostkit {

FILE* OpenRegularFile(const std::string& path, std::string* error) {
  // Non-blocking, so that opening a FIFO returns at once and can be refused.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return nullptr;
  }
  struct stat st;
  // Checking the open descriptor, not the path, makes sure that the file tested is the file read,
  // even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *error = "it is not a regular file";
    return nullptr;
  }
  // The flag was needed only for opening; reads through the stream should block as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // On success the stream owns the descriptor, and the caller must fclose it. On failure it is
  // closed here, after errno has been read, since close can change it.
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    *error = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    close(fd);
  }
  return file;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* error) {
  text->clear();
  FILE* file = OpenRegularFile(path, error);
  if (!file) return false;
  char buffer[65536];
  bool tooLarge = false;
  while (size_t got = std::fread(buffer, 1, sizeof buffer, file)) {
    // Text never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 10, ten bytes
    // pass and eleven do not.
    if (got > maxBytes - text->size()) {
      tooLarge = true;
      break;
    }
    text->append(buffer, got);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge) {
    *error = "it is larger than " + std::to_string(maxBytes) + " bytes";
  } else if (failed) {
    *error = "it cannot be read";
  }
  if (tooLarge || failed) {
    text->clear();
    return false;
  }
  return true;
}

}  // namespace hostkit
