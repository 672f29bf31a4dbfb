// A Lua module for the game's end-to-end tests, never part of the game: the
// test starts the real program with this library preloaded (LD_PRELOAD). It
// stands in for the Lua library's luaopen_package, calls the real one, and
// publishes the global table "game_probe" in every Lua state that opens the
// package library, the UI script's among them. It reads what a player would
// see and keep through the game's own objects: inline code of the game's
// headers, virtual calls, and the few functions it looks up by name in the
// program's symbol table (program_symbols.h).
//
//   game_probe.topModal()         the top modal window's name, or nil
//   game_probe.window(name)       { visible, enabled, on, left, top, right,
//                                   bottom, text } of the first window of that
//                                   name in the open modal windows, top first
//                                   ("parent/child": a child inside the first
//                                   window named parent), or nil; the
//                                   rectangle in screen pixels, `on` a custom
//                                   button's state, `text` its own or its
//                                   first child text's
//   game_probe.metaMap()          { selected, balloon, unlock, metagame,
//                                   trophy } of the open level map, or nil
//   game_probe.soundPlaying(name) whether the sound manager plays that sound
//   game_probe.level()            { location, index, playTime, ending,
//                                   cancelled, goal, expert, score } of the
//                                   level being played, or nil
// Game states and profile values are the UI script's own (GetState,
// gsw_getCurrentUserInt/String).
#include <dlfcn.h>

#include <lua.hpp>

#include <string>

#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "gui/wnd_meta_map.h"
#include "e2e/probe_support.h"
#include "program_symbols.h"
#include "razu5/application/swt_application.h"
#include "razu5/gui/swt_custom_button.h"
#include "zv/modal_window.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"

namespace {

using e2eprobe::BoundObject;
using e2eprobe::SetBool;
using e2eprobe::SetField;

template <class Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(ProgramSymbol(name));
}

QL51::TWindowManager* Windows() {
  static const auto instance = Lookup<QL51::TWindowManager* (*)()>("_ZN4QL5114TWindowManager11GetInstanceEv");
  return instance ? instance() : nullptr;
}

// The window as that class (or one derived from it), else null; `classId`
// names the class's identity function.
template <class T>
T* Cast(QL51::TWindow* window, const char* classId) {
  const auto id = Lookup<QL51::TClassId (*)()>(classId);
  return window && id && window->IsKindOf(id()) ? static_cast<T*>(window) : nullptr;
}

QL51::TText* AsText(QL51::TWindow* window) { return Cast<QL51::TText>(window, "_ZN4QL515TText7ClassIdEv"); }

QL51::TWindow* Child(QL51::TWindow* root, const std::string& name) {
  for (QL51::TWindow* child : root->GetChildren()) {
    if (!child) continue;
    if (name == child->GetName().get_utf8()) return child;
    if (QL51::TWindow* found = Child(child, name)) return found;
  }
  return nullptr;
}

QL51::TWindow* OpenWindow(const std::string& name) {
  QL51::TWindowManager* windows = Windows();
  if (!windows) return nullptr;
  for (QL51::TModalWindow* modal : windows->GetModalStack()) {
    if (!modal) continue;
    if (name == modal->GetName().get_utf8()) return modal;
    if (QL51::TWindow* window = Child(modal, name)) return window;
  }
  return nullptr;
}

// As the window library computes them.
QL51::TRect ScreenRect(const QL51::TWindow* window) {
  QL51::TRect rect = window->GetRect();
  for (const QL51::TWindow* parent = window->GetParent(); parent; parent = parent->GetParent()) {
    rect.left += parent->GetRect().left;
    rect.right += parent->GetRect().left;
    rect.top += parent->GetRect().top;
    rect.bottom += parent->GetRect().top;
  }
  return rect;
}

bool Enabled(const QL51::TWindow* window) {
  const uint32_t shown = QL51::TWindow::kEnabled | QL51::TWindow::kVisible;
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if ((w->GetFlags() & shown) != shown) return false;
    if (w->GetFlags() & QL51::TWindow::kModalRoot) return true;
  }
  return false;
}

