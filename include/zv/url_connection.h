// The URL opener behind the extended browser call: follows a link's
// redirections and hands the final address to the system browser. The
// online services' connection replaces it; here the link goes to the
// browser as it is.
#pragma once

#include "zv/str.h"

namespace QL51 {

class UrlConnection {
 public:
  // Hands the link to the browser; false when the browser refused it.
  bool OpenURL(const str& url);
};

// The process-wide opener; made by the platform data's extended browser
// call, released with the platform data.
extern UrlConnection* gUrlConnection;

}  // namespace QL51
