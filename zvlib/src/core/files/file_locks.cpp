#include "core/files/file_locks.h"

#include "zv/diagnostic.h"
#include "zv/file.h"

namespace QL51 {

TMutex* gResourceMapMutex = nullptr;
TMutex* gIgnoredFilesMutex = nullptr;
TMutex* gFlatFileMutex = nullptr;

void CheckMutexes() {
  // Function-local statics: created once, thread-safely, destroyed at exit.
  static TMutex resourceMapMutex;
  static TMutex ignoredFilesMutex;
  static const bool published = (gResourceMapMutex = &resourceMapMutex,
                                 gIgnoredFilesMutex = &ignoredFilesMutex, true);
  (void)published;
}

void CheckFlatFileMutex() {
  static TMutex flatFileMutex;
  static const bool published = (gFlatFileMutex = &flatFileMutex, true);
  (void)published;
}

namespace {

// How deep the calling thread holds each lock.
thread_local int tDepth[3] = {0, 0, 0};

int Index(EFileLock which) { return static_cast<int>(which); }

}  // namespace

TFileLock::TFileLock(EFileLock which) : mWhich(which), mMutex(nullptr) {
  if (which == EFileLock::eFlatFiles) {
    CheckFlatFileMutex();
    mMutex = gFlatFileMutex;
  } else {
    CheckMutexes();
    mMutex = which == EFileLock::eResourceMap ? gResourceMapMutex : gIgnoredFilesMutex;
  }
  // Re-entering the map lock is harmless; taking it fresh under another is not.
  if (which == EFileLock::eResourceMap && tDepth[Index(which)] == 0 &&
      (tDepth[Index(EFileLock::eIgnoredFiles)] > 0 || tDepth[Index(EFileLock::eFlatFiles)] > 0)) {
    zvWriteError("file system lock order broken: resource map locked inside another file lock");
  }
  mMutex->Lock(-1);
  ++tDepth[Index(which)];
}

TFileLock::~TFileLock() {
  --tDepth[Index(mWhich)];
  mMutex->Unlock();
}

}  // namespace QL51
