// The player profile on a fresh preferences database: the keys it keeps,
// the furthest level, scores, trophies and the bonus store, the climax-scene
// and studio texts, and values per profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/profile/cls_player.h"
#include "game_data_fixture.h"
#include "razu5/application/swt_settings.h"
#include "support/debug_capture.h"
#include "zv/platform.h"

namespace {

// Drives clsPlayer against an empty preferences store and checks both sides of each value: what
// its methods return, and the raw key and text left in the settings. The fixture brings up the
// game data and the settings, creates a first profile and builds the player on the game. The
// player reads and writes whichever profile is current, so a test that creates or selects a user
// changes what the same player object sees. The list of trophies won belongs to the player object
// instead, so a new object starts with an empty list while the profile keeps its values.
class PlayerProfileTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    // Set before the base set-up runs, so that anything created there already finds the value in
    // the configuration.
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
    GameDataFixture::SetUp();
    // Only the one start-up step the tests need is run, picked by its name and called through a
    // member pointer on the application instance, which must exist by now. If no step bears this
    // name nothing is run, and the assertion on the settings is what guards against going on
    // without them.
    for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
      if (std::string(step.name) == "catalogue, sound manager and settings") {
        (swtApplication::mInstance->*step.run)(false);
      }
    }
    settings = swtApplication::mInstance->getSettings();
    ASSERT_TRUE(settings);
    // This profile gets index 0 and becomes the current one. Tests that create further users come
    // back to it with setCurrentUser(0).
    settings->createNewUser("Ann");
    player.reset(new clsPlayer(game.get()));
  }
  void TearDown() override {
    // The player was built on a raw pointer to the game, so it is dropped before the base class
    // takes its own state down. Left to the member's destructor, it would outlive that call.
    player.reset();
    GameDataFixture::TearDown();
  }

  // Reads the key itself, past the player's getters and their defaults. The default of -100 is a
  // number no test stores, so it tells a key that was never written from one holding 0 or -1.
  int Stored(const char* key, int def = -100) { return settings->getCurrentUserInt(key, def); }
  // Writes past the player's setters, which lets a test plant values they would refuse or alter,
  // such as a flag of 2 or a furthest level that lies behind.
  void Store(const char* key, int value) { settings->setCurrentUserInt(key, value); }
  std::string StoredText(const char* key) { return settings->getCurrentUserString(key, "<none>").get_utf8(); }
  // Reflects this player object only: the ids since it was constructed, in the order won, not
  // everything the profile has earned.
  std::vector<int32_t> Won() const { return player->getTrophiesWon(); }

  // Borrowed from the application and not deleted here.
  swtSettings* settings = nullptr;
  std::unique_ptr<clsPlayer> player;
};

