#include "hostkit/url_connection.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hostkit/clock.h"
#include "hostkit/run_loop.h"

namespace hostkit {

namespace {

// Redirections followed for one load before it fails, as browsers limit them.
const int kMaxRedirects = 20;
// Body bytes held for the delegate between two deliveries; past this the
// transfer waits (libcurl keeps the chunk) until they are handed over.
const size_t kMaxPendingBytes = size_t(1) << 20;
// The body of a redirecting response is kept only in case the delegate
// declines to follow; more than this is dropped.
const size_t kMaxRedirectBody = size_t(64) << 10;
// While a load runs, the run loop turns at least this often.
const int64_t kPollMicros = 10000;

bool Initialised() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

bool IsWebAddress(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsRedirection(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

std::string URLResponse::Header(const std::string& name) const {
  for (const auto& header : headers) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return header.second;
  }
  return "";
}

std::optional<URLRequest> URLConnectionDelegate::WillSendRequest(URLConnection&, const URLRequest& request,
                                                                 const URLResponse*) {
  return request;
}
void URLConnectionDelegate::DidReceiveResponse(URLConnection&, const URLResponse&) {}
void URLConnectionDelegate::DidReceiveData(URLConnection&, const char*, size_t) {}
void URLConnectionDelegate::DidFinishLoading(URLConnection&) {}
void URLConnectionDelegate::DidFail(URLConnection&, const std::string&) {}

// The run loop's side of URL loading: every turn moves the running loads on.
class URLLoadingSource : public RunLoopSource {
 public:
  static URLLoadingSource& Shared() {
    static URLLoadingSource source;
    return source;
  }

  void Add(URLConnection* connection) {
    mLive.push_back(connection);
    RunLoop::Main().AddSource(this);
  }
  void Remove(URLConnection* connection) {
    mLive.erase(std::remove(mLive.begin(), mLive.end(), connection), mLive.end());
    if (mLive.empty()) RunLoop::Main().RemoveSource(this);
  }

  void Poll() override {
    // A delegate may end or delete other connections meanwhile.
    const std::vector<URLConnection*> live = mLive;
    for (URLConnection* connection : live) {
      if (std::find(mLive.begin(), mLive.end(), connection) != mLive.end()) connection->Pump();
    }
  }

  std::optional<int64_t> NextDueMicros() const override {
    if (mLive.empty()) return std::nullopt;
    return Clock::Shared().MicrosSinceStart() + kPollMicros;
  }

 private:
  std::vector<URLConnection*> mLive;
};

struct URLConnection::Impl {
  enum class State { kStarting, kLoading, kDone };

  URLConnection* owner = nullptr;
  URLConnectionDelegate* delegate = nullptr;
  URLRequest request;
  State state = State::kStarting;
  int redirects = 0;
  // Cleared when the connection is destroyed, so that a delivery can tell
  // whether its delegate deleted it.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};

  // The response being received.
  URLResponse response;
  bool headersDone = false;
  bool responseDelivered = false;
  bool redirecting = false;
  std::string redirectBody;
  std::string pending;
  bool paused = false;
  // libcurl's outcome of the transfer, once it has one.
  std::optional<CURLcode> done;

  ~Impl() { EndTransfer(); }

  void EndTransfer() {
    if (easy) {
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    if (multi) {
      curl_multi_cleanup(multi);
      multi = nullptr;
    }
    curl_slist_free_all(headerList);
    headerList = nullptr;
  }

  void Finish() {
    state = State::kDone;
    EndTransfer();
    URLLoadingSource::Shared().Remove(owner);
  }

  // Ends the load and tells the delegate; the connection may be gone after.
  void Fail(const std::string& error) {
    Finish();
    delegate->DidFail(*owner, error);
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    static_cast<Impl*>(self)->Header(std::string(data, size * count));
    return size * count;
  }

  void Header(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
      // A new status line: an interim answer (100 Continue) is forgotten.
      response = URLResponse();
      const size_t blank = line.find(' ');
      response.statusCode = blank == std::string::npos ? 0 : std::atol(line.c_str() + blank + 1);
      headersDone = false;
      return;
    }
    if (line.empty()) {
      if (response.statusCode >= 100 && response.statusCode < 200) return;
      headersDone = true;
      response.url = request.url;
      const std::string length = response.Header("Content-Length");
      if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos && length.size() < 19) {
        response.expectedContentLength = std::atoll(length.c_str());
      }
      redirecting = IsRedirection(response.statusCode) && !response.Header("Location").empty();
      return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    response.headers.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<Impl*>(self)->Body(data, size * count);
  }

  size_t Body(const char* data, size_t size) {
    if (redirecting) {
      if (redirectBody.size() < kMaxRedirectBody) {
        redirectBody.append(data, std::min(size, kMaxRedirectBody - redirectBody.size()));
      }
      return size;
    }
    if (pending.size() >= kMaxPendingBytes) {
      paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    pending.append(data, size);
    return size;
  }

  // Starts the transfer of `request`; false (after failing the load) when it
  // cannot be set up.
  bool Begin() {
    EndTransfer();
    response = URLResponse();
    headersDone = responseDelivered = redirecting = paused = false;
    redirectBody.clear();
    pending.clear();
    done.reset();
    errorText[0] = '\0';
    if (!IsWebAddress(request.url)) {
      Fail("Unsupported protocol: only http and https addresses are loaded");
      return false;
    }
    if (!Initialised() || !(multi = curl_multi_init()) || !(easy = curl_easy_init())) {
      Fail("no URL loading on this machine");
      return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Addresses come from settings and servers: no other scheme libcurl knows
    // (files, mail, ...) may be reached, and redirections are followed here,
    // one by one, with the delegate's consent.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    const long seconds = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    bool hasContentType = false;
    for (const auto& header : request.headers) {
      // libcurl reads "name:" as "leave this header out" and "name;" as an
      // empty one.
      const std::string line = header.second.empty() ? header.first + ";" : header.first + ":" + header.second;
      headerList = curl_slist_append(headerList, line.c_str());
      if (strcasecmp(header.first.c_str(), "Content-Type") == 0) hasContentType = true;
    }
    if (request.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
      } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      }
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      // libcurl would otherwise add a form content type and, for large
      // bodies, wait for a "100 Continue".
      if (!hasContentType) headerList = curl_slist_append(headerList, "Content-Type:");
      headerList = curl_slist_append(headerList, "Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl_multi_add_handle(multi, easy);
    state = State::kLoading;
    return true;
  }

  // The request that follows a redirection: the answer's method rules as
  // browsers apply them (a 303, or a 301 or 302 after a POST, asks again
  // with GET and no body).
  URLRequest Redirected(const std::string& location) const {
    URLRequest next = request;
    next.url = location;
    const long code = response.statusCode;
    if (code == 303 || ((code == 301 || code == 302) && request.method == "POST")) {
      if (next.method != "HEAD") next.method = "GET";
      next.body.clear();
      next.headers.erase(std::remove_if(next.headers.begin(), next.headers.end(),
                                        [](const auto& h) {
                                          return strcasecmp(h.first.c_str(), "Content-Type") == 0;
                                        }),
                         next.headers.end());
    }
    return next;
  }
};

URLConnection::URLConnection(URLRequest request, URLConnectionDelegate* delegate) : mImpl(new Impl()) {
  mImpl->owner = this;
  mImpl->delegate = delegate;
  mImpl->request = std::move(request);
  URLLoadingSource::Shared().Add(this);
}

URLConnection::~URLConnection() {
  *mImpl->alive = false;
  Cancel();
}

void URLConnection::Cancel() {
  if (mImpl->state == Impl::State::kDone) return;
  mImpl->Finish();
}

bool URLConnection::IsLoading() const { return mImpl->state != Impl::State::kDone; }

const URLRequest& URLConnection::CurrentRequest() const { return mImpl->request; }

bool URLConnection::Available() { return Initialised(); }

void URLConnection::Pump() {
  Impl& impl = *mImpl;
  const std::shared_ptr<bool> alive = impl.alive;
  auto stillLoading = [&]() { return *alive && impl.state != Impl::State::kDone; };

  if (impl.state == Impl::State::kStarting) {
    std::optional<URLRequest> answer = impl.delegate->WillSendRequest(*this, impl.request, nullptr);
    if (!stillLoading()) return;
    if (!answer) {
      impl.Fail("the request was withdrawn before it was sent");
      return;
    }
    impl.request = std::move(*answer);
    if (!impl.Begin()) return;
  }
  if (impl.state != Impl::State::kLoading) return;

  int running = 0;
  curl_multi_perform(impl.multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(impl.multi, &left)) {
    if (message->msg == CURLMSG_DONE) impl.done = message->data.result;
  }

  if (impl.headersDone && !impl.redirecting && !impl.responseDelivered) {
    impl.responseDelivered = true;
    impl.delegate->DidReceiveResponse(*this, impl.response);
    if (!stillLoading()) return;
  }
  while (!impl.pending.empty()) {
    std::string chunk;
    chunk.swap(impl.pending);
    impl.delegate->DidReceiveData(*this, chunk.data(), chunk.size());
    if (!stillLoading()) return;
    if (impl.paused) {
      // libcurl hands the chunk it held back over again, maybe at once.
      impl.paused = false;
      curl_easy_pause(impl.easy, CURLPAUSE_CONT);
    }
  }

  if (!impl.done) return;
  const CURLcode result = *impl.done;
  if (result != CURLE_OK) {
    std::string error = curl_easy_strerror(result);
    if (impl.errorText[0]) error += std::string(": ") + impl.errorText;
    impl.Fail(error);
    return;
  }
  if (impl.redirecting) {
    char* location = nullptr;
    curl_easy_getinfo(impl.easy, CURLINFO_REDIRECT_URL, &location);
    const std::string next = location ? location : "";
    if (!IsWebAddress(next)) {
      impl.Fail("redirection to an address that is neither http nor https: " + next);
      return;
    }
    if (++impl.redirects > kMaxRedirects) {
      impl.Fail("more than " + std::to_string(kMaxRedirects) + " redirections");
      return;
    }
    const URLResponse redirect = impl.response;
    std::optional<URLRequest> answer = impl.delegate->WillSendRequest(*this, impl.Redirected(next), &redirect);
    if (!stillLoading()) return;
    if (answer) {
      impl.request = std::move(*answer);
      impl.Begin();
      return;
    }
    // Declined: the redirecting response is the answer.
    std::string body;
    body.swap(impl.redirectBody);
    impl.responseDelivered = true;
    impl.delegate->DidReceiveResponse(*this, redirect);
    if (!stillLoading()) return;
    if (!body.empty()) {
      impl.delegate->DidReceiveData(*this, body.data(), body.size());
      if (!stillLoading()) return;
    }
  } else if (!impl.responseDelivered) {
    impl.responseDelivered = true;
    impl.response.url = impl.request.url;
    curl_easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &impl.response.statusCode);
    impl.delegate->DidReceiveResponse(*this, impl.response);
    if (!stillLoading()) return;
  }
  impl.Finish();
  impl.delegate->DidFinishLoading(*this);
}

}  // namespace hostkit
