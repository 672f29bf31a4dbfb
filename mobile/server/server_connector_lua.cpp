/*
 * Binds connector methods to global Lua names, so that a script's call runs on the very object
 * RegisterLua was called on. The names are what scripts depend on; a method can be renamed here
 * without touching them.
 */
#include "server/server_connector.h"
#include "zv/lua_support.h"

void TServerConnector::RegisterLua(lua_State* L) {
  using QL51::lua::SetGlobal;
  SetGlobal(L, "ServerSubscribeEmail", this, &TServerConnector::SubscribeEmail);
  SetGlobal(L, "ServerHasPlayerEmail", this, &TServerConnector::HasPlayerEmail);
  SetGlobal(L, "ServerGetPlayerEmail", this, &TServerConnector::GetPlayerEmail);
  SetGlobal(L, "ServerIsValidEmail", this, &TServerConnector::IsValidEmail);
  SetGlobal(L, "ServerGetCrosssellUrl", this, &TServerConnector::GetCrosssellUrl);
  SetGlobal(L, "IsNetworkConnectionAvailable", this, &TServerConnector::IsNetworkConnectionAvailable);
  SetGlobal(L, "ServerSendAnalyticEvent", this, &TServerConnector::SendAnalyticEvent);
  SetGlobal(L, "ServerSendAnalyticEventWithData", this, &TServerConnector::SendAnalyticEventWithData);
  SetGlobal(L, "RetrieveDeviceHash", this, &TServerConnector::RetrieveDeviceHash);
  // The two names differ: a script's GetGroupForTest runs AorB.
  SetGlobal(L, "GetGroupForTest", this, &TServerConnector::AorB);
}