// Other parts of the game (the high-score screen) and stored profiles rely on
// the key names, misspellings included.
TEST_F(PlayerProfileTest, EachValueIsKeptUnderItsKey) {
  // Rows share one player and one profile and run in order. One score of 40 on an empty level must
  // show up under both the last and the best key. The judges' row adds 5 and then 7 to a missing
  // key and expects 12, so a missing sum counts as 0. Several keys do not follow the setter's
  // name, for example setAuntDodirLevel and setMinigameWardrobe, so a key can't be derived from
  // the method.
  const struct {
    const char* key;
    std::function<void(clsPlayer&)> write;
    int value;
  } cases[] = {
      {"SETTING_UNLOCK_NEXT_LEVEL", [](clsPlayer& p) { p.setUnlockNextLevel(true); }, 1},
      {"SETTING_LASTSCORE_LEVEL_2_7", [](clsPlayer& p) { p.setScoreLocationLevel(2, 7, 40); }, 40},
      {"SETTING_HIGHSCORE_LEVEL_2_7", [](clsPlayer& p) { p.setScoreLocationLevel(2, 7, 40); }, 40},
      {"SETTING_LASTSCORE_BONUSLEVEL_1_0", [](clsPlayer& p) { p.setScoreLocationBonusLevel(1, 0, 30); }, 30},
      {"SETTING_HIGHSCORE_BONUSLEVEL_1_0", [](clsPlayer& p) { p.setScoreLocationBonusLevel(1, 0, 30); }, 30},
      {"SETTING_JUGDEVOTE_1_2_3", [](clsPlayer& p) { p.setJudgeVote(1, 2, 3, true); }, 1},
      {"SETTING_JUDGES_SPEND", [](clsPlayer& p) { p.addJudgeMoneySpend(5); p.addJudgeMoneySpend(7); }, 12},
      {"SETTING_BONUSLEVEL_4_", [](clsPlayer& p) { p.setBonusLevel(4); }, 1},
      {"SETTING_SPECIALFEATURE_3", [](clsPlayer& p) { p.setSpecialFeature(3, 2); }, 2},
      {"SETTING_SHOP_NUM_PURCHASED_ITEMS", [](clsPlayer& p) { p.setNumPurchasedItems(6); }, 6},
      {"SETTING_MONEY_SPEND_STORE_0_9", [](clsPlayer& p) { p.setMoneySpendStore(0, 9, 450); }, 450},
      {"SETTING_SHOW_BANER_2", [](clsPlayer& p) { p.setBannerLocation(2); }, 1},
      {"SETTING_SHOW_COMIC_1", [](clsPlayer& p) { p.setShowComic(1); }, 1},
      {"SETTING_ACTOR_ROL_2", [](clsPlayer& p) { p.setActorForRol(2, 5); }, 5},
      {"SETTING_DOROV_0_1", [](clsPlayer& p) { p.setDorovLevel(0, 1, 3); }, 3},
      {"SETTING_WRITER_0_1", [](clsPlayer& p) { p.setWriterLevel(0, 1, 2); }, 2},
      {"SETTING_HUNGRYMAN_0_1", [](clsPlayer& p) { p.setHungrymanLevel(0, 1, 2); }, 2},
      {"SETTING_AUNTETHEL_0_1", [](clsPlayer& p) { p.setAuntDodirLevel(0, 1, 1); }, 1},
      {"SETTING_HELPERCLEANER_0_1", [](clsPlayer& p) { p.setHelperCleanerLevel(0, 1, 2); }, 2},
      {"SETTING_TUTORIAL_MINIGAME", [](clsPlayer& p) { p.setTutorialMinigame(true); }, 1},
      {"SETTING_TUTORIAL_ONION", [](clsPlayer& p) { p.setTutorialOnion(true); }, 1},
      {"SETTING_TUTORIAL_HALFHEART", [](clsPlayer& p) { p.setTutorialHalfHeart(true); }, 1},
      {"SETTING_TUTORIAL_HANDSFULL", [](clsPlayer& p) { p.setTutorialHandsFull(true); }, 1},
      {"SETTING_TUTORIAL_GARBAGE", [](clsPlayer& p) { p.setTutorialGarbage(true); }, 1},
      {"SETTING_TUTORIAL_WARDROBE", [](clsPlayer& p) { p.setMinigameWardrobe(true); }, 1},
      {"SETTING_TUTORIAL_FEMALE_MAKEUP", [](clsPlayer& p) { p.setMinigameFemaleMakeup(true); }, 1},
      {"SETTING_TUTORIAL_FEMALE_HAIR", [](clsPlayer& p) { p.setMinigameFemaleHair(true); }, 1},
      {"SETTING_TUTORIAL_MALE_HAIR", [](clsPlayer& p) { p.setMinigameMaleHair(true); }, 1},
      {"SETTING_TROPHIE_EXPERT", [](clsPlayer& p) { p.setTrophieExpertCount(4); }, 4},
      {"SETTING_TROPHIE_CLEAN_FIRST_LEVEL", [](clsPlayer& p) { p.setTrophieClearFirstLevel(); }, 1},
      {"SETTING_TROPHIE_SHOOTING_SCENES", [](clsPlayer& p) { p.addTrophieShootScene(); }, 1},
      {"SETTING_TROPHIE_PLACING_PROPS", [](clsPlayer& p) { p.addTrophiePlaceProp(); }, 1},
      {"SETTING_TROPHIE_MAKEUP_HAIR", [](clsPlayer& p) { p.addTrophieMakeupHairMinigame(); }, 1},
      {"SETTING_TROPHIE_UPGRADE_STUDIO", [](clsPlayer& p) { p.setTrophieUpgradeStudio(); }, 1},
      {"SETTING_TROPHIE_END_GAME", [](clsPlayer& p) { p.setTrophieEndGame(); }, 1},
      {"SETTING_TROPHIE_30K_SEASONFINALE", [](clsPlayer& p) { p.setTrophie30KinSeasonFinale(); }, 1},
  };
  for (const auto& row : cases) {
    row.write(*player);
    // Compared with the raw key rather than the getter, since a setter and getter that both
    // changed to the same wrong key would still agree with each other.
    EXPECT_EQ(Stored(row.key), row.value) << row.key;
  }
  // Texts and numbers alternate in the stored form, and each field is closed by a semicolon, the
  // last one included.
  player->setClimaxSceneConfig(1, 4, "mara", 2, "jorek", 0);
  EXPECT_EQ(StoredText("SETTING_CLIMAX_SCENE_CONFIG_1_4"), "mara;2;jorek;0;");
  player->setClimaxScene(1, 4, 3, 0, 12, 7);
  EXPECT_EQ(StoredText("SETTING_CLIMAX_SCENE_1_4"), "3;0;12;7;");
}

