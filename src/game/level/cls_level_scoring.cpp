// Scoring: every event that earns or costs points goes through
// selectScoreEvent, which books it into the game object's result block;
// the floating texts; and the values the score cards and the judges read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/base/cls_text.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/level_screen.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"

namespace {

// Events 0 to 5, 7 and 9 to 11 take the chain multiplier and play the chain sound in
// selectScoreEvent. 6, 8 and everything from 12 up do neither.
bool IsChained(int event) { return (event >= 0 && event <= 5) || event == 7 || (event >= 9 && event <= 11); }

// Null while no game is current, so each reader below must test it. The getters turn that into 0
// or false and the counters drop the event.
gmLevelResult* Result() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? &game->getLevelResult() : nullptr;
}

// Without an application there is no string table, and the key itself is shown instead.
swtString TableText(const char* key) {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getStringFromTable(swtString(key)) : swtString(key);
}

QL51::TColor Colour(int r, int g, int b) { return QL51::TColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// A sum of the result block kept in the range of int: the data holds an
// event's points far inside it, the sums of a long level need not stay so.
void Add(int32_t& sum, int64_t points) {
  // The addition is done in 64 bits and clamped before it is narrowed, so it cannot wrap:
  // 2147483000 plus 1000 gives INT32_MAX, not a negative sum.
  sum = int32_t(std::clamp<int64_t>(int64_t(sum) + points, INT32_MIN, INT32_MAX));
}

}  // namespace

// Returns 1 when the event was booked and 0 when there is no game or the event's record has an
// empty name. The chain and combo figures are updated before the record is looked up, so they
// change even when 0 is returned for the missing name.
int clsLevel::selectScoreEvent(eScoreEvents event, float factor, int value) {
  if (!mGame) return 0;
  gmLevelResult& r = mGame->getLevelResult();
  const int code = int(event);
  int m = 1;
  int c = -1;
  // For event 12 the factor carries the length of the colour combo. For other events c stays -1,
  // which keeps the second suffix off the text.
  if (code == 12) {
    c = int(factor);
    if (float(c) > float(r.maxColorCombo)) r.maxColorCombo = c;
  } else if (IsChained(code)) {
    m = heroineChainBonus(event);
  }
  if (m > r.maxChain) r.maxChain = m;
  // The count grows by one per chained event and is then raised to at least m - 1, the links a
  // chain of that length must already have had. From 0, a first event with m = 4 gives 1 and then
  // 3.
  if (m > 1) {
    ++r.chainCount;
    if (m - 1 > r.chainCount) r.chainCount = m - 1;
  }
  // A colour combo's length shows in its text; its points are the record's
  // own, not multiplied by the combo.
  mLastScoreEvent = mGame->getDataScoreEvent(event, code == 12 ? float(m) : float(m) * factor, value);
  if (m > 1) mLastScoreEvent.text += swtString::getFormatted(" x%i", m);
  if (c > 1) mLastScoreEvent.text += swtString::getFormatted(" x%i", c);
  // mLastScoreEvent has already been replaced here, so getLastScore and getLastScoreText answer 0
  // and an empty text after such an event.
  if (mLastScoreEvent.name.empty()) return 0;

  // Points are clipped before they are booked, so the category sums receive what the score really
  // gains or loses. With a score of 30, an event of -50 is booked as -30.
  int points = mLastScoreEvent.scoreValue;
  // The score never falls below 0, nor past the range of int.
  if (int64_t(r.score) + points < 0) points = -r.score;
  if (int64_t(r.score) + points > INT32_MAX) points = INT32_MAX - r.score;
  mLastScoreEvent.scoreValue = points;
  switch (code) {
    case 6:
      Add(r.scoreScenesShots, points);
      ++r.scenesShots;
      break;
    case 12:
      Add(r.scoreColorMatch, points);
      ++r.colorCombos;
      break;
    case 13:
      Add(r.scoreChaining, points);
      break;
    case 17:
      Add(r.scoreUnhappyActors, points);
      ++r.unhappyActors;
      break;
    case 24:
      Add(r.scoreScenesLost, points);
      ++r.scenesLost;
      break;
    // Events without a category of their own go to the extras. Codes above 26 leave before that
    // and change only the total score, plus the season finale sum in the climax scene.
    default:
      if (code >= 20 && code <= 22) ++r.minigamesWrong;
      if (code == 23) ++r.minigamesGood;
      if (code > 26) break;
      Add(r.scoreExtras, points);
      // The part of the points owed to the multiplier moves from the extras to chaining. For 100
      // points at m = 3, 100 / 3 = 33 stay in the extras and 67 move, so the two parts still add
      // up to 100. Losses are not split.
      if (m > 1 && points > 0) {
        const int share = points - points / m;
        Add(r.scoreExtras, -share);
        Add(r.scoreChaining, share);
      }
      break;
  }
  // This sum is kept beside the categories: the same points are already in the score, so adding it
  // to them would count those points twice.
  if (mCurrentSceneId == CLIMAX_SCENE_ID) Add(r.scoreSeasonFinale, points);
  r.score += points;
  // The flag makes the announcement happen once, even if the score later drops below the goal and
  // climbs over it again. One large event can pass both this goal and the expert goal in the same
  // call.
  if (!mGoalReached && r.score >= r.goal) {
    mGoalReached = true;
    addText(TGameUnit(400), TGameUnit(300), TableText("event_goal_reached"), TUnit(60));
    playSound(gmSpindrell::SOUND_GOAL_REACHED);
    if (clsLevelScreen* shown = screen()) shown->setExpertMode(r.expertGoal);
  }
  if (!mExpertReached && r.score >= r.expertGoal) {
    mExpertReached = true;
    addText(TGameUnit(400), TGameUnit(300), TableText("event_expert_reached"), TUnit(60));
    playSound(gmSpindrell::SOUND_EXPERT_GOAL);
    if (clsLevelScreen* shown = screen()) shown->setExpertMode(r.expertGoal);
  }
  updateHud();
  if (!mLastScoreEvent.sfx.empty()) mGame->processSoundScore(mLastScoreEvent.sfx, 0);
  // The chain sound comes from the record of event 13, read into a local copy so that
  // mLastScoreEvent keeps the event just booked. The first '$' is cut out of the name, and the
  // chain length goes along capped at 5. It also plays for a chained event with m = 1.
  if (IsChained(code)) {
    const dtScoreEvents chain = mGame->getDataScoreEvent(eScoreEvents(13), 1.0f, -1);
    std::string sound = chain.sfx.get_utf8();
    const size_t dollar = sound.find('$');
    if (dollar != std::string::npos) sound.erase(dollar, 1);
    if (!sound.empty()) mGame->processSoundScore(swtString(sound.c_str()), std::min(m, 5));
  }
  return 1;
}

