/*
 * Publishes the manager's record, flush and post methods as globals of the UI script's Lua state
 * and later sets them to nil.
 */
#include "core/metrics/metrics_manager_lua.h"

#include "zv/lua_support.h"
#include "zv/metrics_manager.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

// Must list every name registered below: one left out would stay callable after the manager it is
// bound to has gone.
const char* const kFunctions[] = {"RecordMetric", "FlushMetrics", "PostMetrics"};

lua_State* UiState() {
  const TWindowManager* manager = TWindowManager::GetInstance();
  return manager && manager->GetScript() ? manager->GetScript()->GetState() : nullptr;
}

}  // namespace

void RegisterMetricsManagerLua(TMetricsManager* manager) {
  lua_State* L = UiState();
  if (!L) return;
  lua::SetGlobal(L, "RecordMetric", manager, &TMetricsManager::Record);
  lua::SetGlobal(L, "FlushMetrics", manager, &TMetricsManager::Flush);
  lua::SetGlobal(L, "PostMetrics", manager, &TMetricsManager::Post);
}

void UnregisterMetricsManagerLua() {
  lua_State* L = UiState();
  if (!L) return;
  for (const char* name : kFunctions) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

}  // namespace QL51