TEST_F(PlayerProfileTest, DefaultsAndBooleansReadTrueOnlyForOne) {
  EXPECT_EQ(player->getActorFromRol(0), -1) << "a role never cast";
  EXPECT_EQ(player->getSpecialFeature(0), 0) << "a feature never bought";
  EXPECT_EQ(player->getMaxLocation(), 0);
  EXPECT_EQ(player->getHighScoreLocationLevel(4, 9), 0);
  EXPECT_FALSE(player->getTutorialOnion());
  // Both values are non-zero, so a plain conversion to bool would read them as true. Only an exact
  // 1 counts.
  for (int stored : {2, -1}) {
    Store("SETTING_TUTORIAL_ONION", stored);
    Store("SETTING_JUGDEVOTE_0_0_0", stored);
    EXPECT_FALSE(player->getTutorialOnion()) << stored;
    EXPECT_FALSE(player->getJudgeVote(0, 0, 0)) << stored;
  }
  player->setTutorialOnion(false);
  // False is written as 0 rather than by removing the key; a removed key would read -100 here.
  EXPECT_EQ(Stored("SETTING_TUTORIAL_ONION"), 0);
}

TEST_F(PlayerProfileTest, TheFurthestLevelOnlyMovesForwards) {
  // Location and level are compared as a pair, location first. From 0,9 to 1,3 the result is 1,3,
  // so the level may drop when the location rises. Taking the larger of each number separately
  // would give 1,9, a level not yet reached.
  const struct {
    int storedLocation, storedLevel, location, level, afterLocation, afterLevel;
  } cases[] = {
      {1, 5, 1, 3, 1, 5},  // an earlier level of the same location
      {0, 9, 1, 3, 1, 3},  // a later location, whatever its level
      {1, 0, 0, 9, 1, 0},  // an earlier location, whatever its level
      {1, 3, 1, 4, 1, 4},  // the next level
      {1, 3, 1, 3, 1, 3},  // the same level
  };
  for (const auto& row : cases) {
    // The starting point is planted directly, because setMaxLevel would not move back from what
    // the row before left behind.
    Store("SETTING_MAX_LOCATION", row.storedLocation);
    Store("SETTING_MAX_LEVEL", row.storedLevel);
    player->setMaxLevel(row.location, row.level);
    EXPECT_EQ(player->getMaxLocation(), row.afterLocation) << row.location << "," << row.level;
    EXPECT_EQ(player->getMaxLevel(), row.afterLevel) << row.location << "," << row.level;
  }
  // A new profile has neither key, and 0,0 equals the defaults, so this call moves nothing. Stored
  // would return -100 if the write were skipped.
  settings->createNewUser("Bo");
  player->setMaxLevel(0, 0);
  EXPECT_EQ(Stored("SETTING_MAX_LOCATION"), 0) << "both keys are written even when nothing moves";
  EXPECT_EQ(Stored("SETTING_MAX_LEVEL"), 0);
}

// Each row plants a best score and then plays one score. In the last row, -20 becomes the last
// score although the best stays 0, so a negative result is kept as it is but never replaces a
// better one.
TEST_F(PlayerProfileTest, TheLastScoreIsAlwaysKeptAndTheBestOnlyWhenBeaten) {
  const struct {
    int best, score, afterLast, afterBest;
  } cases[] = {{800, 500, 500, 800}, {800, 900, 900, 900}, {800, 800, 800, 800}, {0, -20, -20, 0}};
  for (const auto& row : cases) {
    Store("SETTING_HIGHSCORE_LEVEL_0_2", row.best);
    player->setScoreLocationLevel(0, 2, row.score);
    EXPECT_EQ(player->getLastScoreLocationLevel(0, 2), row.afterLast) << row.score;
    EXPECT_EQ(player->getHighScoreLocationLevel(0, 2), row.afterBest) << row.score;

    // Bonus levels follow the same rule under their own keys.
    Store("SETTING_HIGHSCORE_BONUSLEVEL_1_1", row.best);
    player->setScoreLocationBonusLevel(1, 1, row.score);
    EXPECT_EQ(Stored("SETTING_LASTSCORE_BONUSLEVEL_1_1"), row.afterLast) << row.score;
    EXPECT_EQ(player->getHighScoreLocationBonusLevel(1, 1), row.afterBest) << row.score;
  }
}

