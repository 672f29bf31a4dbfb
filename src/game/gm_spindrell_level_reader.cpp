// One "level" element of a location file: its rules, scenes and judges, each
// child element setting its fields (a later one of the same name wins, but
// scenes and judges are appended).
#include <tinyxml.h>

#include <cstring>

#include "game/data/data_limits.h"
#include "game/data/data_reading.h"
#include "game/data/field_table.h"
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

// More script colours than a level can place scripts is a damaged count;
// reading it whole would only fill memory with zeros.
const int32_t kMaxScriptColors = 64;

// The shortest interval at which fans or critics may come: shorter ones
// would fill the floor with hundreds of visitors a second.
const int32_t kMinVisitorInterval = 1000;

// The start of a line about a level: "game data <file>: level <n>".
swtString LevelLine(const Site& site, const dtLevel& level) {
  return QL51::str::getFormatted("game data%s%s: level %i", site.source.empty() ? "" : " ", site.source, level.id);
}

// A visitor interval: 0 keeps its timer stopped; a negative one is read as
// 0 and a shorter one as the shortest, each with a line.
int32_t VisitorInterval(int32_t interval, const Site& site, const dtLevel& level) {
  if (interval >= kMinVisitorInterval || interval == 0) return interval;
  const int32_t held = interval < 0 ? 0 : kMinVisitorInterval;
  QL51::zvWriteWarning(QL51::str::getFormatted("%s: \"%s\" \"%s\" of %i ms is read as %i ms",
                                               LevelLine(site, level), site.element->Value(), site.attribute,
                                               interval, held));
  return held;
}

// A delay that cannot be negative: such a one is read as none, with a line.
int32_t NoNegativeDelay(int32_t delay, const Site& site, const dtLevel& level) {
  if (delay >= 0) return delay;
  QL51::zvWriteWarning(QL51::str::getFormatted("%s: \"%s\" of %i ms is read as 0", LevelLine(site, level),
                                               site.element->Value(), delay));
  return 0;
}

// How many of "color1", "color2" and so on the element gives, up to the
// first missing one.
int32_t ColorsGiven(const TiXmlElement* e) {
  int32_t given = 0;
  while (given < kMaxScriptColors && Given(e, QL51::str::getFormatted("color%i", given + 1).get_utf8())) ++given;
  return given;
}

// A count below 0 would leave the shelf without scripts and the level
// unwinnable: it is read as the number of colours the element gives.
int32_t ScriptColorCount(int32_t count, const Site& site, const dtLevel& level) {
  if (count < 0) {
    const int32_t given = ColorsGiven(site.element);
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "%s: \"scripts\" \"count\" of %i is below 0; read as %i, the script colours the element gives",
        LevelLine(site, level), count, given));
    return given;
  }
  if (count <= kMaxScriptColors) return count;
  QL51::zvWriteWarning(QL51::str::getFormatted("%s asks for %i script colours; only the first %i are read",
                                               LevelLine(site, level), count, kMaxScriptColors));
  return kMaxScriptColors;
}

// The colours "color1" to "color<count>", replacing those read before.
void ScriptColors(const TiXmlElement* e, dtLevel& level) {
  level.scriptsColors.clear();
  for (int32_t i = 1; i <= level.scriptsCount; ++i) {
    level.scriptsColors.push_back(Int(e, QL51::str::getFormatted("color%i", i).get_utf8()));
  }
}

swtString TutorialFile(const TiXmlElement* e, const char* name) { return swtString("tutorial/") + Text(e, name); }

int32_t JudgeMode(const TiXmlElement* e, const char* name) {
  struct Mode {
    const char* text;
    int32_t mode;
  };
  static const Mode kModes[] = {{">", kJudgeGreater},
                                {"=", kJudgeEqual},
                                {"<", kJudgeLess},
                                {"<=", kJudgeLessOrEqual},
                                {">=", kJudgeGreaterOrEqual}};
  const char* text = Attribute(e, name);
  for (const Mode& mode : kModes) {
    if (text && std::strcmp(text, mode.text) == 0) return mode.mode;
  }
  return kJudgeGreater;
}

