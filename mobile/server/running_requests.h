// The requests a service has running: each one's poster and the responder
// that belongs to it, filed by request id until the request completes.
#pragma once

#include <map>
#include <memory>

#include "gamecenter/lua_responder.h"
#include "server/server_poster.h"

class TRunningRequests {
 public:
  // The responder may be null.
  void File(int id, std::unique_ptr<ServerPoster> poster, std::unique_ptr<LuaResponder> responder);
  // Takes the request out of the tables, then tells its responder the
  // outcome, so that a script that posts again from its callback starts
  // afresh. Called from the poster's own callback: the poster is deleted
  // last.
  void Complete(int id, bool succeeded);

 private:
  std::map<int, std::unique_ptr<ServerPoster>> mPosters;
  std::map<int, std::unique_ptr<LuaResponder>> mResponders;
};
