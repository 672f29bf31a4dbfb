#include "hostkit/url_connection.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "curl_library.h"
#include "hostkit/clock.h"
#include "hostkit/run_loop.h"
#include "termination_signals.h"

namespace hostkit {

// Named rather than anonymous: URLConnection::Impl holds a Transfer, and a
// member of a type with internal linkage is refused when this file is
// compiled in a unity batch.
namespace url_loading {

// Redirections followed for one load before it fails, as browsers limit them.
const int kMaxRedirects = 20;
// Body bytes held for the main thread between two deliveries; past this the
// transfer waits (libcurl keeps what it has) until they have been handed
// over.
const size_t kMaxPendingBytes = size_t(16) << 20;
// Body bytes travel in blocks of this size, which are reused: a long body
// is neither copied again as a buffer grows nor kept in fresh memory.
const size_t kBlockBytes = size_t(64) << 10;
// The body of a redirecting response is kept only in case the delegate
// declines to follow; more than this is dropped.
const size_t kMaxRedirectBody = size_t(64) << 10;
// While a load runs, the run loop turns at least this often.
const int64_t kPollMicros = 10000;
// Once SIGINT or SIGTERM has asked the application to end, the loads still
// running get this long, and none starts after it: the end, which may wait
// for a load, is not held by a server that never answers.
const int kEndingGraceMs = 250;

// libcurl, loaded and initialised on first use (curl_library.h).
bool Initialised() { return CurlLibrary::Get() != nullptr; }
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

bool IsWebAddress(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsRedirection(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// One request on the wire. libcurl's side (the handle and its callbacks)
// belongs to the loading thread once handed over; what arrives is kept here
// under the lock until the main thread takes it.
struct Transfer {
  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    if (headerList) Curl().slist_free_all(headerList);
  }

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string url;

  std::mutex mutex;
  bool cancelled = false;
  URLResponse response;
  bool headersDone = false;
  bool redirecting = false;
  std::string redirectBody;
  // Body blocks not yet handed over, oldest first, and emptied ones.
  std::deque<std::string> pending;
  size_t pendingBytes = 0;
  std::vector<std::string> spareBlocks;
  bool paused = false;
  // libcurl's outcome, its error text and, for a redirection, where to.
  bool done = false;
  CURLcode result = CURLE_OK;
  std::string error;
  std::string location;

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->Header(std::string(data, size * count));
    return size * count;
  }

  void Header(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::lock_guard<std::mutex> lock(mutex);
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
      response.url = url;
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
    return static_cast<Transfer*>(self)->Body(data, size * count);
  }

  size_t Body(const char* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex);
    // Taking less than offered ends the transfer.
    if (cancelled) return 0;
    if (redirecting) {
      if (redirectBody.size() < kMaxRedirectBody) {
        redirectBody.append(data, std::min(size, kMaxRedirectBody - redirectBody.size()));
      }
      return size;
    }
    if (pendingBytes >= kMaxPendingBytes) {
      paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    for (size_t offset = 0; offset < size;) {
      if (pending.empty() || pending.back().size() >= kBlockBytes) {
        if (spareBlocks.empty()) {
          pending.emplace_back();
          pending.back().reserve(kBlockBytes);
        } else {
          pending.push_back(std::move(spareBlocks.back()));
          spareBlocks.pop_back();
        }
      }
      std::string& block = pending.back();
      const size_t take = std::min(size - offset, kBlockBytes - block.size());
      block.append(data + offset, take);
      offset += take;
    }
    pendingBytes += size;
    return size;
  }

  // Takes the blocks back once their bytes have been handed over.
  void Recycle(std::deque<std::string>& blocks) {
    std::lock_guard<std::mutex> lock(mutex);
    for (std::string& block : blocks) {
      block.clear();
      spareBlocks.push_back(std::move(block));
    }
    blocks.clear();
  }

  // On the loading thread, when libcurl is done with the transfer.
  void Finished(CURLcode outcome) {
    char* next = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next);
    long code = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    result = outcome;
    error = Curl().easy_strerror(outcome);
    if (errorText[0]) error += std::string(": ") + errorText;
    location = next ? next : "";
    if (!headersDone && outcome == CURLE_OK) {
      headersDone = true;
      response.url = url;
      response.statusCode = code;
    }
  }
};

// The loading thread: runs every transfer on one libcurl multi handle, so
// that bodies keep arriving however seldom the main thread takes them.
class Loader {
 public:
  static Loader& Shared() {
    static Loader loader;
    return loader;
  }

