// The device side of the platform object: it holds the engine services and
// the device's facts (data folders, version, language), delivers events and
// frame calls to the game's callbacks with the GL context made current, and
// wraps the device services (browser, keyboard, cursor, clipboard, time).
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "zv/event.h"
#include "zv/platform.h"
#include "zv/random.h"
#include "zv/str.h"
#include "zv/task.h"

struct TGameRoutines;

namespace QL51 {

class TAssetManager;
class TMetricsManager;
class TStringTable;
class TTexture;
class TTextureData;
class TWindowManager;
class TZvFont;

class TPlatformData {
 public:
  // The three services are not owned here; the platform object deletes them.
  TPlatformData(TWindowManager* windowManager, TAssetManager* assetManager,
                TStringTable* stringTable);
  // Deletes the metrics manager and every task of the task list.
  ~TPlatformData();
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  // The game's event callback, with the GL context current around it.
  bool SendEvent(const TEvent& event);
  // The game's start-up (second frame step): init with the command line;
  // a refusal ends the process. "nowindow" = "1" asks for termination.
  void HandleAppStartup();
  // One frame: sound, tasks, metrics, the game's update, then a redraw.
  void HandleFrameUpdate(float seconds);
  // The game's draw callback, from the GL view's frame.
  void HandleFrameDraw();
  // The UI script hears that closing was requested, then the game shuts down.
  void HandleAppShutdown();
  // Called after every configuration write.
  void HandleSetConfig(const str& key, const str& value);
  // The localisation overlay ("localization/<lang>" unless the language is
  // "en").
  void Init();

  // The bundle's first localisation in the user's order; "en" when none.
  static str GetPreferredLocalization();
  // The configured "gamename", else the bundle name in lower case.
  static str GetProductName();
  str GetVersion() const { return mVersion; }

  // The device's texture storage, owned by the caller.
  static TTextureData* NewTextureData();

  TPlatform::TDisplayMode GetDisplay();
  void ShowCursor(bool show);
  void SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot);
  // No clipboard on this device: reads are empty, writes are refused.
  str StringFromClipboard() { return str(); }
  bool StringToClipboard(str) { return false; }
  void Exit(int code);
  bool IsExitRequested() const { return mExitRequested; }

  // Milliseconds since the application started (the first call fixes the
  // start); wraps after about 49.7 days.
  static unsigned GetMsSinceStart();
  // The same value as GetMsSinceStart.
  static unsigned GetTime();
  // Blocks the calling thread; safe from any thread.
  static void Sleep(unsigned ms);

  // The system's alert with one button ("OK"): shown over the game, which
  // goes on meanwhile. Main thread only.
  static void ShowAlert(const str& title, const str& message);

  void OpenBrowser(const char* url);
  // `escape` percent-escapes the link first; `viaConnection` lets the URL
  // opener follow redirections; otherwise the outcome is sent as an event of
  // type 16 (refused) or 17 (handed to the browser).
  void OpenBrowserExtended(const char* url, bool escape, bool viaConnection);

  void SetKeyboardText(const str& text);
  void HideKeyboard();
  void ExposeKeyboard();

  // user: the Documents folder; common: Library/Preferences/Zorvanite/<bundle
  // name>, made when missing; desktop: none.
  void GetUserCommonAndDesktopDirs();
  const str& GetUserDir() const { return mUserDir; }
  const str& GetCommonDir() const { return mCommonDir; }
  const str& GetDesktopDir() const { return mDesktopDir; }

  TWindowManager* GetWindowManager() const { return mWindowManager; }
  void ClearWindowManager() { mWindowManager = nullptr; }
  TAssetManager* GetAssetManager() const { return mAssetManager; }
  TStringTable* GetStringTable() const { return mStringTable; }
  TMetricsManager* GetMetricsManager() const { return mMetricsManager; }
  // The platform data owns the metrics manager from now on.
  void SetMetricsManager(TMetricsManager* manager) { mMetricsManager = manager; }
  TRandom& GetRandom() { return mRandom; }
  TTaskList& GetTaskList() { return mTaskList; }
  const TGameRoutines* GetGameRoutines() const { return mGameRoutines; }
  int GetCursorMode() const { return mCursorMode; }
  const boost::shared_ptr<TTexture>& GetCursor() const { return mCursor; }

 private:
  unsigned mStartTime;
  TAssetManager* mAssetManager;
  TStringTable* mStringTable;
  TWindowManager* mWindowManager;
  TMetricsManager* mMetricsManager;
  std::map<str, TZvFont*> mFontMap;
  TRandom mRandom;
  boost::shared_ptr<TTexture> mCursor;
  const TGameRoutines* mGameRoutines;
  str mUserDir;
  str mCommonDir;
  str mDesktopDir;
  TTaskList mTaskList;
  int mCursorMode;
  bool mExitRequested;
  str mVersion;
};

// Early device set-up, before anything else of the engine: the working
// folder becomes the bundle's resource folder and the device description is
// written into the configuration.
void zvPlatformEarlySetup();
// No allocation counting on this device: both are 0.
unsigned zvGetTotalAllocated();
unsigned zvGetMaxAllocated();

}  // namespace QL51
