/*
 * Hands a link to the platform's browser only if its scheme is http, https or mailto, in upper or
 * lower case; other links are refused with a warning.
 */
#include "zv/browser_link.h"

#include <cctype>
#include <string>

#include "zv/diagnostic.h"
#include "zv/platform.h"

namespace QL51 {

bool zvIsBrowserLink(const str& link) {
  const std::string text(link.get_utf8());
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = text.substr(0, colon);
  // The cast is needed because tolower is undefined for negative values, which UTF-8 bytes give
  // where char is signed.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "mailto") return colon + 1 < text.size();
  if (scheme != "http" && scheme != "https") return false;
  return text.compare(colon, 3, "://") == 0 && colon + 3 < text.size();
}

bool zvOpenBrowserLink(const str& link) {
  if (!zvIsBrowserLink(link)) {
    zvWriteWarning(str::getFormatted("link not opened, only http, https and mailto links are: %s", link.get_utf8()));
    return false;
  }
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return false;
  platform->OpenBrowser(link);
  return true;
}

}  // namespace QL51
