/*
 * Passes a URL's UTF-8 text to the host browser, returning its result.
 */
#include "zv/url_connection.h"

#include "hostkit/browser.h"

namespace QL51 {

UrlConnection* gUrlConnection = nullptr;

bool UrlConnection::OpenURL(const str& url) { return hostkit::Browser::Open(url.get_utf8()); }

}  // namespace QL51
