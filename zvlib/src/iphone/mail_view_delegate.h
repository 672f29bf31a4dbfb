// The delegate of a mail composer presented over the game: it keeps how
// composing ended as a number (1 sent or saved, 2 cancelled, 0 failed) and
// takes the composer off the screen, back to the game's view.
#pragma once

#include "hostkit/mail_composer.h"

class TMailViewDelegate : public hostkit::MailComposeDelegate {
 public:
  enum EMailResponse { kFailed = 0, kSentOrSaved = 1, kCancelled = 2 };

  void MailComposeControllerDidFinish(hostkit::MailComposeViewController& composer, hostkit::MailComposeResult result,
                                      const std::string& error) override;

  int GetMailResponse() const { return mMailResponse; }

 private:
  int mMailResponse = kFailed;
};
