#include "hostkit/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "hostkit/mail_composer.h"
#include "hostkit/settings.h"
#include "log.h"

extern char** environ;

namespace hostkit {

namespace {

std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> opened;
  return opened;
}

// The scheme of an absolute URL, lower-cased, or "" when the text is none.
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += char(std::tolower(c));
  }
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return "";
  return scheme;
}

// Starts the desktop's opener with the URL as its only argument (no shell is
// involved) and does not wait for the browser.
bool HandToDesktop(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    LogWarning("the link " + url + " cannot be handed to the desktop's browser");
    return false;
  }
  // xdg-open itself returns quickly once it has started the browser.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Browser::Open(const std::string& url) {
  std::string scheme = SchemeOf(url);
  if (scheme.empty()) return false;
  if (Settings::Current().openLinks) {
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    if (!HandToDesktop(url)) return false;
  }
  OpenedUrls().push_back(url);
  // The system opens a mail link in its mail composer, which writes its own
  // line (a mail link may hold addresses, which are never written). Other
  // links go by without a line: what the program opens, it says itself.
  if (scheme == "mailto") MailComposeViewController::ComposeFromLink(url);
  return true;
}

const std::vector<std::string>& Browser::Opened() { return OpenedUrls(); }

void Browser::ClearOpened() { OpenedUrls().clear(); }

}  // namespace hostkit
