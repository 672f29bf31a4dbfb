// The user's preferred languages, from the POSIX locale environment.
#pragma once

#include <string>
#include <vector>

namespace hostkit {

class Language {
 public:
  // Language codes ("de", "en"), most preferred first, without repeats: each
  // entry of LANGUAGE (colon-separated), then LC_ALL, LC_MESSAGES and LANG.
  // "C", "POSIX" and empty values give nothing; with nothing left, {"en"}.
  static std::vector<std::string> Preferred();
  // The language code of one locale name ("pt_BR.UTF-8@euro" gives "pt"), or
  // "" for "C", "POSIX" and names that do not start with a language.
  static std::string CodeOf(const std::string& locale);
};

}  // namespace hostkit
