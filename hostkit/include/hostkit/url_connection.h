// The system's URL loading: one connection loads one request over http or
// https (libcurl underneath, TLS peers verified), follows the redirections
// its delegate agrees to, and reports the response, the body in chunks and
// the end to its delegate. The network work runs on a loading thread of its
// own; the delegate hears on the main thread only, nothing during the
// constructor: callbacks come on the main run loop's turns, or at once in
// Pump for a caller that waits without turning the loop. Connections are
// made, used and destroyed on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostkit {

struct URLRequest {
  std::string url;
  // "GET", "POST" or another method; only a request with a method other
  // than GET sends the body.
  std::string method = "GET";
  // Sent in order as "name:value", the value as given. Nothing is added but
  // what HTTP itself needs (host, length): no content type of its own.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Seconds without any progress (connecting included) after which the load
  // fails. Real seconds: the load runs on the network, not on the clock.
  double timeoutSeconds = 60.0;
};

struct URLResponse {
  // The address that answered.
  std::string url;
  long statusCode = 0;
  // From Content-Length; -1 when the server does not say.
  int64_t expectedContentLength = -1;
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name (any letter case), or "".
  std::string Header(const std::string& name) const;
};

class URLConnection;

class URLConnectionDelegate {
 public:
  virtual ~URLConnectionDelegate() = default;
  // Asked before each request goes out: the first (`redirect` null) and
  // each redirection to another http or https address (`redirect` the
  // response that asked for it). The answer is sent; none ends the load: for
  // the first request as a failure, for a redirection by taking the
  // redirecting response as the response.
  virtual std::optional<URLRequest> WillSendRequest(URLConnection& connection, const URLRequest& request,
                                                    const URLResponse* redirect);
  // The headers of the final response have arrived.
  virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response);
  virtual void DidReceiveData(URLConnection& connection, const char* data, size_t size);
  virtual void DidFinishLoading(URLConnection& connection);
  // The load ended without a complete response; `error` says why.
  virtual void DidFail(URLConnection& connection, const std::string& error);
};

class URLConnection {
 public:
  // Starts loading at once. The delegate must outlive the connection, or
  // the connection must be cancelled first.
  URLConnection(URLRequest request, URLConnectionDelegate* delegate);
  // Cancels.
  ~URLConnection();
  URLConnection(const URLConnection&) = delete;
  URLConnection& operator=(const URLConnection&) = delete;

  // Ends the load; the delegate hears nothing more.
  void Cancel();
  // Moves the load on and hands what has arrived to the delegate now, on the
  // calling thread. The delegate may cancel or delete the connection from
  // any of its callbacks.
  void Pump();
  // True until the load finished, failed or was cancelled.
  bool IsLoading() const;
  // The request being loaded (after the delegate's answers).
  const URLRequest& CurrentRequest() const;

  // False when no URL loading exists on this machine (libcurl could not be
  // set up); connections then fail at once.
  static bool Available();

 private:
  struct Impl;
  friend class URLLoadingSource;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace hostkit