// A damaged save's numbers that the game adds up or counts on read as the
// nearest sound value, said in one line; the edges of each range read as
// stored, unsaid. A counter at the largest number still counts on.
TEST_F(PlayerProfileTest, OutOfRangeNumbersReadAsTheNearestSoundValueInOneLine) {
  // The rows fix the ranges: locations 0 to 5, levels up to 9, scores down to -10000000 and up to
  // 10000000, judges' money 0 to 250, purchases and store money from 0, and the scene counter up
  // to 1000000000. Changing a limit in the player means changing its rows here.
  const struct {
    const char* key;
    std::function<int(clsPlayer&)> read;
    int stored, read_as;
  } cases[] = {
      {"SETTING_MAX_LOCATION", [](clsPlayer& p) { return p.getMaxLocation(); }, 2147483647, 5},
      {"SETTING_MAX_LOCATION", [](clsPlayer& p) { return p.getMaxLocation(); }, -3, 0},
      {"SETTING_MAX_LOCATION", [](clsPlayer& p) { return p.getMaxLocation(); }, 5, 5},
      {"SETTING_MAX_LEVEL", [](clsPlayer& p) { return p.getMaxLevel(); }, 10, 9},
      {"SETTING_MAX_LEVEL", [](clsPlayer& p) { return p.getMaxLevel(); }, 9, 9},
      {"SETTING_HIGHSCORE_LEVEL_1_1", [](clsPlayer& p) { return p.getHighScoreLocationLevel(1, 1); }, INT32_MIN,
       -10000000},
      {"SETTING_HIGHSCORE_LEVEL_1_1", [](clsPlayer& p) { return p.getHighScoreLocationLevel(1, 1); }, -10000000,
       -10000000},
      {"SETTING_HIGHSCORE_BONUSLEVEL_2_1", [](clsPlayer& p) { return p.getHighScoreLocationBonusLevel(2, 1); },
       10000001, 10000000},
      {"SETTING_JUDGES_SPEND", [](clsPlayer& p) { return p.getJudgeMoneySpend(); }, INT32_MIN, 0},
      {"SETTING_JUDGES_SPEND", [](clsPlayer& p) { return p.getJudgeMoneySpend(); }, 251, 250},
      {"SETTING_MONEY_SPEND_STORE_3_3", [](clsPlayer& p) { return p.getMoneySpendStore(3, 3); }, -5, 0},
      {"SETTING_SHOP_NUM_PURCHASED_ITEMS", [](clsPlayer& p) { return p.getNumPurchasedItems(); }, -7, 0},
      {"SETTING_TROPHIE_SHOOTING_SCENES", [](clsPlayer& p) { return p.getTrophieShootScene(); }, INT32_MAX,
       1000000000},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.key) + " " + std::to_string(c.stored);
    Store(c.key, c.stored);
    // Created after the value is planted, so it catches only what the two reads say, and it ends
    // with the row.
    zvtest::DebugCapture lines;
    EXPECT_EQ(c.read(*player), c.read_as) << what;
    // The second read must give the same number without a second line. The first two rows damage
    // the same key with different values and each expects its own line, so the silence holds for a
    // repeated value and not for the key as a whole.
    EXPECT_EQ(c.read(*player), c.read_as) << what;
    const std::vector<std::string> said = lines.Lines();
    if (c.stored == c.read_as) {
      EXPECT_TRUE(said.empty()) << what << ": " << lines.Text();
    } else {
      ASSERT_EQ(said.size(), 1u) << what << ": " << lines.Text();
      // Checks the key, the number found and the word "outside", but leaves the wording of the
      // range itself open.
      const std::string told = "\"" + std::string(c.key) + "\" holds " + std::to_string(c.stored) + ", outside ";
      EXPECT_NE(said[0].find(told), std::string::npos) << said[0];
    }
  }
  // Counted on from the nearest sound value, not past the largest int.
  player->addTrophiePlaceProp();
  // INT32_MAX is read as 1000000000 and one is added, giving 1000000001. Adding to the raw number
  // would overflow a signed int.
  Store("SETTING_TROPHIE_PLACING_PROPS", INT32_MAX);
  player->addTrophiePlaceProp();
  EXPECT_EQ(Stored("SETTING_TROPHIE_PLACING_PROPS"), 1000000001);
}

