/*
 * Tracks one HTTP request from its network callbacks to the outcome that NetworkStatus reports.
 * The status leaves kRunning once, for finished or failed, and later callbacks are then ignored.
 * Connection callbacks gather the body in memory, whereas download callbacks only count bytes.
 * Arriving responses and data restart the stopwatch that NetworkStatus tests, so a stall turns
 * into a failure only when the status is asked for.
 */
#include "core/http/connection_delegate.h"

#include <climits>

#include "core/http/transfer_clock.h"
#include "zv/diagnostic.h"

namespace QL51 {

TConnectionDelegate::TConnectionDelegate(const str& url)
    : mUrl(url), mStatus(kRunning), mDownloadLength(-1), mDownloadedSoFar(-1), mLastHeard(0) {
  mReceivedData.reserve(1024);
  // The request's time-out counts from the start: a server that never
  // answers stalls as one that stops sending.
  RestartStopwatch();
}

TConnectionDelegate::~TConnectionDelegate() = default;

void TConnectionDelegate::RestartStopwatch() { mLastHeard = zvTransferMsSinceStart(); }

unsigned TConnectionDelegate::StopwatchMs() const { return zvTransferMsSinceStart() - mLastHeard; }

void TConnectionDelegate::Fail(const str& why) {
  zvWriteWarning(str::getFormatted("HTTP request to %s failed: %s", mUrl, why));
  mStatus = kFailed;
  mReceivedData.clear();
  mReceivedData.shrink_to_fit();
  if (mDownloadedSoFar > 0) mDownloadedSoFar = 0;
}

int TConnectionDelegate::NetworkStatus() {
  // Only a running request can stall; an outcome, once reached, stays.
  // The answer's head is handed over only once it is whole: a server may
  // be sending it still.
  if (mStatus == kRunning && StopwatchMs() >= kStallMs) {
    Fail(str::getFormatted(mAnswered ? "nothing received for %d s" : "no answer within %d s",
                           static_cast<int>(kStallMs / 1000)));
  }
  return mStatus;
}

// Gathered bytes take precedence over the download count, and the -1 that means nothing counted
// yet reads as 0.
int TConnectionDelegate::CurrentContentLength() const {
  if (!mReceivedData.empty()) return static_cast<int>(mReceivedData.size());
  return mDownloadedSoFar > 0 ? mDownloadedSoFar : 0;
}

bool TConnectionDelegate::Response(const std::string& url, long long expectedLength, long statusCode) {
  if (mStatus != kRunning) return false;
  mRedirectedUrl = url.c_str();
  mAnswered = true;
  // A length that is negative or too large for an int is recorded as -1, as 3000000000 would be.
  mDownloadLength = expectedLength >= 0 && expectedLength <= INT_MAX ? static_cast<int>(expectedLength) : -1;
  RestartStopwatch();
  // An error page is no content: the request failed.
  if (statusCode >= 400) {
    Fail(str::getFormatted("the server answered %d", static_cast<int>(statusCode)));
    return false;
  }
  return true;
}

void TConnectionDelegate::ConnectionDidReceiveResponse(const std::string& url, long long expectedLength,
                                                       long statusCode) {
  // A further response starts the body anew, so bytes gathered under an earlier one are not mixed
  // in.
  if (Response(url, expectedLength, statusCode)) mReceivedData.clear();
}

void TConnectionDelegate::ConnectionDidReceiveData(const char* data, size_t size) {
  if (mStatus != kRunning) return;
  // Comparing with the room left avoids overflow in a sum, and the room cannot go below zero since
  // this test bounds every append.
  if (size > kMaxBodyBytes - mReceivedData.size()) {
    Fail(str::getFormatted("the reply is larger than %d bytes", static_cast<int>(kMaxBodyBytes)));
    return;
  }
  mReceivedData.append(data, size);
  RestartStopwatch();
}

void TConnectionDelegate::ConnectionDidFinishLoading() {
  if (mStatus == kRunning) mStatus = kFinished;
}

void TConnectionDelegate::ConnectionDidFail(const std::string& error) {
  if (mStatus == kRunning) Fail(error.c_str());
}

void TConnectionDelegate::DownloadDidReceiveResponse(const std::string& url, long long expectedLength,
                                                     long statusCode) {
  Response(url, expectedLength, statusCode);
}

void TConnectionDelegate::DownloadDidReceiveDataOfLength(size_t length) {
  if (mStatus != kRunning) return;
  const long long total = static_cast<long long>(mDownloadedSoFar < 0 ? 0 : mDownloadedSoFar) + length;
  // The count stops at INT_MAX instead of wrapping.
  mDownloadedSoFar = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  RestartStopwatch();
}

void TConnectionDelegate::DownloadDidFinish() {
  if (mStatus == kRunning) mStatus = kFinished;
}

void TConnectionDelegate::DownloadDidFail(const std::string& error) {
  if (mStatus == kRunning) {
    Fail(error.c_str());
    // Fail leaves an untouched -1 as it is; here a download that received nothing also ends at 0.
    mDownloadedSoFar = 0;
  }
}

}  // namespace QL51
