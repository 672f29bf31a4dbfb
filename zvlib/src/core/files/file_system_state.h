// State shared by the parts of the file system, and the path rules they all
// apply. Everything here is read and written under the resource-map lock
// (see file_locks.h), except the ignore set, which has its own lock.
#pragma once

#include <map>
#include <set>
#include <string>

#include "zv/file.h"

namespace QL51 {

// A name as a deep scan registered it, with what the name had before, so
// that unregistering the scan's folder gives the name back.
struct TDeepRegistration {
  str registered;
  bool hadPrevious = false;
  str previous;
};

struct TFileSystemState {
  TResourceMap resourceMap;
  std::map<std::string, TDeepRegistration> deepRegistrations;
  std::set<str> ignoredFiles;
  str userDir;
  str commonDir;
  str desktopDir;
};

TFileSystemState& FileSystemState();

// ASCII lower case; other bytes are kept.
std::string LowerAscii(std::string text);

// True when a "/"- or "\"-separated component of `path` is "..".
bool ClimbsOut(const std::string& path);

// A disk path as a map target: targets beginning with "@" or "&" name
// archive members and memory blocks, so such a path gets a leading "./".
std::string DiskTarget(const std::string& path);

// The virtual name under which the archive `file` of the disk folder
// `folder` is opened, or empty when the folder cannot be named.
str ArchiveVirtualName(const std::string& folder, const std::string& file);

// The data folder (user or shared) that holds `path`, or empty.
std::string DataFolderHolding(const std::string& path);

}  // namespace QL51
