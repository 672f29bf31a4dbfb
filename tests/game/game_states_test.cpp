// The play-time metrics the game defines at start-up, as the game-state
// registry receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_states.h"
#include "game_object_fixture.h"

namespace {

// Runs initGameStates against a recording registry and compares the "call=value" strings it leaves
// in States(). Position matters as much as content, so each run starts from a cleared list. One
// test pins the session and last progress blocks, the other the value that reports the sound
// settings.
class GameStatesTest : public zvtest::GameObjectFixture {};

TEST_F(GameStatesTest, TimersSessionBlockAndProgressBlocksInTheirOrder) {
  States().clear();
  initGameStates();
  const std::vector<std::string>& s = States();
  ASSERT_EQ(s.size(), 37u);
  EXPECT_EQ(s[0], "SessionTime=1");
  EXPECT_EQ(s[8], "LatestLevelStory=0");
  // Entries 9 to 20, since the end iterator is exclusive: twelve strings, the eleventh of which,
  // s[19], is the audio code checked in the next test.
  const std::vector<std::string> session(s.begin() + 9, s.begin() + 21);
  const std::vector<std::string> expected = {
      "begin-session=SessionData",        "add-value=1.0.0",
      "add-timer=SessionTime",            "add-timer=StoryModeSessionTime",
      "add-timer=MainMenuScreenTime",     "add-timer=ComicScreenTime",
      "add-timer=HelpScreenTime",         "add-timer=UpgradeScreenTime",
      "add-timer=StatsScreenTime",        "add-timer=EpisodePickScreenTime",
      "add-value=0",                      "end-session=SessionData"};
  EXPECT_EQ(session, expected);
  const std::vector<std::string> progress(s.end() - 4, s.end());
  EXPECT_EQ(progress, (std::vector<std::string>{"begin-elapsed(59)=Progress-59", "add-state=LatestLevelStory",
                                                "add-timer=StoryModeSessionTime", "end-elapsed(59)=Progress-59"}));
}

TEST_F(GameStatesTest, AudioCodeSaysMutedBeforeMusicOff) {
  swtSettings* settings = swtApplication::mInstance->getSettings();
  settings->saveGameSetting(swtSettings::SETTING_MUSIC, 0);
  States().clear();
  initGameStates();
  EXPECT_EQ(States()[19], "add-value=2");
  // Music stays off here, so both conditions hold and the 1 shows that mute wins over the 2 for
  // music off.
  settings->saveGameSetting(swtSettings::SETTING_AUDIO_MUTE, 1);
  States().clear();
  initGameStates();
  EXPECT_EQ(States()[19], "add-value=1");
}

}  // namespace
