/*
 * Sends each event through its own poster and files that poster under its request id, by which the
 * callbacks later complete it.
 */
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
  // Moving the responder out leaves the member null, so the following event has none unless a new
  // one is set.
  mRunning.File(id, std::move(poster), std::move(mNextResponder));
}

void AnalyticsService::posterFinished(ServerPoster& poster) { mRunning.Complete(poster.requestId(), true); }

void AnalyticsService::posterFailed(ServerPoster& poster) {
  // The error text is read first, because Complete deletes the poster.
  QL51::zvWriteWarning(str::getFormatted("an analytics event was not delivered (%s)", poster.lastError().get_utf8()));
  mRunning.Complete(poster.requestId(), false);
}
