/*
 * Keeps two dictionaries in the user defaults, addresses and delivery times, both keyed by
 * profile, and posts the addresses that have no delivery time. Subscribing stores the address,
 * then posts it. The poster's callbacks come back through Complete, which records a delivery and
 * then runs the script's responder. Because the state is in the defaults and not in the object, an
 * undelivered address survives a restart.
 */
#include "server/email_service.h"

#include <ctime>
#include <string>

#include "hostkit/user_defaults.h"
#include "zv/diagnostic.h"

using QL51::str;

namespace {

// A key never written reads as an empty dictionary. The result is a copy, so a change counts only
// after SetDictionary.
hostkit::UserDefaults::Dictionary Stored(const char* key) {
  return hostkit::UserDefaults::Standard().DictionaryFor(key).value_or(hostkit::UserDefaults::Dictionary());
}

// UTC time as text, 20 characters and a terminator, which fits the 32 bytes.
std::string Now() {
  const time_t now = time(nullptr);
  tm utc;
  gmtime_r(&now, &utc);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLetterOrDigit(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

// One domain label: a letter or digit, then letters, digits and hyphens,
// ending in a letter or digit.
bool IsDomainLabel(const std::string& label) {
  // The empty test must come first, since front and back need a character. "a" and "a-b" pass;
  // "-a" and "a-" fail.
  if (label.empty() || !IsLetterOrDigit(label.front()) || !IsLetterOrDigit(label.back())) return false;
  for (char c : label) {
    if (!IsLetterOrDigit(c) && c != '-') return false;
  }
  return true;
}

}  // namespace

EmailService* EmailService::msInstance = nullptr;

EmailService* EmailService::getInstance() {
  if (!msInstance) {
    msInstance = new EmailService();
    // The instance is set before posting and the constructor posts nothing, so a getInstance call
    // made during the posting finds this object.
    msInstance->postEmailsIfUnsent();
  }
  return msInstance;
}

void EmailService::clearInstance() {
  delete msInstance;
  msInstance = nullptr;
}

void EmailService::subscribeEmail(const str& address, const str& profile) {
  // Storing first means that a failed post still leaves the address, without a delivery time, for
  // the next start.
  storeEmail(address, profile);
  postEmail(address, profile);
}

void EmailService::storeEmail(const str& address, const str& profile) {
  hostkit::UserDefaults& defaults = hostkit::UserDefaults::Standard();
  hostkit::UserDefaults::Dictionary emails = Stored(kEmailDictionaryKey);
  const std::string key = profile.get_utf8();
  const auto stored = emails.find(key);
  if (stored == emails.end() || stored->second != address.get_utf8()) {
    hostkit::UserDefaults::Dictionary sent = Stored(kAlreadySentKey);
    // The delivery time is dropped before the new address is written. If the program stopped
    // between the two, the old address would be posted again, rather than the new one passing as
    // delivered.
    if (sent.erase(key) > 0) defaults.SetDictionary(kAlreadySentKey, sent);
    emails[key] = address.get_utf8();
  }
  defaults.SetDictionary(kEmailDictionaryKey, emails);
}

void EmailService::postEmail(const str& address, const str& profile) {
  std::unique_ptr<ServerPoster> poster(new ServerPoster(kAction, this));
  const int id = poster->postToServer({{"email", address}, {"profile_id", profile}});
  // An id of 0 is not filed, and the poster is deleted on return. No delivery is recorded, so a
  // stored address that was still undelivered stays so.
  if (id == 0) return;
  // The callbacks get only the poster, so the profile is found again by request id. A request
  // without a profile has no entry and records no delivery.
  if (!profile.empty()) mPendingProfiles[id] = profile;
  mRunning.File(id, std::move(poster), std::move(mNextResponder));
}

void EmailService::postEmailsIfUnsent() {
  const hostkit::UserDefaults::Dictionary sent = Stored(kAlreadySentKey);
  for (const auto& email : Stored(kEmailDictionaryKey)) {
    // Only the presence of the profile's key counts here; the time stored under it is not looked
    // at.
    if (sent.count(email.first) == 0) postEmail(str(email.second.c_str()), str(email.first.c_str()));
  }
}

bool EmailService::hasEmail(const str& profile) const {
  return Stored(kEmailDictionaryKey).count(profile.get_utf8()) > 0;
}

str EmailService::getEmail(const str& profile) const {
  const hostkit::UserDefaults::Dictionary emails = Stored(kEmailDictionaryKey);
  const auto stored = emails.find(profile.get_utf8());
  return stored == emails.end() ? str() : str(stored->second.c_str());
}

bool EmailService::hasAlreadySentEmail(const str& profile) const {
  return Stored(kAlreadySentKey).count(profile.get_utf8()) > 0;
}

void EmailService::setEmailSent(const str& profile) {
  hostkit::UserDefaults::Dictionary sent = Stored(kAlreadySentKey);
  sent[profile.get_utf8()] = Now();
  hostkit::UserDefaults::Standard().SetDictionary(kAlreadySentKey, sent);
}

void EmailService::posterFinished(ServerPoster& poster) { Complete(poster, true); }

void EmailService::posterFailed(ServerPoster& poster) {
  // Neither the address nor the profile goes to the debug output.
  QL51::zvWriteWarning(str::getFormatted("an e-mail subscription was not delivered (%s); it is sent again at the next start",
                                         poster.lastError().get_utf8()));
  Complete(poster, false);
}

void EmailService::Complete(ServerPoster& poster, bool delivered) {
  // The id is copied because the last call deletes the poster. The delivery is recorded and the
  // entry erased before that call, which runs the script's callback, so the callback already sees
  // the new state.
  const int id = poster.requestId();
  auto profile = mPendingProfiles.find(id);
  if (profile != mPendingProfiles.end()) {
    if (delivered) setEmailSent(profile->second);
    mPendingProfiles.erase(profile);
  }
  mRunning.Complete(id, delivered);
}

bool EmailService::isValidEmail(const str& value) {
  static const std::string kFirst = "_$+-";
  static const std::string kName = "_$+!&*/=?^|~#.-";
  const std::string text = value.get_utf8();
  const size_t at = text.find('@');
  if (at == std::string::npos || at == 0) return false;
  if (!IsLetterOrDigit(text[0]) && kFirst.find(text[0]) == std::string::npos) return false;
  for (size_t i = 1; i < at; ++i) {
    if (!IsLetterOrDigit(text[i]) && kName.find(text[i]) == std::string::npos) return false;
  }
  // The domain: labels each followed by ".", then the ending.
  const std::string domain = text.substr(at + 1);
  const size_t lastDot = domain.rfind('.');
  if (lastDot == std::string::npos) return false;
  const std::string ending = domain.substr(lastDot + 1);
  if (ending.size() < 2 || ending.size() > 4) return false;
  for (char c : ending) {
    if (!IsLetter(c)) return false;
  }
  // For "mail.host.com" lastDot is 9: the rounds check "mail" (dot at 4) and "host" (dot at 9),
  // then start is 10 and the loop ends. While start is at most lastDot a dot is always found.
  // ".com" fails on its empty first label.
  size_t start = 0;
  while (start <= lastDot) {
    const size_t dot = domain.find('.', start);
    if (!IsDomainLabel(domain.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  return true;
}
