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

  // The phone runs one copy of an application at a time; here two copies
  // could be started on the same root and write over each other's saves.
  // The first to ask holds the root until its process ends (however it
  // ends); false when another running process holds it. A root that cannot
  // be made or opened is held by nobody: true.
  static bool ClaimHome();
};

}  // namespace hostkit
