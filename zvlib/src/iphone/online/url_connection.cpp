/*
 * Follows a link through its redirections and hands the address it ends at to the browser. OpenURL
 * starts a TLoad, whose callbacks record each requested address in mLatestURL; when loading
 * finishes, HandToBrowser tries the last one. The game then learns from a single event whether the
 * link was opened, and a failed load sends the failure event.
 */
#include "zv/url_connection.h"

#include "hostkit/application.h"
#include "hostkit/browser.h"
#include "hostkit/url_connection.h"
#include "zv/browser_link.h"
#include "zv/diagnostic.h"
#include "zv/event.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

namespace QL51 {

UrlConnection* gUrlConnection = nullptr;

namespace {

void SendLinkEvent(bool opened) {
  TPlatform* platform = TPlatform::GetInstance();
  // Without a platform to deliver it, the result is dropped.
  if (!platform || !platform->GetPlatformData()) return;
  platform->GetPlatformData()->SendEvent(
      TEvent(opened ? TEvent::kLinkOpened : TEvent::kOpenLinkFailed, 0, TPoint(0, 0), 0));
}

// The final address came from a server: it goes to the browser only as a
// browser link.
bool HandToBrowser(const str& link) {
  if (!zvIsBrowserLink(link)) {
    zvWriteWarning(str::getFormatted("redirected link not opened, only http, https and mailto links are: %s", link));
    return false;
  }
  hostkit::Application* app = hostkit::Application::Shared();
  return app ? app->OpenURL(link.get_utf8()) : hostkit::Browser::Open(link.get_utf8());
}

}  // namespace

// One link being loaded.
class UrlConnection::TLoad : public hostkit::URLConnectionDelegate {
 public:
  TLoad(UrlConnection* owner, const str& url) : mOwner(owner), mConnection(Request(url), this) {}

 private:
  static hostkit::URLRequest Request(const str& url) {
    hostkit::URLRequest request;
    request.url = url.get_utf8();
    return request;
  }

  std::optional<hostkit::URLRequest> WillSendRequest(hostkit::URLConnection&, const hostkit::URLRequest& request,
                                                     const hostkit::URLResponse*) override {
    mOwner->mLatestURL = request.url.c_str();
    // Returned unchanged, so each redirection is followed as it comes.
    return request;
  }
  void DidFinishLoading(hostkit::URLConnection&) override { SendLinkEvent(HandToBrowser(mOwner->mLatestURL)); }
  void DidFail(hostkit::URLConnection&, const std::string& error) override {
    zvWriteWarning(str::getFormatted("link %s not opened: %s", mOwner->mLatestURL, error.c_str()));
    SendLinkEvent(false);
  }

  UrlConnection* mOwner;
  // Declared after mOwner so that the owner is set before the connection receives this object as
  // its delegate, and so that the connection is destroyed first.
  hostkit::URLConnection mConnection;
};

UrlConnection::UrlConnection() = default;

UrlConnection::~UrlConnection() = default;

void UrlConnection::OpenURL(const str& url) {
  // One load at a time: a new link abandons the one still loading, and no event is sent here for
  // it.
  mLoad.reset();
  if (!hostkit::URLConnection::Available()) {
    // Without URL loading no redirection can be followed: the link itself
    // goes to the browser.
    mLatestURL = url;
    SendLinkEvent(HandToBrowser(url));
    return;
  }
  mLoad.reset(new TLoad(this, url));
}

void UrlConnection::Cancel() { mLoad.reset(); }

str UrlConnection::GetLatestURL() const { return mLatestURL; }

}  // namespace QL51
