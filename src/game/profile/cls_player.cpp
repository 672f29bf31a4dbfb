/*
 * Reads and writes one player's progress as single values in the current user's settings, each
 * under a key built by player_keys. Nothing is cached here: a getter goes to the settings each
 * time, so a setter's value is what the next read starts from. The getters and setters go through
 * a few storage helpers, which cope with missing settings. Scores, counts and the furthest level
 * are limited when they are read, not when they are written; flags, upgrades and castings are not
 * limited.
 */
#include "game/profile/cls_player.h"

#include <algorithm>
#include <set>
#include <string>

#include "game/profile/player_keys.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "zv/diagnostic.h"
#include "zv/str.h"

using player_keys::Key;

namespace {

// The sound ranges of the numbers the game adds up or counts on. A level's
// score lies far inside the first (the best reach about 7,000, and
// penalties can take one below zero), which keeps every sum over the
// levels of the game in the range of int. A store spends at most what the
// earlier levels of its location earned. The judges give one vote each
// per level. Counters only go up, by one.
constexpr int kMostScore = 10000000;
// Has to fit in an int: with scores up to 10,000,000 that allows 214 levels per location.
constexpr int kMostStoreSpending = player_keys::kLevelsPerLocation * kMostScore;
constexpr int kMostJudgeVotes = player_keys::kLocations * player_keys::kLevelsPerLocation * player_keys::kJudges;
// Far enough below the int maximum that adding one to a count at the limit cannot overflow.
constexpr int kMostCount = 1000000000;

// Whether this damaged value of the key has been said already: a screen
// may read it every frame.
bool FirstTimeTold(const swtString& key, int value) {
  // Lives for the whole run and is shared by all players. An entry joins key and value, so a key
  // that later holds another wrong value is told again; insert's `second` is true only for a new
  // entry.
  static std::set<std::string> told;
  return told.insert(std::string(key.get_utf8()) + "=" + std::to_string(value)).second;
}

}  // namespace

// For numbers that only count up: a stored -3 is read as 0.
int clsPlayer::readCount(const swtString& key) { return readInRange(key, 0, kMostCount); }

// Before the application exists the profile is made without settings, and the constructor below
// accepts that.
clsPlayer::clsPlayer(gmSpindrell* game)
    : clsPlayer(game, swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr) {}

// Null settings are allowed: reads then give their defaults and writes are dropped. Inside the
// body `settings` is the parameter, which hides the member of the same name.
clsPlayer::clsPlayer(gmSpindrell* game, swtSettings* settings) : game(game), settings(settings) {
  if (settings) settings->setSoundCurrentUser();
}

clsPlayer::~clsPlayer() = default;

// ---- Storage

int clsPlayer::readInt(const swtString& key, int def) { return settings ? settings->getCurrentUserInt(key, def) : def; }

// Stores the value as given. Limits are applied by the getters that use readInRange.
void clsPlayer::writeInt(const swtString& key, int value) {
  if (settings) settings->setCurrentUserInt(key, value);
}

// Returns the nearest value in the range and leaves the stored one as it is, so the warning can
// come again in the next run. `least` must not exceed `most`, as std::clamp requires.
int clsPlayer::readInRange(const swtString& key, int least, int most) {
  const int stored = readInt(key);
  const int held = std::clamp(stored, least, most);
  // The comparison comes first so that a sound value, the usual case, never builds a string or
  // touches the set.
  if (held != stored && FirstTimeTold(key, stored)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("player profile: \"%s\" holds %i, outside %i to %i; %i is used",
                                                 key.get_utf8(), stored, least, most, held));
  }
  return held;
}

// Only a stored 1 is true; any other number, such as 2 or -1, reads as false.
bool clsPlayer::readBool(const swtString& key) { return readInt(key) == 1; }

void clsPlayer::writeBool(const swtString& key, bool value) { writeInt(key, value ? 1 : 0); }

// Gives an empty string when there are no settings.
swtString clsPlayer::readString(const swtString& key) {
  return settings ? settings->getCurrentUserString(key, swtString()) : swtString();
}

