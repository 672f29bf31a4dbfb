// The mail composer: presenting records it and writes a line without any
// address; finishing tells the delegate how it ended.
#include "hostkit/mail_composer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  hostkit::MailComposeViewController::ClearPresented();
  hostkit::ViewController game;
  hostkit::MailComposeViewController composer;
  composer.SetToRecipients({"player@example.org", "friend@example.org"});
  composer.SetSubject("My studio");
  composer.SetMessageBody("<b>Come and see</b>", true);
  testing::internal::CaptureStderr();
  game.PresentModalViewController(&composer, true);
  const std::string line = testing::internal::GetCapturedStderr();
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
    composer.Finish(c.result, "no network");
    EXPECT_EQ(delegate.result, int(c.result));
    EXPECT_EQ(delegate.error, c.error);
  }
}

}  // namespace