const Fields<dtLevelScene> kLevelScene = {
    {"id", Int, &dtLevelScene::id},
};

const Fields<dtLevelJugdes> kJudge = {
    {"requestid", Int, &dtLevelJugdes::requestId},
    {"mode", JudgeMode, &dtLevelJugdes::mode},
    {"value", Int, &dtLevelJugdes::value},
    {"body", Text, &dtLevelJugdes::body},
    {"head", Text, &dtLevelJugdes::head},
    {"cloth", Text, &dtLevelJugdes::cloth},
    {"extra", Text, &dtLevelJugdes::extra},
    {"hair", Text, &dtLevelJugdes::hair},
    {"chair", Text, &dtLevelJugdes::chair},
    {"face_sad", Text, &dtLevelJugdes::faceSad},
    {"face_happy", Text, &dtLevelJugdes::faceHappy},
    {"baby", Text, &dtLevelJugdes::baby},
};

// A time limit of 0 means the default.
const Default kTimeLimit = WhenZero(20000);

const Rows<dtLevel> kLevel = {
    {"name", {{"value", Text, &dtLevel::name}}},
    {"summaryTitle", {{"value", Translated, &dtLevel::summaryTitle}}},
    {"summaryText", {{"value", Translated, &dtLevel::summaryText}}},
    {"summaryImage", {{"value", Text, &dtLevel::summaryImage}}},
    {"winText", {{"value", Translated, &dtLevel::winText}}},
    {"loseText", {{"value", Translated, &dtLevel::loseText}}},
    {"tutorial", {{"value", TutorialFile, &dtLevel::tutorial}}},
    {"storetutorial", {{"value", TutorialFile, &dtLevel::storeTutorial}}},
    {"hide_store", {{"value", IsTrue, &dtLevel::hideStore}}},
    Append("scene", &dtLevel::scenes, kLevelScene),
    {"hungryman_sleep", {{"value", Int, &dtLevel::hungrymanSleep, kHungrymanSleep}}},
    {"food", {{"chance", Int, &dtLevel::foodChance, kChance}}},
    {"onion", {{"chance", Int, &dtLevel::onionChance, kChance}}},
    {"delayfornewactor", {{"value", Int, &dtLevel::delayForNewActor, NoNegativeDelay}}},
    {"minigame_hair",
     {{"value", Int, &dtLevel::minigameHair},
      {"time", Int, &dtLevel::minigameHairTime},
      {"optionsStyle", Int, &dtLevel::minigameHairOptionsStyle},
      {"optionsColor", Int, &dtLevel::minigameHairOptionsColor},
      {"minigametime", Int, &dtLevel::minigameHairLimit, kTimeLimit}}},
    {"minigame_wardrobe",
     {{"value", Int, &dtLevel::minigameWardrobe},
      {"time", Int, &dtLevel::minigameWardrobeTime},
      {"options", Int, &dtLevel::minigameWardrobeOptions, WhenZero(5)},
      {"minigametime", Int, &dtLevel::minigameWardrobeLimit, kTimeLimit}}},
    {"minigame_makeup",
     {{"value", Int, &dtLevel::minigameMakeup},
      {"time", Int, &dtLevel::minigameMakeupTime},
      {"optionsEyes", Int, &dtLevel::minigameMakeupOptionsEyes},
      {"optionsLips", Int, &dtLevel::minigameMakeupOptionsLips},
      {"minigametime", Int, &dtLevel::minigameMakeupLimit, kTimeLimit}}},
    // "fanchance" is the chance in percent that a fan comes when the
    // interval is up, named as in "climaxscene"; without it no fan comes
    // unasked.
    {"fans",
     {{"patience", Int, &dtLevel::fanPatience},
      {"interval", Int, &dtLevel::fanInterval, VisitorInterval},
      {"fanchance", Int, &dtLevel::fanChance, kChance}}},
    {"critic",
     {{"enable", IsTrue, &dtLevel::criticEnable},
      {"minInterval", Int, &dtLevel::criticMinInterval, VisitorInterval},
      {"maxInterval", Int, &dtLevel::criticMaxInterval, VisitorInterval}}},
    {"star_actor",
     {{nullptr, Present, &dtLevel::starActor},
      {"roleid", Int, &dtLevel::starActorRoleId},
      {"sceneid", Int, &dtLevel::starActorSceneId},
      {"outactornumber", Int, &dtLevel::starActorOutActorNumber}}},
    {"helper_free",
     {{"cook", IsTrue, &dtLevel::helperFreeCook},
      {"hair", IsTrue, &dtLevel::helperFreeHair},
      {"makeup", IsTrue, &dtLevel::helperFreeMakeup},
      {"cleaner", IsTrue, &dtLevel::helperFreeCleaner}}},
    {"helper_canbuy",
     {{"cook", IsTrue, &dtLevel::helperCanBuyCook},
      {"hair", IsTrue, &dtLevel::helperCanBuyHair},
      {"makeup", IsTrue, &dtLevel::helperCanBuyMakeup},
      {"cleaner", IsTrue, &dtLevel::helperCanBuyCleaner}}},
    {"scripts",
     {{"count", Int, &dtLevel::scriptsCount, ScriptColorCount},
      {"color1 to color<count>", ScriptColors}}},
    Append("judges", &dtLevel::judges, kJudge),
    {"break",
     {{"hair", Int, &dtLevel::breakHair, kBreakCount},
      {"wardrobe", Int, &dtLevel::breakWardrobe, kBreakCount},
      {"makeup", Int, &dtLevel::breakMakeup, kBreakCount},
      {"waitchair", Int, &dtLevel::breakWaitChair, kBreakCount}}},
    {"climaxscene",
     {{nullptr, Present, &dtLevel::climaxScene},
      {"critic", Int, &dtLevel::climaxCritic, VisitorInterval},
      {"maxcritics", Int, &dtLevel::climaxMaxCritics},
      {"fan", Int, &dtLevel::climaxFan, VisitorInterval},
      {"fanpatience", Int, &dtLevel::climaxFanPatience},
      {"fanchance", Int, &dtLevel::climaxFanChance, kChance},
      {"minigame_hair", Int, &dtLevel::climaxMinigameHair},
      {"minigame_wardrobe", Int, &dtLevel::climaxMinigameWardrobe},
      {"minigame_makeup", Int, &dtLevel::climaxMinigameMakeup},
      {"break_hair", Int, &dtLevel::climaxBreakHair, kBreakCount},
      {"break_wardrobe", Int, &dtLevel::climaxBreakWardrobe, kBreakCount},
      {"break_makeup", Int, &dtLevel::climaxBreakMakeup, kBreakCount},
      {"break_waitchair", Int, &dtLevel::climaxBreakWaitChair, kBreakCount},
      {"actors", Int, &dtLevel::climaxActors},
      {"staractors", Int, &dtLevel::climaxStarActors},
      {"actorspatience", Float, &dtLevel::climaxActorsPatience, kPatienceFactor},
      {"food", Int, &dtLevel::climaxFood, kChance},
      {"onion", Int, &dtLevel::climaxOnion, kChance},
      {"hungryman_sleep", Int, &dtLevel::climaxHungrymanSleep, kHungrymanSleep}}},
};

}  // namespace

void gmSpindrell::loadLocationDataLevel(TiXmlElement* element, const swtString& source) {
  if (!element) return;
  dtLevel level;
  level.id = static_cast<int32_t>(locationData.levels.size());
  ReadChildren(kLevel, element, level, source);
  locationData.levels.push_back(level);
}