std::string ShownText(QL51::TWindow* window) {
  if (QL51::TText* plain = AsText(window)) return plain->GetText().get_utf8();
  for (QL51::TWindow* child : window->GetChildren()) {
    if (QL51::TText* plain = AsText(child)) return plain->GetText().get_utf8();
  }
  return std::string();
}

int TopModal(lua_State* L) {
  QL51::TWindowManager* windows = Windows();
  QL51::TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  if (!top) return 0;
  lua_pushstring(L, top->GetName().get_utf8());
  return 1;
}

int Window(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  const size_t slash = path.find('/');
  QL51::TWindow* window = OpenWindow(path.substr(0, slash));
  if (window && slash != std::string::npos) window = Child(window, path.substr(slash + 1));
  if (!window) return 0;
  swtCustomButton* button = Cast<swtCustomButton>(window, "_ZN15swtCustomButton7ClassIdEv");
  const QL51::TRect rect = ScreenRect(window);
  lua_newtable(L);
  SetBool(L, "visible", window->GetFlags() & QL51::TWindow::kVisible);
  SetBool(L, "enabled", Enabled(window));
  SetBool(L, "on", button && button->getOn());
  SetField(L, "left", rect.left);
  SetField(L, "top", rect.top);
  SetField(L, "right", rect.right);
  SetField(L, "bottom", rect.bottom);
  lua_pushstring(L, ShownText(window).c_str());
  lua_setfield(L, -2, "text");
  return 1;
}

int MetaMap(lua_State* L) {
  const wndMetaMap* map = Cast<wndMetaMap>(OpenWindow("wndMetaMap"), "_ZN10wndMetaMap7ClassIdEv");
  if (!map) return 0;
  lua_newtable(L);
  SetField(L, "selected", map->getSelectedLevel());
  SetField(L, "balloon", map->getBalloonMode());
  SetBool(L, "unlock", map->isUnlockPending());
  SetBool(L, "metagame", map->isMetagameOpened());
  SetBool(L, "trophy", map->isTrophyShown());
  return 1;
}

int SoundPlaying(lua_State* L) {
  const swtString name(luaL_checkstring(L, 1));
  static swtApplication** application = Lookup<swtApplication**>("_ZN14swtApplication9mInstanceE");
  static const auto isPlaying =
      Lookup<bool (*)(swtSoundManager*, swtString)>("_ZN15swtSoundManager9isPlayingE9swtString");
  swtSoundManager* sounds = application && *application ? (*application)->getSoundManager() : nullptr;
  lua_pushboolean(L, sounds && isPlaying && isPlaying(sounds, name));
  return 1;
}

gmSpindrell* Game(lua_State* L) { return BoundObject<gmSpindrell>(L, "gfn_showMetamap"); }

int Level(lua_State* L) {
  gmSpindrell* game = Game(L);
  // Every level object the game makes is a clsLevel.
  clsLevel* level = game ? static_cast<clsLevel*>(game->getLevelObject()) : nullptr;
  if (!level) return 0;
  lua_newtable(L);
  SetField(L, "location", game->getLocationData()->id);
  SetField(L, "index", level->getLevelIndex());
  SetField(L, "playTime", level->getPlayTime());
  SetBool(L, "ending", level->isLevelEnding());
  SetBool(L, "cancelled", level->isLevelCancelled());
  SetBool(L, "goal", level->isGoalReached());
  SetBool(L, "expert", level->isExpertReached());
  SetField(L, "score", game->getLevelResult().score);
  return 1;
}

}  // namespace

extern "C" int luaopen_package(lua_State* L) {
  static const lua_CFunction real = reinterpret_cast<lua_CFunction>(dlsym(RTLD_NEXT, "luaopen_package"));
  const int results = real ? real(L) : 0;
  static const luaL_Reg functions[] = {
      {"topModal", TopModal},         {"window", Window}, {"metaMap", MetaMap},
      {"soundPlaying", SoundPlaying}, {"level", Level},   {nullptr, nullptr},
  };
  lua_newtable(L);
  luaL_register(L, nullptr, functions);
  lua_setfield(L, LUA_GLOBALSINDEX, "game_probe");
  return results;
}
