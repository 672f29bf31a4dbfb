// The trophies, the bonus store's opening and the fifteen purchases.
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/profile/player_keys.h"

using player_keys::Key;

namespace {

// The trophies won and not yet announced, one bit per trophy id.
const char kUnannounced[] = "SETTING_TROPHIES_UNANNOUNCED";
const int kAllTrophies = (1 << clsPlayer::TROPHIE_COUNT) - 1;

}  // namespace

void clsPlayer::addTrophieWon(int id) {
  trophiesWon.push_back(id);
  if (id >= 0 && id < TROPHIE_COUNT) writeInt(Key(kUnannounced), readInt(Key(kUnannounced)) | (1 << id));
}

int clsPlayer::getTrophieToAnnounce() {
  // Bits no trophy has (a damaged value) are not read.
  const int unannounced = readInt(Key(kUnannounced)) & kAllTrophies;
  for (int id = 0; id < TROPHIE_COUNT; ++id) {
    if (unannounced & (1 << id)) return id;
  }
  return -1;
}

void clsPlayer::setTrophieAnnounced(int id) {
  if (id < 0 || id >= TROPHIE_COUNT) return;
  const int unannounced = readInt(Key(kUnannounced));
  if (unannounced & (1 << id)) writeInt(Key(kUnannounced), (unannounced & kAllTrophies) & ~(1 << id));
}

void clsPlayer::earnOnce(const char* key, int id) {
  if (readBool(Key(key))) return;
  writeBool(Key(key), true);
  addTrophieWon(id);
}

void clsPlayer::countTowards(const char* key, int threshold, int id) {
  const int count = readCount(Key(key)) + 1;
  writeInt(Key(key), count);
  if (count == threshold) addTrophieWon(id);
}

int clsPlayer::getTrophieExpertCount() { return readInt(Key("SETTING_TROPHIE_EXPERT")); }

void clsPlayer::setTrophieExpertCount(int count) {
  if (getTrophieExpertCount() / 10 < count / 10) addTrophieWon(TROPHIE_EXPERT_FIRST + count / 10 - 1);
  writeInt(Key("SETTING_TROPHIE_EXPERT"), count);
}

bool clsPlayer::getTrophieClearFirstLevel() { return readBool(Key("SETTING_TROPHIE_CLEAN_FIRST_LEVEL")); }

void clsPlayer::setTrophieClearFirstLevel() { earnOnce("SETTING_TROPHIE_CLEAN_FIRST_LEVEL", TROPHIE_CLEAR_FIRST_LEVEL); }

int clsPlayer::getTrophieShootScene() { return readCount(Key("SETTING_TROPHIE_SHOOTING_SCENES")); }

void clsPlayer::addTrophieShootScene() { countTowards("SETTING_TROPHIE_SHOOTING_SCENES", 100, TROPHIE_SHOOT_SCENES); }

int clsPlayer::getTrophiePlaceProp() { return readCount(Key("SETTING_TROPHIE_PLACING_PROPS")); }

void clsPlayer::addTrophiePlaceProp() { countTowards("SETTING_TROPHIE_PLACING_PROPS", 200, TROPHIE_PLACE_PROPS); }

int clsPlayer::getTrophieMakeupHairMinigame() { return readCount(Key("SETTING_TROPHIE_MAKEUP_HAIR")); }

void clsPlayer::addTrophieMakeupHairMinigame() {
  countTowards("SETTING_TROPHIE_MAKEUP_HAIR", 100, TROPHIE_MAKEUP_HAIR_MINIGAMES);
}

bool clsPlayer::getTrophieUpgradeStudio() { return readBool(Key("SETTING_TROPHIE_UPGRADE_STUDIO")); }

void clsPlayer::setTrophieUpgradeStudio() { earnOnce("SETTING_TROPHIE_UPGRADE_STUDIO", TROPHIE_UPGRADE_STUDIO); }

bool clsPlayer::getTrophieEndGame() { return readBool(Key("SETTING_TROPHIE_END_GAME")); }

void clsPlayer::setTrophieEndGame() { earnOnce("SETTING_TROPHIE_END_GAME", TROPHIE_END_GAME); }

bool clsPlayer::getTrophie30KinSeasonFinale() { return readBool(Key("SETTING_TROPHIE_30K_SEASONFINALE")); }

void clsPlayer::setTrophie30KinSeasonFinale() {
  earnOnce("SETTING_TROPHIE_30K_SEASONFINALE", TROPHIE_30K_SEASON_FINALE);
}

bool clsPlayer::isBonusShopEnable() {
  if (readBool(Key("SETTING_BONUSSHOP_ENABLE"))) return true;
  int votes = 0;
  for (int location = 0; location < player_keys::kLocations; ++location) {
    for (int level = 0; level < player_keys::kLevelsPerLocation; ++level) {
      for (int judge = 0; judge < player_keys::kJudges; ++judge) votes += getJudgeVote(location, level, judge) ? 1 : 0;
    }
  }
  if (votes < 10) return false;
  writeBool(Key("SETTING_BONUSSHOP_ENABLE"), true);
  addTrophieWon(BONUS_SHOP_OPENED);
  return true;
}

bool clsPlayer::getTrophieBuy15Features() {
  if (readBool(Key("SETTING_TROPHIE_BUY15_FEATURES"))) return true;
  int bought = 0;
  for (int i = 0; i < player_keys::kBonusLevelsBought; ++i) bought += getBonusLevel(i) ? 1 : 0;
  for (int i = 0; i < player_keys::kSpecialFeatures; ++i) {
    if (getSpecialFeature(i) == 0) continue;
    if (++bought == 15) {
      writeBool(Key("SETTING_TROPHIE_BUY15_FEATURES"), true);
      addTrophieWon(TROPHIE_BUY15_FEATURES);
      return true;
    }
  }
  return false;
}

bool clsPlayer::getTrophieFinishAllBonusLevels() {
  for (int location = 0; location < player_keys::kLocations; ++location) {
    for (int bonus = 0; bonus < player_keys::kBonusLevelsPerLocation; ++bonus) {
      const dtBonusLevelGoal* goal = game ? game->getDataBonusLevelGoal(location, bonus) : nullptr;
      if (!goal || getHighScoreLocationBonusLevel(location, bonus) < goal->goal) return false;
    }
  }
  if (!readBool(Key("SETTING_TROPHIE_BONUSLEVEL_FINISH"))) addTrophieWon(TROPHIE_FINISH_ALL_BONUS_LEVELS);
  writeBool(Key("SETTING_TROPHIE_BONUSLEVEL_FINISH"), true);
  return true;
}
