/*
 * Sends a form and turns the platform's callbacks into the poster's own two outcomes. postToServer
 * builds a TRequest, which owns the platform form and is its delegate; its callbacks pass status,
 * text or error on to Finished or Failed, which store the result before telling the poster's
 * delegate.
 */
#include "server/server_poster.h"

#include "hostkit/form_request.h"
#include "server/server_connector.h"
#include "zv/platform.h"

using QL51::str;

// The platform's form request with the poster as its delegate.
class ServerPoster::TRequest : public hostkit::FormRequestDelegate {
 public:
  TRequest(ServerPoster* owner, const std::string& url) : mOwner(owner), mForm(url) { mForm.SetDelegate(this); }
  void RequestFinished(hostkit::FormRequest& request) override {
    mOwner->Finished(static_cast<int>(request.ResponseStatusCode()), str(request.ResponseString().c_str()));
  }
  void RequestFailed(hostkit::FormRequest& request) override { mOwner->Failed(str(request.Error().c_str())); }

  ServerPoster* mOwner;
  hostkit::FormRequest mForm;
};

ServerPoster::ServerPoster(const str& action, ServerPosterDelegate* delegate)
    : mAction(action), mDelegate(delegate) {}

// Defined here because the unique_ptr can only destroy TRequest where that type is complete.
ServerPoster::~ServerPoster() = default;

int ServerPoster::postToServer(const TFields& fields) {
  TServerConnector* connector = TServerConnector::GetInstance();
  const str url = TServerConnector::GetServerHostname() + mAction;
  // A second call replaces the earlier request, so requestId then gives the new one's id.
  mRequest.reset(new TRequest(this, url.get_utf8()));
  hostkit::FormRequest& form = mRequest->mForm;
  form.SetPostValue("game", QL51::TPlatform::GetConfig("gamehandle", "").get_utf8());
  form.SetPostValue("install_id", connector->RetrieveAppUUID().get_utf8());
  form.SetPostValue("dh", connector->RetrieveDeviceHash().get_utf8());
  for (const auto& field : fields) form.SetPostValue(field.first.get_utf8(), field.second.get_utf8());
  form.StartAsynchronous();
  return form.RequestId();
}

int ServerPoster::requestId() const { return mRequest ? mRequest->mForm.RequestId() : 0; }

// The delegate may delete this poster: it is told last.
void ServerPoster::Finished(int status, const str& response) {
  // Stored before the status check, so a 404 leaves both the answer's text and the error "the
  // server answered 404" readable.
  mResponseString = response;
  if (status >= 400) {
    mLastError = str::getFormatted("the server answered %d", status);
    mDelegate->posterFailed(*this);
    return;
  }
  mDelegate->posterFinished(*this);
}

void ServerPoster::Failed(const str& error) {
  mLastError = error;
  mDelegate->posterFailed(*this);
}
