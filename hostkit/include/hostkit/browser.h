// The system browser. Every link handed over is recorded; really opening it
// on the desktop (through xdg-open) is the HOSTKIT_OPEN_LINKS setting. It
// writes no line of its own, as the phone's browser does not: the program
// says what it opens. A mailto link opens the system's mail composer
// instead (see MailComposeViewController).
#pragma once

#include <string>
#include <vector>

namespace hostkit {

class Browser {
 public:
  // False for text that is not an absolute URL (a scheme, then no blanks or
  // control characters), and, when links really open, for schemes other than
  // http, https and mailto or when the desktop's opener cannot be started.
  static bool Open(const std::string& url);
  // The links handed over and accepted, oldest first.
  static const std::vector<std::string>& Opened();
  static void ClearOpened();
};

}  // namespace hostkit
