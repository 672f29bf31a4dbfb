#pragma once
// Folder game/profile: the player's profile.
// One player's progress, as the game sees it: the furthest level reached,
// scores, judges' votes, bonus levels and special features bought, the cast
// of the roles, the climax-scene choices, the studio's upgrades after each
// level, the tutorials already shown and the trophies. Nothing is kept
// here: every value is a per-user value of the framework's settings (the
// current profile), written and committed at once; this class owns the key
// names and what each value means. Only the list of trophies won since the
// object was made is kept in memory; switching profiles changes what every
// getter reads but keeps that list. A level in progress is never saved.
// The numbers the game adds up or counts on (scores, the stores' and the
// judges' spending, counters, the furthest level) read within their sound
// ranges whatever a damaged save holds.
// Main thread only.

#include <cstdint>
#include <vector>

#include "game/data/dt_location_records.h"
#include "razu5/application/swt_string.h"

class gmSpindrell;
class swtSettings;

class clsPlayer {
 public:
  // The trophy ids appended to the trophies won.
  enum eTrophies {
    TROPHIE_EXPERT_FIRST = 0,  // 0 to 4: 10, 20, ... 50 levels at expert score
    TROPHIE_CLEAR_FIRST_LEVEL = 5,
    TROPHIE_SHOOT_SCENES = 6,
    TROPHIE_PLACE_PROPS = 7,
    TROPHIE_FINISH_ALL_BONUS_LEVELS = 8,
    TROPHIE_MAKEUP_HAIR_MINIGAMES = 9,
    TROPHIE_UPGRADE_STUDIO = 10,
    TROPHIE_END_GAME = 11,
    TROPHIE_BUY15_FEATURES = 12,
    TROPHIE_30K_SEASON_FINALE = 13,
    TROPHIE_COUNT = 14,
    // Not a trophy: the bonus store opened.
    BONUS_SHOP_OPENED = 999,
  };

  // Takes the application object's settings and has them apply the current
  // profile's sound settings. The game is used to find the bonus-level
  // goals. Without an application object every value reads as its default
  // and nothing is stored.
  explicit clsPlayer(gmSpindrell* game);
  // The same on the given settings (null: nothing is stored).
  clsPlayer(gmSpindrell* game, swtSettings* settings);
  virtual ~clsPlayer();
  clsPlayer(const clsPlayer&) = delete;
  clsPlayer& operator=(const clsPlayer&) = delete;

  // ---- Furthest level: the pair (location, level) only moves forwards.
  int getMaxLocation();
  int getMaxLevel();
  void setMaxLevel(int location, int level);
  bool getUnlockNextLevel();
  void setUnlockNextLevel(bool unlock);

  // ---- Scores: the last one always, the best one when beaten.
  int getHighScoreLocationLevel(int location, int level);
  int getLastScoreLocationLevel(int location, int level);
  void setScoreLocationLevel(int location, int level, int score);
  int getHighScoreLocationBonusLevel(int location, int bonus);
  void setScoreLocationBonusLevel(int location, int bonus, int score);

  // ---- Judges and the bonus store
  bool getJudgeVote(int location, int level, int judge);
  void setJudgeVote(int location, int level, int judge, bool vote);
  int getJudgeMoneySpend();
  void addJudgeMoneySpend(int amount);
  // Open for good once ten or more votes have been given (the opening
  // appends BONUS_SHOP_OPENED).
  bool isBonusShopEnable();
  bool getBonusLevel(int index);
  void setBonusLevel(int index);
  // 0 not bought, 1 bought and on, 2 bought and switched off.
  int getSpecialFeature(int index);
  void setSpecialFeature(int index, int value);
  int getNumPurchasedItems();
  void setNumPurchasedItems(int count);
  int getMoneySpendStore(int location, int level);
  void setMoneySpendStore(int location, int level, int money);

  // ---- Screens shown
  bool getBannerLocation(int location);
  void setBannerLocation(int location);
  // The location's opening comic has been shown (or skipped).
  bool getShowComic(int location);
  void setShowComic(int location);
  // The comic that closes a studio (or the story) after the win that
  // reached it, owed from that win until it has been read to its end, in
  // this run or a later one; 0 when none is owed. A damaged value owes
  // nothing.
  int getStoryComicOwed();
  void setStoryComicOwed(int comic);

  // ---- Casting: -1 for a role nobody was cast for.
  int getActorFromRol(int role);
  void setActorForRol(int role, int actor);

