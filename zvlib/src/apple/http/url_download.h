// The HTTP client's file downloader: loads a request and streams its body
// into a file, reporting to the client's delegate. The body goes to a
// temporary file beside the destination, which takes its place only when
// the load has finished: a failed, refused (400 and above) or abandoned
// download leaves the destination as it was.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/http/http_data.h"
#include "hostkit/url_connection.h"

namespace QL51 {

class TUrlDownload : public THttpTransfer, public hostkit::URLConnectionDelegate {
 public:
  // Starts loading at once; no file is made before the first data arrives.
  TUrlDownload(const hostkit::URLRequest& request, TConnectionDelegate* delegate);
  ~TUrlDownload() override;

  // Without `allowOverwrite` an existing file is kept and the body goes to
  // the first free name made of the path's stem, "-" and 0, 1, 2, ..., then
  // its extension.
  void SetDestination(const std::string& path, bool allowOverwrite);
  void Cancel();
  // The file the body goes to, once chosen.
  const std::string& GetDestination() const { return mChosenPath; }

  void Pump() override;

  // The name a download to `path` takes when it may not overwrite.
  static std::string FreeName(const std::string& path);

 private:
  void DidReceiveResponse(hostkit::URLConnection& connection, const hostkit::URLResponse& response) override;
  void DidReceiveData(hostkit::URLConnection& connection, const char* data, size_t size) override;
  void DidFinishLoading(hostkit::URLConnection& connection) override;
  void DidFail(hostkit::URLConnection& connection, const std::string& error) override;

  bool CreateFileStreamIfNeeded();
  void Fail(const std::string& error);
  void DropTemporaryFile();

  TConnectionDelegate* mDelegate;
  std::string mPath;
  bool mAllowOverwrite;
  std::string mChosenPath;
  std::string mTemporaryPath;
  FILE* mFileStream;
  std::unique_ptr<hostkit::URLConnection> mConnection;
};

}  // namespace QL51
