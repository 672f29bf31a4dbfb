/*
 * Turns the connection's callbacks into a file on disk. The first data, or the end of an empty
 * body, picks the final name and opens a temporary file; later data is appended, and the end
 * closes and renames it. Since the name is picked only once, SetDestination has to come before
 * that. mTemporaryPath is set while an unfinished file exists, so every way out can go through
 * DropTemporaryFile.
 */
#include "apple/http/url_download.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "zv/debug.h"

namespace QL51 {

namespace {

// The error_code overload does not throw: a path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// mConnection is declared last, so the other members are ready before it is handed `this`, and it
// is destroyed before them.
TUrlDownload::TUrlDownload(const hostkit::URLRequest& request, TConnectionDelegate* delegate)
    : mDelegate(delegate), mAllowOverwrite(false), mFileStream(nullptr),
      mConnection(new hostkit::URLConnection(request, this)) {}

TUrlDownload::~TUrlDownload() { Cancel(); }

void TUrlDownload::SetDestination(const std::string& path, bool allowOverwrite) {
  mPath = path;
  mAllowOverwrite = allowOverwrite;
}

void TUrlDownload::Cancel() {
  mConnection->Cancel();
  DropTemporaryFile();
}

void TUrlDownload::Pump() { mConnection->Pump(); }

std::string TUrlDownload::FreeName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  // A dot in a directory name, or one that starts the file name, begins no extension: "a.b/c"
  // becomes "a.b/c-0", ".rc" becomes ".rc-0", and "x/a.tar.gz" becomes "x/a.tar-0.gz".
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string extension = path.substr(dot);
  for (unsigned i = 0;; ++i) {
    const std::string candidate = stem + "-" + std::to_string(i) + extension;
    if (!Exists(candidate)) return candidate;
  }
}

bool TUrlDownload::CreateFileStreamIfNeeded() {
  if (mFileStream) return true;
  mChosenPath = !mAllowOverwrite && Exists(mPath) ? FreeName(mPath) : mPath;
  const std::string parent = std::filesystem::path(mChosenPath).parent_path().string();
  // Skips an empty parent (a bare file name) and "/". A failure to create the directories shows up
  // as mkstemp failing below.
  if (parent.size() > 1 && !Exists(parent)) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
  }
  // In the destination's own directory, so that the final rename stays on one file system. mkstemp
  // replaces the X's in place.
  std::string pattern = mChosenPath + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) {
    // Recorded before fdopen, so that Fail also removes the file when fdopen fails.
    mTemporaryPath = pattern;
    mFileStream = fdopen(fd, "wb");
    if (!mFileStream) close(fd);
  }
  if (!mFileStream) {
    zvWriteDbg(str::getFormatted("Unable to open file %s for writing.", mChosenPath.c_str()));
    Fail("the destination file cannot be written");
    return false;
  }
  return true;
}

void TUrlDownload::DropTemporaryFile() {
  if (mFileStream) std::fclose(mFileStream);
  mFileStream = nullptr;
  if (!mTemporaryPath.empty()) unlink(mTemporaryPath.c_str());
  mTemporaryPath.clear();
}

void TUrlDownload::Fail(const std::string& error) {
  mConnection->Cancel();
  DropTemporaryFile();
  mDelegate->DownloadDidFail(error);
}

void TUrlDownload::DidReceiveResponse(hostkit::URLConnection&, const hostkit::URLResponse& response) {
  mDelegate->DownloadDidReceiveResponse(response.url, response.expectedContentLength, response.statusCode);
  // The delegate may end the transfer while handling the response, so it is asked before any body
  // data is taken.
  if (!mDelegate->IsRunning()) Cancel();
}

void TUrlDownload::DidReceiveData(hostkit::URLConnection&, const char* data, size_t size) {
  if (!CreateFileStreamIfNeeded()) return;
  if (std::fwrite(data, 1, size, mFileStream) != size) {
    Fail("the destination file cannot be written");
    return;
  }
  mDelegate->DownloadDidReceiveDataOfLength(size);
}

void TUrlDownload::DidFinishLoading(hostkit::URLConnection&) {
  // An empty body still makes the file: the download is what was served.
  if (!CreateFileStreamIfNeeded()) return;
  // fclose writes out what is still buffered, so a full disk may show only here. The stream is
  // gone even on failure, hence the null before Fail.
  const bool closed = std::fclose(mFileStream) == 0;
  mFileStream = nullptr;
  if (!closed || std::rename(mTemporaryPath.c_str(), mChosenPath.c_str()) != 0) {
    Fail("the destination file cannot be written");
    return;
  }
  // The temporary name no longer exists; cleared so that the destructor's Cancel has nothing to
  // unlink.
  mTemporaryPath.clear();
  mDelegate->DownloadDidFinish();
}

void TUrlDownload::DidFail(hostkit::URLConnection&, const std::string& error) {
  DropTemporaryFile();
  mDelegate->DownloadDidFail(error);
}

}  // namespace QL51
