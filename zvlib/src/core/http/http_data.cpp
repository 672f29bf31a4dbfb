#include "core/http/http_data.h"

#include <string>

#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/simple_http.h"

namespace QL51 {

namespace {

const char kFormHeader[] = "Content-Type:application/x-www-form-urlencoded";
const double kTimeoutSeconds = 15.0;

// "name:value" lines separated by CR, LF or runs of them; a line without ":"
// is skipped, the value is not trimmed.
std::vector<std::pair<std::string, std::string>> HeaderFields(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) fields.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return fields;
}

}  // namespace

THttpData::THttpData(str url, bool isPost, str destinationFile)
    : mUrl(url), mDestinationFile(destinationFile), mPost(isPost), mHeaders(kFormHeader), mHasPayload(false),
      mFailed(false) {}

THttpData::~THttpData() { AbortRequest(); }

void THttpData::AddArg(str name, str value) {
  if (!mArgs.empty()) mArgs += "&";
  mArgs += name;
  mArgs += "=";
  mArgs += TSimpleHttp::HttpSafeString(value);
}

void THttpData::SetPostPayload(str headers, const void* data, int length) {
  mHeaders = headers;
  // Kept as a copy: the caller's bytes need only live during the call, and
  // a later DoRequest sends them again.
  mHasPayload = data != nullptr;
  mPayload.assign(data ? static_cast<const char*>(data) : "", data && length > 0 ? static_cast<size_t>(length) : 0);
}

str THttpData::GetFullUrl() const {
  if (mPost || mArgs.empty()) return mUrl;
  // An address that already has a query gets the arguments added to it.
  return mUrl + (mUrl.find(str("?")) >= 0 ? "&" : "?") + mArgs;
}

bool THttpData::GetHttpBody(std::string* body) const {
  if (!mPost) return false;
  if (mHasPayload) {
    *body = mPayload;
    return true;
  }
  if (mArgs.empty()) return false;
  body->assign(mArgs.get_utf8(), static_cast<size_t>(mArgs.bytes()));
  return true;
}

THttpRequest THttpData::CreateURLRequest() const {
  THttpRequest request;
  request.url = GetFullUrl().get_utf8();
  request.post = mPost;
  request.timeoutSeconds = kTimeoutSeconds;
  GetHttpBody(&request.body);
  request.headers = HeaderFields(mHeaders.get_utf8());
  return request;
}

void THttpData::DoRequest() {
  AbortRequest();
  const THttpRequest request = CreateURLRequest();
  str path;
  if (!mDestinationFile.empty()) {
    path = TFile::TranslateResource(mDestinationFile, false);
    if (path.empty()) {
      zvWriteWarning(str::getFormatted("HTTP download of %s not started: %s names no file",
                                       request.url.c_str(), mDestinationFile));
      mFailed = true;
      return;
    }
  }
  mDelegate.reset(new TConnectionDelegate(request.url.c_str()));
  mTransfer.reset(zvStartHttpTransfer(request, mDelegate.get(), path));
  if (!mTransfer) {
    zvWriteWarning(str::getFormatted("HTTP request to %s not sent: there is no network on this device",
                                     request.url.c_str()));
    mFailed = true;
    mDelegate.reset();
  }
}

void THttpData::AbortRequest() {
  mTransfer.reset();
  mDelegate.reset();
  mFailed = false;
}

int THttpData::GetStatus() {
  if (mFailed) return TConnectionDelegate::kFailed;
  if (!mDelegate) return TConnectionDelegate::kRunning;
  // Polling alone moves the transfer on, for callers that wait without
  // turning the run loop.
  if (mTransfer) mTransfer->Pump();
  const int status = mDelegate->NetworkStatus();
  // An outcome ends the transfer: a stalled download is dropped with it.
  if (status != TConnectionDelegate::kRunning) mTransfer.reset();
  return status;
}

const char* THttpData::GetContents() {
  if (!mDestinationFile.empty() || GetStatus() != TConnectionDelegate::kFinished) return nullptr;
  return mDelegate->ReceivedData().data();
}

int THttpData::GetBytesReceived() { return mDelegate ? mDelegate->CurrentContentLength() : 0; }

}  // namespace QL51
