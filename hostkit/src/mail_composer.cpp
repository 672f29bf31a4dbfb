#include "hostkit/mail_composer.h"

#include "log.h"

namespace hostkit {

namespace {

std::vector<MailComposeViewController::Record>& History() {
  static std::vector<MailComposeViewController::Record> presented;
  return presented;
}

}  // namespace

MailComposeViewController::MailComposeViewController() { SetView(&mView); }

void MailComposeViewController::ViewDidAppear(bool) {
  History().push_back(mRecord);
  // Addresses are the user's own data: the line gives only how many.
  LogLine("mail composer: \"" + mRecord.subject + "\" to " + std::to_string(mRecord.to.size()) +
          " recipient(s), body of " + std::to_string(mRecord.body.size()) + " bytes");
}

void MailComposeViewController::Finish(MailComposeResult result, const std::string& error) {
  if (mDelegate) {
    mDelegate->MailComposeControllerDidFinish(*this, result,
                                              result == MailComposeResult::kFailed ? error : std::string());
  }
}

const std::vector<MailComposeViewController::Record>& MailComposeViewController::Presented() { return History(); }

void MailComposeViewController::ClearPresented() { History().clear(); }

}  // namespace hostkit
