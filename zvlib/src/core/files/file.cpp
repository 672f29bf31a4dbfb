// The file handle: opening a virtual name on the backend its target calls
// for, and the existence, origin and deletion queries.
#include "zv/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/files/file_locks.h"
#include "core/files/file_system_state.h"
#include "zv/disk_file_data.h"
#include "zv/flat_file.h"
#include "zv/memory_file.h"
#include "zv/string_file_data.h"

namespace QL51 {

namespace {

// Creates the missing folders of a path about to be written: below the data
// folder that holds it, or every folder of the path.
void MakeFolders(const std::string& path) {
  // Inside a data folder the walk starts below it: with base "/d/u" and path "/d/u/a/b.txt", from
  // is 5 and the one folder made is "/d/u/a". What follows the last slash is the file and is not
  // created.
  const std::string base = DataFolderHolding(path);
  size_t from = base.empty() ? 0 : base.size() + 1;
  for (size_t slash = path.find('/', from); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    // The leading slash of an absolute path has no folder name before it.
    if (slash == 0) continue;
    const std::string folder = path.substr(0, slash);
    if (!zvAccess(str(folder.c_str()), 6)) mkdir(folder.c_str(), 0777);
  }
}

}  // namespace

TFileData::~TFileData() = default;

unsigned char* TFileData::GetBase() { return nullptr; }

bool zvAccess(const str& path, int mode) { return access(path.get_utf8(), mode) == 0; }

TFile::TFile() : mData(nullptr) { CheckMutexes(); }

TFile::~TFile() { Close(); }

// The first character of the translated name picks the backend: "@" an archive member, "&" a
// memory block, anything else a disk path. The previous backend is closed first, so a failed Open
// does not bring it back.
bool TFile::Open(str name, _eFileMode mode) {
  Close();
  // This name skips translation, and the result is true whatever the backend's own Open returns.
  if (name == str("buffer:")) {
    mData = new TStringFileData;
    mData->Open(name, mode);
    return true;
  }
  // Any mode but plain reading, read-write included, skips the ignore list and the test that a
  // data-folder file exists.
  const str target = TranslateResource(name, mode == eFileModeRead);
  if (target.empty()) return false;
  const char* text = target.get_utf8();
  // A member or memory block that fails to open stays attached and reads
  // as an empty file at its end.
  if (text[0] == '@') {
    mData = new TFlatFile;
    return mData->Open(target, mode);
  }
  if (text[0] == '&') {
    mData = new TMemoryFile;
    return mData->Open(target, mode);
  }
  if (mode != eFileModeRead) MakeFolders(text);
  TDiskFileData* disk = new TDiskFileData;
  // Unlike the two backends above, a disk file that fails to open is dropped, so IsValid stays
  // false.
  if (!disk->Open(target, mode)) {
    delete disk;
    return false;
  }
  mData = disk;
  return true;
}

void TFile::Close() {
  delete mData;
  mData = nullptr;
}

bool TFile::IsValid() const { return mData != nullptr; }

unsigned long TFile::Read(void* buffer, unsigned long count) {
  return mData ? mData->Read(buffer, count) : 0;
}

unsigned long TFile::Write(const void* buffer, unsigned long count) {
  return mData ? mData->Write(buffer, count) : 0;
}

void TFile::Seek(long offset, _eFileSeek origin) {
  if (mData) mData->Seek(offset, origin);
}

// Without a backend the position is -1, which tells this case from a file at its start.
long TFile::Tell() { return mData ? mData->Tell() : -1; }

unsigned long TFile::Size() { return mData ? mData->Size() : 0; }

bool TFile::AtEOF() { return mData ? mData->AtEOF() : true; }

void TFile::Unget() {
  if (mData) mData->Unget();
}

bool TFile::Exists(str name) { return !TranslateResource(name, true).empty(); }

str TFile::Source(str name) {
  const str target = TranslateResource(name, true);
  if (target.empty()) return str();
  const char kind = target.get_utf8()[0];
  if (kind == '@') return TFlatFile::Source(target);
  if (kind == '&') return str("memoryfile");
  return str("filesystem");
}

// Archive members cannot be deleted, and a memory block loses its name while its bytes stay with
// their owner. On disk, deletion is limited to "user:" names without ".." anywhere, a stricter
// test than ClimbsOut: "user:a..b" is refused too.
bool TFile::DeleteFile(str name) {
  const str target = TranslateResource(name, true);
  if (target.empty()) return false;
  const char kind = target.get_utf8()[0];
  if (kind == '@') return false;
  if (kind == '&') {
    TFileLock lock(EFileLock::eResourceMap);
    FileSystemState().resourceMap.erase(name);
    return true;
  }
  const std::string text = name.get_utf8();
  if (text.compare(0, 5, "user:") != 0 || text.find("..") != std::string::npos) return false;
  // The map entry goes after the file, so a failed removal leaves the name resolvable.
  if (std::remove(target.get_utf8()) != 0) return false;
  TFileLock lock(EFileLock::eResourceMap);
  FileSystemState().resourceMap.erase(name);
  return true;
}

// The caller owns the handle. A member or block that fails to open gives null here, although
// TFile::Open by itself would leave it attached.
TFile* zv_open(str name, _eFileMode mode) {
  TFile* file = new TFile;
  if (!file->Open(name, mode)) {
    delete file;
    return nullptr;
  }
  return file;
}

}  // namespace QL51
