#include "hostkit/folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "hostkit/settings.h"
#include "log.h"

namespace hostkit {

namespace fs = std::filesystem;

bool Folders::Make(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) {
    // Every look-up of a folder tries again; the failure is said once.
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> lock(mutex);
    if (said.insert(path).second) LogWarning("the folder " + path + " cannot be made: " + ec.message());
    return false;
  }
  return true;
}

namespace {

// The per-user root, made when missing (private to the user); false when it
// cannot be made.
bool MakeHome(const std::string& home) {
  std::error_code ec;
  bool existed = fs::is_directory(home, ec);
  if (!Folders::Make(home)) return false;
  if (!existed) fs::permissions(home, fs::perms::owner_all, ec);
  return true;
}

// A folder under the root; nothing is tried below a root that cannot be made,
// whose failure is said already.
std::string Sub(const std::string& relative) {
  const std::string home = Settings::Current().home;
  std::string path = home + "/" + relative;
  if (MakeHome(home)) Folders::Make(path);
  return path;
}

}  // namespace

bool Folders::ClaimHome() {
  static std::mutex mutex;
  static int held = -1;
  std::lock_guard<std::mutex> lock(mutex);
  if (held >= 0) return true;
  const std::string home = Settings::Current().home;
  if (!MakeHome(home)) return true;
  // A lock on the folder itself: nothing is written to claim it, and the
  // system lets it go with the process, also when the process is killed.
  const int fd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return !taken;
  }
  held = fd;
  return true;
}

std::string Folders::Home() {
  std::string home = Settings::Current().home;
  MakeHome(home);
  return home;
}

std::string Folders::Documents() { return Sub("Documents"); }
std::string Folders::Library() { return Sub("Library"); }
std::string Folders::Preferences() { return Sub("Library/Preferences"); }
std::string Folders::Caches() { return Sub("Library/Caches"); }
std::string Folders::Temporary() { return Sub("tmp"); }

}  // namespace hostkit
