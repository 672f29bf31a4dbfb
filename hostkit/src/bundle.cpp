/*
 * Gives access to an application bundle: a directory with its resources and an Info.plist. The
 * constructor reads the property list once, and the getters look keys up in it, falling back to
 * defaults when a key is missing or has another type. A missing or unreadable list is therefore
 * only a warning. Main() finds the program's own bundle from the settings or from the default
 * path.
 */
#include "hostkit/bundle.h"

#include <algorithm>
#include <filesystem>

#include "hostkit/language.h"
#include "hostkit/settings.h"
#include "log.h"

namespace hostkit {

namespace fs = std::filesystem;

namespace {

std::string& DefaultMainPath() {
  static std::string path;
  return path;
}

// Works on the text alone, so symbolic links are not resolved: "/srv/./a/../Game.app" becomes
// "/srv/Game.app". An empty path means the current directory. If the current directory cannot be
// had, the path comes back unchanged.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path.empty() ? "." : path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

}  // namespace

// The path from the settings wins over the default one. Making a new Bundle destroys the one
// before, so a reference returned earlier must not be used after that. No lock guards the swap.
Bundle& Bundle::Main() {
  static std::unique_ptr<Bundle> main;
  std::string path = Settings::Current().bundlePath;
  if (path.empty()) path = DefaultMainPath();
  path = Absolute(path);
  if (!main || main->mPath != path) main = std::make_unique<Bundle>(path);
  return *main;
}

void Bundle::SetDefaultMainPath(const std::string& path) { DefaultMainPath() = path; }

Bundle::Bundle(const std::string& path) : mPath(Absolute(path)) {
  while (mPath.size() > 1 && mPath.back() == '/') mPath.pop_back();
  std::string error;
  std::string plist = mPath + "/Info.plist";
  std::error_code ec;
  if (!fs::exists(plist, ec)) {
    LogWarning(plist + " is missing; the bundle's defaults are used");
  } else if (!PropertyList::ReadFile(plist, &mInfo, &error)) {
    LogWarning(plist + " cannot be read (" + error + "); the bundle's defaults are used");
  } else if (mInfo.GetType() != PropertyList::Type::kDict) {
    LogWarning(plist + " does not hold a dictionary; the bundle's defaults are used");
    // Dropped, so that later lookups see an empty list rather than a value of the wrong kind.
    mInfo = PropertyList();
  }
}

// Returns "" when nothing exists there; an error while looking counts as missing, since the
// error_code form does not throw.
std::string Bundle::PathForResource(const std::string& name) const {
  std::error_code ec;
  std::string path = mPath + "/" + name;
  return fs::exists(path, ec) ? path : "";
}

// A value that is not a string counts as absent: a CFBundleVersion stored as a number makes
// Version() return "1.0".
std::string Bundle::InfoString(const std::string& key, const std::string& def) const {
  const PropertyList* v = mInfo.Find(key);
  return v && v->GetType() == PropertyList::Type::kString ? v->Text() : def;
}

std::vector<std::string> Bundle::InfoStrings(const std::string& key) const {
  std::vector<std::string> out;
  if (const PropertyList* v = mInfo.Find(key)) {
    for (const PropertyList& item : v->Items())
      if (item.GetType() == PropertyList::Type::kString) out.push_back(item.Text());
  }
  return out;
}

std::string Bundle::Name() const {
  std::string name = InfoString("CFBundleName");
  if (!name.empty()) return name;
  name = fs::path(mPath).filename().string();
  // "Game.app" gives "Game"; a directory named just ".app" keeps its name, so the result is not
  // emptied.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
  return name;
}

std::string Bundle::ProductName() const {
  std::string name = InfoString("CFBundleDisplayName");
  return name.empty() ? Name() : name;
}

std::string Bundle::Version() const {
  std::string v = InfoString("CFBundleVersion");
  return v.empty() ? "1.0" : v;
}

std::string Bundle::DevelopmentRegion() const {
  std::string r = InfoString("CFBundleDevelopmentRegion");
  return r.empty() ? "en" : r;
}

// Never returns an empty list: blank entries are removed first, then the development region fills
// in if nothing is left. PreferredLocalization relies on this when it takes the front entry.
std::vector<std::string> Bundle::Localizations() const {
  std::vector<std::string> list = InfoStrings("CFBundleLocalizations");
  list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
  if (list.empty()) list.push_back(DevelopmentRegion());
  return list;
}

// The user's order decides, not the bundle's: with fr, de preferred and en, de available, the
// result is de. Without a match it is the development region if listed, else the first entry.
std::string Bundle::PreferredLocalization() const {
  std::vector<std::string> have = Localizations();
  auto has = [&](const std::string& code) {
    return std::find(have.begin(), have.end(), code) != have.end();
  };
  for (const std::string& code : Language::Preferred())
    if (has(code)) return code;
  if (has(DevelopmentRegion())) return DevelopmentRegion();
  return have.front();
}

std::string Bundle::InterfaceOrientation() const { return InfoString("UIInterfaceOrientation"); }

}  // namespace hostkit
