/*
 * Collects named fields, sends them as one URL-encoded POST and gathers the reply until the
 * delegate hears how it ended. StartAsynchronous builds the body and hands it to a URLConnection,
 * which reports the response, its data and the finish or failure back to this object. Fields set
 * after the start do not reach the request already made.
 */
#include "hostkit/form_request.h"

#include <atomic>

namespace hostkit {

namespace {

// Ids begin at 1, which leaves an mRequestId of 0 to mean not started.
std::atomic<int> gLastRequestId{0};

// A form request that hears nothing for this long has failed.
const double kTimeoutSeconds = 60.0;

}  // namespace

FormRequest::FormRequest(std::string url) : mUrl(std::move(url)) {}

FormRequest::~FormRequest() { Cancel(); }

void FormRequest::SetPostValue(const std::string& name, const std::string& value) {
  // A name already present keeps its place and takes the new value, so the body holds it once.
  for (auto& field : mFields) {
    if (field.first == name) {
      field.second = value;
      return;
    }
  }
  mFields.emplace_back(name, value);
}

std::string FormRequest::Encode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Works on bytes, unsigned so that c >> 4 stays an index from 0 to 15: a blank becomes %20, and
  // a UTF-8 é becomes %C3%A9.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FormRequest::FormBody() const {
  std::string body;
  for (const auto& field : mFields) {
    if (!body.empty()) body += '&';
    body += Encode(field.first) + "=" + Encode(field.second);
  }
  return body;
}

void FormRequest::StartAsynchronous() {
  // A request starts once; another call does nothing, even after Cancel.
  if (mRequestId != 0) return;
  mRequestId = ++gLastRequestId;
  URLRequest request;
  request.url = mUrl;
  request.method = "POST";
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  request.body = FormBody();
  request.timeoutSeconds = kTimeoutSeconds;
  URLConnectionDelegate* delegate = this;
  mConnection = std::make_unique<URLConnection>(std::move(request), delegate);
}

void FormRequest::Cancel() {
  if (mConnection) mConnection->Cancel();
}

void FormRequest::DidReceiveResponse(URLConnection&, const URLResponse& response) {
  mStatusCode = response.statusCode;
  // A further response drops the data gathered for the one before.
  mResponse.clear();
}

void FormRequest::DidReceiveData(URLConnection&, const char* data, size_t size) { mResponse.append(data, size); }

// The delegate may delete this request (and with it the connection) from
// its callback: nothing of this object is touched after it.
void FormRequest::DidFinishLoading(URLConnection&) {
  if (mDelegate) mDelegate->RequestFinished(*this);
}

void FormRequest::DidFail(URLConnection&, const std::string& error) {
  mError = error;
  if (mDelegate) mDelegate->RequestFailed(*this);
}

}  // namespace hostkit