TEST_F(PlayerProfileTest, TrophiesAreAppendedOnceWhenEarned) {
  // Each row plants a value, takes one step and lists the ids that step must append. Counters pay
  // out on reaching the mark: 99 to 100 scenes gives id 6, 100 to 101 gives nothing. The expert
  // count compares old and new: 9 to 25 passes both 10 and 20 but yields only id 1, the one for
  // 20, while going from 30 down to 20 yields none.
  const struct {
    const char* name;
    const char* key;
    int stored;
    std::function<void(clsPlayer&)> step;
    std::vector<int32_t> won;
  } cases[] = {
      {"the 100th scene", "SETTING_TROPHIE_SHOOTING_SCENES", 99, [](clsPlayer& p) { p.addTrophieShootScene(); }, {6}},
      {"the 101st scene", "SETTING_TROPHIE_SHOOTING_SCENES", 100, [](clsPlayer& p) { p.addTrophieShootScene(); }, {}},
      {"the 200th prop", "SETTING_TROPHIE_PLACING_PROPS", 199, [](clsPlayer& p) { p.addTrophiePlaceProp(); }, {7}},
      {"the 100th mini-game", "SETTING_TROPHIE_MAKEUP_HAIR", 99,
       [](clsPlayer& p) { p.addTrophieMakeupHairMinigame(); }, {9}},
      {"expert 9 to 25: one id", "SETTING_TROPHIE_EXPERT", 9, [](clsPlayer& p) { p.setTrophieExpertCount(25); }, {1}},
      {"expert 10 to 10", "SETTING_TROPHIE_EXPERT", 10, [](clsPlayer& p) { p.setTrophieExpertCount(10); }, {}},
      {"expert 19 to 20", "SETTING_TROPHIE_EXPERT", 19, [](clsPlayer& p) { p.setTrophieExpertCount(20); }, {1}},
      {"expert 49 to 50", "SETTING_TROPHIE_EXPERT", 49, [](clsPlayer& p) { p.setTrophieExpertCount(50); }, {4}},
      {"expert 30 down to 20", "SETTING_TROPHIE_EXPERT", 30, [](clsPlayer& p) { p.setTrophieExpertCount(20); }, {}},
      {"first level twice", "SETTING_TROPHIE_CLEAN_FIRST_LEVEL", 0,
       [](clsPlayer& p) { p.setTrophieClearFirstLevel(); p.setTrophieClearFirstLevel(); }, {5}},
      {"first level already earned", "SETTING_TROPHIE_CLEAN_FIRST_LEVEL", 1,
       [](clsPlayer& p) { p.setTrophieClearFirstLevel(); }, {}},
      {"studio upgraded twice", "SETTING_TROPHIE_UPGRADE_STUDIO", 0,
       [](clsPlayer& p) { p.setTrophieUpgradeStudio(); p.setTrophieUpgradeStudio(); }, {10}},
      {"end game", "SETTING_TROPHIE_END_GAME", 0, [](clsPlayer& p) { p.setTrophieEndGame(); }, {11}},
      {"season finale", "SETTING_TROPHIE_30K_SEASONFINALE", 0, [](clsPlayer& p) { p.setTrophie30KinSeasonFinale(); },
       {13}},
      {"a flag stored as 2 is not yet earned", "SETTING_TROPHIE_END_GAME", 2,
       [](clsPlayer& p) { p.setTrophieEndGame(); }, {11}},
  };
  for (const auto& row : cases) {
    // A new player empties the list of trophies won, but the profile carries over from row to row.
    // That is why the row's own key is planted again before the step.
    player.reset(new clsPlayer(game.get()));
    Store(row.key, row.stored);
    row.step(*player);
    EXPECT_EQ(Won(), row.won) << row.name;
  }
  // The list still holds 11 from the last row of the table, so that row has to stay last or the
  // expected list must change with it. The id 42 goes in as given.
  player->addTrophieWon(42);
  EXPECT_EQ(Won(), (std::vector<int32_t>{11, 42})) << "appended in the order won";
}

// A trophy won waits in the profile to be announced until it is, also for
// a profile read again (the game started anew), and per profile; ids that
// are no trophy, and bits of a damaged value that no trophy has, announce
// nothing.
TEST_F(PlayerProfileTest, ATrophyWonWaitsInTheProfileUntilItIsAnnounced) {
  // -1 means nothing is waiting, which is why an id of -1 can't itself be queued further down.
  EXPECT_EQ(player->getTrophieToAnnounce(), -1);
  player->setTrophieEndGame();
  player->addTrophieWon(clsPlayer::BONUS_SHOP_OPENED);
  player->addTrophieWon(-1);
  // Going from no count to 10 earns id 0. Together with 11 from the end of the game, two trophies
  // now wait, and the lower one is given although it was won later.
  player->setTrophieExpertCount(10);
  EXPECT_EQ(player->getTrophieToAnnounce(), 0) << "the lowest id first";
  player.reset(new clsPlayer(game.get()));
  EXPECT_EQ(player->getTrophieToAnnounce(), 0) << "kept in the profile";
  // Announcing takes away that one id only, so the next lowest comes up.
  player->setTrophieAnnounced(0);
  EXPECT_EQ(player->getTrophieToAnnounce(), 11);
  settings->createNewUser("Bo");
  EXPECT_EQ(player->getTrophieToAnnounce(), -1) << "another profile's trophy";
  settings->setCurrentUser(0);
  player->setTrophieAnnounced(11);
  // An id that is no trophy must leave the stored value alone. The value keeps one bit per id, and
  // 99 lies far beyond the bits of an int.
  player->setTrophieAnnounced(99);
  EXPECT_EQ(player->getTrophieToAnnounce(), -1);
  // -16384 has bits 0 to 13 clear and every higher bit set, so it marks no trophy at all. With bit
  // 13 added below, 13 is the only real trophy among the set bits.
  Store("SETTING_TROPHIES_UNANNOUNCED", -16384);
  EXPECT_EQ(player->getTrophieToAnnounce(), -1) << "a damaged value";
  Store("SETTING_TROPHIES_UNANNOUNCED", -16384 | (1 << 13));
  EXPECT_EQ(player->getTrophieToAnnounce(), 13);
}

