// The engine's virtual file system. A TFile is a handle on one open file,
// reached by a virtual name ("scripts/main.lua", "user:save.dat",
// "::assets/settings.xml", "buffer:") and served by exactly one backend: a
// disk file, a member of a packed archive, a registered memory block or a
// growable in-memory text. The static side of TFile keeps the resource map
// that turns short lower-case names into those targets.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "zv/str.h"

namespace QL51 {

enum _eFileMode : int {
  eFileModeRead = 0,
  eFileModeWrite = 1,      // create or truncate
  eFileModeAppend = 2,
  eFileModeReadWrite = 3,  // an existing file
};

// Seek origins. Not the C library's numbering.
enum _eFileSeek : int {
  eFileSeekCurrent = 0,
  eFileSeekStart = 1,
  eFileSeekEnd = 2,
};

// One backend of a handle. A backend closes itself when destroyed.
class TFileData {
 public:
  TFileData() = default;
  TFileData(const TFileData&) = delete;
  TFileData& operator=(const TFileData&) = delete;
  virtual ~TFileData();
  virtual bool Open(str name, _eFileMode mode) = 0;
  virtual void Close() = 0;
  // Steps back over the last byte read.
  virtual void Unget() = 0;
  virtual void Seek(long offset, _eFileSeek origin) = 0;
  virtual unsigned long Size() = 0;
  virtual long Tell() = 0;
  virtual unsigned long Read(void* buffer, unsigned long count) = 0;
  virtual unsigned long Write(const void* buffer, unsigned long count) = 0;
  virtual bool AtEOF() = 0;
  // The backend's own memory, for backends that keep their bytes in memory.
  virtual unsigned char* GetBase();
};

// A resource name as a map key. The key keeps its own copy of the bytes,
// made with the map's node, so that the comparisons of a look-up read them
// in place (and near the node) instead of asking a string for them each time.
class TResourceKey {
 public:
  // Implicit, so that the map takes a name wherever it takes a key.
  TResourceKey(const str& name) : mBytes(name.get_utf8()) {}

  std::string_view Bytes() const { return mBytes; }
  str Name() const { return str(mBytes.c_str()); }

 private:
  std::string mBytes;
};

// The order of resource keys: byte by byte, as str::compare orders them.
// Look-ups may pass the bytes alone, which spares making a key.
struct TResourceKeyLess {
  using is_transparent = void;
  bool operator()(const TResourceKey& a, const TResourceKey& b) const { return a.Bytes() < b.Bytes(); }
  bool operator()(const TResourceKey& a, std::string_view b) const { return a.Bytes() < b; }
  bool operator()(std::string_view a, const TResourceKey& b) const { return a < b.Bytes(); }
};

// Name to target: a disk path, "@archive:offset,length" for an archive member
// or "&address,length" for a memory block.
typedef std::map<TResourceKey, str, TResourceKeyLess> TResourceMap;

class TFile {
 public:
  TFile();
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(str name, _eFileMode mode);
  void Close();
  bool IsValid() const;
  unsigned long Read(void* buffer, unsigned long count);
  unsigned long Write(const void* buffer, unsigned long count);
  void Seek(long offset, _eFileSeek origin);
  long Tell();
  unsigned long Size();
  bool AtEOF();
  void Unget();

  static bool Exists(str name);
  // "filesystem", "memoryfile", the virtual name of the archive holding the
  // name, or empty when the name does not exist.
  static str Source(str name);
  static bool DeleteFile(str name);

  // The target of a virtual name, or the empty text.
  static str TranslateResource(str name, bool forReading);
  static bool FileAllowed(str name);
  // Applies an ignore-list text; true when it held "-*".
  static bool InternalAddFileMask(const char* text, bool add);
  static void ScanForResources();
  static void ScanFolderForResources(str folder, str prefix);
  // Registers downloaded content: every file below `root` under its path
  // relative to it, lower-cased, except names such content may not take
  // (see downloaded_content.h). `root` ends with "/", `relative` is empty or
  // ends with "/".
  static void ScanDeepFolderForResources(const str& root, const str& relative);
  // Gives every name that a deep scan registered to a file below `folder`
  // back what it had before that scan (or nothing), unless something else
  // has registered the name since.
  static void UnregisterDeepFolderResources(const str& folder);
  // Registers `size` bytes at `data` (not copied; they must outlive the
  // registration) under a lower-cased name; a null block removes the name.
  static void AddMemoryFile(str name, void* data, unsigned int size);
  // Enumerates the keys below a virtual folder, in byte order: `name` holds
  // the empty text on the first call and the previous answer after.
  static bool GetNextFile(str folder, str* name, bool recursive);
  static void SetUserDataDirs(str user, str common, str desktop);
  static void ShutDownFileSystem();

 private:
  TFileData* mData;
};

// Creates the locks of the resource map and the ignore set on first use.
void CheckMutexes();

// The C library's access test (4 read, 2 write, 6 both).
bool zvAccess(const str& path, int mode);

TFile* zv_open(str name, _eFileMode mode);

}  // namespace QL51

// C-style access to handles, for readers written against stdio.
extern "C" {
QL51::TFile* zv_open(const char* name, int mode);
void zv_close(QL51::TFile* file);
unsigned long zv_read(QL51::TFile* file, void* buffer, unsigned long count);
unsigned long zv_write(QL51::TFile* file, const void* buffer, unsigned long count);
// `origin` is a _eFileSeek value.
void zv_seek(QL51::TFile* file, long offset, int origin);
long zv_tell(QL51::TFile* file);
int zv_eof(QL51::TFile* file);
// Reads one line, its line end included (a CR LF pair is stored as LF).
// Returns a pointer to the terminating zero, or null when nothing was left.
char* zv_gets(QL51::TFile* file, char* buffer, int size);
int zv_getc(QL51::TFile* file);
// Steps back over the byte read last; `c` is not used.
void zv_ungetc(QL51::TFile* file, int c);
int zv_exists(const char* name);
int zv_error(QL51::TFile* file);
}
