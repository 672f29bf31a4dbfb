/*
 * Publishes four Lua functions through which end-to-end tests read the state of the running front
 * end. When the configuration allows it, the publishing function binds the helpers below to global
 * names in the UI's Lua state. Each call looks its target up afresh from the window manager or the
 * application, so no window pointer is kept between calls. The helpers only read, and a target
 * that isn't there yields "missing", an empty string or false.
 */
#include "gui/wnd_front_end_probe.h"

#include <string>

#include "game/ui_lua_state.h"
#include "gui/wnd_meta_map.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/lua_support.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/str_format.h"
#include "zv/text_window.h"

namespace {

QL51::TWindow* FindOpenWindow(const QL51::str& name) {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return nullptr;
  // The first match in stack order wins, so a name used in two open modals resolves to the one
  // listed earlier. Null entries are passed over.
  for (QL51::TModalWindow* modal : windows->GetModalStack()) {
    if (QL51::TWindow* window = modal ? modal->GetChildWindow(name, -1) : nullptr) return window;
  }
  return nullptr;
}

// The text a window shows: its own, or that of its first child text (the
// label of a custom button or text).
QL51::str ShownText(QL51::TWindow* window) {
  if (QL51::TText* plain = window->GetCast<QL51::TText>()) return plain->GetText();
  // Only direct children are looked at, so a text nested deeper is not reported.
  for (QL51::TWindow* child : window->GetChildren()) {
    if (QL51::TText* plain = child ? child->GetCast<QL51::TText>() : nullptr) return plain->GetText();
  }
  return QL51::str();
}

QL51::str ProbeWindow(QL51::str name) {
  // "parent/child" names a child inside the first window of that name.
  const std::string path = name.get_utf8();
  const size_t slash = path.find('/');
  // Without a slash, find gives npos and substr(0, npos) is the whole name. Only the first slash
  // splits: "a/b/c" looks for a child named "b/c" inside "a".
  QL51::TWindow* window = FindOpenWindow(path.substr(0, slash).c_str());
  if (window && slash != std::string::npos) window = window->GetChildWindow(path.substr(slash + 1).c_str(), -1);
  if (!window) return "missing";
  const QL51::str text = ShownText(window);
  bool on = false;
  if (swtCustomButton* button = window->GetCast<swtCustomButton>()) on = button->getOn();
  const bool visible = (window->GetFlags() & QL51::TWindow::kVisible) != 0;
  const QL51::TRect rect = window->GetWindowRect();
  return QL51::str::getFormatted("%d%d%d %d,%d,%d,%d ", visible ? 1 : 0, window->IsEnabled() ? 1 : 0, on ? 1 : 0,
                                 rect.left, rect.top, rect.right, rect.bottom) +
         text;
}

QL51::str ProbeMetaMap() {
  QL51::TWindow* window = FindOpenWindow("wndMetaMap");
  // A window of that name but another class fails the cast and is reported as "missing" too.
  wndMetaMap* map = window ? window->GetCast<wndMetaMap>() : nullptr;
  if (!map) return "missing";
  return QL51::str::getFormatted("selected %d balloon %d unlock %d metagame %d trophy %d", map->getSelectedLevel(),
                                 map->getBalloonMode(), map->isUnlockPending() ? 1 : 0,
                                 map->isMetagameOpened() ? 1 : 0, map->isTrophyShown() ? 1 : 0);
}

QL51::str ProbeGameState(QL51::str name) {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getGameState(name) : QL51::str();
}

bool ProbeSoundPlaying(QL51::str name) {
  swtApplication* application = swtApplication::mInstance;
  swtSoundManager* sounds = application ? application->getSoundManager() : nullptr;
  return sounds && sounds->isPlaying(name);
}

}  // namespace

void wndPublishFrontEndProbe() {
  lua_State* L = gmUiLuaState();
  // Without a Lua state or the entry, no global is set, so scripts find these names undefined.
  if (!L || !QL51::TPlatform::IsEnabled("testprobe")) return;
  QL51::lua::PushFunction(L, &ProbeWindow);
  QL51::lua::RawSetGlobal(L, "gfn_probeWindow");
  QL51::lua::PushFunction(L, &ProbeMetaMap);
  QL51::lua::RawSetGlobal(L, "gfn_probeMetaMap");
  QL51::lua::PushFunction(L, &ProbeGameState);
  QL51::lua::RawSetGlobal(L, "gfn_probeGameState");
  QL51::lua::PushFunction(L, &ProbeSoundPlaying);
  QL51::lua::RawSetGlobal(L, "gfn_probeSoundPlaying");
}