  // ---- Climax scenes. The getters answer false, with texts empty and
  // numbers -1, when nothing is stored; a short text gives 0 for the
  // numbers it lacks.
  void setClimaxSceneConfig(int location, int level, swtString text1, int number1, swtString text2, int number2);
  bool getClimaxSceneConfig(int location, int level, swtString& text1, int& number1, swtString& text2,
                            int& number2);
  void setClimaxScene(int location, int level, int a, int b, int c, int d);
  bool getClimaxScene(int location, int level, int& a, int& b, int& c, int& d);

  // ---- The studio after a level. Furnitures and items are known by their
  // position: the stored upgrade level goes to every placement at exactly
  // that x and y; placements not mentioned keep theirs. Items without an
  // upgrade level (-1) are not stored.
  void setScenery(int location, int level, const dtSceneries& scenery);
  dtSceneries getScenery(int location, int level, const dtSceneries& scenery);
  // Whether a studio is kept for that level.
  bool hasScenery(int location, int level);
  int getDorovLevel(int location, int level);
  void setDorovLevel(int location, int level, int value);
  int getWriterLevel(int location, int level);
  void setWriterLevel(int location, int level, int value);
  int getHungrymanLevel(int location, int level);
  void setHungrymanLevel(int location, int level, int value);
  int getAuntDodirLevel(int location, int level);
  void setAuntDodirLevel(int location, int level, int value);
  int getHelperCleanerLevel(int location, int level);
  void setHelperCleanerLevel(int location, int level, int value);

  // ---- Tutorials shown
  bool getTutorialMinigame();
  void setTutorialMinigame(bool shown);
  bool getTutorialOnion();
  void setTutorialOnion(bool shown);
  bool getTutorialHalfHeart();
  void setTutorialHalfHeart(bool shown);
  bool getTutorialHandsFull();
  void setTutorialHandsFull(bool shown);
  bool getTutorialGarbage();
  void setTutorialGarbage(bool shown);
  bool getMinigameWardrobe();
  void setMinigameWardrobe(bool shown);
  bool getMinigameFemaleMakeup();
  void setMinigameFemaleMakeup(bool shown);
  bool getMinigameFemaleHair();
  void setMinigameFemaleHair(bool shown);
  bool getMinigameMaleHair();
  void setMinigameMaleHair(bool shown);

  // ---- Trophies. Each is appended to the trophies won once, when earned,
  // and kept in the profile as not yet announced until the map's popup has
  // been continued past it, in this run or a later one.
  void addTrophieWon(int id);
  const std::vector<int32_t>& getTrophiesWon() const { return trophiesWon; }
  // The lowest trophy id won and not yet announced; -1 when none.
  int getTrophieToAnnounce();
  void setTrophieAnnounced(int id);
  int getTrophieExpertCount();
  // Appends one expert id when count enters a higher ten than the stored
  // count, however many tens it crosses.
  void setTrophieExpertCount(int count);
  bool getTrophieClearFirstLevel();
  void setTrophieClearFirstLevel();
  int getTrophieShootScene();
  void addTrophieShootScene();
  int getTrophiePlaceProp();
  void addTrophiePlaceProp();
  int getTrophieMakeupHairMinigame();
  void addTrophieMakeupHairMinigame();
  bool getTrophieUpgradeStudio();
  void setTrophieUpgradeStudio();
  bool getTrophieEndGame();
  void setTrophieEndGame();
  bool getTrophie30KinSeasonFinale();
  void setTrophie30KinSeasonFinale();
  // Earned when bonus levels and special features bought reach 15.
  bool getTrophieBuy15Features();
  // Earned when the best score of every bonus level (locations 0 to 4,
  // bonus levels 0 and 1) reaches its goal; a bonus level without a goal
  // record counts as not reached.
  bool getTrophieFinishAllBonusLevels();

 private:
  int readInt(const swtString& key, int def = 0);
  // A number the game adds up or counts on: a stored value outside its
  // sound range (a damaged save) reads as the nearest sound value, said in
  // one line the first time.
  int readInRange(const swtString& key, int least, int most);
  // A counter that only goes up: 0 to a billion.
  int readCount(const swtString& key);
  void writeInt(const swtString& key, int value);
  // True only for a stored 1.
  bool readBool(const swtString& key);
  void writeBool(const swtString& key, bool value);
  swtString readString(const swtString& key);
  void writeString(const swtString& key, const swtString& value);
  // Sets a trophy's flag and appends its id, unless the flag is already 1.
  void earnOnce(const char* key, int id);
  // Adds 1 to a counter and appends the id when it reaches the threshold.
  void countTowards(const char* key, int threshold, int id);

  gmSpindrell* game;
  swtSettings* settings;
  std::vector<int32_t> trophiesWon;
};
