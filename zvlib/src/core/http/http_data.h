// One request of the HTTP client: what it sends (address, method, form
// arguments or a raw body, header lines), where the body goes (memory or a
// file), and the transfer running it on the device's URL loading.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/http/connection_delegate.h"
#include "zv/str.h"

namespace QL51 {

// The request as the URL loading sends it.
struct THttpRequest {
  std::string url;
  bool post = false;
  // Sent as given; none but these.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Seconds without progress after which the device gives up.
  double timeoutSeconds = 15.0;
};

// A transfer running on the device. Destroying it ends it; a download that
// had not finished leaves its destination as it was.
class THttpTransfer {
 public:
  virtual ~THttpTransfer() = default;
  // Moves the transfer on and reports what has arrived to its delegate now.
  virtual void Pump() = 0;
};

// Starts `request` on the device's URL loading, reporting to `delegate`;
// with a `downloadPath` (a native path) the body goes to that file. Null
// when the device has no URL loading: the client then runs on its null
// backend, which fails every request at once.
THttpTransfer* zvStartHttpTransfer(const THttpRequest& request, TConnectionDelegate* delegate,
                                   const str& downloadPath);

class THttpData {
 public:
  // `destinationFile` is a virtual file name; empty keeps the body in memory.
  THttpData(str url, bool isPost, str destinationFile);
  virtual ~THttpData();
  THttpData(const THttpData&) = delete;
  THttpData& operator=(const THttpData&) = delete;

  void AddArg(str name, str value);
  // Replaces the header lines ("name:value" each) and sets a raw body, which
  // is copied.
  void SetPostPayload(str headers, const void* data, int length);

  // The address with a GET's arguments as its query.
  str GetFullUrl() const;
  // The body to send, if any.
  bool GetHttpBody(std::string* body) const;
  THttpRequest CreateURLRequest() const;

  // Ends any transfer and starts the request (again).
  void DoRequest();
  void AbortRequest();
  int GetStatus();
  const char* GetContents();
  int GetBytesReceived();

  const str& GetArgs() const { return mArgs; }

 private:
  str mUrl;
  str mDestinationFile;
  bool mPost;
  str mArgs;
  str mHeaders;
  bool mHasPayload;
  std::string mPayload;
  std::unique_ptr<TConnectionDelegate> mDelegate;
  std::unique_ptr<THttpTransfer> mTransfer;
  bool mFailed;
};

}  // namespace QL51
