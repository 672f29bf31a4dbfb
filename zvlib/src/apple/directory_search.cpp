/*
 * Lists one folder's entries, one per call, over a POSIX directory stream. Reset opens the stream,
 * GetNextFile advances it, and a null stream means there is nothing left to read.
 */
#include "zv/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace QL51 {

class TDirectorySearchData {
 public:
  DIR* stream = nullptr;
  std::string folder;
};

TDirectorySearch::TDirectorySearch(str folder) : mData(new TDirectorySearchData) { Reset(folder); }

TDirectorySearch::~TDirectorySearch() {
  if (mData->stream) closedir(mData->stream);
  delete mData;
}

void TDirectorySearch::Reset(str folder) {
  if (mData->stream) closedir(mData->stream);
  mData->folder = folder.get_utf8();
  // If the folder cannot be opened the stream is null, and GetNextFile simply returns false.
  mData->stream = opendir(mData->folder.c_str());
}

bool TDirectorySearch::GetNextFile(str* name, bool* folderFlag) {
  while (mData->stream) {
    const dirent* entry = readdir(mData->stream);
    if (!entry) {
      closedir(mData->stream);
      // Clearing the pointer keeps Reset and the destructor from closing the stream twice; later
      // calls return false until a Reset.
      mData->stream = nullptr;
      return false;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      // Some file systems do not type their entries; ask the entry itself
      // (without following a link, so that a linked folder cannot loop).
      struct stat info;
      const std::string path = mData->folder + "/" + entry->d_name;
      isFolder = lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    // Callers that pass no folderFlag could not tell folders from files, so they are given only
    // non-folders.
    if (!folderFlag && isFolder) continue;
    if (folderFlag) *folderFlag = isFolder;
    if (name) *name = str(entry->d_name);
    return true;
  }
  return false;
}

}  // namespace QL51
