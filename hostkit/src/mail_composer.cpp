/*
 * Records the mails an application asks to present and logs a summary of each; nothing here sends
 * one. A mail arrives either as the controller's own record, when its view appears, or as a mailto
 * link that ComposeFromLink takes apart. Both ways end in Show, which appends to one process-wide
 * list that Presented exposes and ClearPresented empties. The outcome is separate: it reaches the
 * delegate only when Finish is called.
 */
#include "hostkit/mail_composer.h"

#include <algorithm>
#include <cctype>

#include "log.h"

namespace hostkit {

namespace {

std::vector<MailComposeViewController::Record>& PresentedMails() {
  // Built on first use and shared by all controllers. The reference Presented hands out stays
  // valid, but its elements do not outlive a later Show or ClearPresented.
  static std::vector<MailComposeViewController::Record> presented;
  return presented;
}

void Show(const MailComposeViewController::Record& record) {
  PresentedMails().push_back(record);
  // Addresses are the user's own data: the line gives only how many.
  LogLine("mail composer: \"" + record.subject + "\" to " + std::to_string(record.to.size()) +
          " recipient(s), body of " + std::to_string(record.body.size()) + " bytes");
}

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for a negative char, which bytes above 0x7F can be.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The digit's value, or -1 for any other character; 'F' and 'f' both give 15.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %XX sequences decoded; a "%" that starts none stays as it is.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at the end is copied as it stands. "%2C"
    // gives 2 * 16 + 12 = 44, a comma.
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      out += char(high * 16 + low);
      // Together with the loop's own step this passes over all three characters, so decoded output
      // is never decoded again.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The addresses of a comma-separated list, decoded; empty entries dropped.
void AddRecipients(const std::string& list, std::vector<std::string>& to) {
  size_t start = 0;
  while (start <= list.size()) {
    // For the last entry find gives npos, which min turns into the end of the list; start then
    // becomes size + 1 and the loop ends.
    const size_t comma = std::min(list.find(',', start), list.size());
    // Splitting comes before decoding, so an encoded comma (%2C) stays part of its address.
    const std::string address = PercentDecoded(list.substr(start, comma - start));
    if (!address.empty()) to.push_back(address);
    start = comma + 1;
  }
}

}  // namespace

MailComposeViewController::MailComposeViewController() { SetView(&mView); }

void MailComposeViewController::ViewDidAppear(bool) { Show(mRecord); }

// Returns false, recording nothing, unless the link starts with "mailto:" in any letter case.
// "mailto:ann,bob?subject=Hi%20you" records two recipients and the subject "Hi you".
bool MailComposeViewController::ComposeFromLink(const std::string& link) {
  const std::string scheme = "mailto:";
  if (link.size() < scheme.size() || Lower(link.substr(0, scheme.size())) != scheme) return false;
  const std::string rest = link.substr(scheme.size());
  const size_t question = rest.find('?');
  Record record;
  AddRecipients(rest.substr(0, question), record.to);
  if (question != std::string::npos) {
    const std::string query = rest.substr(question + 1);
    size_t start = 0;
    while (start <= query.size()) {
      const size_t amp = std::min(query.find('&', start), query.size());
      const std::string field = query.substr(start, amp - start);
      const size_t equals = field.find('=');
      const std::string key = Lower(field.substr(0, equals));
      // A field without "=" counts as a key with an empty value.
      const std::string value = equals == std::string::npos ? std::string() : field.substr(equals + 1);
      // A repeated subject or body replaces the earlier one, while each "to" adds to the
      // recipients before the "?". Other keys are ignored.
      if (key == "subject") record.subject = PercentDecoded(value);
      if (key == "body") record.body = PercentDecoded(value);
      if (key == "to") AddRecipients(value, record.to);
      start = amp + 1;
    }
  }
  // Tested on the decoded body, and only at its very start: a leading blank makes it plain text.
  record.html = Lower(record.body.substr(0, 5)) == "<html";
  Show(record);
  return true;
}

void MailComposeViewController::Finish(MailComposeResult result, const std::string& error) {
  // Without a delegate the result is dropped. The error text is passed on only with kFailed.
  if (mDelegate) {
    mDelegate->MailComposeControllerDidFinish(*this, result,
                                              result == MailComposeResult::kFailed ? error : std::string());
  }
}

const std::vector<MailComposeViewController::Record>& MailComposeViewController::Presented() { return PresentedMails(); }

void MailComposeViewController::ClearPresented() { PresentedMails().clear(); }

}  // namespace hostkit
