// One form POST to an action path under the server base, carrying the three
// identity fields every request of the game's server has ("game",
// "install_id", "dh") and then the caller's fields in their order. The
// outcome goes to the poster's delegate on the main thread: finished when
// the server answered below 400, failed otherwise (no answer, or an error
// status, which is never taken as delivered).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "zv/str.h"

class ServerPoster;

class ServerPosterDelegate {
 public:
  virtual ~ServerPosterDelegate() = default;
  // Either may delete the poster.
  virtual void posterFinished(ServerPoster& poster) = 0;
  virtual void posterFailed(ServerPoster& poster) = 0;
};

class ServerPoster {
 public:
  typedef std::vector<std::pair<QL51::str, QL51::str>> TFields;

  // The delegate is not owned.
  ServerPoster(const QL51::str& action, ServerPosterDelegate* delegate);
  // Cancels a running request; the delegate hears nothing more.
  ~ServerPoster();
  ServerPoster(const ServerPoster&) = delete;
  ServerPoster& operator=(const ServerPoster&) = delete;

  // Starts the request; returns its request id.
  int postToServer(const TFields& fields);

  int requestId() const;
  const QL51::str& action() const { return mAction; }
  // Of a failed request: why.
  const QL51::str& lastError() const { return mLastError; }
  // Of a finished request: the answer's text.
  const QL51::str& responseString() const { return mResponseString; }

 private:
  class TRequest;
  friend class TRequest;
  void Finished(int status, const QL51::str& response);
  void Failed(const QL51::str& error);

  QL51::str mAction;
  ServerPosterDelegate* mDelegate;
  std::unique_ptr<TRequest> mRequest;
  QL51::str mLastError;
  QL51::str mResponseString;
};
