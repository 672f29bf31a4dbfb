// The e-mail address a player gave for each profile: kept in the user
// defaults ("EMAIL_DICTIONARY", profile id to address), posted to the
// game's server ("api/email/", fields "email" and "profile_id" after the
// identity fields), and remembered as delivered once the server has taken
// it ("ALREADY_SENT", profile id to the time of delivery). An address not
// delivered is posted again when the service is next made, at the next
// start. A responder set before a subscription belongs to that
// subscription's request and hears its outcome. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "gamecenter/lua_responder.h"
#include "server/running_requests.h"
#include "server/server_poster.h"
#include "zv/str.h"

class EmailService : private ServerPosterDelegate {
 public:
  static constexpr const char* kAction = "api/email/";
  static constexpr const char* kEmailDictionaryKey = "EMAIL_DICTIONARY";
  static constexpr const char* kAlreadySentKey = "ALREADY_SENT";

  // Made on first use, which posts every stored address not yet delivered.
  static EmailService* getInstance();
  // Deletes the instance, cancelling its running requests.
  static void clearInstance();

  // Given to the next request this service starts.
  void setResponder(std::unique_ptr<LuaResponder> responder) { mNextResponder = std::move(responder); }

  // Stores the address for the profile, then posts it.
  void subscribeEmail(const QL51::str& address, const QL51::str& profile);
  // A changed (or first) address is undelivered until it is posted again;
  // the same address keeps its state.
  void storeEmail(const QL51::str& address, const QL51::str& profile);
  void postEmail(const QL51::str& address, const QL51::str& profile);
  void postEmailsIfUnsent();

  bool hasEmail(const QL51::str& profile) const;
  // Empty when none is stored.
  QL51::str getEmail(const QL51::str& profile) const;
  bool hasAlreadySentEmail(const QL51::str& profile) const;
  void setEmailSent(const QL51::str& profile);

  // A plain address syntax: a name of letters, digits and _ $ + ! & * / = ?
  // ^ | ~ # . - (not starting with the last nine), "@", one or more domain
  // labels each followed by ".", and a two- to four-letter ending.
  static bool isValidEmail(const QL51::str& text);

 private:
  EmailService() = default;
  void posterFinished(ServerPoster& poster) override;
  void posterFailed(ServerPoster& poster) override;
  void Complete(ServerPoster& poster, bool delivered);

  static EmailService* msInstance;
  std::unique_ptr<LuaResponder> mNextResponder;
  // The profile of each running request, by request id.
  std::map<int, QL51::str> mPendingProfiles;
  TRunningRequests mRunning;
};