  // False when libcurl could not be set up.
  bool Ready() const { return mMulti != nullptr; }
  void Start(const std::shared_ptr<Transfer>& transfer) { Send({Command::kStart, transfer}); }
  void Stop(const std::shared_ptr<Transfer>& transfer) { Send({Command::kStop, transfer}); }
  void Resume(const std::shared_ptr<Transfer>& transfer) { Send({Command::kResume, transfer}); }

 private:
  struct Command {
    enum Kind { kStart, kStop, kResume } kind;
    std::shared_ptr<Transfer> transfer;
  };

  Loader() : mMulti(Initialised() ? Curl().multi_init() : nullptr) {
    if (mMulti) mThread = std::thread([this] { Run(); });
  }
  ~Loader() {
    if (!mMulti) return;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mQuit = true;
    }
    Curl().multi_wakeup(mMulti);
    mThread.join();
    Curl().multi_cleanup(mMulti);
  }

  void Send(Command command) {
    if (!mMulti) return;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mCommands.push_back(std::move(command));
    }
    Curl().multi_wakeup(mMulti);
  }

  void Remove(const std::shared_ptr<Transfer>& transfer) {
    auto found = std::find(mLive.begin(), mLive.end(), transfer);
    if (found == mLive.end()) return;
    Curl().multi_remove_handle(mMulti, transfer->easy);
    mLive.erase(found);
  }

  void Run() {
    for (;;) {
      std::vector<Command> commands;
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mQuit) break;
        commands.swap(mCommands);
      }
      for (const Command& command : commands) {
        switch (command.kind) {
          case Command::kStart:
            if (Curl().multi_add_handle(mMulti, command.transfer->easy) == CURLM_OK) {
              mLive.push_back(command.transfer);
            } else {
              command.transfer->Finished(CURLE_FAILED_INIT);
            }
            break;
          case Command::kStop: Remove(command.transfer); break;
          case Command::kResume:
            if (std::find(mLive.begin(), mLive.end(), command.transfer) != mLive.end()) {
              Curl().easy_pause(command.transfer->easy, CURLPAUSE_CONT);
            }
            break;
        }
      }
      int running = 0;
      Curl().multi_perform(mMulti, &running);
      int left = 0;
      while (CURLMsg* message = Curl().multi_info_read(mMulti, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (const std::shared_ptr<Transfer>& transfer : mLive) {
          if (transfer->easy != message->easy_handle) continue;
          transfer->Finished(message->data.result);
          Remove(std::shared_ptr<Transfer>(transfer));
          break;
        }
      }
      Curl().multi_poll(mMulti, nullptr, 0, 1000, nullptr);
    }
    for (const std::shared_ptr<Transfer>& transfer : mLive) Curl().multi_remove_handle(mMulti, transfer->easy);
    mLive.clear();
  }

  CURLM* mMulti;
  std::thread mThread;
  std::mutex mMutex;
  std::vector<Command> mCommands;
  bool mQuit = false;
  // Loading thread only.
  std::vector<std::shared_ptr<Transfer>> mLive;
};

}  // namespace url_loading

using namespace url_loading;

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

