#include "hostkit/folders.h"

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
