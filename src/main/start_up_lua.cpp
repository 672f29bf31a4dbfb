/*
 * Gives the UI script small global functions that forward to the sound manager, the application
 * object, the file system and the game states. Each looks up its target when called and does
 * nothing if it is absent, so publishing them does not depend on those objects existing yet.
 */
#include "main/start_up_lua.h"

#include "game/ui_lua_state.h"
#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/file.h"
#include "zv/game_state.h"
#include "zv/lua_support.h"

namespace {

// Discards its text; the name stays callable, so scripts that trace do not fail on a nil global.
void swtLuaTrace(QL51::str) {}

void swtLuaPlaySound(QL51::str name) {
  swtApplication* application = swtApplication::mInstance;
  swtSoundManager* sounds = application ? application->getSoundManager() : nullptr;
  if (sounds) sounds->play(name, false);
}

void setDefaultCursor() {
  if (swtApplication* application = swtApplication::mInstance) {
    application->showCursor(false, false);
    application->setCursor("rure_cursor_arrow", 0, 0);
  }
}

// Either picture format is enough, and the answer does not tell the script which one was found.
bool swtLuaCheckDistributorImage() {
  return QL51::TFile::Exists("splash/distributor_logo.jpg") || QL51::TFile::Exists("splash/distributor_logo.png");
}

// The metric functions differ only in the command they pass: begin and end carry the name of a
// block, add carries a value.
void SetGameState(const char* command, const QL51::str& value) {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState(command, value);
}

void startMetric(QL51::str name) { SetGameState("begin-status", name); }
void endMetric(QL51::str name) { SetGameState("end-status", name); }
void setMetricStr(QL51::str text) { SetGameState("add-value", text); }

// Written against the raw Lua stack, so it is published with SetRawGlobal. It passes the value on
// as an integer, where setMetricStr passes text. The lambda returns 0 because the script gets no
// result, and Finish receives both that count and the failure flag.
int setMetricInt(lua_State* L) {
  bool failed = false;
  const int results = QL51::lua::detail::Guarded(L, &failed, [L]() {
    const int value = QL51::lua::ToCheckedInt(L, 1);
    if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("add-value", value);
    return 0;
  });
  return QL51::lua::detail::Finish(L, results, failed);
}

}  // namespace

void PublishStartUpLuaFunctions() {
  lua_State* L = gmUiLuaState();
  if (!L) return;
  QL51::lua::SetGlobal(L, "SWT_TRACE", &swtLuaTrace);
  QL51::lua::SetGlobal(L, "gsw_playSound", &swtLuaPlaySound);
  QL51::lua::SetGlobal(L, "SetDefaultCursor", &setDefaultCursor);
  QL51::lua::SetGlobal(L, "gsw_checkDistributorImage", &swtLuaCheckDistributorImage);
  QL51::lua::SetGlobal(L, "gsw_startMetric", &startMetric);
  QL51::lua::SetGlobal(L, "gsw_endMetric", &endMetric);
  QL51::lua::SetGlobal(L, "gsw_setMetricStr", &setMetricStr);
  QL51::lua::SetRawGlobal(L, "gsw_setMetricInt", &setMetricInt);
}
