// The engine's root object. Its configuration and time functions are static,
// so they serve from the first moment of the process, long before the
// platform object itself exists. The object, made on the first frame step,
// holds the shared services (through its platform data), starts and stops
// the file system and the string table, and sends the exit statistics when
// it goes.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/config.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/task.h"

namespace QL51 {

class TAssetManager;
class TMetricsManager;
class TPlatformData;
class TStringTable;
class TTexture;
class TWindowManager;

class TPlatform {
 public:
  // Width and height in pixels (-1: no mode), a third value this device does
  // not interpret, and two flags. Compared word by word.
  struct TDisplayMode {
    int32_t width;
    int32_t height;
    int32_t depth;
    bool fullscreen;
    bool second;

    TDisplayMode() : width(-1), height(-1), depth(0), fullscreen(true), second(false) {}
    TDisplayMode(int32_t w, int32_t h, int32_t d, bool full, bool flag)
        : width(w), height(h), depth(d), fullscreen(full), second(flag) {}
    bool operator==(const TDisplayMode& o) const {
      return width == o.width && height == o.height && depth == o.depth &&
             fullscreen == o.fullscreen && second == o.second;
    }
    bool operator!=(const TDisplayMode& o) const { return !(*this == o); }
  };
  static const TDisplayMode INVALID_DISPLAY_MODE;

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
  // Stores `value` under `key`, replacing any earlier value; then re-judges
  // cheat mode when the key is one it depends on, and tells the platform
  // data (which forwards "windowtitle" to the display).
  static void SetConfig(const str& key, const str& value);
  // True when the value reads as a non-zero decimal integer ("1", "2", "-1");
  // false for "0", "no", "" and an absent key.
  static bool IsEnabled(const str& key);
  // Sets "cheatmode" to "1" when "cheatcode" is this device's developer code
  // for the application key, else "0".
  static void EvaluateCheatMode();

  // Milliseconds since the application started, on the platform clock.
  static unsigned GetTime();
  static void Sleep(unsigned ms);

  // Registers the built-in cursor image as the memory file
  // "__systemcursor__.png" unless a file of that name exists already.
  static void RegisterFiles();

  // Takes ownership of `data` (and, through it, of the window manager, asset
  // manager, string table and metrics manager).
  explicit TPlatform(TPlatformData* data);
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // The platform object, or null before it is made and after it is gone.
  static TPlatform* GetInstance();

  TPlatformData* GetPlatformData() const { return mData; }
  TTaskList* GetTaskList();
  TWindowManager* GetWindowManager();
  TMetricsManager* GetMetricsManager();
  TAssetManager* GetAssetManager();
  TStringTable* GetStringTable();

  void AdoptTask(TTask* task);
  void OrphanTask(TTask* task);
  void AdoptTextureRefreshListener(TTask* task);
  void OrphanTextureRefreshListener(TTask* task);

  int RandRange(int lo, int hi);
  // In [0, 1): one 32-bit word divided by 2^32 + 128, so the largest word
  // still rounds below 1.0f.
  float RandFloat();
  static float RandFloatFromWord(unsigned word);

  bool GetDisplayReady() const { return true; }
  int GetCursorMode() const;
  void ShowCursor(bool show);
  str StringFromClipboard();
  bool StringToClipboard(str text);
  void OpenBrowser(const str& url);
  // Only asks for termination: the next frame step carries it out.
  void Exit(int code);
  bool IsExitRequested() const;
  void SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot);

  TDisplayMode GetDisplay();
  bool SetDisplay(const TDisplayMode& mode);
  bool SetFullscreen(bool fullscreen);
  // Sizes the root screen window and the renderer to the mode, making the
  // screen window on the first report.
  void ReportDisplayChange(const TDisplayMode& mode);

  // The text after "-url=" up to the next blank; empty when absent.
  static str ParseDownloadUrl(const str& commandLine);

 private:
  TPlatformData* mData;
  TTaskList mTextureRefreshListeners;
  static TPlatform* mPlatform;
};

// The first engine call of the process: thread number, device description,
// the engine build line, the platform clock and the bundle's start-up
// settings ("::assets/settings.xml").
void zvQLInit();
// Whether exit statistics are on ("postmetrics") and not stopped by the
// stored post settings; with `fetchSettings` the settings are fetched from
// the server first.
bool IsPostMetricsEnabled(bool fetchSettings);
bool IsPostMetricsDisabledByPostSettings();
// Sends "user:metrics.txt" (at most 65,536 bytes) to the exit-statistics
// server and waits for the request to end.
void PostMetrics();

}  // namespace QL51
