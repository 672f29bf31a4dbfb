/*
 * Runs Lua through the window manager's script object and checks the results by reading Lua
 * globals back. A chunk started with RunScript runs at once to its first pause, then advances one
 * step with each manager Update until it ends. The JSON functions are tried with input they cannot
 * convert.
 */
#include "zv/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include "support/engine_services.h"
#include "support/test_paths.h"
#include "zv/window_manager.h"

using QL51::str;

namespace {

// The UI script of the platform, on a bundle of test scripts.
class WindowScript : public testing::Test {
 protected:
  WindowScript()
      : services(zvtest::EngineServices::kPlatformOnly, zvtest::EngineServices::TPrepare(),
                 zvtest::SourceDir() + "/tests/content/ui_scripts"),
        manager(QL51::TWindowManager::GetInstance()),
        script(manager->GetScript()) {}

  // Declared first because members are built in this order, and the manager and script pointers
  // are fetched from the running services.
  zvtest::EngineServices services;
  QL51::TWindowManager* manager;
  QL51::TWindowScript* script;
};

TEST_F(WindowScript, ABundleChunkRunsAsACoroutineOncePerUpdatePass) {
  ASSERT_TRUE(script);
  ASSERT_TRUE(script->RunScript("scripts/countdown.lua"));
  EXPECT_EQ(script->GetGlobalNumber("passes"), 1);
  for (int pass = 2; pass <= 3; ++pass) {
    manager->Update();
    EXPECT_EQ(script->GetGlobalNumber("passes"), pass);
    EXPECT_TRUE(script->CoroutineWaiting());
  }
  // The third Update lets the chunk finish, so passes stays at 3.
  manager->Update();
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_STREQ(script->GetGlobalString("finished").get_utf8(), "[ \"Take 1\", 3 ]");
  EXPECT_EQ(script->GetTimeUntilReady(), -1);
  // Ended, the script waits for the next coroutine.
  manager->Update();
  EXPECT_EQ(script->GetGlobalNumber("passes"), 3);
}

TEST_F(WindowScript, JsonFunctionsRaiseErrorsForValuesWithoutJsonForm) {
  ASSERT_TRUE(script);
  // In Lua 1 / 0 is infinity, which JSON cannot express.
  EXPECT_EQ(script->DoLuaString("ok, message = pcall(JsonStringify, { 1 / 0 })"), 0);
  EXPECT_EQ(script->GetGlobalString("ok"), str());
  EXPECT_NE(std::string(script->GetGlobalString("message").get_utf8()).find("no JSON form"), std::string::npos);
  EXPECT_EQ(script->DoLuaString("empty = JsonStringify(JsonParse('not json'))"), 0);
  EXPECT_EQ(script->GetGlobalString("empty"), str("{  }"));
}

}  // namespace