int clsLevel::getLastScore() { return mLastScoreEvent.name.empty() ? 0 : mLastScoreEvent.score; }

swtString clsLevel::getLastScoreText() { return mLastScoreEvent.name.empty() ? swtString() : mLastScoreEvent.text; }

// Reads the score back from the result block, so it has to run after the points were added.
void clsLevel::updateHud() {
  clsLevelScreen* shown = screen();
  if (!shown) return;
  shown->updateEpisodieValue();
  shown->setScoreValue(getLevelScore());
}

// ---- Floating texts

namespace {

// Consecutive texts at one spot stack downwards instead of overlapping.
int StackedY(const std::vector<clsText*>& texts, int x, int y) {
  if (texts.empty()) return y;
  const clsText* last = texts.back();
  // Only the newest text is compared. There is no upper limit to the test: with the last text at
  // 300, a new one at 300 or at 100 in the same column both land at 360.
  if (std::abs(float(x) - last->getX()) <= float(TGameUnit(20)) && float(y) < last->getY() + float(TGameUnit(30))) {
    return int(last->getY()) + TGameUnit(60);
  }
  return y;
}

}  // namespace

void clsLevel::addText(int x, int y, swtString text, int size) {
  y = StackedY(mTexts, x, y);
  clsText* floating = new clsText(x, y, text, size, Colour(255, 245, 135), 3, Colour(244, 97, 32));
  floating->started = true;
  mTexts.push_back(floating);
}

// Puts up two texts, the signed number and its label below it. The stacking is worked out once,
// before either is added, so the label is not pushed away by its own number. The label becomes the
// newest text, and the next one stacks below it.
void clsLevel::addScoreText(int x, int y, int value, int valueSize, swtString text, int textSize) {
  if (value == 0 && text.empty()) return;
  y = StackedY(mTexts, x, y);
  const bool negative = value < 0;
  const QL51::TColor colour = negative ? Colour(255, 184, 184) : Colour(220, 254, 201);
  const QL51::TColor outline = negative ? Colour(156, 7, 0) : Colour(0, 102, 53);
  // The sign is written by hand and the number without it, so a gain shows its plus: 50 gives
  // "+50", -50 gives "-50", and 0 with a label gives "+0".
  const swtString points = swtString::getFormatted("%c%i", negative ? '-' : '+', std::abs(value));
  for (clsText* floating : {new clsText(x, y, points, valueSize, colour, TUnit(2), outline),
                            new clsText(x, y + valueSize / 2 + textSize / 2, text, textSize, colour, TUnit(2), outline)}) {
    floating->started = true;
    mTexts.push_back(floating);
  }
}

