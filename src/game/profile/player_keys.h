#pragma once
// The names of the per-user values the player profile keeps, and how a key
// is made from a name and its indices (decimal, in order, joined by "_").
// The high-score screen reads "SETTING_HIGHSCORE_LEVEL" keys of every
// profile with the same rule.

#include "razu5/application/swt_string.h"

namespace player_keys {

inline swtString Key(const char* name) { return swtString(name); }
inline swtString Key(const char* name, int a) { return swtString::getFormatted("%s_%i", name, a); }
inline swtString Key(const char* name, int a, int b) { return swtString::getFormatted("%s_%i_%i", name, a, b); }
inline swtString Key(const char* name, int a, int b, int c) {
  return swtString::getFormatted("%s_%i_%i_%i", name, a, b, c);
}
// Bonus levels bought end with a further "_".
inline swtString BonusLevelKey(int index) { return swtString::getFormatted("SETTING_BONUSLEVEL_%i_", index); }

// The range the store and the trophies look over.
const int kLocations = 5;
const int kLevelsPerLocation = 10;
const int kJudges = 5;
const int kBonusLevelsPerLocation = 2;
const int kBonusLevelsBought = 10;
const int kSpecialFeatures = 10;

}  // namespace player_keys
