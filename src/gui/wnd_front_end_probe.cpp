#include "gui/wnd_front_end_probe.h"

#include "game/ui_lua_state.h"
#include "gui/wnd_meta_map.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/lua_support.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/str_format.h"
#include "zv/text_window.h"

namespace {

QL51::TWindow* FindOpenWindow(const QL51::str& name) {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return nullptr;
  for (QL51::TModalWindow* modal : windows->GetModalStack()) {
    if (QL51::TWindow* window = modal ? modal->GetChildWindow(name, -1) : nullptr) return window;
  }
  return nullptr;
}

QL51::str ProbeWindow(QL51::str name) {
  QL51::TWindow* window = FindOpenWindow(name);
  if (!window) return "missing";
  QL51::str text;
  bool on = false;
  if (swtCustomText* custom = window->GetCast<swtCustomText>()) text = custom->getText();
  if (QL51::TText* plain = window->GetCast<QL51::TText>()) text = plain->GetText();
  if (swtCustomButton* button = window->GetCast<swtCustomButton>()) on = button->getOn();
  const bool visible = (window->GetFlags() & QL51::TWindow::kVisible) != 0;
  const QL51::TRect rect = window->GetWindowRect();
  return QL51::str::getFormatted("%d%d%d %d,%d,%d,%d ", visible ? 1 : 0, window->IsEnabled() ? 1 : 0, on ? 1 : 0,
                                 rect.left, rect.top, rect.right, rect.bottom) +
         text;
}

QL51::str ProbeMetaMap() {
  QL51::TWindow* window = FindOpenWindow("wndMetaMap");
  wndMetaMap* map = window ? window->GetCast<wndMetaMap>() : nullptr;
  if (!map) return "missing";
  return QL51::str::getFormatted("selected %d balloon %d unlock %d metagame %d trophy %d", map->getSelectedLevel(),
                                 map->getBalloonMode(), map->isUnlockPending() ? 1 : 0,
                                 map->isMetagameOpened() ? 1 : 0, map->isTrophyShown() ? 1 : 0);
}

}  // namespace

void wndPublishFrontEndProbe() {
  lua_State* L = gmUiLuaState();
  if (!L || !QL51::TPlatform::IsEnabled("testprobe")) return;
  QL51::lua::PushFunction(L, &ProbeWindow);
  QL51::lua::RawSetGlobal(L, "gfn_probeWindow");
  QL51::lua::PushFunction(L, &ProbeMetaMap);
  QL51::lua::RawSetGlobal(L, "gfn_probeMetaMap");
}
