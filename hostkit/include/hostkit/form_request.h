// The system's HTTP form request: a POST of named text fields, URL-encoded
// (UTF-8) in the body, started asynchronously over the same URL loading as
// url_connection.h. Each started request gets a process-wide request id,
// readable as soon as the start returns; its delegate hears once, on the
// main thread (on the main run loop's turns), that it finished (a response
// arrived, whatever its status) or failed (no response). The delegate may
// delete the request from that callback. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/url_connection.h"

namespace hostkit {

class FormRequest;

class FormRequestDelegate {
 public:
  virtual ~FormRequestDelegate() = default;
  virtual void RequestFinished(FormRequest& request) = 0;
  virtual void RequestFailed(FormRequest& request) = 0;
};

class FormRequest : private URLConnectionDelegate {
 public:
  explicit FormRequest(std::string url);
  // Cancels a running request; its delegate hears nothing more.
  ~FormRequest() override;
  FormRequest(const FormRequest&) = delete;
  FormRequest& operator=(const FormRequest&) = delete;

  // Not owned; it must outlive the request or be cleared first.
  void SetDelegate(FormRequestDelegate* delegate) { mDelegate = delegate; }
  // Adds a field after the others; a name set again keeps its place and
  // takes the new value.
  void SetPostValue(const std::string& name, const std::string& value);
  // Starts the request and gives it its id. Once only.
  void StartAsynchronous();
  // Ends the request; the delegate hears nothing more.
  void Cancel();

  // 0 until started, then a number no other request of the process has.
  int RequestId() const { return mRequestId; }
  const std::string& Url() const { return mUrl; }
  const std::vector<std::pair<std::string, std::string>>& PostValues() const { return mFields; }
  // The body that is sent: "name=value" pairs joined by "&", every byte but
  // letters, digits and "-._~" written as "%" and two hexadecimal digits.
  std::string FormBody() const;
  // Of a finished request: its HTTP status and the body as text.
  long ResponseStatusCode() const { return mStatusCode; }
  const std::string& ResponseString() const { return mResponse; }
  // Of a failed request: why.
  const std::string& Error() const { return mError; }

  static std::string Encode(const std::string& text);

 private:
  void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
  void DidReceiveData(URLConnection& connection, const char* data, size_t size) override;
  void DidFinishLoading(URLConnection& connection) override;
  void DidFail(URLConnection& connection, const std::string& error) override;

  std::string mUrl;
  std::vector<std::pair<std::string, std::string>> mFields;
  FormRequestDelegate* mDelegate = nullptr;
  std::unique_ptr<URLConnection> mConnection;
  int mRequestId = 0;
  long mStatusCode = 0;
  std::string mResponse;
  std::string mError;
};

}  // namespace hostkit
