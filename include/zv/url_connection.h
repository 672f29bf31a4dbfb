// The URL opener behind the extended browser call: loads a link with the
// system's URL loading, follows its redirections, and hands the last
// address it was sent to to the system browser once loading has finished,
// if that address is a browser link (http, https, mailto). The game then
// gets an event: 17 when the browser took the address, 16 when it refused
// or the load failed. A new link cancels the one still loading, which then
// sends nothing. A device without URL loading opens the link as given.
// Main thread only.
#pragma once

#include <memory>

#include "zv/str.h"

namespace QL51 {

class UrlConnection {
 public:
  UrlConnection();
  ~UrlConnection();
  UrlConnection(const UrlConnection&) = delete;
  UrlConnection& operator=(const UrlConnection&) = delete;

  void OpenURL(const str& url);
  // Ends a load still running, without an event.
  void Cancel();
  // The address of the last request sent; empty before the first.
  str GetLatestURL() const;

 private:
  class TLoad;
  std::unique_ptr<TLoad> mLoad;
  str mLatestURL;
};

// The process-wide opener; made by the platform data's extended browser
// call, released with the platform data.
extern UrlConnection* gUrlConnection;

}  // namespace QL51
