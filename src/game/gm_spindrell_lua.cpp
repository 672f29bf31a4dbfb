// The game object's Lua functions: globals of the UI script bound to the game
// object, taken back when it goes, so a script that calls one later gets a
// Lua error.
#include "game/gm_spindrell.h"
#include "game/ui_lua_state.h"
#include "zv/diagnostic.h"
#include "zv/lua_support.h"

namespace {

// gfn_createLevel(location, level): numbers only; a location without a file
// or a level outside 0 to 9 is refused with a line, and nothing changes.
int LuaCreateLevel(lua_State* L) {
  bool failed = false;
  const int results = QL51::lua::detail::Guarded(L, &failed, [L]() {
    const int location = QL51::lua::ToCheckedInt(L, 1);
    const int level = QL51::lua::ToCheckedInt(L, 2);
    gmSpindrell* game = static_cast<gmSpindrell*>(lua_touserdata(L, lua_upvalueindex(1)));
    bool known = false;
    for (const dtLocationConfig& config : game->dataLocationConfig) {
      if (config.id == location && !config.file.empty()) known = true;
    }
    if (!known || level < 0 || level > 9) {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "gfn_createLevel: there is no level %i of location %i; nothing is done", level, location));
      return 0;
    }
    game->createLevel(location, level);
    return 0;
  });
  return QL51::lua::detail::Finish(L, results, failed);
}

}  // namespace

void gmSpindrell::publishLua() {
  lua_State* L = gmUiLuaState();
  if (!L) return;
  luaGlobals.setFunction(L, "gfn_showTitleCard", this, &gmSpindrell::showTitleCard);
  luaGlobals.setFunction(L, "gfn_showMetamap", this, &gmSpindrell::showMetamap);
  luaGlobals.setFunction(L, "gfn_showCasting", this, &gmSpindrell::showCasting);
  luaGlobals.setFunction(L, "gfn_continueCreateLevel", this, &gmSpindrell::continueCreateLevel);
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, &LuaCreateLevel, 1);
  luaGlobals.set(L, "gfn_createLevel");
  luaGlobals.setFunction(L, "gfn_showLoadingFinished", this, &gmSpindrell::showLoadingFinished);
  luaGlobals.setFunction(L, "gfn_onStartLevel", this, &gmSpindrell::startLevel);
  luaGlobals.setFunction(L, "gfn_onNextLevel", this, &gmSpindrell::nextLevel);
  luaGlobals.setFunction(L, "gfn_onRestartLevel", this, &gmSpindrell::restartLevel);
  luaGlobals.setFunction(L, "gfn_onQuitLevel", this, &gmSpindrell::quitLevel);
  luaGlobals.setFunction(L, "gfn_onEndGameLevel", this, &gmSpindrell::endGameLevel);
  luaGlobals.setFunction(L, "gfn_IsPlayingLastLevelLocation", static_cast<const gmSpindrell*>(this),
                         &gmSpindrell::isPlayingLastLevelLocation);
  luaGlobals.setFunction(L, "gfn_getCurrentLocationLevel", static_cast<const gmSpindrell*>(this),
                         &gmSpindrell::getCurrentLocationLevel);
  luaGlobals.setFunction(L, "ShowInterstitialAd", this, &gmSpindrell::ShowInterstitialAd);
  luaGlobals.setFunction(L, "FetchInterstitialAd", this, &gmSpindrell::FetchInterstitialAd);
}