TEST_F(PlayerProfileTest, TheTenthVoteOpensTheBonusStoreForGood) {
  // Five votes at the first location and four at the last counted one make nine. The vote at
  // location 5 would be the tenth if it were counted.
  for (int judge = 0; judge < 5; ++judge) player->setJudgeVote(0, 0, judge, true);
  for (int judge = 0; judge < 4; ++judge) player->setJudgeVote(4, 9, judge, true);
  player->setJudgeVote(5, 0, 0, true);  // outside the locations counted
  EXPECT_FALSE(player->isBonusShopEnable()) << "nine votes";
  EXPECT_TRUE(Won().empty());

  player->setJudgeVote(2, 3, 4, true);
  EXPECT_TRUE(player->isBonusShopEnable());
  // Asked twice in a row, so a store that announced its opening on every query would leave 999 in
  // the list twice.
  EXPECT_TRUE(player->isBonusShopEnable());
  EXPECT_EQ(Won(), std::vector<int32_t>{999}) << "the opening is announced once";

  // This leaves eight votes, under the ten needed, so the answer must now come from the stored
  // flag and not from a new count.
  player->setJudgeVote(0, 0, 0, false);
  player->setJudgeVote(0, 0, 1, false);
  EXPECT_TRUE(player->isBonusShopEnable()) << "fewer votes later keep it open";
  EXPECT_EQ(Stored("SETTING_BONUSSHOP_ENABLE"), 1);
}

TEST_F(PlayerProfileTest, FifteenPurchasesOfBonusLevelsAndFeatures) {
  // Bonus levels and features add up to the fifteen: 10 and 5 in the first row, 6 and 9 in the
  // third. A feature counts for any value here except 0, so the 2 in the first row is a purchase.
  // The second row has 10 and 4, and the last has ten features and no bonus levels.
  const struct {
    int bonusLevels;
    std::vector<int> features;  // values of features 0, 1, ...
    bool earned;
  } cases[] = {
      {10, {1, 2, 1, 1, 1}, true},            // switched-off features count
      {10, {1, 0, 1, 1, 0, 0, 0, 0, 0, 1}, false},  // fourteen
      {6, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, true},
      {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
  };
  for (const auto& row : cases) {
    // The same name is used for each row, yet each call makes a separate, empty profile. With the
    // fixture's profile at 0, the rows take indexes 1 to 4, which the switch to profile 3 after
    // the loop relies on.
    settings->createNewUser("fresh");
    player.reset(new clsPlayer(game.get()));
    for (int i = 0; i < row.bonusLevels; ++i) player->setBonusLevel(i);
    for (size_t i = 0; i < row.features.size(); ++i) player->setSpecialFeature(int(i), row.features[i]);
    EXPECT_EQ(player->getTrophieBuy15Features(), row.earned) << row.bonusLevels;
    EXPECT_EQ(Won(), row.earned ? std::vector<int32_t>{12} : std::vector<int32_t>{}) << row.bonusLevels;
  }
  // The profile of the third case earned it; with a purchase fewer it keeps it.
  settings->setCurrentUser(3);
  player.reset(new clsPlayer(game.get()));
  // Taking feature 0 away leaves 6 bonus levels and 8 features, 14 in all. The trophy stays
  // because it is stored, and it isn't appended to the new player's list again.
  player->setSpecialFeature(0, 0);
  EXPECT_TRUE(player->getTrophieBuy15Features()) << "kept once earned";
  EXPECT_TRUE(Won().empty());
}

// A bonus level without a goal record counts as not reached, rather than
// being read through a missing record.
TEST_F(PlayerProfileTest, AllBonusLevelsFinishedNeedsEveryGoalAndAMissingGoalIsNotReached) {
  EXPECT_FALSE(player->getTrophieFinishAllBonusLevels()) << "no goals at all";
  // Sets up ten bonus levels, each with a best score exactly equal to its goal, so reaching the
  // goal is enough. The goal for location 3, bonus level 1 is left out, but its score of 103 is
  // still recorded, which makes the missing goal the only obstacle.
  for (int location = 0; location < 5; ++location) {
    for (int bonus = 0; bonus < 2; ++bonus) {
      dtBonusLevelGoal goal;
      goal.location = location;
      goal.level = bonus;
      goal.goal = 100 + location;
      if (!(location == 3 && bonus == 1)) game->dataBonusLevelGoals.push_back(goal);
      player->setScoreLocationBonusLevel(location, bonus, 100 + location);
    }
  }
  EXPECT_FALSE(player->getTrophieFinishAllBonusLevels()) << "the goal of location 3, bonus level 1 is missing";
  // A failed check must not write the key at all, not even as 0.
  EXPECT_EQ(Stored("SETTING_TROPHIE_BONUSLEVEL_FINISH"), -100);

  dtBonusLevelGoal last;
  last.location = 3;
  last.level = 1;
  // One more than the 103 already scored there, so the goal now exists but is missed by a single
  // point.
  last.goal = 104;
  game->dataBonusLevelGoals.push_back(last);
  EXPECT_FALSE(player->getTrophieFinishAllBonusLevels()) << "one best score below its goal";

  player->setScoreLocationBonusLevel(3, 1, 104);
  EXPECT_TRUE(player->getTrophieFinishAllBonusLevels());
  // Asked again to show that id 8 is appended once and not on every query.
  EXPECT_TRUE(player->getTrophieFinishAllBonusLevels());
  EXPECT_EQ(Won(), std::vector<int32_t>{8});
  EXPECT_EQ(Stored("SETTING_TROPHIE_BONUSLEVEL_FINISH"), 1);
}

TEST_F(PlayerProfileTest, ClimaxSceneTextsReadBack) {
  // Started at 0 and not -1, so the check below proves that a failed read sets all four outputs.
  // The two texts start as "x" and "y" for the same reason and must come back empty.
  int a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(player->getClimaxScene(0, 1, a, b, c, d));
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-1, -1, -1, -1}));
  swtString text1 = "x", text2 = "y";
  int n1 = 0, n2 = 0;
  EXPECT_FALSE(player->getClimaxSceneConfig(0, 1, text1, n1, text2, n2));
  EXPECT_EQ(std::string(text1.get_utf8()) + "|" + text2.get_utf8(), "|");
  EXPECT_EQ(n1, -1);
  EXPECT_EQ(n2, -1);

  const struct {
    const char* stored;
    std::vector<int> values;
  } scenes[] = {
      {"3;0;12;7;", {3, 0, 12, 7}},
      {"3;0;12;7", {3, 0, 12, 7}},
      {"5;", {5, 0, 0, 0}},      // a short text: 0 for what it lacks
      {"x;-4;;9;", {0, -4, 0, 9}},  // fields without digits read 0
  };
  // The same four variables are used for every row. "5;" follows a row that left 3, 0, 12, 7, so
  // its zeros must have been assigned and not merely left over.
  for (const auto& row : scenes) {
    settings->setCurrentUserString("SETTING_CLIMAX_SCENE_0_1", row.stored);
    EXPECT_TRUE(player->getClimaxScene(0, 1, a, b, c, d)) << row.stored;
    EXPECT_EQ(std::vector<int>({a, b, c, d}), row.values) << row.stored;
  }

  // A name with a space must survive, and an empty second text must keep its place between the
  // separators, or the 0 after it would be read as the text.
  player->setClimaxSceneConfig(2, 5, "Vela Orn", 3, "", 0);
  EXPECT_TRUE(player->getClimaxSceneConfig(2, 5, text1, n1, text2, n2));
  EXPECT_EQ(std::string(text1.get_utf8()), "Vela Orn");
  EXPECT_EQ(n1, 3);
  EXPECT_EQ(std::string(text2.get_utf8()), "");
  EXPECT_EQ(n2, 0);
}

