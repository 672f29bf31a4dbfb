/*
 * Runs one HTTP request at a time through libcurl's multi interface, without a thread of its own.
 * Init sets the address and clears the arguments, AddArg collects them, and DoRequest builds the
 * form and starts the transfer. The transfer moves on only while the caller polls GetStatus, which
 * also stores the result, writes the optional file and frees the handles. The body is gathered in
 * memory first, so the file is written only after a successful reply.
 */
#include "zv/simple_http.h"

#include <curl/curl.h>

#include "zv/diagnostic.h"
#include "zv/file.h"

namespace QL51 {

namespace {

const long kTimeoutSeconds = 15;

// Replies are small documents (settings, answers of the metrics site); a
// larger one is refused rather than held in memory.
const size_t kMaxBodyBytes = size_t(16) << 20;

// libcurl calls this for each piece of the body. The text never grows past the limit, so the
// subtraction below cannot wrap around.
size_t Collect(char* data, size_t size, size_t count, void* body) {
  std::string* text = static_cast<std::string*>(body);
  const size_t bytes = size * count;
  // Taking less than offered makes the transfer fail with a write error.
  if (bytes > kMaxBodyBytes - text->size()) return 0;
  text->append(data, bytes);
  return bytes;
}

std::string Escape(CURL* easy, const std::string& text) {
  char* escaped = curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

}  // namespace

TSimpleHttp::TSimpleHttp() : mPost(false), mHttpCode(0), mStatus(kIdle), mEasy(nullptr), mMulti(nullptr) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

TSimpleHttp::~TSimpleHttp() { Abandon(); }

// Drops a transfer in any state. The easy handle leaves the multi handle before either is freed,
// the order libcurl asks for, and the null pointers make a second call harmless.
void TSimpleHttp::Abandon() {
  if (mMulti && mEasy) curl_multi_remove_handle(static_cast<CURLM*>(mMulti), static_cast<CURL*>(mEasy));
  if (mEasy) curl_easy_cleanup(static_cast<CURL*>(mEasy));
  if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
  mEasy = nullptr;
  mMulti = nullptr;
}

void TSimpleHttp::Init(str url, bool post, str file) {
  Abandon();
  mUrl = url;
  mPost = post;
  mFile = file;
  mArgs.clear();
  mBody.clear();
  mHttpCode = 0;
  mStatus = kIdle;
}

void TSimpleHttp::AddArg(str key, str value) { mArgs.emplace_back(key.get_utf8(), value.get_utf8()); }

// Starts afresh, dropping a transfer still under way. The arguments are kept, so a second call
// without Init sends the same ones again.
void TSimpleHttp::DoRequest(int) {
  Abandon();
  mBody.clear();
  mHttpCode = 0;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // Either handle may have been made without the other, so the one that exists is freed here; the
  // members stay null.
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    mStatus = kFailed;
    return;
  }
  mEasy = easy;
  mMulti = multi;
  // The form is a member because libcurl does not copy CURLOPT_POSTFIELDS: the bytes must outlive
  // this call, until the transfer ends.
  mForm.clear();
  for (const auto& arg : mArgs) {
    if (!mForm.empty()) mForm += '&';
    mForm += Escape(easy, arg.first) + "=" + Escape(easy, arg.second);
  }
  std::string url = mUrl.get_utf8();
  if (mPost) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, mForm.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(mForm.size()));
  } else if (!mForm.empty()) {
    // Arguments a=1 and b="x y" make the form a=1&b=x%20y. The address page becomes
    // page?a=1&b=x%20y, while page?v=2 becomes page?v=2&a=1&b=x%20y.
    url += (url.find('?') == std::string::npos ? "?" : "&") + mForm;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // The address may come from settings: no other scheme libcurl knows (files,
  // mail, ...) may be reached through it, nor through a redirection.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &mBody);
  curl_multi_add_handle(multi, easy);
  mStatus = kRunning;
}

int TSimpleHttp::GetStatus() {
  if (mStatus != kRunning) return mStatus;
  CURLM* multi = static_cast<CURLM*>(mMulti);
  int running = 0;
  // Does whatever work is possible now and returns without waiting for the network.
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &mHttpCode);
    // A completed transfer with a code of 400 or more still fails, but without a warning, and its
    // body is kept.
    const bool ok = message->data.result == CURLE_OK && mHttpCode < 400;
    if (message->data.result == CURLE_WRITE_ERROR) {
      // The one write that can fail is the collecting of the body.
      zvWriteWarning(str::getFormatted("HTTP request to %s failed: the reply is larger than %d bytes", mUrl,
                                       static_cast<int>(kMaxBodyBytes)));
      mBody.clear();
    } else if (!ok && message->data.result != CURLE_OK) {
      zvWriteWarning(
          str::getFormatted("HTTP request to %s failed: %s", mUrl, curl_easy_strerror(message->data.result)));
    }
    mStatus = ok ? kFinished : kFailed;
    if (ok && !mFile.empty()) {
      TFile out;
      if (!out.Open(mFile, eFileModeWrite) ||
          out.Write(mBody.data(), static_cast<unsigned long>(mBody.size())) != mBody.size()) {
        zvWriteError(str::getFormatted("could not write the HTTP response to %s", mFile));
        mStatus = kFailed;
      }
    }
    // The message belongs to the multi handle, so it must not be used after this.
    Abandon();
    return mStatus;
  }
  return mStatus;
}

}  // namespace QL51
