/*
 * Moves a damaged file and its companions to a free dated name, and creates parent folders. The
 * name is chosen so that no companion collides either, and companions are touched only once the
 * main file has moved. A returned path can therefore come with a `problem` about a companion.
 */
#include "core/prefs/damaged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>


namespace QL51 {

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Exists(const std::string& path) {
  // lstat does not follow links, so a dangling link also counts as taken.
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// rename() would silently replace an existing target.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only errors that can mean an unsupported rename go on to the link; others return with errno
  // intact for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link fails on an
  // existing name in the same way.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  return unlink(from.c_str()) == 0;
}

}  // namespace

str zvSetAsideDamagedFile(const str& path, const char* const* sidecars, std::string* problem) {
  problem->clear();
  const std::string from = path.get_utf8() ? path.get_utf8() : "";
  const std::string stem = from + ".damaged-" + TimeStamp();
  std::string to;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    // With the plain stem taken, attempt 2 tries the stem plus "-2"; the last try is "-999".
    const std::string candidate = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
    bool taken = Exists(candidate);
    for (const char* const* s = sidecars; s && *s && !taken; ++s) taken = Exists(candidate + *s);
    if (taken) continue;
    if (MoveNoReplace(from, candidate)) {
      to = candidate;
      break;
    }
    // EEXIST means the name was taken after the check above, so the next one is tried; another
    // error ends the search.
    if (errno != EEXIST) break;
  }
  if (to.empty()) {
    *problem = std::string("it could not be moved aside: ") + std::strerror(errno);
    return str();
  }
  for (const char* const* s = sidecars; s && *s; ++s) {
    if (Exists(from + *s) && !MoveNoReplace(from + *s, to + *s)) {
      *problem += (problem->empty() ? "\"" : ", \"") + from + *s + "\" stayed behind";
    }
  }
  return str(to.c_str());
}

void zvMakeParentFolders(const str& path) {
  const std::string text = path.get_utf8() ? path.get_utf8() : "";
  // Starting at 1 skips a leading slash: "/a/b/c.dat" makes "/a", then "/a/b", and not the file
  // name.
  for (size_t slash = text.find('/', 1); slash != std::string::npos;
       slash = text.find('/', slash + 1)) {
    mkdir(text.substr(0, slash).c_str(), 0755);
  }
}

}  // namespace QL51
