// The mail composer: presenting records it and writes a line without any
// address; finishing tells the delegate how it ended.
#include "hostkit/mail_composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostkit/browser.h"

namespace {

// Holds the outcome of the last callback; the -1 stays when the composer never calls.
class Delegate : public hostkit::MailComposeDelegate {
 public:
  void MailComposeControllerDidFinish(hostkit::MailComposeViewController&, hostkit::MailComposeResult r,
                                      const std::string& e) override {
    result = int(r);
    error = e;
  }
  int result = -1;
  std::string error;
};

TEST(MailComposer, PresentingRecordsItAndItsLineNamesNoAddress) {
  // The presented mails are kept by the class, not by one composer, so those of earlier tests must
  // be dropped before counting.
  hostkit::MailComposeViewController::ClearPresented();
  hostkit::ViewController game;
  hostkit::MailComposeViewController composer;
  composer.SetToRecipients({"player@example.org", "friend@example.org"});
  composer.SetSubject("My studio");
  composer.SetMessageBody("<b>Come and see</b>", true);
  testing::internal::CaptureStderr();
  game.PresentModalViewController(&composer, true);
  const std::string line = testing::internal::GetCapturedStderr();
  // The line gives counts in place of content: two recipients, and 19 bytes for the 12 characters
  // of text plus 7 for the tags.
  EXPECT_EQ(line, "mail composer: \"My studio\" to 2 recipient(s), body of 19 bytes\n");
  EXPECT_EQ(line.find('@'), std::string::npos);
  ASSERT_EQ(hostkit::MailComposeViewController::Presented().size(), 1u);
  EXPECT_EQ(hostkit::MailComposeViewController::Presented()[0].to.size(), 2u);
  EXPECT_TRUE(hostkit::MailComposeViewController::Presented()[0].html);
  EXPECT_EQ(game.ModalViewController(), &composer);
}

TEST(MailComposer, FinishingTellsTheDelegateAndGivesAnErrorOnlyWithAFailure) {
  const struct {
    hostkit::MailComposeResult result;
    const char* error;
  } cases[] = {{hostkit::MailComposeResult::kSent, ""},
               {hostkit::MailComposeResult::kCancelled, ""},
               {hostkit::MailComposeResult::kFailed, "no network"}};
  for (const auto& c : cases) {
    Delegate delegate;
    hostkit::MailComposeViewController composer;
    composer.SetMailComposeDelegate(&delegate);
    // Each case passes the same error text, so the empty strings expected for sent and cancelled
    // show that Finish drops it unless the mail failed. The composer was never presented; the
    // delegate is told all the same.
    composer.Finish(c.result, "no network");
    EXPECT_EQ(delegate.result, int(c.result));
    EXPECT_EQ(delegate.error, c.error);
  }
}

// A mailto link handed to the system opens its composer filled from the
// link, decoded; anything else opens none.
TEST(MailComposer, AMailLinkOpensTheComposerFilledFromTheLink) {
  // Links are split before they are decoded: in a%26b the decoded ampersand stays in the body and
  // starts no new field. A percent sign without two hex digits, as in 100%, is kept as it stands.
  // Recipients may come before the question mark or in a to field, the scheme matches in upper
  // case too, and a bare mailto: still opens an empty composer. The html flag is expected only for
  // the body that is an HTML document.
  const struct {
    const char* link;
    bool composed;
    std::vector<std::string> to;
    const char* subject;
    const char* body;
    bool html;
  } cases[] = {
      {"mailto:?subject=My%20studio&body=%3Chtml%3E%3Cbody%3EHi%3C/body%3E%3C/html%3E", true, {}, "My studio",
       "<html><body>Hi</body></html>", true},
      {"MAILTO:ann@example.org,bob@example.org?Subject=x&body=100%", true, {"ann@example.org", "bob@example.org"}, "x",
       "100%", false},
      {"mailto:?to=cy%40example.org&body=a%26b", true, {"cy@example.org"}, "", "a&b", false},
      {"mailto:", true, {}, "", "", false},
      {"http://example.org/?subject=x", false, {}, "", "", false},
  };
  for (const auto& c : cases) {
    hostkit::MailComposeViewController::ClearPresented();
    testing::internal::CaptureStderr();
    EXPECT_EQ(hostkit::MailComposeViewController::ComposeFromLink(c.link), c.composed) << c.link;
    const std::string line = testing::internal::GetCapturedStderr();
    // With nothing presented there is no first mail to compare, so the case ends here.
    if (!c.composed) {
      EXPECT_TRUE(hostkit::MailComposeViewController::Presented().empty()) << c.link;
      continue;
    }
    ASSERT_EQ(hostkit::MailComposeViewController::Presented().size(), 1u) << c.link;
    const auto& mail = hostkit::MailComposeViewController::Presented()[0];
    EXPECT_EQ(mail.to, c.to) << c.link;
    EXPECT_EQ(mail.subject, c.subject) << c.link;
    EXPECT_EQ(mail.body, c.body) << c.link;
    EXPECT_EQ(mail.html, c.html) << c.link;
    EXPECT_EQ(line.find('@'), std::string::npos) << line;
  }
  // The system browser hands a mail link on to the composer.
  hostkit::MailComposeViewController::ClearPresented();
  hostkit::Browser::ClearOpened();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(hostkit::Browser::Open("mailto:?subject=Tell%20a%20friend"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "mail composer: \"Tell a friend\" to 0 recipient(s), body of 0 bytes\n");
  // The browser counts the link as opened although the composer took it.
  EXPECT_EQ(hostkit::Browser::Opened().size(), 1u);
}

}  // namespace
