#include <gtest/gtest.h>

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/engine_services.h"
#include "zv/game_state.h"
#include "zv/sound_manager.h"
#include "zv/window_manager.h"

using QL51::TGameState;
using QL51::str;

namespace {

// Lives outside the handlers because their destructors write to it, and a test reads those lines
// after the handlers are gone.
std::vector<std::string> gLog;

// Logs every call as "<name> <what>"; consumes and answers as told.
class RecordingHandler : public TGameStateHandler {
 public:
  explicit RecordingHandler(std::string name) : mName(std::move(name)) {}
  ~RecordingHandler() override { gLog.push_back(mName + " deleted"); }

  bool SetState(const char* key, const char* value) override {
    gLog.push_back(mName + " set " + key + "=" + value);
    return mConsume;
  }
  // Reads are not logged, so Get() can be used without disturbing an expected log. A rewritten
  // answer is held in mAnswer, and the returned pointer is good only until the next rewrite by
  // this handler.
  const char* GetState(const char* key, const char* current) override {
    if (!mRewrite) return current;
    mAnswer = mRewrite(key, current);
    return mAnswer.c_str();
  }
  bool QueryRestartMode() override { return Ask("restart", mRestart); }
  bool QueryJumpToMenu() override { return Ask("menu", mMenu); }
  bool QueryMuteGame() override { return Ask("mute", mMute); }
  // Has no switch to answer yes; its log line lets a test prove that other queries do not reach
  // it.
  bool QueryPauseGame() override { return Ask("pause", false); }
  void ShutdownHandler() override {
    TGameStateHandler::ShutdownHandler();
    gLog.push_back(mName + " shutdown");
  }

  bool mConsume = false;
  bool mRestart = false;
  bool mMenu = false;
  bool mMute = false;
  std::function<std::string(const char*, const char*)> mRewrite;

 private:
  bool Ask(const char* query, bool answer) {
    gLog.push_back(mName + " ? " + query);
    return answer;
  }

  std::string mName;
  std::string mAnswer;
};

// The registry is made once the platform object exists.
class GameStateTest : public testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  // Runs before the fixture's members are destroyed, so the registry goes while mPlatform still
  // exists.
  void TearDown() override { TGameState::Delete(); }

  // The pointer is for setting the handler's switches only. TGameState::Delete() destroys the
  // handler, so a test must not delete it or use it afterwards.
  RecordingHandler* Register(const std::string& name) {
    RecordingHandler* handler = new RecordingHandler(name);
    TGameState::RegisterHandler(handler);
    return handler;
  }
  static std::string Get(const char* key) { return TGameState::GetInstance()->GetState(key).get_utf8(); }

  // Runs a Lua chunk in the UI script's state; returns its error text or "".
  std::string RunLua(const char* chunk) {
    lua_State* L = QL51::TWindowManager::GetInstance()->GetScript()->GetState();
    if (luaL_dostring(L, chunk) == 0) return "";
    // The text is copied before the pop, since Lua may free the string once it is off the stack.
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error;
  }

  zvtest::EngineServices mPlatform;
};

// A plain TEST, because the fixture's mPlatform would already exist. A window manager with a
// script attached is not enough to get a registry.
TEST(GameStateWithoutPlatform, IsNotMadeBeforeThePlatformObjectExists) {
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
  QL51::TWindowManager windows;
  QL51::TWindowScript script(nullptr);
  windows.AttachWindowScript(&script);
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
  {
    zvtest::EngineServices platform;
    EXPECT_NE(TGameState::GetInstance(), nullptr);
    TGameState::Delete();
  }
}

TEST_F(GameStateTest, HandlersSeeStatesInRegistrationOrderUntilOneConsumes) {
  Register("a");
  Register("b")->mConsume = true;
  Register("c");
  TGameState::GetInstance()->SetState("level", "4");
  // There is no line for "c": "b" consumed the change, so the registry asked no further.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a set level=4", "b set level=4"}));
  // Consumed, yet stored before the handlers were asked.
  EXPECT_EQ(Get("level"), "4");
}

TEST_F(GameStateTest, CountersIncrementUnderTheShortenedKey) {
  Register("h");
  TGameState* registry = TGameState::GetInstance();
  for (int i = 0; i < 3; ++i) registry->SetState("++clicks", "ignored");
  EXPECT_EQ(Get("clicks"), "3");
  EXPECT_EQ(Get("++clicks"), "");
  EXPECT_EQ(gLog, (std::vector<std::string>{"h set clicks=1", "h set clicks=2", "h set clicks=3"}));

  registry->SetState("word", "abc");
  // Text that is not a number counts as 0, so "abc" becomes 1.
  registry->SetState("++word", "");
  EXPECT_EQ(Get("word"), "1");
}

TEST_F(GameStateTest, CountersStartFromTheValueTheHandlersGive) {
  Register("h")->mRewrite = [](const char* key, const char* current) {
    // The comparison is with "score", not "++score": the handler is asked under the shortened key.
    // Its 41 replaces the missing stored value, and the increment then gives 42.
    return std::string(key) == "score" ? "41" : current;
  };
  TGameState::GetInstance()->SetState("++score", "");
  EXPECT_EQ(gLog.back(), "h set score=42");
}

