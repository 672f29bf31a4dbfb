/*
 * Makes the identities and addresses used with the game's server and passes script calls on to the
 * e-mail and analytics services. The install id and device hash are each made once, stored in the
 * user defaults and read from there ever after. The salt has to be given before a device hash is
 * first asked for, and test groups follow from the install id alone, so they need no storage.
 */
#include "server/server_connector.h"

#include <string>

#include "hostkit/device.h"
#include "hostkit/reachability.h"
#include "hostkit/user_defaults.h"
#include "server/analytics_service.h"
#include "server/email_service.h"
#include "server/server_base.h"
#include "system/md5_checksum.h"
#include "utilities/ui_utilities.h"
#include "zv/diagnostic.h"
#include "zv/debug.h"
#include "zv/lua_table.h"
#include "zv/platform.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::str;

TServerConnector* TServerConnector::msInstance = nullptr;
str TServerConnector::msDeviceHashSalt;

TServerConnector* TServerConnector::GetInstance() {
  if (!msInstance) msInstance = new TServerConnector();
  return msInstance;
}

TServerConnector* TServerConnector::Create() {
  TServerConnector* connector = GetInstance();
  // Making this service may post stored addresses at once, and requests carry the device hash, so
  // the salt must be set before Create is called.
  EmailService::getInstance();
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  // Without a running UI script nothing is published, but the connector still works for C++
  // callers.
  if (script && script->GetOwnState()) connector->RegisterLua(script->GetOwnState());
  return connector;
}

void TServerConnector::SetDeviceHashSalt(const str& salt) { msDeviceHashSalt = salt; }

str TServerConnector::ReturnMD5Hash(const str& text) {
  return TMd5Checksum::Of(text.get_utf8(), static_cast<size_t>(text.bytes()));
}

str TServerConnector::GetServerHostname() { return ServerBaseFromConfig(EUnknownServerType::kUseProduction); }

str TServerConnector::RetrieveAppUUID() {
  hostkit::UserDefaults& defaults = hostkit::UserDefaults::Standard();
  // A stored id always wins. A new one would also move the installation to other test groups.
  if (const auto stored = defaults.String(kInstallIdKey)) return str(stored->c_str());
  const str made = UIUtilities::GenerateUuid();
  defaults.SetString(kInstallIdKey, made.get_utf8());
  return made;
}

str TServerConnector::RetrieveDeviceHash() {
  hostkit::UserDefaults& defaults = hostkit::UserDefaults::Standard();
  // The stored hash is returned without looking at the salt, so a salt changed later has no effect
  // on it.
  if (const auto stored = defaults.String(kDeviceHashKey)) return str(stored->c_str());
  if (msDeviceHashSalt.empty()) {
    // A hash made without the salt would be kept for good and match nothing
    // the server knows.
    QL51::zvWriteError("TServerConnector: no device hash salt was given; no device hash is made");
    return str();
  }
  const str made = ReturnMD5Hash(str(hostkit::Device::UniqueIdentifier().c_str()) + msDeviceHashSalt);
  defaults.SetString(kDeviceHashKey, made.get_utf8());
  return made;
}

str TServerConnector::AorB(str test) {
  const str text = test + RetrieveAppUUID();
  const TMd5Checksum digest = TMd5Checksum::Of(text.get_utf8(), static_cast<size_t>(text.bytes()));
  // The lowest bit decides: a first byte of 58 is even and gives "A", 59 gives "B". The test's
  // name is part of the hashed text, so one installation can be in "A" for one test and "B" for
  // another.
  return (digest.Bytes()[0] & 1) ? str("B") : str("A");
}

str TServerConnector::GetCrosssellUrl() {
  // The parts join to base, "moregames/", the game's handle, "/" and the group letter. The base
  // has to end in "/" itself, as none is added.
  str url = GetServerHostname() + "moregames/" + QL51::TPlatform::GetConfig("gamehandle", "") + "/" +
            AorB("crosssell");
  if (QL51::TPlatform::IsEnabled("portraitorientation")) url += "?portrait=yes";
  return url;
}

bool TServerConnector::IsNetworkConnectionAvailable() {
  // Any status other than kNotReachable counts as available, whatever the kind of connection.
  return hostkit::Reachability::InternetStatus() != hostkit::Reachability::Status::kNotReachable;
}

bool TServerConnector::SubscribeEmail(QL51::TLuaTable* table) {
  EmailService* service = EmailService::getInstance();
  if (!table) return true;
  // The responder is set before subscribing because the service hands it to the next request it
  // starts. The return value is true in every case; the outcome comes through the responder.
  service->setResponder(std::unique_ptr<LuaResponder>(new LuaResponder(*table)));
  const str email = table->GetString("email", "");
  const str profile = table->GetString("profile", "");
  // Which of the two is missing, never the other's value.
  if (email.empty() || profile.empty()) {
    QL51::zvWriteDbg(str::getFormatted("ServerSubscribeEmail: the table gives no %s",
                                       email.empty() ? "e-mail address" : "profile"));
  }
  service->subscribeEmail(email, profile);
  return true;
}

bool TServerConnector::HasPlayerEmail(str profile) { return EmailService::getInstance()->hasEmail(profile); }

str TServerConnector::GetPlayerEmail(str profile) { return EmailService::getInstance()->getEmail(profile); }

bool TServerConnector::IsValidEmail(str text) { return EmailService::isValidEmail(text); }

// Sends the event with its "data" field empty.
void TServerConnector::SendAnalyticEvent(str type) { AnalyticsService::getInstance()->sendAnalyticEvent(type, str()); }

void TServerConnector::SendAnalyticEventWithData(str type, str data) {
  AnalyticsService::getInstance()->sendAnalyticEvent(type, data);
}
