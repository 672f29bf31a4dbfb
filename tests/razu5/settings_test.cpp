// The player's settings and profiles on a fresh preferences database: the
// defaults, profiles made, selected, renamed and deleted, the current
// profile's values, mutes and volumes given to the sound manager, what
// outlives a restart, and the same operations from Lua.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "application_fixture.h"
#include "hostkit/alert_view.h"
#include "support/debug_capture.h"
#include "razu5/application/swt_event.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/event.h"
#include "zv/prefs_db.h"

namespace {

using Settings = swtSettings;

// 36 characters: upper-case hexadecimal in groups of 8, 4, 4, 4 and 12, the
// version digit 4 and the variant 8 to B.
bool IsUuidText(const std::string& text) {
  if (text.size() != 36 || text[14] != '4' || std::string("89AB").find(text[19]) == std::string::npos) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : std::string("0123456789ABCDEF").find(text[i]) == std::string::npos) return false;
  }
  return true;
}

class SettingsTest : public zvtest::ApplicationFixture {
 protected:
  // The profiles' names in order, and the current profile.
  std::string Profiles() const {
    std::string out;
    for (int i = 0; i < settings->getNumberUsers(); ++i) out += std::string(settings->getUserName(i).get_utf8()) + ",";
    return out + " current " + std::to_string(settings->getCurrentUser());
  }
  void MakeProfiles(const std::vector<const char*>& names) {
    for (const char* name : names) settings->createNewUser(name);
  }
  swtSoundManager* Sounds() const { return app->getSoundManager(); }
};

TEST_F(SettingsTest, AFreshDatabaseGivesTheDefaults) {
  const struct {
    int id;
    int value;
  } settingsTable[] = {
      {Settings::SETTING_SOUND, 75},     {Settings::SETTING_MUSIC, 75},       {Settings::SETTING_AUDIO_MUTE, 0},
      {Settings::SETTING_CUSTOM_CURSOR, 0}, {Settings::SETTING_SOUND_MUTE, 0}, {Settings::SETTING_MUSIC_MUTE, 0},
      {0, 0},                            {7, 0},
  };
  for (const auto& row : settingsTable) EXPECT_EQ(settings->getGameSetting(row.id), row.value) << "setting " << row.id;
  EXPECT_TRUE(settings->getFullScreenMode());
  EXPECT_EQ(settings->getNumberUsers(), 0);
  EXPECT_EQ(settings->getCurrentUser(), -1);
  EXPECT_FLOAT_EQ(Sounds()->getSFXVolume(), 0.75f);
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.75f);
  EXPECT_FLOAT_EQ(Sounds()->getMasterVolume(), 1.0f);
  EXPECT_TRUE(app->isCursorShown()) << "the system cursor";
}

TEST_F(SettingsTest, SavingTouchesOnlyTheSixSettingsAndAnOtherIdReadsTheAudioMute) {
  settings->saveGameSetting(7, 1);
  settings->saveGameSetting(0, 1);
  EXPECT_EQ(settings->getGameSetting(7), 0);
  settings->saveGameSetting(Settings::SETTING_AUDIO_MUTE, 1);
  EXPECT_EQ(settings->getGameSetting(7), 1);
  EXPECT_EQ(settings->getGameSetting(-3), 1);
}