// Five pieces at different positions, since position is what a stored level is matched by. The
// levels include 0 and -1 to cover a piece at its lowest level and an item that is not stored.
dtSceneries TwoFurnituresAndItems() {
  dtSceneries scenery;
  for (auto f : {std::vector<int>{100, 200, 1}, std::vector<int>{300, 200, 2}, std::vector<int>{500, 100, 0}}) {
    dtSceneriesFurnitures furniture;
    furniture.x = f[0];
    furniture.y = f[1];
    furniture.level = f[2];
    scenery.furnitures.push_back(furniture);
  }
  for (auto i : {std::vector<int>{60, 500, -1}, std::vector<int>{80, 40, 1}}) {
    dtSceneriesItems item;
    item.x = i[0];
    item.y = i[1];
    item.level = i[2];
    scenery.items.push_back(item);
  }
  return scenery;
}

// Furnitures first, then items, each in scenery order, which is the order of the levels in the
// tables below.
std::vector<int> Levels(const dtSceneries& scenery) {
  std::vector<int> out;
  for (const auto& f : scenery.furnitures) out.push_back(f.level);
  for (const auto& i : scenery.items) out.push_back(i.level);
  return out;
}

TEST_F(PlayerProfileTest, TheStudioIsStoredByPositionAndAppliedToACopy) {
  dtSceneries scenery = TwoFurnituresAndItems();
  scenery.furnitures.pop_back();
  player->setScenery(0, 3, scenery);
  EXPECT_EQ(StoredText("SETTING_LEVEL_0_3"), "100;200;1;300;200;2;");
  EXPECT_EQ(StoredText("SETTING_LEVEL_ITEM_0_3"), "80;40;1;") << "an item of level -1 is not stored";

  const dtSceneries base = TwoFurnituresAndItems();
  // Each stored triple is x, y, level, and its order in the text does not matter: the third row
  // lists the second furniture first. The fifth row can't tell a missing level from an ignored
  // triple, because that furniture is at 0 already. The last row can: "80;40" takes the second
  // item from 1 to 0.
  const struct {
    const char* furnitures;
    const char* items;
    std::vector<int> levels;  // three furnitures, then two items
  } cases[] = {
      {"", "", {1, 2, 0, -1, 1}},                            // nothing stored changes nothing
      {"500;100;3;", "60;500;2;", {1, 2, 3, 2, 1}},
      {"300;200;0;100;200;2;", "", {2, 0, 0, -1, 1}},
      {"300;201;5;", "", {1, 2, 0, -1, 1}},                  // positions match exactly
      {"500;100;", "", {1, 2, 0, -1, 1}},                    // a missing level reads 0
      {"500;100;4", "80;40", {1, 2, 4, -1, 0}},              // last fields without ";"
  };
  for (const auto& row : cases) {
    settings->setCurrentUserString("SETTING_LEVEL_1_1", row.furnitures);
    settings->setCurrentUserString("SETTING_LEVEL_ITEM_1_1", row.items);
    EXPECT_EQ(Levels(player->getScenery(1, 1, base)), row.levels) << row.furnitures << " | " << row.items;
  }
  EXPECT_EQ(Levels(base), (std::vector<int>{1, 2, 0, -1, 1})) << "the given scenery is unchanged";
}

