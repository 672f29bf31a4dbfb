// Links that come from data (window messages, scripts, text) reach the system
// browser only as web or mail addresses: anything else could start another
// program through the system's URL handlers.
#pragma once

#include "zv/str.h"

namespace QL51 {

// True when the link's scheme is http, https or mailto (any letter case).
bool zvIsBrowserLink(const str& link);
// Hands the link to the platform's browser when zvIsBrowserLink accepts it;
// otherwise writes a warning and opens nothing. False when nothing opened.
bool zvOpenBrowserLink(const str& link);

}  // namespace QL51
