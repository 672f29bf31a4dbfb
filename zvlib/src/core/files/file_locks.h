// The three locks of the file system and the one order in which they nest:
// the resource-map lock first, then the ignore-set or archive-list lock,
// never the other way round. The sound thread opens files while the main
// thread scans, so a reversed order could deadlock; TFileLock reports one.
#pragma once

#include "zv/mutex.h"

namespace QL51 {

extern TMutex* gResourceMapMutex;
extern TMutex* gIgnoredFilesMutex;
extern TMutex* gFlatFileMutex;

// Creates the archive-list lock on first use.
void CheckFlatFileMutex();

enum class EFileLock { eResourceMap, eIgnoredFiles, eFlatFiles };

// Holds one of the three locks for its lifetime (infinite wait).
class TFileLock {
 public:
  explicit TFileLock(EFileLock which);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  EFileLock mWhich;
  TMutex* mMutex;
};

}  // namespace QL51
