// One "level" element of a location file: its rules, scenes and judges, each
// child element setting its fields (a later one of the same name wins, but
// scenes and judges are appended).
#include <tinyxml.h>

#include <cstring>

#include "game/data/data_reading.h"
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

// A visitor interval: 0 keeps its timer stopped; a negative one is read as
// 0 and a shorter one as the shortest, each with a line.
int32_t VisitorInterval(const TiXmlElement* e, const char* name, const dtLevel& level) {
  const int32_t interval = Int(e, name);
  if (interval >= kMinVisitorInterval || interval == 0) return interval;
  const int32_t held = interval < 0 ? 0 : kMinVisitorInterval;
  QL51::zvWriteWarning(QL51::str::getFormatted("game data: level %i: \"%s\" \"%s\" of %i ms is read as %i ms",
                                               level.id, e->Value(), name, interval, held));
  return held;
}

// A time limit of 0 means the default.
int32_t TimeLimit(const TiXmlElement* e) {
  const int32_t limit = Int(e, "minigametime");
  return limit == 0 ? 20000 : limit;
}

int32_t JudgeMode(const TiXmlElement* e) {
  struct Mode {
    const char* text;
    int32_t mode;
  };
  static const Mode kModes[] = {{">", kJudgeGreater},
                                {"=", kJudgeEqual},
                                {"<", kJudgeLess},
                                {"<=", kJudgeLessOrEqual},
                                {">=", kJudgeGreaterOrEqual}};
  const char* text = Attribute(e, "mode");
  for (const Mode& mode : kModes) {
    if (text && std::strcmp(text, mode.text) == 0) return mode.mode;
  }
  return kJudgeGreater;
}

dtLevelJugdes ReadJudge(const TiXmlElement* e) {
  dtLevelJugdes judge;
  judge.requestId = Int(e, "requestid");
  judge.mode = JudgeMode(e);
  judge.value = Int(e, "value");
  judge.body = Text(e, "body");
  judge.head = Text(e, "head");
  judge.cloth = Text(e, "cloth");
  judge.extra = Text(e, "extra");
  judge.hair = Text(e, "hair");
  judge.chair = Text(e, "chair");
  judge.faceSad = Text(e, "face_sad");
  judge.faceHappy = Text(e, "face_happy");
  judge.baby = Text(e, "baby");
  return judge;
}

void ReadScripts(const TiXmlElement* e, dtLevel& level) {
  int32_t count = Int(e, "count");
  if (count > kMaxScriptColors) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "game data: level %i asks for %i script colours; only the first %i are read", level.id, count,
        kMaxScriptColors));
    count = kMaxScriptColors;
  }
  level.scriptsCount = count;
  for (int32_t i = 1; i <= count; ++i) {
    level.scriptsColors.push_back(Int(e, QL51::str::getFormatted("color%i", i).get_utf8()));
  }
}

void ReadClimaxScene(const TiXmlElement* e, dtLevel& level) {
  level.climaxScene = true;
  level.climaxCritic = VisitorInterval(e, "critic", level);
  level.climaxMaxCritics = Int(e, "maxcritics");
  level.climaxFan = VisitorInterval(e, "fan", level);
  level.climaxFanPatience = Int(e, "fanpatience");
  level.climaxFanChance = Int(e, "fanchance");
  level.climaxMinigameHair = Int(e, "minigame_hair");
  level.climaxMinigameWardrobe = Int(e, "minigame_wardrobe");
  level.climaxMinigameMakeup = Int(e, "minigame_makeup");
  level.climaxBreakHair = Int(e, "break_hair");
  level.climaxBreakWardrobe = Int(e, "break_wardrobe");
  level.climaxBreakMakeup = Int(e, "break_makeup");
  level.climaxBreakWaitChair = Int(e, "break_waitchair");
  level.climaxActors = Int(e, "actors");
  level.climaxStarActors = Int(e, "staractors");
  level.climaxActorsPatience = Float(e, "actorspatience");
  level.climaxFood = Int(e, "food");
  level.climaxOnion = Int(e, "onion");
  level.climaxHungrymanSleep = Int(e, "hungryman_sleep");
}

void ReadHelpers(const TiXmlElement* e, bool& cook, bool& hair, bool& makeup, bool& cleaner) {
  cook = AttributeIs(e, "cook", "true");
  hair = AttributeIs(e, "hair", "true");
  makeup = AttributeIs(e, "makeup", "true");
  cleaner = AttributeIs(e, "cleaner", "true");
}