TEST_F(SettingsTest, ProfilesAreMadeSelectedAndDeletedAsTheTableSays) {
  const struct {
    const char* name;
    std::vector<const char*> profiles;
    int current;  // selected before the step; -2: leave as made
    std::function<void(Settings*)> step;
    std::string after;
  } cases[] = {
      {"the first profile becomes current", {}, -2, [](Settings* s) { s->createNewUser("Ann"); }, "Ann, current 0"},
      {"a new profile goes last and becomes current", {"Ann", "Bob"}, 0,
       [](Settings* s) { s->createNewUser("Cy"); }, "Ann,Bob,Cy, current 2"},
      {"deleting the first selects the last left", {"Ann", "Bob", "Cy"}, 0, [](Settings* s) { s->deleteUser(0); },
       "Bob,Cy, current 1"},
      {"deleting a later one selects the one before", {"Ann", "Bob", "Cy"}, 0,
       [](Settings* s) { s->deleteUser(2); }, "Ann,Bob, current 1"},
      {"deleting the only profile leaves none current", {"Ann"}, 0, [](Settings* s) { s->deleteUser(0); },
       " current -1"},
      {"a negative index deletes and selects nothing", {"Ann", "Bob", "Cy"}, 2,
       [](Settings* s) { s->deleteUser(-1); }, "Ann,Bob,Cy, current 2"},
      {"an index past the last deletes and selects nothing", {"Ann", "Bob", "Cy"}, 0,
       [](Settings* s) { s->deleteUser(3); }, "Ann,Bob,Cy, current 0"},
      {"selecting past the last changes nothing", {"Ann", "Bob", "Cy"}, 1,
       [](Settings* s) { s->setCurrentUser(3); }, "Ann,Bob,Cy, current 1"},
      {"-1 selects no profile", {"Ann", "Bob"}, 1, [](Settings* s) { s->setCurrentUser(-1); }, "Ann,Bob, current -1"},
      {"other negative numbers select nothing", {"Ann", "Bob"}, 1, [](Settings* s) { s->setCurrentUser(-2); },
       "Ann,Bob, current 1"},
      {"renaming changes the current profile", {"Ann", "Bob"}, 1,
       [](Settings* s) { s->renameCurrentUser("Bea"); }, "Ann,Bea, current 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (int i = settings->getNumberUsers() - 1; i >= 0; --i) settings->deleteUser(i);
    MakeProfiles(c.profiles);
    if (c.current != -2) settings->setCurrentUser(c.current);
    c.step(settings);
    EXPECT_EQ(Profiles(), c.after);
  }
}

TEST_F(SettingsTest, ANewProfileHasSeenTheEmailPopUpAndKeepsItsValuesWhenAnEarlierOneGoes) {
  MakeProfiles({"Ann", "Bob"});
  EXPECT_TRUE(settings->getUserSawEmailPopup(0));
  EXPECT_TRUE(settings->getCurrentUserSawEmailPopup());
  settings->setCurrentUserSawEmailPopup(false);
  settings->setCurrentUserInt("SETTING_TROPHIE_END_GAME", 3);
  settings->setCurrentUserString("lastvenue", "studio B");
  EXPECT_FALSE(settings->getUserSawEmailPopup(1));
  settings->deleteUser(0);
  EXPECT_EQ(settings->getUserName(0), swtString("Bob"));
  EXPECT_EQ(settings->getUserInt(0, "SETTING_TROPHIE_END_GAME", -1), 3);
  EXPECT_EQ(settings->getCurrentUserString("lastvenue", ""), swtString("studio B"));
  EXPECT_EQ(settings->getCurrentUserInt("missing", 42), 42);
}

TEST_F(SettingsTest, WithNoCurrentProfileStoredValuesUseTheGlobalRecordAndNamesProfileZero) {
  // No profile at all: values go to the global record, and there is no
  // profile to rename (one is not made out of nothing).
  settings->setCurrentUserInt("tutorialdone", 1);
  EXPECT_EQ(settings->getUserInt(-1, "tutorialdone", 0), 1);
  EXPECT_EQ(settings->getCurrentUserInt("tutorialdone", 0), 1);
  settings->renameCurrentUser("Ghost");
  EXPECT_EQ(settings->getNumberUsers(), 0);
  EXPECT_EQ(settings->getCurrentUserName(), swtString(""));

  // Profiles whose selection was never stored: names are profile 0's,
  // values still the global record's.
  QL51::TPrefsDB* prefs = settings->getPreferences();
  prefs->SetStr("swtName", "Ann", 0, true);
  prefs->SetStr("swtName", "Bob", 1, true);
  ASSERT_EQ(settings->getCurrentUser(), -1);
  EXPECT_EQ(settings->getCurrentUserName(), swtString("Ann"));
  settings->renameCurrentUser("Ada");
  EXPECT_EQ(settings->getUserName(0), swtString("Ada"));
  settings->setCurrentUserInt("coins", 9);
  EXPECT_EQ(settings->getUserInt(0, "coins", -1), -1);
  EXPECT_EQ(settings->getUserInt(-1, "coins", -1), 9);
}

TEST_F(SettingsTest, NamesAreComparedByteForByte) {
  MakeProfiles({"Ann", "Zo\xC3\xAB"});
  const struct {
    const char* name;
    bool used;
  } cases[] = {{"Ann", true}, {"ann", false}, {"ANN", false}, {"Ann ", false},
               {"Zo\xC3\xAB", true}, {"Zoe", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(settings->existsUserName(c.name), c.used) << '"' << c.name << '"';
}

TEST_F(SettingsTest, AProfileIdIsMadeOnceAndKeptAcrossARestart) {
  MakeProfiles({"Ann", "Bob"});
  const swtString ann = settings->getProfileId(0);
  const swtString bob = settings->getProfileId(1);
  EXPECT_TRUE(IsUuidText(ann.get_utf8())) << ann.get_utf8();
  EXPECT_NE(ann, bob);
  EXPECT_EQ(settings->getProfileId(0), ann);
  EXPECT_EQ(settings->getCurrentProfileId(), bob);
  Restart();
  EXPECT_EQ(settings->getProfileId(0), ann);
  EXPECT_EQ(settings->getProfileId(1), bob);
}

// Every change is committed at once: another connection to the file sees it
// while the settings still hold theirs open.
TEST_F(SettingsTest, EveryChangeIsInTheFileAtOnce) {
  settings->createNewUser("Ann");
  settings->setCurrentUserInt("level", 12);
  settings->saveGameSetting(Settings::SETTING_MUSIC, 40);
  QL51::TPrefsDB other(false);
  EXPECT_EQ(other.GetNumUsers(), 1);
  EXPECT_EQ(other.GetInt("level", 0, 0), 12);
  EXPECT_EQ(other.GetInt("swtMusic", 0, -1), 40);
  EXPECT_EQ(other.GetInt("swtUser", -1, -1), 0);
}

// Changes made under a commit group reach the file together when the
// outermost group ends, and not before: another connection sees none of
// them, then all.
TEST_F(SettingsTest, ACommitGroupKeepsItsChangesTogether) {
  settings->createNewUser("Ann");
  auto seen = [] {
    QL51::TPrefsDB other(false);
    return std::to_string(other.GetInt("score", -1, 0)) + " " + std::to_string(other.GetInt("level", -1, 0));
  };
  {
    Settings::TCommitGroup card(settings);
    settings->setCurrentUserInt("score", 550);
    {
      Settings::TCommitGroup inner(settings);
      settings->setCurrentUserInt("level", 1);
    }
    EXPECT_EQ(settings->getCurrentUserInt("level", -1), 1) << "the settings read their own changes";
    EXPECT_EQ(seen(), "-1 -1");
  }
  EXPECT_EQ(seen(), "550 1");
}

// The program leaving the screen (the system may end it unseen from there)
// folds the save's log into its file; coming back does not.
TEST_F(SettingsTest, LeavingTheScreenFoldsTheSaveIntoItsFile) {
  const std::string log = services->UserDir() + "/prefsdb.dat-wal";
  settings->createNewUser("Ann");
  settings->setCurrentUserInt("level", 3);
  ASSERT_GT(std::filesystem::file_size(log), 0u);
  const auto activate = [this](bool active) {
    app->onEvent(QL51::TEvent(swtEvent::EVENT_ACTIVATE, active ? 1 : 0, QL51::TPoint(), 0));
  };
  activate(false);
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
  settings->setCurrentUserInt("level", 4);
  activate(true);
  EXPECT_GT(std::filesystem::file_size(log), 0u);
}

// A preferences file that cannot be written (here on a disk with no room
// left: no file may grow): the player hears it once, through the system's
// alert, however many changes follow; the game goes on with them in memory.
TEST_F(SettingsTest, ThePlayerIsToldOnceThatProgressCannotBeSaved) {
  Stop();
  const std::string file = services->UserDir() + "/prefsdb.dat";
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file + end);
  hostkit::AlertView::ClearShown();
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit room = limit;
  limit.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &limit);
  Start();
  settings->createNewUser("Ann");
  settings->setCurrentUserInt("level", 4);
  settings->toggleMusicMute();
  settings->checkpoint();
  setrlimit(RLIMIT_FSIZE, &room);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(settings->getCurrentUserInt("level", -1), 4);
  ASSERT_EQ(hostkit::AlertView::Shown().size(), 1u);
  EXPECT_EQ(hostkit::AlertView::Shown()[0].title, "Progress cannot be saved");
  EXPECT_EQ(hostkit::AlertView::Shown()[0].button, "OK");
  // Answered: no alert holds the input of the tests after this one.
  hostkit::AlertView::ClearShown();
}

// Muting sets the group's volume to 0; unmuting brings back the player's
// stored volume, not full volume; mutes and volumes are applied again from
// the store at the next start.
TEST_F(SettingsTest, MuteAndUnmuteRestoreTheStoredVolumeAndMutesOutliveARestart) {
  settings->saveGameSetting(Settings::SETTING_MUSIC, 40);
  settings->saveGameSetting(Settings::SETTING_SOUND, 60);
  const struct {
    const char* what;
    std::function<void()> toggle;
    int muteSetting;
    std::function<float()> volume;
    float stored;
  } groups[] = {
      {"music", [this] { settings->toggleMusicMute(); }, Settings::SETTING_MUSIC_MUTE,
       [this] { return Sounds()->getMusicVolume(); }, 0.4f},
      {"effects", [this] { settings->toggleSoundMute(); }, Settings::SETTING_SOUND_MUTE,
       [this] { return Sounds()->getSFXVolume(); }, 0.6f},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.what);
    g.toggle();
    EXPECT_EQ(settings->getGameSetting(g.muteSetting), 1);
    EXPECT_FLOAT_EQ(g.volume(), 0.0f);
    g.toggle();
    EXPECT_EQ(settings->getGameSetting(g.muteSetting), 0);
    EXPECT_FLOAT_EQ(g.volume(), g.stored);
  }

  settings->toggleMusicMute();
  settings->saveGameSetting(Settings::SETTING_AUDIO_MUTE, 1);
  Restart();
  EXPECT_EQ(settings->getGameSetting(Settings::SETTING_MUSIC_MUTE), 1);
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(Sounds()->getSFXVolume(), 0.6f);
  EXPECT_FLOAT_EQ(Sounds()->getMasterVolume(), 0.0f);
  settings->toggleMusicMute();
  EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), 0.4f);
}

