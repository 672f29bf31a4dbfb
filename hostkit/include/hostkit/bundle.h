// The application bundle: its resource folder and the facts its Info.plist
// gives (names, version, localisations, interface orientation). A missing or
// malformed Info.plist gives one diagnostic line and the defaults below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hostkit/property_list.h"

namespace hostkit {

class Bundle {
 public:
  // The application's bundle: the folder of the HOSTKIT_BUNDLE setting, else
  // the program's default, else the working folder.
  static Bundle& Main();
  // The folder Main() uses when the setting is empty (the program's own
  // bundle, known when it is built).
  static void SetDefaultMainPath(const std::string& path);

  explicit Bundle(const std::string& path);

  // The resource folder as an absolute path.
  const std::string& ResourcePath() const { return mPath; }
  // The full path of a file in the resource folder, or "" when it is absent.
  std::string PathForResource(const std::string& name) const;
  const PropertyList& Info() const { return mInfo; }
  // A string value of the Info.plist's top dictionary, or the default.
  std::string InfoString(const std::string& key, const std::string& def = "") const;
  // The strings of an array value; other elements are skipped.
  std::vector<std::string> InfoStrings(const std::string& key) const;

  // CFBundleName; default: the folder's name without ".app".
  std::string Name() const;
  // CFBundleDisplayName, else the name.
  std::string ProductName() const;
  // CFBundleVersion; default "1.0".
  std::string Version() const;
  // CFBundleDevelopmentRegion; default "en".
  std::string DevelopmentRegion() const;
  // CFBundleLocalizations; default: the development region alone.
  std::vector<std::string> Localizations() const;
  // The first preferred language the bundle is localised for; else the
  // development region when localised for it; else the first localisation.
  std::string PreferredLocalization() const;
  // UIInterfaceOrientation (e.g. "UIInterfaceOrientationLandscapeRight"), or
  // "" when not given.
  std::string InterfaceOrientation() const;

 private:
  std::string mPath;
  PropertyList mInfo;
};

}  // namespace hostkit
