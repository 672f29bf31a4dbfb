// The HTTP client's transfers on the system's URL loading.
#include "apple/http/url_download.h"
#include "core/http/http_data.h"
#include "hostkit/url_connection.h"

namespace QL51 {

namespace {

// A request whose body is kept in memory.
class TMemoryTransfer : public THttpTransfer, public hostkit::URLConnectionDelegate {
 public:
  // The connection receives this object as its delegate, so mDelegate has to be set first. Members
  // are initialised in the order they are declared, and mDelegate is declared before mConnection.
  TMemoryTransfer(const hostkit::URLRequest& request, TConnectionDelegate* delegate)
      : mDelegate(delegate), mConnection(request, this) {}

  void Pump() override { mConnection.Pump(); }

 private:
  void DidReceiveResponse(hostkit::URLConnection& connection, const hostkit::URLResponse& response) override {
    mDelegate->ConnectionDidReceiveResponse(response.url, response.expectedContentLength, response.statusCode);
    // The delegate may stop the request from inside its callback; checking afterwards cancels the
    // connection instead of loading the rest.
    if (!mDelegate->IsRunning()) connection.Cancel();
  }
  void DidReceiveData(hostkit::URLConnection& connection, const char* data, size_t size) override {
    mDelegate->ConnectionDidReceiveData(data, size);
    if (!mDelegate->IsRunning()) connection.Cancel();
  }
  void DidFinishLoading(hostkit::URLConnection&) override { mDelegate->ConnectionDidFinishLoading(); }
  void DidFail(hostkit::URLConnection&, const std::string& error) override { mDelegate->ConnectionDidFail(error); }

  // Not deleted here, so it must outlive the transfer.
  TConnectionDelegate* mDelegate;
  hostkit::URLConnection mConnection;
};

hostkit::URLRequest ToSystemRequest(const THttpRequest& request) {
  hostkit::URLRequest out;
  out.url = request.url;
  // Only GET and POST are produced; the body is copied in either case.
  out.method = request.post ? "POST" : "GET";
  out.headers = request.headers;
  out.body = request.body;
  out.timeoutSeconds = request.timeoutSeconds;
  return out;
}

}  // namespace

// Returns null if the host has no URL loading, so callers must check. Otherwise an empty
// downloadPath keeps the body in memory, and any other path streams to that file. The result is
// allocated with new and left to the caller.
THttpTransfer* zvStartHttpTransfer(const THttpRequest& request, TConnectionDelegate* delegate,
                                   const str& downloadPath) {
  if (!hostkit::URLConnection::Available()) return nullptr;
  if (downloadPath.empty()) return new TMemoryTransfer(ToSystemRequest(request), delegate);
  TUrlDownload* download = new TUrlDownload(ToSystemRequest(request), delegate);
  // The client always replaces the file it downloads to.
  download->SetDestination(downloadPath.get_utf8(), true);
  return download;
}

}  // namespace QL51