void clsPlayer::writeString(const swtString& key, const swtString& value) {
  if (settings) settings->setCurrentUserString(key, value);
}

// ---- Furthest level

// Past the last studio once the story is over.
int clsPlayer::getMaxLocation() { return readInRange(Key("SETTING_MAX_LOCATION"), 0, player_keys::kLocations); }

// Counts from 0, so the last level is kLevelsPerLocation - 1. The location may go one past its
// last index, the level may not.
int clsPlayer::getMaxLevel() {
  return readInRange(Key("SETTING_MAX_LEVEL"), 0, player_keys::kLevelsPerLocation - 1);
}

// Moves the furthest point forward only, so replaying an earlier level cannot take progress away.
void clsPlayer::setMaxLevel(int location, int level) {
  int storedLocation = getMaxLocation();
  int storedLevel = getMaxLevel();
  // Location counts before level. With location 2, level 5 stored, (3, 0) replaces it although its
  // level is lower, while (2, 4) and (1, 9) do not.
  if (location > storedLocation || (location == storedLocation && level > storedLevel)) {
    storedLocation = location;
    storedLevel = level;
  }
  // Both are written even when nothing moved forward. As they were read through their limits, a
  // stored value out of range is replaced by the limited one here.
  writeInt(Key("SETTING_MAX_LOCATION"), storedLocation);
  writeInt(Key("SETTING_MAX_LEVEL"), storedLevel);
}

bool clsPlayer::getUnlockNextLevel() { return readBool(Key("SETTING_UNLOCK_NEXT_LEVEL")); }

void clsPlayer::setUnlockNextLevel(bool unlock) { writeBool(Key("SETTING_UNLOCK_NEXT_LEVEL"), unlock); }

// ---- Scores

int clsPlayer::getHighScoreLocationLevel(int location, int level) {
  return readInRange(Key("SETTING_HIGHSCORE_LEVEL", location, level), -kMostScore, kMostScore);
}

int clsPlayer::getLastScoreLocationLevel(int location, int level) {
  return readInRange(Key("SETTING_LASTSCORE_LEVEL", location, level), -kMostScore, kMostScore);
}

// The last score is replaced every time, the high score only by a strictly better one: with a best
// of 5000, a score of 4200 becomes the last score and the best stays 5000.
void clsPlayer::setScoreLocationLevel(int location, int level, int score) {
  writeInt(Key("SETTING_LASTSCORE_LEVEL", location, level), score);
  if (score > getHighScoreLocationLevel(location, level)) {
    writeInt(Key("SETTING_HIGHSCORE_LEVEL", location, level), score);
  }
}

int clsPlayer::getHighScoreLocationBonusLevel(int location, int bonus) {
  return readInRange(Key("SETTING_HIGHSCORE_BONUSLEVEL", location, bonus), -kMostScore, kMostScore);
}

// Follows the rule of setScoreLocationLevel under keys of its own, so bonus 0 and level 0 of a
// location do not overwrite each other.
void clsPlayer::setScoreLocationBonusLevel(int location, int bonus, int score) {
  writeInt(Key("SETTING_LASTSCORE_BONUSLEVEL", location, bonus), score);
  if (score > getHighScoreLocationBonusLevel(location, bonus)) {
    writeInt(Key("SETTING_HIGHSCORE_BONUSLEVEL", location, bonus), score);
  }
}

// ---- Judges and the store

bool clsPlayer::getJudgeVote(int location, int level, int judge) {
  // The spelling of the key is part of the saved profile. It must match the one in setJudgeVote,
  // and changing both would lose the votes already stored.
  return readBool(Key("SETTING_JUGDEVOTE", location, level, judge));
}

void clsPlayer::setJudgeVote(int location, int level, int judge, bool vote) {
  writeBool(Key("SETTING_JUGDEVOTE", location, level, judge), vote);
}

