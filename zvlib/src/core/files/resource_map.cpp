// The resource map: name translation, the ignore list, the folder scans and
// the enumeration of virtual folders.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files/file_locks.h"
#include "core/files/file_system_state.h"
#include "zv/diagnostic.h"
#include "zv/directory_search.h"
#include "zv/downloaded_content.h"
#include "zv/file.h"
#include "zv/flat_file.h"
#include "zv/memory_file.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

// A list of exactly this size is already refused.
const long kMaxIgnoreListBytes = 100000;

bool StartsWith(const std::string& text, const char* start) {
  return text.compare(0, std::strlen(start), start) == 0;
}

void Refuse(const char* why, const std::string& name) {
  zvWriteWarning(("file name \"" + name + "\" refused: " + why).c_str());
}

// `path` lies in `folder` when it starts with the folder and a "/".
bool Inside(const std::string& path, const str& folder) {
  if (folder.empty()) return false;
  std::string f = folder.get_utf8();
  // The slash test keeps "/data/user2/x" out of "/data/user". The folder must be given without a
  // trailing slash, and it does not count as inside itself.
  return path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/';
}

// Whether a disk folder lies in downloaded content in the user folder.
bool InDownloadedContent(const std::string& folder) {
  const TFileSystemState& state = FileSystemState();
  if (!Inside(folder, state.userDir)) return false;
  const std::string rest = folder.substr(std::string(state.userDir.get_utf8()).size() + 1);
  // The first component below the user folder decides, so with user folder "/d/u" the path
  // "/d/u/reco.a/maps" is judged by "reco.a" and all levels below count as well.
  return HoldsDownloadedContent(rest.substr(0, rest.find('/')));
}

// Sets a name's target for a deep scan, remembering what the name had
// before unless an earlier deep registration of it still stands.
void RegisterDeep(TFileSystemState& state, const std::string& key, const std::string& target) {
  TResourceMap& map = state.resourceMap;
  const TResourceMap::const_iterator current = map.find(std::string_view(key));
  TDeepRegistration& record = state.deepRegistrations[key];
  // The name is still ours when its target is the one last registered. Say it had A and a deep
  // scan set B, keeping A as previous: a second deep scan setting C finds B, its own, and keeps A,
  // so unregistering returns to A and not to B. If other code has changed the target meanwhile,
  // that newer target becomes the previous one.
  const bool ownsName = current != map.end() && current->second == record.registered;
  if (!ownsName) {
    record.hadPrevious = current != map.end();
    record.previous = record.hadPrevious ? current->second : str();
  }
  record.registered = str(target.c_str());
  map[str(key.c_str())] = record.registered;
}

}  // namespace

