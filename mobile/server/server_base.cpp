/*
 * Looks up the configured server type in a small table and returns the address stored under the
 * matching configuration key.
 */
#include "server/server_base.h"

#include "zv/platform.h"

using QL51::str;

str ServerBaseFromConfig(EUnknownServerType unknown) {
  static const struct {
    const char* type;
    const char* key;
  } kServers[] = {{"SERVER_PROD", "prodserver"}, {"SERVER_STAGE", "stageserver"}, {"SERVER_DEV", "devserver"}};
  const str type = QL51::TPlatform::GetConfig("servertype", "");
  for (const auto& server : kServers) {
    if (type == str(server.type)) return QL51::TPlatform::GetConfig(server.key, "");
  }
  // Reached when no row matches, as when no type is configured; the caller's choice decides.
  return unknown == EUnknownServerType::kUseProduction ? QL51::TPlatform::GetConfig("prodserver", "") : str();
}
