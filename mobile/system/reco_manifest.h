// The content manifest: a small text file that lists every file of the
// downloadable content with its MD5 digest and a priority, and may give the
// lowest application version the content accepts and the content's own
// version. One line each:
//   "-..."                              a comment
//   "{reco-app-min-version 1.2.0}"      the lowest application version
//   "{reco-content-version-tag 3.0.1}"  the content's version
//   "{reco-end-of-manifest}"            the end marker every valid file has
//   "distro/a.png,<32 hex digits>,4"    an entry: path, digest, priority
// Entry fields are separated by commas; runs of commas count as one. The
// paths name files inside the content folder: an entry whose path could
// reach outside it (absolute, "..", a backslash, an empty segment) or that
// content may not take (a script, a packed archive, a prefixed name: see
// zv/downloaded_content.h) is refused with a warning, as is one whose digest
// is not 32 hexadecimal digits; the other entries stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/md5_checksum.h"
#include "system/version.h"
#include "zv/str.h"

struct TRecoManifestEntry {
  QL51::str mLocalPath;
  TMd5Checksum mChecksum;
  int32_t mPriority = 0;
};

// The entries in file order.
class TManifestEntryList {
 public:
  size_t Size() const { return mEntries.size(); }
  bool Empty() const { return mEntries.empty(); }
  // The entry with that 0-based index; the caller keeps it below Size().
  const TRecoManifestEntry& operator[](size_t index) const { return mEntries[index]; }
  void Add(TRecoManifestEntry entry) { mEntries.push_back(std::move(entry)); }
  void Clear() { mEntries.clear(); }
  std::vector<TRecoManifestEntry>::const_iterator begin() const { return mEntries.begin(); }
  std::vector<TRecoManifestEntry>::const_iterator end() const { return mEntries.end(); }

 private:
  std::vector<TRecoManifestEntry> mEntries;
};

class TRecoManifest {
 public:
  // Files of this many bytes or more are refused whole.
  static constexpr size_t kMaxBytes = 100000;

  // Clears the manifest and reads the file behind the virtual name. True
  // only when the file could be read, is below kMaxBytes and holds the end
  // marker; without the marker what was read stays, but the result is false.
  bool LoadManifest(const QL51::str& path);
  // The same for the file's text.
  bool ParseManifest(const char* text, size_t size);
  void Clear();

  const TManifestEntryList& GetEntries() const { return mEntries; }
  size_t GetNumFiles() const { return mEntries.Size(); }
  const QL51::str& GetLocalPathForFile(size_t index) const { return mEntries[index].mLocalPath; }
  const TMd5Checksum& GetMD5ChecksumForFile(size_t index) const { return mEntries[index].mChecksum; }
  int32_t GetPriorityForFile(size_t index) const { return mEntries[index].mPriority; }

  bool HasMinAppVersion() const { return mHasMinAppVersion; }
  const tVersion<3>& GetMinAppVersion() const { return mMinAppVersion; }
  bool HasContentVersionTag() const { return mHasContentVersionTag; }
  const tVersion<3>& GetContentVersionTag() const { return mContentVersionTag; }

  // Whether a manifest path stays inside the content folder and names
  // nothing content may not take; `reason` says why not.
  static bool IsAcceptablePath(const char* path, size_t length, const char** reason);

 private:
  void ReadLine(const char* line, size_t length);
  void ReadEntry(const char* line, size_t length);

  TManifestEntryList mEntries;
  tVersion<3> mMinAppVersion;
  bool mHasMinAppVersion = false;
  tVersion<3> mContentVersionTag;
  bool mHasContentVersionTag = false;
  bool mEndSeen = false;
};
