// Fetches a list of files one at a time into local (virtual) files, each
// checked against its MD5 digest when it has one. The owner queues files,
// calls Update once per frame and reads the done list. The current file is
// always the last one queued and not yet done, so files arrive in the
// reverse order of queuing. A failed request is tried again 60 s later, a
// file with the wrong digest 5 s later, and without a network nothing is
// looked at for 60 s; there is no limit on the attempts. A file above the
// size limit, if one is set, is stopped while it arrives, deleted and
// dropped from the pending list. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "system/md5_checksum.h"
#include "zv/simple_http.h"
#include "zv/str.h"

struct TFileListDownloaderEntry {
  QL51::str mUrl;
  // A virtual file name.
  QL51::str mLocalFile;
  // Carried along; it does not change the order.
  int32_t mPriority = 0;
  TMd5Checksum mChecksum;
  bool mHasChecksum = false;
};

class TFileListDownloader {
 public:
  static constexpr unsigned kFailedRequestDelayMs = 60000;
  static constexpr unsigned kWrongDigestDelayMs = 5000;
  static constexpr unsigned kNoNetworkDelayMs = 60000;

  // Paused, with empty lists.
  TFileListDownloader();
  virtual ~TFileListDownloader();
  TFileListDownloader(const TFileListDownloader&) = delete;
  TFileListDownloader& operator=(const TFileListDownloader&) = delete;

  // Queues a file without a digest; always true.
  bool AddFile(const QL51::str& url, const QL51::str& localFile, int32_t priority);
  // Queues a file with its digest; false, queuing nothing, when the local
  // file already holds exactly that content.
  bool AddFile(const QL51::str& url, const QL51::str& localFile, int32_t priority, const TMd5Checksum& digest);

  // Unpausing starts the current file at once (unless it is already being
  // fetched), or once a delay set earlier has passed.
  void SetPaused(bool paused);
  bool IsPaused() const { return mPaused; }
  // Nothing is looked at or started for this long (platform time).
  void Delay(unsigned ms);
  // The most bytes a file may have; 0 for no limit.
  void SetMaxFileBytes(uint64_t bytes) { mMaxFileBytes = bytes; }
  // Empties both lists; a running request and the paused flag stay.
  void Clear();
  // Deletes the current file's local copy and requests it; pauses when
  // nothing is pending.
  void StartCurrentFile();
  // The per-frame step.
  void Update();

  const std::vector<TFileListDownloaderEntry>& GetPending() const { return mPending; }
  const std::vector<TFileListDownloaderEntry>& GetDone() const { return mDone; }

 private:
  bool Waiting() const;
  // Whether the HTTP client's request is the current file's.
  bool CurrentStarted() const;
  // Whether the current file has grown past the size limit.
  bool CurrentTooLarge(int status);
  // Ends the current file's request, deletes what arrived, drops the file
  // and starts the next.
  void RefuseCurrentFile();

  // Worked from the end.
  std::vector<TFileListDownloaderEntry> mPending;
  std::vector<TFileListDownloaderEntry> mDone;
  QL51::TSimpleHttp mHttp;
  // Platform time before which nothing happens; 0 for none.
  unsigned mNotBefore = 0;
  uint64_t mMaxFileBytes = 0;
  bool mPaused = true;
  // The file the HTTP client's request is for, if any. When it is not the
  // current file (a retry is due, or the lists changed), the current file is
  // started at the next step that may start one.
  bool mStarted = false;
  QL51::str mStartedUrl;
  QL51::str mStartedFile;
};
