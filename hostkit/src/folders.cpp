#include "hostkit/folders.h"

#include <filesystem>

#include "hostkit/settings.h"
#include "log.h"

namespace hostkit {

namespace fs = std::filesystem;

bool Folders::Make(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) {
    LogWarning("the folder " + path + " cannot be made: " + ec.message());
    return false;
  }
  return true;
}

std::string Folders::Home() {
  std::string home = Settings::Current().home;
  std::error_code ec;
  bool existed = fs::is_directory(home, ec);
  if (Make(home) && !existed) fs::permissions(home, fs::perms::owner_all, ec);
  return home;
}

namespace {
std::string Sub(const std::string& relative) {
  std::string path = Folders::Home() + "/" + relative;
  Folders::Make(path);
  return path;
}
}  // namespace

std::string Folders::Documents() { return Sub("Documents"); }
std::string Folders::Library() { return Sub("Library"); }
std::string Folders::Preferences() { return Sub("Library/Preferences"); }
std::string Folders::Caches() { return Sub("Library/Caches"); }
std::string Folders::Temporary() { return Sub("tmp"); }

}  // namespace hostkit
