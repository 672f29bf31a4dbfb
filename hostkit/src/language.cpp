/*
 * Works out which languages the user prefers, as lower-case codes such as "de", from the locale
 * environment variables. Preferred gathers the raw names in order of priority and passes each
 * through CodeOf, which cuts it to its language part or rejects it.
 */
#include "hostkit/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace hostkit {

std::string Language::CodeOf(const std::string& locale) {
  // With none of these marks, end is npos and substr takes the whole name. "pt_BR.UTF-8" gives
  // "pt"; "C" and "POSIX" fail the length test and give an empty string.
  size_t end = locale.find_first_of("_-.@");
  std::string code = locale.substr(0, end);
  if (code.size() < 2 || code.size() > 3) return "";
  for (char& c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

std::vector<std::string> Language::Preferred() {
  std::vector<std::string> names;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string all = list;
    // An empty entry, as between two colons, yields an empty name, which CodeOf rejects below.
    for (size_t start = 0; start <= all.size();) {
      size_t colon = all.find(':', start);
      if (colon == std::string::npos) colon = all.size();
      names.push_back(all.substr(start, colon - start));
      start = colon + 1;
    }
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var)) names.push_back(v);
  }
  std::vector<std::string> codes;
  for (const std::string& name : names) {
    std::string code = CodeOf(name);
    // The first mention keeps its place: "de_AT:de:en" gives de, en.
    if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
      codes.push_back(code);
  }
  // Callers can rely on at least one entry.
  if (codes.empty()) codes.push_back("en");
  return codes;
}

}  // namespace hostkit
