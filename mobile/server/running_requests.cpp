/*
 * Files posters and responders in two maps under the same id, and takes both out before a callback
 * runs.
 */
#include "server/running_requests.h"

void TRunningRequests::File(int id, std::unique_ptr<ServerPoster> poster, std::unique_ptr<LuaResponder> responder) {
  if (responder) mResponders[id] = std::move(responder);
  mPosters[id] = std::move(poster);
}

void TRunningRequests::Complete(int id, bool succeeded) {
  // Locals are destroyed in reverse order, so the responder goes first and the poster, whose
  // callback is still running, after it.
  std::unique_ptr<ServerPoster> done;
  std::unique_ptr<LuaResponder> responder;
  auto filed = mPosters.find(id);
  if (filed != mPosters.end()) {
    done = std::move(filed->second);
    mPosters.erase(filed);
  }
  auto waiting = mResponders.find(id);
  if (waiting != mResponders.end()) {
    responder = std::move(waiting->second);
    mResponders.erase(waiting);
  }
  if (!responder) return;
  if (succeeded) {
    responder->doOnSuccess();
  } else {
    responder->doOnError();
  }
}
