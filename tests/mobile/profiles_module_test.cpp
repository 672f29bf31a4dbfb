// The profiles module as the UI scripts use it, on the real preferences file
// "user:prefs.dat": profiles made, selected, renamed and deleted through Lua,
// then read back by a fresh module on the same file as the next run would;
// the mute settings of the current profile on the engine's sound groups.
#include "profiles/profiles_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/options_module.h"
#include "support/engine_services.h"
#include "zv/platform.h"
#include "zv/prefs.h"
#include "zv/sound_manager.h"
#include "zv/window_manager.h"

namespace {

class ProfilesTest : public testing::Test {
 protected:
  void SetUp() override {
    QL51::TPlatform::SetConfig("encryptionkey", "profiles test key");
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kAllServices));
    script = QL51::TWindowManager::GetInstance()->GetScript();
    sounds = QL51::TSoundManager::GetInstance();
    ASSERT_TRUE(script && sounds);
    ASSERT_TRUE(TProfilesModule::Create());
  }
  void TearDown() override {
    TProfilesModule::Destroy();
    services.reset();
  }

  TProfilesModule& Profiles() { return *TProfilesModule::GetInstance(); }
  // The module's end and a fresh one on the same file, as the next run.
  void Restart() {
    TProfilesModule::Destroy();
    ASSERT_TRUE(TProfilesModule::Create());
  }
  void Lua(const std::string& text) { script->DoLuaString(text.c_str()); }
  bool LuaBool(const std::string& expression) {
    Lua("gResult = (" + expression + ") and 1 or 0");
    return script->GetGlobalNumber("gResult") != 0;
  }
  std::string LuaText(const std::string& expression) {
    Lua("gText = " + expression);
    return script->GetGlobalString("gText").get_utf8();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Profiles().GetNumUsers(); ++i) names.push_back(Profiles().GetUserName(i).get_utf8());
    return names;
  }

  std::unique_ptr<zvtest::EngineServices> services;
  QL51::TWindowScript* script = nullptr;
  QL51::TSoundManager* sounds = nullptr;
};

TEST_F(ProfilesTest, ProfilesAreMadeSelectedRenamedAndDeletedAndKeptInTheFile) {
  const struct {
    const char* command;
    int current;
    std::vector<std::string> names;
  } steps[] = {
      // No profile to rename: none is made.
      {"ChangeCurrentUserName('Ghost')", -1, {}},
      {"CreateNewUser('Ann')", 0, {"Ann"}},
      {"CreateNewUser('Bob')", 1, {"Ann", "Bob"}},
      {"CreateNewUser('Cid')", 2, {"Ann", "Bob", "Cid"}},
      {"SetCurrentUser(0, false)", 0, {"Ann", "Bob", "Cid"}},
      // Beyond the last profile, and below -1: ignored.
      {"SetCurrentUser(3, true)", 0, {"Ann", "Bob", "Cid"}},
      {"SetCurrentUser(-2, true)", 0, {"Ann", "Bob", "Cid"}},
      {"SetCurrentUser(-1, false)", -1, {"Ann", "Bob", "Cid"}},
      // No current profile: the first is renamed.
      {"ChangeCurrentUserName('Abe')", -1, {"Abe", "Bob", "Cid"}},
      {"SetCurrentUser(2, false)", 2, {"Abe", "Bob", "Cid"}},
      {"ChangeCurrentUserName('Cy')", 2, {"Abe", "Bob", "Cy"}},
      // The last of three goes: the one before it.
      {"DeleteUser(2)", 1, {"Abe", "Bob"}},
      {"CreateNewUser('Dee')", 2, {"Abe", "Bob", "Dee"}},
      // The first of three goes: the last after renumbering.
      {"DeleteUser(0)", 1, {"Bob", "Dee"}},
      {"DeleteUser(5)", 1, {"Bob", "Dee"}},
      {"DeleteUser(1)", 0, {"Bob"}},
  };
  for (const auto& step : steps) {
    Lua(step.command);
    EXPECT_EQ(Profiles().GetCurrentUser(), step.current) << step.command;
    EXPECT_EQ(Names(), step.names) << step.command;
  }
  EXPECT_TRUE(LuaBool("GetNumUsers() == 1"));
  EXPECT_TRUE(LuaBool("IsNameInUse('bOB')"));
  EXPECT_FALSE(LuaBool("IsNameInUse('Bobby')"));
  const std::string id = LuaText("GetProfileId()");
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(LuaText("GetProfileId()"), id);
  Lua("SetSavedGlobalFlag('sawIntro', true) SetSavedGlobalFlag('sawOutro', false)");

  Restart();
  EXPECT_EQ(Names(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(Profiles().GetCurrentUser(), 0);
  EXPECT_EQ(LuaText("GetProfileId()"), id);
  EXPECT_TRUE(LuaBool("GetSavedGlobalFlag('sawIntro')"));
  EXPECT_FALSE(LuaBool("GetSavedGlobalFlag('sawOutro')"));
  EXPECT_FALSE(LuaBool("GetSavedGlobalFlag('neverSet')"));

  // The only profile goes: none is current, and renaming then makes no
  // profile without an id.
  Lua("DeleteUser(0) ChangeCurrentUserName('Ghost')");
  EXPECT_EQ(Profiles().GetCurrentUser(), -1);
  Restart();
  EXPECT_EQ(Profiles().GetNumUsers(), 0);
  EXPECT_EQ(Profiles().GetPrefs().GetStr(TProfilesModule::kName, "", 0), "");
}

TEST_F(ProfilesTest, ANewProfileGetsTheCurrentMuteSettingsAndSelectingAppliesThem) {
  QL51::TPrefsBase& prefs = Profiles().GetPrefs();
  // With no profile the global values are the current ones.
  prefs.SetInt(TOptionsModule::kMusicMute, 1, -1, true);
  Lua("CreateNewUser('Ann')");
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kMusicGroup), 0.0f);
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kEffectsGroup), 1.0f);
  Lua("CreateNewUser('Bob')");
  EXPECT_EQ(prefs.GetInt(TOptionsModule::kMusicMute, -1, 1), 1) << "copied from Ann";
  EXPECT_EQ(prefs.GetInt(TOptionsModule::kEffectsMute, -1, 1), 0);

  prefs.SetInt(TOptionsModule::kMusicMute, 0, 1, true);
  prefs.SetInt(TOptionsModule::kEffectsMute, 1, 1, true);
  // Bob is current already: without force nothing is applied.
  Lua("SetCurrentUser(1, false)");
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kMusicGroup), 0.0f);
  Lua("SetCurrentUser(1, true)");
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kMusicGroup), 1.0f);
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kEffectsGroup), 0.0f);
  Lua("SetCurrentUser(0, false)");
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kMusicGroup), 0.0f);
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kEffectsGroup), 1.0f);

  // No profile: the volumes stay as they are.
  sounds->SetTypeVolume(TOptionsModule::kMusicGroup, 0.5f);
  Lua("SetCurrentUser(-1, false)");
  EXPECT_EQ(sounds->GetVolume(TOptionsModule::kMusicGroup), 0.5f);
}

TEST_F(ProfilesTest, TheLuaFunctionsGoWithTheModule) {
  EXPECT_TRUE(LuaBool("type(GetNumUsers) == 'function'"));
  TProfilesModule::Destroy();
  EXPECT_TRUE(LuaBool("GetNumUsers == nil and CreateNewUser == nil and GetSavedGlobalFlag == nil"));
  ASSERT_TRUE(TProfilesModule::Create());
}

}  // namespace
