// The engine's root object. Its configuration and time functions are static,
// so they serve from the first moment of the process, long before the
// platform object itself exists.
#pragma once

#include "zv/config.h"
#include "zv/str.h"

namespace QL51 {

class TPlatform {
 public:
  // Configuration keys the engine itself knows.
  static constexpr const char* kCheatMode = "cheatmode";
  static constexpr const char* kDownloadURL = "downloadurl";
  static constexpr const char* kComputerId = "computerid";
  static constexpr const char* kPostMetrics = "postmetrics";
  static constexpr const char* kVirtualVRAM = "virtualvram";
  static constexpr const char* kGameName = "gamename";
  static constexpr const char* kPublisherName = "publisher";
  static constexpr const char* kGameVersion = "version";
  static constexpr const char* kEncryptionKey = "encryptionkey";
  static constexpr const char* kWindowTitle = "windowtitle";
  static constexpr const char* kVerboseDebug = "verbosedebug";
  static constexpr const char* kZVGameHandle = "zvgamehandle";
  static constexpr const char* kKeepOGGUncompressed = "keepogguncompressed";
  static constexpr const char* kSoftwareTextureCulling = "softwaretextureculling";
  static constexpr const char* kCmdLineApp = "nowindow";
  static constexpr const char* kScriptJITDisable = "nojit";
  static constexpr const char* kLegacyTextureDrawFlipAroundImageCenter = "noflipcenter";
  static constexpr const char* kFixDrawSprite = "fixdrawsprite";
  static constexpr const char* kHudUpdateFreq = "hudupdatefreq";
  static constexpr const char* kHudFormatString = "hudformatstring";
  static constexpr const char* kDeviceModel = "device.model";
  static constexpr const char* kDeviceSystemName = "device.systemName";
  static constexpr const char* kDeviceSystemVersion = "device.systemVersion";
  static constexpr const char* kDeviceName = "device.name";

  // The stored value, or `def` when the key is absent; a key stored with an
  // empty value is present and gives "".
  static str GetConfig(const str& key, const str& def);
  // Stores `value` under `key`, replacing any earlier value.
  static void SetConfig(const str& key, const str& value);
  // True when the value reads as a non-zero decimal integer ("1", "2", "-1");
  // false for "0", "no", "" and an absent key.
  static bool IsEnabled(const str& key);

  // Milliseconds since the application started, on the platform clock.
  static unsigned GetTime();
  static void Sleep(unsigned ms);

  // Registers the built-in cursor image as the memory file
  // "__systemcursor__.png" unless a file of that name exists already.
  static void RegisterFiles();
};

}  // namespace QL51