void ReadChild(const TiXmlElement* e, dtLevel& level) {
  if (IsNamed(e, "name")) {
    level.name = Text(e, "value");
  } else if (IsNamed(e, "summaryTitle")) {
    level.summaryTitle = Translated(e, "value");
  } else if (IsNamed(e, "summaryText")) {
    level.summaryText = Translated(e, "value");
  } else if (IsNamed(e, "summaryImage")) {
    level.summaryImage = Text(e, "value");
  } else if (IsNamed(e, "winText")) {
    level.winText = Translated(e, "value");
  } else if (IsNamed(e, "loseText")) {
    level.loseText = Translated(e, "value");
  } else if (IsNamed(e, "tutorial")) {
    level.tutorial = swtString("tutorial/") + Text(e, "value");
  } else if (IsNamed(e, "storetutorial")) {
    level.storeTutorial = swtString("tutorial/") + Text(e, "value");
  } else if (IsNamed(e, "hide_store")) {
    level.hideStore = AttributeIs(e, "value", "true");
  } else if (IsNamed(e, "scene")) {
    dtLevelScene scene;
    scene.id = Int(e, "id");
    level.scenes.push_back(scene);
  } else if (IsNamed(e, "hungryman_sleep")) {
    level.hungrymanSleep = Int(e, "value");
  } else if (IsNamed(e, "food")) {
    level.foodChance = Int(e, "chance");
  } else if (IsNamed(e, "onion")) {
    level.onionChance = Int(e, "chance");
  } else if (IsNamed(e, "delayfornewactor")) {
    level.delayForNewActor = Int(e, "value");
    if (level.delayForNewActor < 0) {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "game data: level %i: \"delayfornewactor\" of %i ms is read as 0", level.id, level.delayForNewActor));
      level.delayForNewActor = 0;
    }
  } else if (IsNamed(e, "minigame_hair")) {
    level.minigameHair = Int(e, "value");
    level.minigameHairTime = Int(e, "time");
    level.minigameHairOptionsStyle = Int(e, "optionsStyle");
    level.minigameHairOptionsColor = Int(e, "optionsColor");
    level.minigameHairLimit = TimeLimit(e);
  } else if (IsNamed(e, "minigame_wardrobe")) {
    level.minigameWardrobe = Int(e, "value");
    level.minigameWardrobeTime = Int(e, "time");
    const int32_t options = Int(e, "options");
    level.minigameWardrobeOptions = options == 0 ? 5 : options;
    level.minigameWardrobeLimit = TimeLimit(e);
  } else if (IsNamed(e, "minigame_makeup")) {
    level.minigameMakeup = Int(e, "value");
    level.minigameMakeupTime = Int(e, "time");
    level.minigameMakeupOptionsEyes = Int(e, "optionsEyes");
    level.minigameMakeupOptionsLips = Int(e, "optionsLips");
    level.minigameMakeupLimit = TimeLimit(e);
  } else if (IsNamed(e, "fans")) {
    level.fanPatience = Int(e, "patience");
    level.fanInterval = VisitorInterval(e, "interval", level);
    // The chance in percent that a fan comes when the interval is up, named
    // as in "climaxscene"; without it no fan comes unasked.
    level.fanChance = Int(e, "fanchance");
  } else if (IsNamed(e, "critic")) {
    level.criticEnable = AttributeIs(e, "enable", "true");
    level.criticMinInterval = VisitorInterval(e, "minInterval", level);
    level.criticMaxInterval = VisitorInterval(e, "maxInterval", level);
  } else if (IsNamed(e, "star_actor")) {
    level.starActor = true;
    level.starActorRoleId = Int(e, "roleid");
    level.starActorSceneId = Int(e, "sceneid");
    level.starActorOutActorNumber = Int(e, "outactornumber");
  } else if (IsNamed(e, "helper_free")) {
    ReadHelpers(e, level.helperFreeCook, level.helperFreeHair, level.helperFreeMakeup, level.helperFreeCleaner);
  } else if (IsNamed(e, "helper_canbuy")) {
    ReadHelpers(e, level.helperCanBuyCook, level.helperCanBuyHair, level.helperCanBuyMakeup,
                level.helperCanBuyCleaner);
  } else if (IsNamed(e, "scripts")) {
    level.scriptsColors.clear();
    ReadScripts(e, level);
  } else if (IsNamed(e, "judges")) {
    level.judges.push_back(ReadJudge(e));
  } else if (IsNamed(e, "break")) {
    level.breakHair = Int(e, "hair");
    level.breakWardrobe = Int(e, "wardrobe");
    level.breakMakeup = Int(e, "makeup");
    level.breakWaitChair = Int(e, "waitchair");
  } else if (IsNamed(e, "climaxscene")) {
    ReadClimaxScene(e, level);
  }
}

}  // namespace

void gmSpindrell::loadLocationDataLevel(TiXmlElement* element) {
  if (!element) return;
  dtLevel level;
  level.id = static_cast<int32_t>(locationData.levels.size());
  for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) ReadChild(e, level);
  locationData.levels.push_back(level);
}
