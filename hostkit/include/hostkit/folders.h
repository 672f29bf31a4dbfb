// The user's folders of the device, all under one per-user root (the HOSTKIT_HOME
// setting): Documents, Library, Library/Preferences, Library/Caches and tmp.
// Each is made when first asked for; the root is private to the user.
#pragma once

#include <string>

namespace hostkit {

class Folders {
 public:
  static std::string Home();
  static std::string Documents();
  static std::string Library();
  static std::string Preferences();
  static std::string Caches();
  static std::string Temporary();

  // Makes the folder and its parents; false (with a diagnostic) on failure.
  static bool Make(const std::string& path);
};

}  // namespace hostkit