TEST_F(GameStateTest, IntegersAndReadsThroughTheHandlers) {
  TGameState* registry = TGameState::GetInstance();
  registry->SetState("lives", 7);
  registry->SetState("negative", -12);
  EXPECT_EQ(Get("lives"), "7");
  EXPECT_EQ(Get("negative"), "-12");
  EXPECT_EQ(Get("never"), "");

  Register("a")->mRewrite = [](const char*, const char* current) { return std::string(current) + "a"; };
  Register("b")->mRewrite = [](const char*, const char* current) { return std::string(current) + "b"; };
  // Each handler receives the previous one's answer: "7" becomes "7a", then "7ab". An unset state
  // starts the same chain from the empty string.
  EXPECT_EQ(Get("lives"), "7ab");
  EXPECT_EQ(Get("never"), "ab");
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheMasterVolume) {
  QL51::TSoundManager sound;
  sound.SetVolume(0.8f);
  TGameState* registry = TGameState::GetInstance();
  EXPECT_FALSE(registry->QueryMuteGame());

  registry->SetState(TGameState::kMute, "1");
  EXPECT_EQ(sound.GetVolume(-1), 0.0f);
  EXPECT_TRUE(registry->QueryMuteGame());
  // Muting again must not save the silenced volume over the real one.
  registry->SetState(TGameState::kMute, "1");
  registry->SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(sound.GetVolume(-1), 0.8f);
  EXPECT_FALSE(registry->QueryMuteGame());
  // Unmuting an unmuted game leaves the volume alone.
  sound.SetVolume(0.3f);
  // Restoring the volume saved by the earlier mute here would bring back 0.8 instead of keeping
  // 0.3.
  registry->SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(sound.GetVolume(-1), 0.3f);
}

TEST_F(GameStateTest, MuteConsumedByAHandlerLeavesTheVolume) {
  QL51::TSoundManager sound;
  sound.SetVolume(0.5f);
  Register("h")->mConsume = true;
  TGameState::GetInstance()->SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(sound.GetVolume(-1), 0.5f);
  // The handler itself answers no, as its mMute is false, so the yes comes from the stored state.
  EXPECT_TRUE(TGameState::GetInstance()->QueryMuteGame());
}

TEST_F(GameStateTest, MuteWithoutASoundManagerIsHarmless) {
  TGameState::GetInstance()->SetState(TGameState::kMute, "1");
  EXPECT_TRUE(TGameState::GetInstance()->QueryMuteGame());
}

TEST_F(GameStateTest, QueriesStopAtTheFirstHandlerThatAnswersYes) {
  RecordingHandler* a = Register("a");
  RecordingHandler* b = Register("b");
  Register("c");
  TGameState* registry = TGameState::GetInstance();
  b->mRestart = true;
  b->mMenu = true;
  EXPECT_TRUE(registry->QueryRestartMode());
  EXPECT_TRUE(registry->QueryJumpToMenu());
  EXPECT_EQ(gLog, (std::vector<std::string>{"a ? restart", "b ? restart", "a ? menu", "b ? menu"}));

  gLog.clear();
  b->mRestart = false;
  b->mMenu = false;
  EXPECT_FALSE(registry->QueryRestartMode());
  EXPECT_FALSE(registry->QueryJumpToMenu());
  EXPECT_FALSE(registry->QueryMuteGame());
  a->mMute = true;
  EXPECT_TRUE(registry->QueryMuteGame());
  // None of the restart, menu and mute queries above may fall through to the pause query.
  for (const std::string& line : gLog) EXPECT_EQ(line.find("pause"), std::string::npos) << line;
}

TEST_F(GameStateTest, DeleteShutsDownHandlersAndStartsAfresh) {
  Register("early");  // before the registry exists
  TGameState* first = TGameState::GetInstance();
  Register("late");
  first->SetState("kept", "1");
  gLog.clear();

  TGameState::Delete();
  // Each handler is shut down and deleted before the next one is touched, in registration order,
  // whether it came before or after the registry was made.
  EXPECT_EQ(gLog, (std::vector<std::string>{"early shutdown", "early deleted", "late shutdown",
                                            "late deleted"}));
  gLog.clear();
  TGameState* second = TGameState::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Get("kept"), "");
  second->SetState("x", "1");
  // An empty log shows that the old handlers were not carried over to the new registry.
  EXPECT_TRUE(gLog.empty());
}

TEST_F(GameStateTest, LuaReachesTheRegistry) {
  QL51::TSoundManager sound;
  RecordingHandler* handler = Register("h");
  // Registering a handler does not need the registry, so this call makes sure it exists before the
  // chunk runs.
  TGameState::GetInstance();
  // A failed assert inside the chunk comes back as error text, so an empty result means that every
  // assertion held.
  EXPECT_EQ(RunLua("_SetState('level', '5')\n"
                   "_SetState('++taps', '')\n"
                   "assert(GetState('level') == '5')\n"
                   "assert(GetState('taps') == '1')\n"
                   "assert(QueryMuteGame() == false)\n"
                   "_SetState('mute', 1)\n"
                   "assert(QueryMuteGame() == true)\n"
                   "assert(QueryRestartMode() == false)\n"),
            "");
  EXPECT_EQ(sound.GetVolume(-1), 0.0f);
  handler->mMenu = true;
  EXPECT_EQ(RunLua("assert(QueryJumpToMenu() == true)"), "");
  EXPECT_EQ(Get("level"), "5");

  // Bad arguments are a Lua error for the script, not a crash.
  EXPECT_NE(RunLua("_SetState('only a key')"), "");
  EXPECT_NE(RunLua("GetState()"), "");
}

}  // namespace
