// The engine's Lua functions of the UI state: windows and modal windows,
// labels and buttons, messages, waiting, movies, sprites and asset loading.
// Bound to one window script, which owns this object.
#pragma once

#include "zv/str.h"

struct lua_State;

namespace QL51 {

class TLuaTable;
class TMessage;
class TModalWindow;
class TWindow;
class TWindowScript;

class TWindowScriptLua {
 public:
  explicit TWindowScriptLua(TWindowScript* script) : mScript(script) {}
  void Register(lua_State* L);

 private:
  // The window of that name under `root` at any depth, or null.
  static TWindow* Find(TWindow* root, const str& name);
  TModalWindow* TopModal() const;

  // Random numbers, time, configuration, text.
  int RandRange(int lo, int hi);
  float RandFloat();
  unsigned GetTimer();
  str GetConfig(str key, str fallback);
  bool IsEnabled(str key);
  bool StringToClipboard(str text);
  str GetString(str label, str a1, str a2, str a3, str a4, str a5);

  // Windows and modal windows.
  int GenericCreate(lua_State* L);
  int PostCreate(lua_State* L);
  void PopWindow();
  void SetWindowName(str name);
  void DoFitToChildren();
  void DoSelectLayer(int layer);
  void RealSetFocus(str name);
  void DestroyWindow(str name);
  bool SetWindowVisible(str name, bool visible);
  void SetPosition(str name, int x, int y);
  void UpdateWindow();
  int FillRect(lua_State* L);
  str PushModal(str name);
  void DoPopModal(str name);
  void ClearModalChildren();
  int GetWindowDepth();
  // A screen whose file is missing or does not compile (the window library
  // has written its line): told to the window script's listener.
  void ScreenNotOpened(str file, str message);
  bool ImageLoaded(str name);
  void SetBitmap(str name, str texture, float scale);

  // Labels, buttons and hot keys.
  str GetLabel(str name);
  void SetLabel(str name, str text);
  int SetCommand(lua_State* L);
  bool GetButtonToggleState(str name);
  void SetButtonToggleState(str name, bool on);
  str TagHotKey(str label, str key);
  void RegisterHotkey(str hotkey, str button);
  void PlaySound(str name);

  // Messages.
  TMessage* CreateNamedMessage(int type, str name);
  TMessage* CreateCloseMessage();
  int PostMessage(lua_State* L);
  int PostMessageToParent(lua_State* L);

  // The sprite library.
  void InitSpriteLibrary();
  int CreateSprite(lua_State* L);
  int PostCreateSprite(lua_State* L);
  void RemoveSprite(str name);

  // Movies: this device's movie host plays none.
  bool StartMovie(str movie, bool translate, bool allowInput);
  bool IsMoviePlaying();
  bool IsMovieReady();
  void StopMovie();
  str GetMovieVariable(str name, str fallback);
  bool SetMovieVariable(str name, str value);

  // Asset loading.
  void Load(str spec, str flags);
  void Unload(str spec, str flags);
  void LoaderReset();

  TWindowScript* mScript;
};

}  // namespace QL51