// Spending is limited by the number of votes the whole game can give, one per judge and level.
int clsPlayer::getJudgeMoneySpend() { return readInRange(Key("SETTING_JUDGES_SPEND"), 0, kMostJudgeVotes); }

// Adds to the running total, unlike setMoneySpendStore, which replaces its amount: 4 spent plus 3
// stores 7. The sum starts from the limited total, not from the raw stored number.
void clsPlayer::addJudgeMoneySpend(int amount) { writeInt(Key("SETTING_JUDGES_SPEND"), getJudgeMoneySpend() + amount); }

bool clsPlayer::getBonusLevel(int index) { return readBool(player_keys::BonusLevelKey(index)); }

// Goes one way: it can only set the flag, and there is no argument to clear it.
void clsPlayer::setBonusLevel(int index) { writeBool(player_keys::BonusLevelKey(index), true); }

// Returned as stored, with no limits, so a caller that uses it as an index has to check it.
int clsPlayer::getSpecialFeature(int index) { return readInt(Key("SETTING_SPECIALFEATURE", index)); }

void clsPlayer::setSpecialFeature(int index, int value) { writeInt(Key("SETTING_SPECIALFEATURE", index), value); }

int clsPlayer::getNumPurchasedItems() { return readCount(Key("SETTING_SHOP_NUM_PURCHASED_ITEMS")); }

// Stores the new total, not an increase; the caller does the adding.
void clsPlayer::setNumPurchasedItems(int count) { writeInt(Key("SETTING_SHOP_NUM_PURCHASED_ITEMS"), count); }

int clsPlayer::getMoneySpendStore(int location, int level) {
  return readInRange(Key("SETTING_MONEY_SPEND_STORE", location, level), 0, kMostStoreSpending);
}

// Replaces the amount for this location and level. A caller that spends in several steps has to
// pass the sum.
void clsPlayer::setMoneySpendStore(int location, int level, int money) {
  writeInt(Key("SETTING_MONEY_SPEND_STORE", location, level), money);
}

// ---- Screens shown

bool clsPlayer::getBannerLocation(int location) { return readBool(Key("SETTING_SHOW_BANER", location)); }

// Marks the banner of this location as shown; like setShowComic it takes no value and cannot clear
// the flag.
void clsPlayer::setBannerLocation(int location) { writeBool(Key("SETTING_SHOW_BANER", location), true); }

bool clsPlayer::getShowComic(int location) { return readBool(Key("SETTING_SHOW_COMIC", location)); }

void clsPlayer::setShowComic(int location) { writeBool(Key("SETTING_SHOW_COMIC", location), true); }

int clsPlayer::getStoryComicOwed() { return readInt(Key("SETTING_STORY_COMIC_OWED")); }

// Compares first, so repeating the same value costs a read and no write.
void clsPlayer::setStoryComicOwed(int comic) {
  if (getStoryComicOwed() != comic) writeInt(Key("SETTING_STORY_COMIC_OWED"), comic);
}

// ---- Casting

int clsPlayer::getActorFromRol(int role) { return readInt(Key("SETTING_ACTOR_ROL", role), -1); }

// A role holds one actor, so a second call for it replaces the first. A role never cast reads as
// -1, which keeps it apart from actor 0.
void clsPlayer::setActorForRol(int role, int actor) { writeInt(Key("SETTING_ACTOR_ROL", role), actor); }

// ---- The characters' upgrades per level

int clsPlayer::getDorovLevel(int location, int level) { return readInt(Key("SETTING_DOROV", location, level)); }

// The upgrades here and below are stored per location and level: a value set for one level does
// not carry over to the next, and the caller has to write it there too. They are read back without
// limits.
void clsPlayer::setDorovLevel(int location, int level, int value) {
  writeInt(Key("SETTING_DOROV", location, level), value);
}

int clsPlayer::getWriterLevel(int location, int level) { return readInt(Key("SETTING_WRITER", location, level)); }

void clsPlayer::setWriterLevel(int location, int level, int value) {
  writeInt(Key("SETTING_WRITER", location, level), value);
}

