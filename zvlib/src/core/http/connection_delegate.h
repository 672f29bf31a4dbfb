// What one running request of the HTTP client has received: its status, the
// body kept in memory (or the count of bytes a download wrote), the final
// address, and the stall stopwatch, on real time (transfer_clock.h). The
// device's URL loading reports to it; the client reads it when polled.
#pragma once

#include <string>

#include "zv/str.h"

namespace QL51 {

class TConnectionDelegate {
 public:
  enum EStatus { kRunning = 0, kFinished = 1, kFailed = 2 };

  // `url` names the request in diagnostic lines.
  explicit TConnectionDelegate(const str& url);
  ~TConnectionDelegate();
  TConnectionDelegate(const TConnectionDelegate&) = delete;
  TConnectionDelegate& operator=(const TConnectionDelegate&) = delete;

  // The status after the stall rule: a running request that has received
  // nothing for more than kStallMs of real time fails (the game's clock may
  // be a virtual one, far ahead of the server).
  int NetworkStatus();
  // Whether no outcome has been reached yet (the stall rule not applied).
  bool IsRunning() const { return mStatus == kRunning; }
  // The body received in memory.
  const std::string& ReceivedData() const { return mReceivedData; }
  // The bytes received in memory, or written by a download.
  int CurrentContentLength() const;
  int DownloadLength() const { return mDownloadLength; }
  const str& RedirectedUrl() const { return mRedirectedUrl; }

  // An in-memory request's progress.
  void ConnectionDidReceiveResponse(const std::string& url, long long expectedLength, long statusCode);
  void ConnectionDidReceiveData(const char* data, size_t size);
  void ConnectionDidFinishLoading();
  void ConnectionDidFail(const std::string& error);

  // A download's progress: its bytes go to the file, not to memory.
  void DownloadDidReceiveResponse(const std::string& url, long long expectedLength, long statusCode);
  void DownloadDidReceiveDataOfLength(size_t length);
  void DownloadDidFinish();
  void DownloadDidFail(const std::string& error);

  static const unsigned kStallMs = 15000;
  // In-memory bodies are documents (settings, replies of the metrics site);
  // a larger one fails rather than being held.
  static const size_t kMaxBodyBytes = size_t(16) << 20;

 private:
  bool Response(const std::string& url, long long expectedLength, long statusCode);
  void Fail(const str& why);
  void RestartStopwatch();
  unsigned StopwatchMs() const;

  str mUrl;
  int mStatus;
  int mDownloadLength;
  str mRedirectedUrl;
  std::string mReceivedData;
  int mDownloadedSoFar;
  // Real (transfer clock) milliseconds when something last came.
  unsigned mLastHeard;
  // Whether the server's answer (its status and headers, whole) came.
  bool mAnswered = false;
};

}  // namespace QL51
