// The program's face of the game's own web services: the server base, the
// two identities every request carries (the install id, made once per
// installation, and the device hash, the MD5 of the device's identifier and
// the program's salt), test groups "A" and "B", the cross-promotion page's
// address, network reachability, and the analytics and e-mail services,
// all also published to the UI scripts. Neither identity nor any e-mail
// address is ever written to the debug output. Created at start-up; it
// lives until the process ends. Main thread only.
#pragma once

#include "zv/str.h"

struct lua_State;

namespace QL51 {
class TLuaTable;
}

class TServerConnector {
 public:
  static constexpr const char* kInstallIdKey = "APP_INSTALL_UUID";
  static constexpr const char* kDeviceHashKey = "DEVICE_HASH_STORE_KEY";

  // Makes the instance if needed, makes the e-mail service (which posts the
  // addresses not yet delivered) and publishes the Lua functions in the UI
  // script.
  static TServerConnector* Create();
  // The instance, made on first use (without the steps of Create).
  static TServerConnector* GetInstance();
  // The fixed text mixed into the device hash; the program gives it before
  // the first request.
  static void SetDeviceHashSalt(const QL51::str& salt);

  // Published to Lua as "ServerSubscribeEmail" and so on (see the .cpp).
  bool SubscribeEmail(QL51::TLuaTable* table);
  bool HasPlayerEmail(QL51::str profile);
  QL51::str GetPlayerEmail(QL51::str profile);
  bool IsValidEmail(QL51::str text);
  QL51::str GetCrosssellUrl();
  bool IsNetworkConnectionAvailable();
  void SendAnalyticEvent(QL51::str type);
  void SendAnalyticEventWithData(QL51::str type, QL51::str data);
  QL51::str RetrieveDeviceHash();
  // "A" or "B": the parity of the first byte of the MD5 of the test's name
  // followed by the install id.
  QL51::str AorB(QL51::str test);

  QL51::str RetrieveAppUUID();
  static QL51::str GetServerHostname();
  // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
  static QL51::str ReturnMD5Hash(const QL51::str& text);

 private:
  TServerConnector() = default;
  void RegisterLua(lua_State* L);

  static TServerConnector* msInstance;
  static QL51::str msDeviceHashSalt;
};