int clsPlayer::getHungrymanLevel(int location, int level) {
  return readInt(Key("SETTING_HUNGRYMAN", location, level));
}

void clsPlayer::setHungrymanLevel(int location, int level, int value) {
  writeInt(Key("SETTING_HUNGRYMAN", location, level), value);
}

// The key says AUNTETHEL where the method says AuntDodir. Saved profiles hold the key, so it must
// stay the same here and in the setter.
int clsPlayer::getAuntDodirLevel(int location, int level) {
  return readInt(Key("SETTING_AUNTETHEL", location, level));
}

void clsPlayer::setAuntDodirLevel(int location, int level, int value) {
  writeInt(Key("SETTING_AUNTETHEL", location, level), value);
}

int clsPlayer::getHelperCleanerLevel(int location, int level) {
  return readInt(Key("SETTING_HELPERCLEANER", location, level));
}

void clsPlayer::setHelperCleanerLevel(int location, int level, int value) {
  writeInt(Key("SETTING_HELPERCLEANER", location, level), value);
}

// ---- Tutorials shown

bool clsPlayer::getTutorialMinigame() { return readBool(Key("SETTING_TUTORIAL_MINIGAME")); }
// The five flags from here to setTutorialGarbage are the ones startTutorialLesson tests and sets
// through member pointers, so their getters and setters must keep matching signatures. Passing
// false lets a lesson be shown again.
void clsPlayer::setTutorialMinigame(bool shown) { writeBool(Key("SETTING_TUTORIAL_MINIGAME"), shown); }
bool clsPlayer::getTutorialOnion() { return readBool(Key("SETTING_TUTORIAL_ONION")); }
void clsPlayer::setTutorialOnion(bool shown) { writeBool(Key("SETTING_TUTORIAL_ONION"), shown); }
bool clsPlayer::getTutorialHalfHeart() { return readBool(Key("SETTING_TUTORIAL_HALFHEART")); }
void clsPlayer::setTutorialHalfHeart(bool shown) { writeBool(Key("SETTING_TUTORIAL_HALFHEART"), shown); }
bool clsPlayer::getTutorialHandsFull() { return readBool(Key("SETTING_TUTORIAL_HANDSFULL")); }
void clsPlayer::setTutorialHandsFull(bool shown) { writeBool(Key("SETTING_TUTORIAL_HANDSFULL"), shown); }
bool clsPlayer::getTutorialGarbage() { return readBool(Key("SETTING_TUTORIAL_GARBAGE")); }
void clsPlayer::setTutorialGarbage(bool shown) { writeBool(Key("SETTING_TUTORIAL_GARBAGE"), shown); }
// From here on each mini-game window has a flag of its own, separate from
// SETTING_TUTORIAL_MINIGAME and not used by startTutorialLesson.
bool clsPlayer::getMinigameWardrobe() { return readBool(Key("SETTING_TUTORIAL_WARDROBE")); }
void clsPlayer::setMinigameWardrobe(bool shown) { writeBool(Key("SETTING_TUTORIAL_WARDROBE"), shown); }
bool clsPlayer::getMinigameFemaleMakeup() { return readBool(Key("SETTING_TUTORIAL_FEMALE_MAKEUP")); }
void clsPlayer::setMinigameFemaleMakeup(bool shown) { writeBool(Key("SETTING_TUTORIAL_FEMALE_MAKEUP"), shown); }
// Female and male hair are remembered apart, so setting one leaves the other as it was.
bool clsPlayer::getMinigameFemaleHair() { return readBool(Key("SETTING_TUTORIAL_FEMALE_HAIR")); }
void clsPlayer::setMinigameFemaleHair(bool shown) { writeBool(Key("SETTING_TUTORIAL_FEMALE_HAIR"), shown); }
bool clsPlayer::getMinigameMaleHair() { return readBool(Key("SETTING_TUTORIAL_MALE_HAIR")); }
void clsPlayer::setMinigameMaleHair(bool shown) { writeBool(Key("SETTING_TUTORIAL_MALE_HAIR"), shown); }
