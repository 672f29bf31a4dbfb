// The game object on the sample bundle's data, with a player profile and the
// application's catalogue, sound manager and settings; the screen scripts
// the game runs are recorded instead of opening screens, and the game-state
// commands it sends are recorded too.
#pragma once

#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/ui_lua_state.h"
#include "game_data_fixture.h"
#include "razu5/application/swt_settings.h"
#include "zv/game_state.h"
#include "zv/lua_support.h"
#include "zv/platform.h"

namespace zvtest {

class GameObjectFixture : public GameDataFixture {
 protected:
  static std::vector<std::string>& Scripts() {
    static std::vector<std::string> scripts;
    return scripts;
  }
  static std::vector<std::string>& States() {
    static std::vector<std::string> states;
    return states;
  }

  void SetUp() override {
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    game.reset();
    for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
      if (std::string(step.name) == "catalogue, sound manager and settings") {
        (swtApplication::mInstance->*step.run)(false);
      }
    }
    swtApplication::mInstance->getSettings()->createNewUser("Ann");
    lua_State* L = gmUiLuaState();
    ASSERT_TRUE(L);
    for (const char* name : {"SwapToModal", "DoModal", "PopModal"}) {
      lua_pushstring(L, name);
      lua_pushcclosure(L, &RecordScript, 1);
      lua_setglobal(L, name);
    }
    lua_pushcfunction(L, &RecordDialog);
    lua_setglobal(L, "DisplayDialog");
    Scripts().clear();
    States().clear();
    QL51::TGameState::RegisterHandler(new Recorder());
    g = new gmSpindrell();
    g->loadGameSettings("config.xml");
    swtApplication::mInstance->setGame(g);
  }

  void TearDown() override {
    QL51::TGameState::Delete();
    GameDataFixture::TearDown();
  }

  // The scripts run since the last call.
  std::vector<std::string> TakeScripts() {
    std::vector<std::string> taken;
    taken.swap(Scripts());
    return taken;
  }
  // Runs Lua text on the UI state: 0, or the Lua status with the message.
  int Lua(const std::string& text, std::string* message = nullptr) {
    lua_State* L = gmUiLuaState();
    const int status = luaL_dostring(L, text.c_str());
    if (status != 0) {
      if (message) *message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
      lua_pop(L, 1);
    }
    return status;
  }
  // As the loading screen does once the location's section is loaded.
  void FinishLoading() {
    g->loadLocationBeingLoaded();
    g->continueCreateLevel();
    g->update(-1);
  }

  gmSpindrell* g = nullptr;

 private:
  class Recorder : public TGameStateHandler {
   public:
    bool SetState(const char* key, const char* value) override {
      States().push_back(std::string(key) + "=" + value);
      return false;
    }
  };

  static int RecordScript(lua_State* L) {
    Scripts().push_back(std::string(lua_tostring(L, lua_upvalueindex(1))) + " " + luaL_optstring(L, 1, ""));
    return 0;
  }
  static int RecordDialog(lua_State* L) {
    std::string line = "DisplayDialog";
    if (lua_istable(L, 1)) {
      lua_rawgeti(L, 1, 1);
      lua_getfield(L, 1, "gamename");
      lua_getfield(L, 1, "levelname");
      line += std::string(" ") + luaL_optstring(L, -3, "") + " " + luaL_optstring(L, -2, "") + " " +
              luaL_optstring(L, -1, "");
    }
    Scripts().push_back(line);
    return 0;
  }
};

}  // namespace zvtest
