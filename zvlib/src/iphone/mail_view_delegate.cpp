/*
 * Stores how composing ended before dismissing the composer, so that code running during the
 * dismissal already reads the new response; without a view controller the response is still kept
 * and nothing is dismissed.
 */
#include "iphone/mail_view_delegate.h"

#include "iphone/gl_view_controller.h"

void TMailViewDelegate::MailComposeControllerDidFinish(hostkit::MailComposeViewController&,
                                                       hostkit::MailComposeResult result, const std::string&) {
  switch (result) {
    case hostkit::MailComposeResult::kSent:
    case hostkit::MailComposeResult::kSaved:
      mMailResponse = kSentOrSaved;
      break;
    case hostkit::MailComposeResult::kCancelled:
      mMailResponse = kCancelled;
      break;
    case hostkit::MailComposeResult::kFailed:
      mMailResponse = kFailed;
      break;
  }
  if (TGLViewController* controller = TGLViewController::GetInstance()) controller->DismissModalViewController(true);
}