// An item's record is the step of its upgrade chain at its level, so the
// stored level brings the record of that step.
TEST_F(PlayerProfileTest, AStoredItemLevelTakesThatStepOfTheUpgradeChain) {
  // A chain of two steps under one parent: level 1 is the record drawn as maker_1, level 2 the one
  // drawn as maker_2. The scenery places the item at level 1.
  AddData("studio.xml",
          "<items><item name=\"maker\" type=\"MakerFood\" upgrade=\"yes\" gpx=\"maker_1\"/>"
          "<item name=\"maker_2\" type=\"MakerFood\" upgrade=\"yes\" gpx=\"maker_2\"/></items>"
          "<items_upgrades><item parentitem=\"maker\" level=\"1\" name=\"maker\" cost=\"0\"/>"
          "<item parentitem=\"maker\" level=\"2\" name=\"maker_2\" cost=\"600\"/></items_upgrades>"
          "<scenery name=\"s\"><item name=\"maker\" x=\"60\" y=\"500\" level=\"1\" startlevel=\"0\"/>"
          "</scenery>");
  game->loadLevelSettings("studio.xml", false);
  // A reference into the game's own location data, so the location must not be loaded again while
  // it is in use. The player's getScenery returns separate copies.
  const dtSceneries& scenery = game->getLocationData()->scenery;
  ASSERT_EQ(scenery.items.size(), 1u);
  ASSERT_TRUE(scenery.items[0].item);
  EXPECT_EQ(std::string(scenery.items[0].item->gpx.get_utf8()), "maker_1");

  // Positions as the location holds them once read.
  const std::string at = std::to_string(scenery.items[0].x) + ";" + std::to_string(scenery.items[0].y) + ";";
  settings->setCurrentUserString("SETTING_LEVEL_ITEM_0_2", (at + "2;").c_str());
  const dtSceneries upgraded = player->getScenery(0, 2, scenery);
  ASSERT_TRUE(upgraded.items[0].item);
  EXPECT_EQ(upgraded.items[0].level, 2);
  EXPECT_EQ(std::string(upgraded.items[0].item->gpx.get_utf8()), "maker_2");

  // The chain ends at level 2, so level 7 has no record. The item must then point to the very same
  // record as before, not to an empty one.
  settings->setCurrentUserString("SETTING_LEVEL_ITEM_0_2", (at + "7;").c_str());
  const dtSceneries unknown = player->getScenery(0, 2, scenery);
  EXPECT_EQ(unknown.items[0].item, scenery.items[0].item) << "a level the chain lacks keeps the record it had";
}

TEST_F(PlayerProfileTest, ValuesArePerProfileAndTheTrophiesWonOutliveASwitch) {
  player->setMaxLevel(1, 4);
  player->setActorForRol(0, 3);
  player->setTrophieEndGame();
  player->setScenery(0, 0, TwoFurnituresAndItems());

  settings->createNewUser("Bo");
  EXPECT_EQ(player->getMaxLocation(), 0);
  EXPECT_EQ(player->getMaxLevel(), 0);
  EXPECT_EQ(player->getActorFromRol(0), -1);
  EXPECT_FALSE(player->getTrophieEndGame());
  // The second profile has not earned this trophy, so it is appended again although the player's
  // list already holds an 11 from the first profile.
  player->setTrophieEndGame();
  EXPECT_EQ(Won(), (std::vector<int32_t>{11, 11})) << "each profile earns it once; the list is not cleared";
  player->setActorForRol(0, 1);

  settings->setCurrentUser(0);
  EXPECT_EQ(player->getMaxLocation(), 1);
  EXPECT_EQ(player->getMaxLevel(), 4);
  EXPECT_EQ(player->getActorFromRol(0), 3);
  EXPECT_EQ(StoredText("SETTING_LEVEL_0_0"), "100;200;1;300;200;2;500;100;0;");
  // Reads profile 1 by index while profile 0 is current: the 1 written for the other profile must
  // be intact beside the 3 kept here.
  EXPECT_EQ(settings->getUserInt(1, "SETTING_ACTOR_ROL_0", -1), 1);
}

}  // namespace
