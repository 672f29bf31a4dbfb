// The framework's application object on the engine's platform object (a
// scratch per-user root, so a fresh preferences database) with its window
// manager and UI script, and the renderer on an offscreen GL context. The
// object is made and initialised as the game's start-up does; Restart ends
// it and starts a new one on the same per-user files, as a second run of the
// game would.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "../engine/render_fixture.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "support/engine_services.h"
#include "support/string_table_file.h"
#include "zv/platform.h"
#include "zv/window_manager.h"

namespace zvtest {

class ApplicationFixture : public RenderFixture {
 protected:
  // Files of the bundle's "assets" folder, by virtual name, written before
  // the platform starts.
  std::map<std::string, std::string> bundleFiles = {{"strings.xml", StringTable({{"window_title", "Test"}})}};

  // A string table file holding the labels and texts.
  static std::string StringTable(const std::map<std::string, std::string>& rows) { return StringTableFile(rows); }

  void SetUp() override {
    RenderFixture::SetUp();
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
    services.reset(new EngineServices(EngineServices::kPlatformOnly,
                                      [this](const std::string&, const std::string& bundle) {
                                        for (const auto& file : bundleFiles) {
                                          const std::string path = bundle + "/assets/" + file.first;
                                          std::filesystem::create_directories(
                                              std::filesystem::path(path).parent_path());
                                          std::ofstream(path, std::ios::binary) << file.second;
                                        }
                                      }));
    manager = QL51::TWindowManager::GetInstance();
    ASSERT_TRUE(manager);
    Start();
  }
  void TearDown() override {
    Stop();
    services.reset();
    RenderFixture::TearDown();
  }

  void Start() {
    swtApplication::create(appWidth, appHeight);
    app = swtApplication::mInstance;
    app->init(2044, false, nullptr, nullptr, nullptr, nullptr);
    settings = app->getSettings();
  }
  void Stop() {
    swtApplication::free();
    app = nullptr;
    settings = nullptr;
  }
  void Restart() {
    Stop();
    Start();
  }

  lua_State* L() const { return manager->GetScript()->GetOwnState(); }
  // The Lua expression's value as text ("nil", "true", "3", ...), or
  // "error: <message>" when it raises one.
  std::string Lua(const std::string& expression) const {
    lua_State* state = L();
    const int top = lua_gettop(state);
    std::string result;
    if (luaL_dostring(state, ("return tostring((" + expression + "))").c_str()) != 0) {
      result = std::string("error: ") + lua_tostring(state, -1);
    } else {
      result = lua_tostring(state, -1);
    }
    lua_settop(state, top);
    return result;
  }

  // The application's size in pixels, which init makes the display's.
  int appWidth = 960;
  int appHeight = 720;
  std::unique_ptr<EngineServices> services;
  QL51::TWindowManager* manager = nullptr;
  swtApplication* app = nullptr;
  swtSettings* settings = nullptr;
};

}  // namespace zvtest