// The run loop's side of URL loading: every turn hands over what has arrived.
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
  bool responseDelivered = false;
  // Cleared when the connection is destroyed, so that a delivery can tell
  // whether its delegate deleted it.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::shared_ptr<Transfer> transfer;

  ~Impl() { EndTransfer(); }

  void EndTransfer() {
    if (!transfer) return;
    {
      std::lock_guard<std::mutex> lock(transfer->mutex);
      transfer->cancelled = true;
    }
    Loader::Shared().Stop(transfer);
    transfer.reset();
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

  // Hands `request` to the loading thread; false (after failing the load)
  // when it cannot be set up.
  bool Begin() {
    EndTransfer();
    responseDelivered = false;
    if (!IsWebAddress(request.url)) {
      Fail("Unsupported protocol: only http and https addresses are loaded");
      return false;
    }
    std::shared_ptr<Transfer> next = std::make_shared<Transfer>();
    if (!URLConnection::Available() || !(next->easy = Curl().easy_init())) {
      Fail("no URL loading on this machine");
      return false;
    }
    next->url = request.url;
    CURL* easy = next->easy;
    Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Addresses come from settings and servers: no other scheme libcurl knows
    // (files, mail, ...) may be reached, and redirections are followed here,
    // one by one, with the delegate's consent.
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, next->errorText);
    const long seconds = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, next.get());
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, next.get());

    bool hasContentType = false;
    for (const auto& header : request.headers) {
      // libcurl reads "name:" as "leave this header out" and "name;" as an
      // empty one.
      const std::string line = header.second.empty() ? header.first + ";" : header.first + ":" + header.second;
      next->headerList = Curl().slist_append(next->headerList, line.c_str());
      if (strcasecmp(header.first.c_str(), "Content-Type") == 0) hasContentType = true;
    }
    if (request.method == "GET") {
      Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      if (request.method == "POST") {
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
      } else {
        Curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      }
      Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      // libcurl would otherwise add a form content type and, for large
      // bodies, wait for a "100 Continue".
      if (!hasContentType) next->headerList = Curl().slist_append(next->headerList, "Content-Type:");
      next->headerList = Curl().slist_append(next->headerList, "Expect:");
    }
    Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, next->headerList);
    transfer = next;
    Loader::Shared().Start(transfer);
    state = State::kLoading;
    return true;
  }

  // The request that follows a redirection: the answer's method rules as
  // browsers apply them (a 303, or a 301 or 302 after a POST, asks again
  // with GET and no body).
  URLRequest Redirected(const std::string& location, long code) const {
    URLRequest next = request;
    next.url = location;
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

bool URLConnection::Available() { return Loader::Shared().Ready(); }

void URLConnection::Pump() {
  Impl& impl = *mImpl;
  const std::shared_ptr<bool> alive = impl.alive;
  auto stillLoading = [&]() { return *alive && impl.state != Impl::State::kDone; };

  if (impl.state != Impl::State::kDone && TerminationSignals::SignalledAgo(kEndingGraceMs)) {
    impl.Fail("the application is ending");
    return;
  }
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

  // What has arrived, taken at once.
  const std::shared_ptr<Transfer> transfer = impl.transfer;
  bool deliverResponse = false;
  bool resume = false;
  URLResponse response;
  std::deque<std::string> blocks;
  bool done = false;
  CURLcode result = CURLE_OK;
  std::string error;
  std::string location;
  bool redirecting = false;
  std::string redirectBody;
  {
    std::lock_guard<std::mutex> lock(transfer->mutex);
    redirecting = transfer->redirecting;
    if (transfer->headersDone && !impl.responseDelivered) {
      response = transfer->response;
      deliverResponse = !redirecting;
    }
    blocks.swap(transfer->pending);
    transfer->pendingBytes = 0;
    resume = transfer->paused;
    transfer->paused = false;
    done = transfer->done;
    if (done) {
      result = transfer->result;
      error = transfer->error;
      location = transfer->location;
      redirectBody.swap(transfer->redirectBody);
      response = transfer->response;
    }
  }
  if (resume) Loader::Shared().Resume(transfer);

  if (deliverResponse) {
    impl.responseDelivered = true;
    impl.delegate->DidReceiveResponse(*this, response);
    if (!stillLoading()) return;
  }
  for (const std::string& block : blocks) {
    impl.delegate->DidReceiveData(*this, block.data(), block.size());
    if (!stillLoading()) return;
  }
  if (!blocks.empty()) transfer->Recycle(blocks);
  if (!done) return;

  if (result != CURLE_OK) {
    impl.Fail(error);
    return;
  }
  if (redirecting) {
    if (!IsWebAddress(location)) {
      impl.Fail("redirection to an address that is neither http nor https: " + location);
      return;
    }
    if (++impl.redirects > kMaxRedirects) {
      impl.Fail("more than " + std::to_string(kMaxRedirects) + " redirections");
      return;
    }
    std::optional<URLRequest> answer =
        impl.delegate->WillSendRequest(*this, impl.Redirected(location, response.statusCode), &response);
    if (!stillLoading()) return;
    if (answer) {
      impl.request = std::move(*answer);
      impl.Begin();
      return;
    }
    // Declined: the redirecting response is the answer.
    impl.responseDelivered = true;
    impl.delegate->DidReceiveResponse(*this, response);
    if (!stillLoading()) return;
    if (!redirectBody.empty()) {
      impl.delegate->DidReceiveData(*this, redirectBody.data(), redirectBody.size());
      if (!stillLoading()) return;
    }
  } else if (!impl.responseDelivered) {
    impl.responseDelivered = true;
    impl.delegate->DidReceiveResponse(*this, response);
    if (!stillLoading()) return;
  }
  impl.Finish();
  impl.delegate->DidFinishLoading(*this);
}

}  // namespace hostkit
