// The system's mail composer: a view controller the program fills (recipients,
// subject, body) and presents modally. There is no mail program here: a
// presented composer is recorded and written to the debug output (its
// subject and sizes, never an address), and a test finishes it as the user
// would, by sending, saving, cancelling, or with a failure, which the
// composer reports to its delegate. Dismissing it is the delegate's job.
// A mailto link handed to the system (see Browser) opens the composer too,
// filled from the link, and is recorded and written the same way.
#pragma once

#include <string>
#include <vector>

#include "hostkit/view.h"
#include "hostkit/view_controller.h"

namespace hostkit {

class MailComposeViewController;

// How composing ended, numbered as the system numbers them.
enum class MailComposeResult { kCancelled = 0, kSaved = 1, kSent = 2, kFailed = 3 };

class MailComposeDelegate {
 public:
  virtual ~MailComposeDelegate() = default;
  // `error` is empty unless the result is a failure.
  virtual void MailComposeControllerDidFinish(MailComposeViewController& composer, MailComposeResult result,
                                              const std::string& error) = 0;
};

class MailComposeViewController : public ViewController {
 public:
  // What a presented composer held, for tests.
  struct Record {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool html = false;
  };

  MailComposeViewController();

  // Whether the device is set up to send mail; always true here.
  static bool CanSendMail() { return true; }

  void SetMailComposeDelegate(MailComposeDelegate* delegate) { mDelegate = delegate; }
  MailComposeDelegate* GetMailComposeDelegate() const { return mDelegate; }
  void SetToRecipients(const std::vector<std::string>& to) { mRecord.to = to; }
  void SetSubject(const std::string& subject) { mRecord.subject = subject; }
  void SetMessageBody(const std::string& body, bool html) {
    mRecord.body = body;
    mRecord.html = html;
  }
  const Record& Contents() const { return mRecord; }

  // Presenting the composer records it and writes its debug line.
  void ViewDidAppear(bool animated) override;

  // The user ends composing: the delegate is told (the error is given only
  // with a failure).
  void Finish(MailComposeResult result, const std::string& error = std::string());

  // The system's composer opened for a mailto link: its recipients, subject
  // and body taken from the link, percent-decoded (an HTML body when the
  // body begins with "<html"). False, with nothing recorded, for text that
  // is not a mailto link.
  static bool ComposeFromLink(const std::string& link);

  // The composers presented, oldest first.
  static const std::vector<Record>& Presented();
  static void ClearPresented();

 private:
  MailComposeDelegate* mDelegate = nullptr;
  Record mRecord;
  View mView;
};

}  // namespace hostkit
