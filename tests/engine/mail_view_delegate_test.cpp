// The mail delegate over the GL view controller: how composing ended becomes
// the response number, and the composer leaves the screen.
#include "iphone/mail_view_delegate.h"

#include <gtest/gtest.h>

#include "hostkit/mail_composer.h"
#include "iphone/gl_view_controller.h"

namespace {

using hostkit::MailComposeResult;

TEST(MailViewDelegate, EachEndGivesItsResponseAndTheComposerIsDismissed) {
  TGLViewController controller;
  controller.AwakeFromNib();
  const struct {
    MailComposeResult result;
    int response;
  } cases[] = {{MailComposeResult::kSent, 1},
               {MailComposeResult::kSaved, 1},
               {MailComposeResult::kCancelled, 2},
               {MailComposeResult::kFailed, 0}};
  for (const auto& c : cases) {
    TMailViewDelegate delegate;
    hostkit::MailComposeViewController composer;
    composer.SetMailComposeDelegate(&delegate);
    composer.SetToRecipients({"player@example.org"});
    controller.PresentModalViewController(&composer, true);
    ASSERT_EQ(controller.ModalViewController(), &composer);
    // A response from an earlier mail must not linger.
    delegate.MailComposeControllerDidFinish(composer, MailComposeResult::kCancelled, "");
    controller.PresentModalViewController(&composer, true);
    composer.Finish(c.result, c.result == MailComposeResult::kFailed ? "no network" : "");
    EXPECT_EQ(delegate.GetMailResponse(), c.response) << int(c.result);
    EXPECT_EQ(controller.ModalViewController(), nullptr) << int(c.result);
  }
}

}  // namespace
