#include "server/analytics_service.h"

#include "zv/diagnostic.h"

using QL51::str;

AnalyticsService* AnalyticsService::msInstance = nullptr;

AnalyticsService* AnalyticsService::getInstance() {
  if (!msInstance) msInstance = new AnalyticsService();
  return msInstance;
}

void AnalyticsService::clearInstance() {
  delete msInstance;
  msInstance = nullptr;
}

void AnalyticsService::sendAnalyticEvent(const str& type, const str& data) {
  std::unique_ptr<ServerPoster> poster(new ServerPoster(kAction, this));
  const int id = poster->postToServer({{"event_type", type}, {"data", data}});
  if (mNextResponder) mResponders[id] = std::move(mNextResponder);
  mPosters[id] = std::move(poster);
}

void AnalyticsService::posterFinished(ServerPoster& poster) { Complete(poster, true); }

void AnalyticsService::posterFailed(ServerPoster& poster) {
  QL51::zvWriteWarning(str::getFormatted("an analytics event was not delivered (%s)", poster.lastError().get_utf8()));
  Complete(poster, false);
}

// The request's own responder is told once the tables no longer hold it,
// so a script that sends again from its callback starts afresh.
void AnalyticsService::Complete(ServerPoster& poster, bool succeeded) {
  const int id = poster.requestId();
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
  if (responder) {
    if (succeeded) {
      responder->doOnSuccess();
    } else {
      responder->doOnError();
    }
  }
}
