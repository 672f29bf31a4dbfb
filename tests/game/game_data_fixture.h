// A game object on the engine's platform object and the framework's
// application, with the application's string table and UI Lua state (what
// the data readers use), and data files given as text under virtual names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "game/gm_spindrell.h"
#include "razu5/application/swt_application.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/memory_files.h"
#include "support/string_table_file.h"
#include "zv/window_manager.h"

namespace zvtest {

class GameDataFixture : public testing::Test {
 protected:
  // The game's localised texts the readers look keys up in.
  std::map<std::string, std::string> texts = {
      {"gift_rose", "A red rose"}, {"tip_one", "Seat the star first"}, {"title_key", "Faster shoes"}};
  // A bundle folder to start on instead of a scratch one.
  std::string bundle;

  void SetUp() override {
    services.reset(new EngineServices(
        EngineServices::kPlatformOnly,
        [this](const std::string&, const std::string& folder) {
          if (!bundle.empty()) return;
          Write(folder + "/assets/strings.xml", StringTableFile({{"window_title", "Test"}}));
          Write(folder + "/assets/loc/en/strings.xml", StringTableFile(texts));
        },
        bundle));
    swtApplication::create(800, 600);
    // Only the steps the readers need: the string table and the Lua state.
    for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
      const std::string name = step.name;
      if (name == "localised strings and window title" || name == "Lua globals") {
        (swtApplication::mInstance->*step.run)(false);
      }
    }
    game.reset(new gmSpindrell());
  }

  void TearDown() override {
    game.reset();
    files.reset();
    swtApplication::free();
    services.reset();
  }

  // Makes the text readable under that virtual name until the test ends.
  void AddFile(const std::string& name, const std::string& text) { files->Add(name, text); }

  // A data file with that content under the "xmlData" root.
  void AddData(const std::string& name, const std::string& content) {
    AddFile(name, "<?xml version=\"1.0\"?><xmlData>" + content + "</xmlData>");
  }

  void SetLuaGlobal(const char* name, const char* value) {
    QL51::TWindowManager::GetInstance()->GetScript()->SetGlobalString(name, value);
  }

  gmSpindrell& Game() { return *game; }

  std::unique_ptr<EngineServices> services;
  std::unique_ptr<gmSpindrell> game;

 private:
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::unique_ptr<MemoryFiles> files{new MemoryFiles()};
};

}  // namespace zvtest
