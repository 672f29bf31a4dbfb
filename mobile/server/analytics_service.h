// Posts analytics events to the game's server ("api/analytics/", fields
// "event_type" and "data" after the identity fields). A failed event is
// dropped; nothing is queued. A responder set before an event belongs to
// that event's request and hears its outcome. Main thread only.
#pragma once

#include <memory>

#include "gamecenter/lua_responder.h"
#include "server/running_requests.h"
#include "server/server_poster.h"
#include "zv/str.h"

class AnalyticsService : private ServerPosterDelegate {
 public:
  static constexpr const char* kAction = "api/analytics/";

  static AnalyticsService* getInstance();
  // Deletes the instance, cancelling its running requests.
  static void clearInstance();

  // Given to the next event sent.
  void setResponder(std::unique_ptr<LuaResponder> responder) { mNextResponder = std::move(responder); }
  void sendAnalyticEvent(const QL51::str& type, const QL51::str& data);

 private:
  AnalyticsService() = default;
  void posterFinished(ServerPoster& poster) override;
  void posterFailed(ServerPoster& poster) override;

  static AnalyticsService* msInstance;
  std::unique_ptr<LuaResponder> mNextResponder;
  TRunningRequests mRunning;
};