// ---- Counters

void clsLevel::addUnhappyCritic() {
  // This and the three counters below only count; getJudgeValue reads the figures by name.
  if (gmLevelResult* r = Result()) ++r->unhappyCritics;
}

void clsLevel::addScriptDeliveredCorrectly() {
  if (gmLevelResult* r = Result()) ++r->scriptsDeliveredCorrectly;
}

void clsLevel::addJuiceDelivered() {
  if (gmLevelResult* r = Result()) ++r->juiceDelivered;
}

void clsLevel::addUsedTrashCan() {
  if (gmLevelResult* r = Result()) ++r->usedTrashCans;
}

// ---- Getters of the result block

int clsLevel::getLevelScore() { return Result() ? Result()->score : 0; }
int clsLevel::getLevelScoreScenesShots() { return Result() ? Result()->scoreScenesShots : 0; }
int clsLevel::getLevelScoreScenesShotsCount() { return Result() ? Result()->scenesShots : 0; }
int clsLevel::getLevelScoreColorMatch() { return Result() ? Result()->scoreColorMatch : 0; }
// This is the length of the longest combo; the number of combos is what getJudgeValue returns for
// "ColorComboCount".
int clsLevel::getLevelScoreColorMatchCount() { return Result() ? Result()->maxColorCombo : 0; }
int clsLevel::getLevelScoreChaining() { return Result() ? Result()->scoreChaining : 0; }
int clsLevel::getLevelScoreExtras() { return Result() ? Result()->scoreExtras : 0; }
int clsLevel::getLevelScoreUnhappyActors() { return Result() ? Result()->scoreUnhappyActors : 0; }
int clsLevel::getLevelScoreUnhappyActorsCount() { return Result() ? Result()->unhappyActors : 0; }
int clsLevel::getLevelScoreScenesLost() { return Result() ? Result()->scoreScenesLost : 0; }
int clsLevel::getLevelScoreScenesLostCount() { return Result() ? Result()->scenesLost : 0; }
int clsLevel::getLevelScoreSeasonFinale() { return Result() ? Result()->scoreSeasonFinale : 0; }
bool clsLevel::getLevelSeasonFinaleEnable() { return Result() && Result()->seasonFinale; }
int clsLevel::getLevelGoal() { return Result() ? Result()->goal : 0; }
int clsLevel::getLevelExpert() { return Result() ? Result()->expertGoal : 0; }

dtLevel* clsLevel::getCurrentDataLevel() {
  // The record is found through the game's current levelIndex, not through anything stored in this
  // level.
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getLocationDataLevel(game->levelIndex) : nullptr;
}

int clsLevel::getHelpersCount() {
  const gmLevelResult* r = Result();
  return r ? int(r->helperCook) + int(r->helperHair) + int(r->helperMakeup) : 0;
}

// Translates the name in a judge's record into a figure of the result block. A missing game, a
// missing record and an unknown name all give 0, the same as a counter that never moved.
int clsLevel::getJudgeValue(int judgeId) {
  gmSpindrell* game = gmSpindrell::current();
  const dtJudgesGoals* judge = game ? game->getDataJudgeGoal(judgeId) : nullptr;
  if (!judge) return 0;
  const gmLevelResult& r = game->getLevelResult();
  const swtString& name = judge->name;
  if (name == "ChainCount") return r.chainCount;
  if (name == "MaxChain") return r.maxChain;
  if (name == "ColorComboCount") return r.colorCombos;
  if (name == "MaxColorCombo") return r.maxColorCombo;
  if (name == "UnhappyActors") return r.unhappyActors;
  if (name == "SceneLost") return r.scenesLost;
  if (name == "MinigamesGood") return r.minigamesGood;
  if (name == "MinigamesWrong") return r.minigamesWrong;
  if (name == "ScriptsDeliveredCorrectly") return r.scriptsDeliveredCorrectly;
  if (name == "JuiceDeliver") return r.juiceDelivered;
  if (name == "UsedTrashcan") return r.usedTrashCans;
  if (name == "HappyFans") return r.happyFans;
  if (name == "NoUnhappyCritics") return r.unhappyCritics;
  if (name == "GoalWithoutHelper") return getHelpersCount();
  // Below the expert goal the answer is 1, as if a helper had been used, so 0 needs both the goal
  // and no helpers. With a goal of 1000, a score of 900 gives 1, and 1000 gives the helper count.
  if (name == "ExpertWithoutHelper") return r.score < r.expertGoal ? 1 : getHelpersCount();
  return 0;
}
