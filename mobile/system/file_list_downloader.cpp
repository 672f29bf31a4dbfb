/*
 * Works through the pending list from its end with a single HTTP client. StartCurrentFile requests
 * the last entry, and Update polls the client and then moves the entry to the done list, drops it,
 * or sets a delay after which the same entry is requested again. The remembered URL and local file
 * tie the client's request to an entry, so the lists may change while it runs.
 */
#include "system/file_list_downloader.h"

#include "server/server_connector.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"

using QL51::str;

namespace {

bool FileHasDigest(const str& localFile, const TMd5Checksum& expected) {
  TMd5Checksum actual;
  return CalculateMD5Checksum(localFile, &actual) && actual == expected;
}

}  // namespace

TFileListDownloader::TFileListDownloader() = default;

TFileListDownloader::~TFileListDownloader() = default;

bool TFileListDownloader::AddFile(const str& url, const str& localFile, int32_t priority) {
  TFileListDownloaderEntry entry;
  entry.mUrl = url;
  entry.mLocalFile = localFile;
  entry.mPriority = priority;
  mPending.push_back(entry);
  return true;
}

bool TFileListDownloader::AddFile(const str& url, const str& localFile, int32_t priority,
                                  const TMd5Checksum& digest) {
  if (FileHasDigest(localFile, digest)) return false;
  TFileListDownloaderEntry entry;
  entry.mUrl = url;
  entry.mLocalFile = localFile;
  entry.mPriority = priority;
  entry.mChecksum = digest;
  entry.mHasChecksum = true;
  mPending.push_back(entry);
  return true;
}

bool TFileListDownloader::Waiting() const {
  // The unsigned difference is read as signed, so a deadline beyond the clock's wrap still lies
  // ahead: at 0xFFFFFF00 with mNotBefore 0x100 the difference is 0x200, 512 ms to wait.
  return mNotBefore != 0 && static_cast<int32_t>(mNotBefore - QL51::TPlatform::GetTime()) > 0;
}

bool TFileListDownloader::CurrentStarted() const {
  // Compares names, not positions: after Clear a running request counts again only if the new last
  // entry has the same URL and local file.
  return mStarted && !mPending.empty() && mPending.back().mUrl == mStartedUrl &&
         mPending.back().mLocalFile == mStartedFile;
}

void TFileListDownloader::SetPaused(bool paused) {
  // Taken before mPaused changes, so it is false when coming out of a pause and the current file
  // is then requested from its beginning.
  const bool fetching = !mPaused && CurrentStarted();
  mPaused = paused;
  if (paused || fetching) return;
  if (Waiting()) {
    // Marked as not started, so that Update requests it once the delay is over.
    mStarted = false;
  } else {
    StartCurrentFile();
  }
}

void TFileListDownloader::Delay(unsigned ms) {
  mNotBefore = QL51::TPlatform::GetTime() + ms;
  // 0 means no delay.
  if (mNotBefore == 0) mNotBefore = 1;
}

void TFileListDownloader::Clear() {
  mPending.clear();
  mDone.clear();
}

void TFileListDownloader::StartCurrentFile() {
  if (mPending.empty()) {
    mPaused = true;
    mStarted = false;
    return;
  }
  const TFileListDownloaderEntry& entry = mPending.back();
  QL51::TFile::DeleteFile(entry.mLocalFile);
  mHttp.Init(entry.mUrl, false, entry.mLocalFile);
  mHttp.DoRequest(0);
  mStarted = true;
  mStartedUrl = entry.mUrl;
  mStartedFile = entry.mLocalFile;
}

void TFileListDownloader::Update() {
  if (Waiting()) return;
  mNotBefore = 0;
  if (!TServerConnector::GetInstance()->IsNetworkConnectionAvailable()) {
    Delay(kNoNetworkDelayMs);
    return;
  }
  if (mPaused) return;
  // A retry, or a file queued after the lists were cleared, starts now that
  // nothing holds it back; its result is looked at from the next step on.
  if (!CurrentStarted()) {
    StartCurrentFile();
    return;
  }
  const int status = mHttp.GetStatus();
  if (CurrentTooLarge(status)) {
    RefuseCurrentFile();
    return;
  }
  switch (status) {
    case QL51::TSimpleHttp::kFailed:
      Delay(kFailedRequestDelayMs);
      mStarted = false;
      break;
    case QL51::TSimpleHttp::kFinished: {
      const TFileListDownloaderEntry& entry = mPending.back();
      if (entry.mHasChecksum && !FileHasDigest(entry.mLocalFile, entry.mChecksum)) {
        QL51::zvWriteWarning(str::getFormatted("the download %s does not match its digest; it is fetched again",
                                               entry.mUrl.get_utf8()));
        QL51::TFile::DeleteFile(entry.mLocalFile);
        Delay(kWrongDigestDelayMs);
        mStarted = false;
        break;
      }
      // Copied to the done list first, since entry refers into mPending and pop_back ends its
      // life.
      mDone.push_back(entry);
      mPending.pop_back();
      StartCurrentFile();
      break;
    }
    default:
      break;
  }
}

bool TFileListDownloader::CurrentTooLarge(int status) {
  if (mMaxFileBytes == 0) return false;
  if (status == QL51::TSimpleHttp::kRunning) {
    const int received = mHttp.GetBytesReceived();
    // The test for a positive count comes before the cast, which would turn a negative one into a
    // huge size.
    return received > 0 && static_cast<uint64_t>(received) > mMaxFileBytes;
  }
  if (status != QL51::TSimpleHttp::kFinished) return false;
  QL51::TFile file;
  // Catches a file that finished between two polls; one of exactly the limit passes.
  return file.Open(mPending.back().mLocalFile, QL51::eFileModeRead) && file.Size() > mMaxFileBytes;
}

void TFileListDownloader::RefuseCurrentFile() {
  const TFileListDownloaderEntry entry = mPending.back();
  mHttp.Init(str(), false, str());
  mStarted = false;
  QL51::TFile::DeleteFile(entry.mLocalFile);
  QL51::zvWriteWarning(str::getFormatted("the download %s holds more than the %llu bytes a file may have; it is refused",
                                         entry.mUrl.get_utf8(), static_cast<unsigned long long>(mMaxFileBytes)));
  mPending.pop_back();
  StartCurrentFile();
}