TFileSystemState& FileSystemState() {
  // Never destroyed: files may still be opened while other statics go away.
  static TFileSystemState* state = new TFileSystemState;
  return *state;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Compares whole components, so "a/../b" climbs out and "a..b" does not.
bool ClimbsOut(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string DiskTarget(const std::string& path) {
  if (!path.empty() && (path[0] == '@' || path[0] == '&')) return "./" + path;
  return path;
}

std::string DataFolderHolding(const std::string& path) {
  TFileLock lock(EFileLock::eResourceMap);
  const TFileSystemState& state = FileSystemState();
  if (Inside(path, state.userDir)) return state.userDir.get_utf8();
  if (Inside(path, state.commonDir)) return state.commonDir.get_utf8();
  return std::string();
}

// The result is a name that TranslateResource turns back into the disk path. Folder "assets/maps"
// with "a.zvp" gives "::assets/maps/a.zvp"; with user folder "/d/u", the folder "/d/u/x" gives
// "user:x/a.zvp". The roots are tried in order and the first that holds the folder wins.
str ArchiveVirtualName(const std::string& folder, const std::string& file) {
  if (folder.empty() || folder[0] != '/') return str(("::" + folder + "/" + file).c_str());
  // "::" takes no absolute paths, so an archive in a data folder is named
  // through that folder's prefix.
  TFileLock lock(EFileLock::eResourceMap);
  const TFileSystemState& state = FileSystemState();
  const struct {
    const char* prefix;
    const str& dir;
  } roots[] = {{"user:", state.userDir}, {"common:", state.commonDir}, {"desktop:", state.desktopDir}};
  for (const auto& root : roots) {
    std::string dir = root.dir.get_utf8();
    if (dir.empty()) continue;
    if (folder == dir) return str((std::string(root.prefix) + file).c_str());
    if (Inside(folder, root.dir)) {
      return str((root.prefix + folder.substr(dir.size() + 1) + "/" + file).c_str());
    }
  }
  Refuse("packed archive outside the data folders", folder + "/" + file);
  return str();
}

// Resolves a virtual name to a disk path, an "@" member or an "&" block, or to an empty string
// when it has no target. The map is asked first, then come "::" paths, the data folder prefixes
// and last a leading "assets/". The map lock is held throughout and taken again by the nested
// calls, which it allows.
str TFile::TranslateResource(str name, bool forReading) {
  TFileLock lock(EFileLock::eResourceMap);
  TFileSystemState& state = FileSystemState();
  TResourceMap::const_iterator found = state.resourceMap.find(std::string_view(name.get_utf8()));
  // A registered name returns at once, without the ignore, access or ".." tests below.
  if (found != state.resourceMap.end()) return found->second;

  const std::string text = name.get_utf8();
  if (StartsWith(text, "::")) {
    std::string path = text.substr(2);
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
      Refuse("\"::\" names are relative to the resource folder", text);
      return str();
    }
    if (ClimbsOut(path)) {
      Refuse("it leaves the resource folder", text);
      return str();
    }
    path = DiskTarget(path);
    // Mode 4 asks for read access, whatever forReading says, so a "::" name resolves only when its
    // file already exists. The result is not stored in the map.
    return zvAccess(str(path.c_str()), 4) ? str(path.c_str()) : str();
  }

  // Writing is not held back by the ignore list. The ignore lock is taken inside the map lock
  // here, the permitted order.
  if (forReading && !FileAllowed(name)) return str();

  const struct {
    const char* prefix;
    const str& dir;
  } roots[] = {{"user:", state.userDir}, {"common:", state.commonDir}, {"desktop:", state.desktopDir}};
  for (const auto& root : roots) {
    if (!StartsWith(text, root.prefix)) continue;
    if (root.dir.empty()) {
      zvWriteError(("no folder behind \"" + std::string(root.prefix) + "\" for \"" + text + "\"").c_str());
      return str();
    }
    const std::string rest = text.substr(std::strlen(root.prefix));
    if (ClimbsOut(rest)) {
      Refuse("it leaves its data folder", text);
      return str();
    }
    str path(DiskTarget(std::string(root.dir.get_utf8()) + "/" + rest).c_str());
    // Mode 6 asks for both read and write access. A file about to be written may not exist yet, so
    // that case goes on without the test.
    if (forReading && !zvAccess(path, 6)) return str();
    // Kept under the name as given, so the next lookup ends at the map. DeleteFile removes the
    // entry together with the file.
    state.resourceMap[name] = path;
    return path;
  }

  // Scans register the content of "assets" without the folder name, so "assets/ui/a.png" is tried
  // again as "ui/a.png", the 7 leading characters removed. The separator test leaves a name like
  // "assets2/a.png" alone.
  if (StartsWith(text, "assets") && (text.size() > 6 && (text[6] == '/' || text[6] == '\\'))) {
    return TranslateResource(str(text.c_str() + 7), false);
  }
  return str();
}

bool TFile::FileAllowed(str name) {
  TFileLock lock(EFileLock::eIgnoredFiles);
  const std::set<str>& ignored = FileSystemState().ignoredFiles;
  return ignored.find(name) == ignored.end();
}

// Adds or removes names listed between white space, in lower case to suit the scan keys. "-*"
// empties the set at its place in the list, whichever way add is set: adding "a.png -* b.png"
// leaves just b.png and returns true. Null text counts as an empty list.
bool TFile::InternalAddFileMask(const char* text, bool add) {
  TFileLock lock(EFileLock::eIgnoredFiles);
  std::set<str>& ignored = FileSystemState().ignoredFiles;
  bool clearedAll = false;
  const std::string copy = text ? text : "";
  const char* separators = " \t\n\r";
  size_t start = copy.find_first_not_of(separators);
  while (start != std::string::npos) {
    size_t end = copy.find_first_of(separators, start);
    if (end == std::string::npos) end = copy.size();
    const std::string token = LowerAscii(copy.substr(start, end - start));
    if (token == "-*") {
      ignored.clear();
      clearedAll = true;
    } else if (add) {
      ignored.insert(str(token.c_str()));
    } else {
      ignored.erase(str(token.c_str()));
    }
    start = copy.find_first_not_of(separators, end);
  }
  return clearedAll;
}

// The ignore list must be applied before the scans, which ask FileAllowed for each entry. The data
// folders follow "assets" because archives in them register members without a prefix, and those
// then replace asset names already in the map.
void TFile::ScanForResources() {
  TFileLock lock(EFileLock::eResourceMap);
  TPlatform::RegisterFiles();

  if (FILE* list = std::fopen("final.txt", "rb")) {
    long size = -1;
    if (std::fseek(list, 0, SEEK_END) == 0) size = std::ftell(list);
    std::rewind(list);
    if (size > 0 && size < kMaxIgnoreListBytes) {
      std::string text(static_cast<size_t>(size), '\0');
      // A list that cannot be read whole is not applied at all.
      if (std::fread(&text[0], 1, text.size(), list) == text.size()) {
        InternalAddFileMask(text.c_str(), true);
      } else {
        zvWriteWarning("the ignore list final.txt could not be read whole; not applied");
      }
    } else if (size >= kMaxIgnoreListBytes) {
      zvWriteWarning("the ignore list final.txt is too large; not applied");
    }
    std::fclose(list);
  }

  ScanFolderForResources("assets", "");
  // With the value "1" the data folders are not scanned, though their files can still be found one
  // by one through their prefixes.
  if (TPlatform::GetConfig("activex", "") != str("1")) {
    const TFileSystemState& state = FileSystemState();
    if (!state.userDir.empty()) ScanFolderForResources(state.userDir, "user:");
    if (!state.commonDir.empty()) ScanFolderForResources(state.commonDir, "common:");
  }
}

// Registers each file below a folder under a lower-case key. With prefix "user:", the file
// "Maps/A.png" gets the key "user:maps/a.png"; the prefix "." gives keys relative to the folder.
// Without a prefix, the key is what follows the assets root in the path. An existing entry for the
// key is replaced.
void TFile::ScanFolderForResources(str folder, str prefix) {
  TFileLock lock(EFileLock::eResourceMap);
  TResourceMap& map = FileSystemState().resourceMap;
  // Archives first, so that loose files of the folder override their members.
  // Downloaded content is data: archives found in it are never indexed.
  if (!InDownloadedContent(folder.get_utf8())) TFlatFile::InitFlatFiles(folder, map);

  const std::string folderText = folder.get_utf8();
  const std::string prefixText = LowerAscii(prefix.get_utf8());
  const bool prefixMode = !prefixText.empty();
  std::string stem;
  if (prefixMode) {
    if (prefixText != ".") stem = prefixText;
  } else {
    // The longer names come first because "assets" also begins the other two: "assets_lowres/ui"
    // would otherwise be cut after 7 characters into "lowres/ui/". As it is, all three roots give
    // "ui/" and share their keys.
    for (const char* root : {"assets_lowres", "assets_highres", "assets"}) {
      if (!StartsWith(folderText, root)) continue;
      const size_t cut = std::strlen(root) + 1;
      if (folderText.size() > cut) stem = LowerAscii(folderText.substr(cut)) + "/";
      break;
    }
  }

  TDirectorySearch search(folder);
  str entry;
  bool isFolder = false;
  while (search.GetNextFile(&entry, &isFolder)) {
    const std::string onDisk = entry.get_utf8();
    const std::string lower = LowerAscii(onDisk);
    const std::string key = stem + lower;
    // Folders are tested as well, so ignoring a folder's key leaves out everything below it.
    if (!FileAllowed(str(key.c_str()))) continue;
    // The path keeps the spelling on disk, which a case-sensitive file system needs; only the key
    // is in lower case.
    const std::string path = folderText + "/" + onDisk;
    if (!isFolder) {
      map[str(key.c_str())] = str(DiskTarget(path).c_str());
    } else if (lower != ".svn" && lower != ".cvs") {
      // A prefixed scan hands its stem down as the new prefix. Without one, the nested call works
      // out the stem from the longer path.
      ScanFolderForResources(str(path.c_str()), prefixMode ? str((stem + lower + "/").c_str()) : str());
    }
  }
}

// Registers a whole tree under names relative to root, in a way that UnregisterDeepFolderResources
// can undo. The texts are joined as they are, so root must end in a slash: root "/d/c/" with the
// file "Ui/A.png" maps "ui/a.png" to "/d/c/Ui/A.png".
void TFile::ScanDeepFolderForResources(const str& root, const str& relative) {
  TFileLock lock(EFileLock::eResourceMap);
  TFileSystemState& state = FileSystemState();
  const std::string rootText = root.get_utf8();
  const std::string relativeText = relative.get_utf8();
  TDirectorySearch search(str((rootText + relativeText).c_str()));
  str entry;
  bool isFolder = false;
  while (search.GetNextFile(&entry, &isFolder)) {
    // Tests the entry's own name without its folders, unlike the full key used in
    // ScanFolderForResources, so one ignored name applies at each depth.
    if (!FileAllowed(entry)) continue;
    const std::string onDisk = entry.get_utf8();
    if (isFolder) {
      ScanDeepFolderForResources(root, str((relativeText + onDisk + "/").c_str()));
      continue;
    }
    // What this scan registers is downloaded content.
    const std::string name = relativeText + onDisk;
    // The path relative to root is tested, so a ":" or ".zvp" in a folder name also refuses the
    // files below it.
    if (const char* why = RefusedContentName(name.data(), name.size())) {
      Refuse(why, name);
      continue;
    }
    RegisterDeep(state, LowerAscii(name), DiskTarget(rootText + name));
  }
}

// Undoes deep registrations whose targets begin with the folder: a name gets back its earlier
// target, or leaves the map if it had none. A name that has since been given another target is
// left alone, and its record stays.
void TFile::UnregisterDeepFolderResources(const str& folder) {
  TFileLock lock(EFileLock::eResourceMap);
  TFileSystemState& state = FileSystemState();
  const std::string folderText = folder.get_utf8();
  for (auto record = state.deepRegistrations.begin(); record != state.deepRegistrations.end();) {
    const TResourceMap::iterator current = state.resourceMap.find(std::string_view(record->first));
    const bool ownsName = current != state.resourceMap.end() && current->second == record->second.registered;
    // DiskTarget is applied to the folder because the registered targets went through it too and
    // may carry a leading "./".
    if (!ownsName || !StartsWith(record->second.registered.get_utf8(), DiskTarget(folderText).c_str())) {
      ++record;
      continue;
    }
    if (record->second.hadPrevious) {
      current->second = record->second.previous;
    } else {
      state.resourceMap.erase(current);
    }
    // erase returns the following record, so the loop advances by hand only where a record stays.
    record = state.deepRegistrations.erase(record);
  }
}

void TFile::AddMemoryFile(str name, void* data, unsigned int size) {
  TFileLock lock(EFileLock::eResourceMap);
  TMemoryFile::AddFile(FileSystemState().resourceMap, name, data, size);
}

// Steps through the names of a virtual folder in key order. *name is both the cursor and the
// result: start with it empty, then pass back what the last call stored. On false it is left
// unchanged. Since the place is found again by key, the map may change between calls.
bool TFile::GetNextFile(str folder, str* name, bool recursive) {
  if (!name) return false;
  TFileLock lock(EFileLock::eResourceMap);
  const TResourceMap& map = FileSystemState().resourceMap;
  const std::string folderText = folder.get_utf8();
  const std::string_view from((name->empty() ? folder : *name).get_utf8());
  TResourceMap::const_iterator it = map.lower_bound(from);
  // lower_bound lands on the previous name itself if it is still there, and that one must be
  // passed. If it was removed, the iterator already stands at its successor.
  if (it != map.end() && !name->empty() && it->first.Bytes() == from) ++it;
  for (; it != map.end(); ++it) {
    const char* key = it->first.Bytes().data();
    // Keys are sorted, so the first one outside the folder ends the folder.
    if (std::strncmp(key, folderText.c_str(), folderText.size()) != 0) return false;
    const size_t keyBytes = it->first.Bytes().size();
    // Skips names in subfolders. For the folder "ui" the search starts after "ui/", so "ui/a.png"
    // is returned and "ui/x/a.png" is passed over.
    if (!recursive && keyBytes > folderText.size() + 1 &&
        std::strchr(key + folderText.size() + 1, '/') != nullptr) {
      continue;
    }
    *name = it->first.Name();
    return true;
  }
  return false;
}

void TFile::SetUserDataDirs(str user, str common, str desktop) {
  // Translations on other threads read these under the same lock.
  TFileLock lock(EFileLock::eResourceMap);
  TFileSystemState& state = FileSystemState();
  state.userDir = user;
  state.commonDir = common;
  state.desktopDir = desktop;
}

// Names and deep records are dropped together, since a record describes an entry of the map. The
// data folders and the ignore set stay, so a later ScanForResources can fill the map again.
void TFile::ShutDownFileSystem() {
  TFileLock lock(EFileLock::eResourceMap);
  FileSystemState().resourceMap.clear();
  FileSystemState().deepRegistrations.clear();
}

}  // namespace QL51
