#pragma once
// The framework's single application object, between the engine and the
// game. The game's start-up makes it before the engine runs (create, then
// preInit, which touches only the configuration), initialises it once the
// engine's services exist (init), hands it every engine event (onEvent) and
// frame (onUpdate), and destroys it at shut-down (free). It owns the asset
// catalogue, the sound manager, the settings, the custom cursor and the
// current game, and offers game and screen code shared services: localised
// strings, Lua globals and scripts, game states, random numbers, typed
// look-up of windows, showing windows and the cursor. Main thread only.

#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/class_identity.h"
#include "zv/window.h"

namespace QL51 {
class TEvent;
class TStringTable;
}  // namespace QL51

class swtAssetManager;
class swtCustomCursor;
class swtGame;
class swtSettings;
class swtSoundManager;

class swtApplication {
 public:
  // Null until create, and again after free.
  static swtApplication* mInstance;

  // Makes the one application object of that size in device pixels; a
  // second call keeps the first.
  static void create(int width, int height);
  // Destroys the application object, if any: the game's onEnd, then the
  // cursor, the game, the catalogue, the sound manager and the settings.
  static void free();

  // Before the engine's services exist: the key codes and the game's
  // configuration entries.
  void preInit(const char* gameName, const char* publisher, const char* key, const char* gameHandle);
  // Once the engine's services exist: localised strings, the window title,
  // the Lua globals, the catalogue, sound manager and settings, the display,
  // the cursor, the framework's window classes and Lua functions. The option
  // word, the full-screen flag and the texts do not alter the steps. Runs
  // once.
  void init(int options = 0, bool fullScreen = false, const char* text1 = nullptr, const char* text2 = nullptr,
            const char* text3 = nullptr, const char* text4 = nullptr);

  // The steps of init in their order, named, so that start-up can be timed
  // step by step; each takes init's full-screen flag.
  struct InitStep {
    const char* name;
    void (swtApplication::*run)(bool fullScreen);
  };
  static const std::vector<InitStep>& initSteps();

  // Deletes the current game, if any, and keeps the new one.
  void setGame(swtGame* game);
  swtGame* getGame() const { return mGame; }
  swtAssetManager* getAssetManager() const { return mAssets; }
  swtSoundManager* getSoundManager() const { return mSounds; }
  swtSettings* getSettings() const { return mSettings; }
  swtCustomCursor* getCursor() const { return mCursor; }
  QL51::TStringTable* getStringTable() const { return mStringTable; }
  int getWidth() const { return mWidth; }
  int getHeight() const { return mHeight; }

  // Every engine event: a close request goes to the game (answered false),
  // a touch list to the touch-to-mouse conversion once stale touches are
  // cancelled, everything else to the window manager (answered true).
  bool onEvent(const QL51::TEvent& event);
  // The window manager's frame update, then the game's update(-1).
  void onUpdate(float seconds);

  // ---- Services
  // The label's localised text with "%1%" to "%5%" filled in.
  swtString getStringFromTable(const swtString& label, const swtString& a1 = swtString(),
                               const swtString& a2 = swtString(), const swtString& a3 = swtString(),
                               const swtString& a4 = swtString(), const swtString& a5 = swtString());
  // Globals of the UI's Lua state; a number is truncated toward zero.
  swtString getGlobalString(const swtString& name);
  int getGlobalNumber(const swtString& name);
  void setGlobalString(const swtString& name, const swtString& value);
  // Runs Lua text on the UI script; errors are reported there.
  void doScript(const swtString& text);
  // Runs Lua text that opens or swaps screens and may wait on them; asked
  // for from inside a Lua command it runs once that command is done.
  void doCommandScript(const swtString& text);
  // Runs a Lua file: 1 when it ran, 0 when it is missing or failed.
  int runScript(const swtString& path);
  swtString getGameState(const swtString& name);
  // lo + (rand() mod max(hi - lo + 1, 1)), so hi below lo gives lo.
  int getRandom(int lo, int hi);

  // The parent's descendant of that name (to `depth` levels) when it is a T.
  template <class T>
  T* getChild(QL51::TWindow* parent, const swtString& name, int depth) const {
    QL51::TWindow* window = parent ? parent->GetChildWindow(name, depth) : nullptr;
    return window ? window->GetCast<T>() : nullptr;
  }
  // Shows (enabled and visible) or hides a window; a hidden window is told
  // that the mouse left it. The flag has no effect.
  void showWindow(QL51::TWindow* window, bool show, bool flag = false);
  // Lets window scripts create the class by that name.
  void registerWindowClass(const swtString& name, QL51::TClassId classId);

  bool setFullScreen(bool on);
  bool isFullScreen();
  // Applies a full-screen landscape mode of that size and adds the folder
  // of the device's resolution to the resource map.
  void setDisplay(int width, int height, bool fullScreen);

  // ---- Cursor
  // Shows or hides the system cursor when that changes (or when forced).
  void showCursor(bool show, bool force);
  // Keeps the sprite and hot spot; with the custom-cursor setting on, the
  // cursor window draws that sprite in place of the system cursor,
  // otherwise the system cursor is shown.
  void setCursor(const swtString& name, int x, int y);
  // The same with the sprite and hot spot kept last.
  void setCursor();
  // The system cursor, the cursor window hidden.
  void useDefaultCursor();
  bool isCursorShown() const { return mCursorShown; }
  const swtString& getCursorName() const { return mCursorName; }

 private:
  swtApplication(int width, int height);
  ~swtApplication();
  swtApplication(const swtApplication&) = delete;
  swtApplication& operator=(const swtApplication&) = delete;

  // The steps of init.
  void initRendererOptions(bool fullScreen);
  void initStrings(bool fullScreen);
  void initLuaGlobals(bool fullScreen);
  void initManagers(bool fullScreen);
  void initDisplay(bool fullScreen);
  void initCursor(bool fullScreen);
  void initWindowClasses(bool fullScreen);
  void initLuaFunctions(bool fullScreen);

  // Cancels touches older than 2000 ms, then hands the list on.
  bool onTouches(const QL51::TEvent& event);
  void createCursor();
  void destroyCursor();

  int mWidth;
  int mHeight;
  QL51::TStringTable* mStringTable = nullptr;
  swtAssetManager* mAssets = nullptr;
  swtSoundManager* mSounds = nullptr;
  swtSettings* mSettings = nullptr;
  swtGame* mGame = nullptr;
  bool mCursorShown = true;
  swtCustomCursor* mCursor = nullptr;
  swtString mCursorName;
  int mCursorX = 0;
  int mCursorY = 0;
};