// A volume stored as anything but a whole number from 0 to 100 (by another
// program, or damaged) plays at the default volume and is said in one line,
// however often it is read.
TEST_F(SettingsTest, AnOddStoredVolumeIsTakenAsTheDefaultAndSaidOnce) {
  const struct {
    const char* stored;
    int volume;
    bool said;
  } cases[] = {
      {"40", 40, false}, {"0", 0, false},   {"100", 100, false}, {"1e30", 75, true},
      {"NaN", 75, true}, {"loud", 75, true}, {"150", 75, true},  {"-5", 75, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings->getPreferences()->SetStr("swtMusic", c.stored, -1, true);
    zvtest::DebugCapture capture;
    Restart();
    EXPECT_EQ(settings->getGameSetting(Settings::SETTING_MUSIC), c.volume);
    EXPECT_FLOAT_EQ(Sounds()->getMusicVolume(), c.volume / 100.0f);
    std::vector<std::string> said;
    for (const std::string& line : capture.Lines()) {
      if (line.find("volume") != std::string::npos) said.push_back(line);
    }
    const std::string line = "Warning: the stored music volume \"" + std::string(c.stored) +
                             "\" is not a whole number from 0 to 100; it is taken as 75";
    EXPECT_EQ(said, c.said ? std::vector<std::string>{line} : std::vector<std::string>{});
  }
}

TEST_F(SettingsTest, TheLuaFunctionsReachTheSettings) {
  EXPECT_EQ(Lua("gsw_getNumUsers()"), "0");
  EXPECT_EQ(Lua("gsw_createNewUser('Ann')"), "nil");
  EXPECT_EQ(Lua("gsw_createNewUser('Bob')"), "nil");
  EXPECT_EQ(Lua("gsw_isNameInUse('Ann')"), "true");
  EXPECT_EQ(Lua("gsw_isNameInUse('ann')"), "false");
  EXPECT_EQ(Lua("gsw_setCurrentUser(0)"), "nil");
  EXPECT_EQ(Lua("gsw_changeCurrentUserName('Ada')"), "nil");
  EXPECT_EQ(Lua("gsw_setCurrentUserInt('stars', 7)"), "nil");
  EXPECT_EQ(Lua("gsw_getCurrentUserInt('stars', 0)"), "7");
  EXPECT_EQ(Lua("gsw_getCurrentUserInt('none', -4)"), "-4");
  EXPECT_EQ(Lua("gsw_setCurrentUserString('title', 'Take 2')"), "nil");
  EXPECT_EQ(Lua("gsw_getCurrentUserString('title', '')"), "Take 2");
  EXPECT_EQ(Lua("gsw_deleteUser(1)"), "nil");
  EXPECT_EQ(Lua("gsw_getNumUsers()"), "1");
  EXPECT_EQ(settings->getUserName(0), swtString("Ada"));
  EXPECT_EQ(Lua("gsw_cheatsEnabled()"), "false");
  EXPECT_EQ(Lua("string.len(GetProfileId())"), "36");
  EXPECT_EQ(Lua("GetCurrentUserSawEmailPopup()"), "true");
  EXPECT_EQ(Lua("SetCurrentUserSawEmailPopup(false)"), "nil");
  EXPECT_EQ(Lua("GetCurrentUserSawEmailPopup()"), "false");
  EXPECT_EQ(Lua("gsw_toggleMusicMute()"), "nil");
  EXPECT_EQ(settings->getGameSetting(Settings::SETTING_MUSIC_MUTE), 1);
  EXPECT_EQ(Lua("gsw_toggleSoundMute()"), "nil");
  EXPECT_EQ(settings->getGameSetting(Settings::SETTING_SOUND_MUTE), 1);
  EXPECT_EQ(Lua("gsw_toggleCustomCursor()"), "nil");
  EXPECT_EQ(settings->getGameSetting(Settings::SETTING_CUSTOM_CURSOR), 1);
}

// A number no int holds is refused with an argument error naming the
// function and the argument, never wrapped into another profile or score;
// one that fits is truncated toward zero.
TEST_F(SettingsTest, LuaNumbersThatFitNoIntAreArgumentErrorsAndChangeNothing) {
  MakeProfiles({"Ann", "Bob"});
  settings->setCurrentUser(1);
  settings->setCurrentUserInt("score", 5);
  const struct {
    const char* call;
    const char* error;
  } refused[] = {
      {"gsw_setCurrentUserInt('score', 3e9)", "bad argument #2 to 'gsw_setCurrentUserInt' ("},
      {"gsw_setCurrentUserInt('score', -2^31 - 1)", "bad argument #2 to 'gsw_setCurrentUserInt' ("},
      {"gsw_setCurrentUser(1/0)", "bad argument #1 to 'gsw_setCurrentUser' ("},
      {"gsw_setCurrentUser(-1/0)", "bad argument #1 to 'gsw_setCurrentUser' ("},
      {"gsw_setCurrentUser(0/0)", "bad argument #1 to 'gsw_setCurrentUser' ("},
      {"gsw_deleteUser(2^31)", "bad argument #1 to 'gsw_deleteUser' ("},
  };
  for (const auto& row : refused) {
    const std::string result = Lua(row.call);
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << row.call << " gave " << result;
    EXPECT_NE(result.find(row.error), std::string::npos) << row.call << " gave " << result;
  }
  EXPECT_EQ(Profiles(), "Ann,Bob, current 1");
  EXPECT_EQ(settings->getCurrentUserInt("score", 0), 5);
  EXPECT_EQ(Lua("gsw_setCurrentUserInt('score', -2.9)"), "nil");
  EXPECT_EQ(settings->getCurrentUserInt("score", 0), -2);
  EXPECT_EQ(Lua("gsw_setCurrentUser(0.9)"), "nil");
  EXPECT_EQ(settings->getCurrentUser(), 0);
}

// Once the settings are gone their functions raise a Lua error instead of
// reaching a deleted object; a global that another module set in the
// meantime stays.
TEST_F(SettingsTest, FunctionsOfEndedSettingsRaiseALuaErrorAndAReplacementStays) {
  ASSERT_EQ(luaL_dostring(L(), "GetProfileId = function() return 'from the profiles module' end"), 0);
  Stop();
  EXPECT_EQ(Lua("gsw_getNumUsers()").rfind("error: ", 0), 0u) << Lua("gsw_getNumUsers()");
  EXPECT_EQ(Lua("gsw_createNewUser"), "nil");
  EXPECT_EQ(Lua("GetProfileId()"), "from the profiles module");
  Start();
  EXPECT_EQ(Lua("gsw_getNumUsers()"), "0");
}

}  // namespace
