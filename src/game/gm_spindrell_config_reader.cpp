// The configuration file's reader: the game-wide tables and the class-wide
// tuning, section by section in a fixed order whatever the file's order.
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/data/character_tuning.h"
#include "game/data/data_limits.h"
#include "game/data/data_reading.h"
#include "game/data/field_table.h"
#include "game/gm_spindrell.h"
#include "minigame/wnd_minigame_female.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

// The colour numbers of a named colour are capped, not raised.
int32_t AtMost255(int32_t value, const Site&, const dtColors&) { return std::min(value, 255); }

// Only a match on "level" gives kRequireLevel. Any other answer from AttributeIs falls to
// kRequireOther, and nothing is reported here for a word that is neither.
int32_t RequireType(const TiXmlElement* element, const char* name) {
  return AttributeIs(element, name, "level") ? kRequireLevel : kRequireOther;
}

// The divisor is a double, so the division keeps its fraction: 128 gives about 0.502, where
// integer division would give 0. Alpha is fixed at 1. Nothing here holds a channel to 255, unlike
// the AtMost255 rows of the colour table.
QL51::TColor ColorOf(const TiXmlElement* element) {
  return QL51::TColor(static_cast<float>(Int(element, "r") / 255.0), static_cast<float>(Int(element, "g") / 255.0),
                      static_cast<float>(Int(element, "b") / 255.0), 1.0f);
}

// Three attributes make one field, so the hair_color row names this function instead of a member.
// That row's "r, g, b" is a label; the attribute names looked up are those in ColorOf.
void HairColor(const TiXmlElement* element, dtActors& actor) { actor.hairColor = ColorOf(element); }

// The element is ignored: the value comes from the record being filled, so event.score must be set
// before this runs.
void CopyScore(const TiXmlElement*, dtScoreEvents& event) { event.scoreValue = event.score; }

// The records of attributes, one table per element.

const Fields<dtColors> kColor = {
    {"id", Int, &dtColors::id},
    {"name", Text, &dtColors::name},
    {"r", Int, &dtColors::r, AtMost255},
    {"g", Int, &dtColors::g, AtMost255},
    {"b", Int, &dtColors::b, AtMost255},
};

// The venue goes through IntMinusOne and not plain Int, as the location and level numbers of the
// other tables do. A change to that reader moves all of them together.
const Fields<dtGifts> kGift = {
    {"id", Int, &dtGifts::id},
    {"description", Translated, &dtGifts::description},
    {"asset", Text, &dtGifts::asset},
    {"hover", Text, &dtGifts::hover},
    {"startvenue", IntMinusOne, &dtGifts::startVenue},
};

// No row reads an id, and the section's Records call passes no position, so nothing here numbers a
// cloth.
const Fields<dtClothes> kCloth = {
    {"genre", Int, &dtClothes::genre},
    {"name", Text, &dtClothes::name},
};

// The copy's row must stay below the "score" row it depends on. Above it, scoreValue would take
// whatever the new record held before the score was read.
const Fields<dtScoreEvents> kScoreEvent = {
    {"id", Int, &dtScoreEvents::id},
    {"name", Text, &dtScoreEvents::name},
    {"score", Int, &dtScoreEvents::score, kScore},
    {"score (the copy the look-up scales)", CopyScore},
    {"text", Translated, &dtScoreEvents::text},
    {"sfx", Text, &dtScoreEvents::sfx},
};

const Fields<dtJudgesGoals> kJudgesGoal = {
    {"id", Int, &dtJudgesGoals::id},
    {"name", Text, &dtJudgesGoals::name},
    {"text", Translated, &dtJudgesGoals::text},
};

// Numbered by their position in the table.
const Fields<dtTip> kTip = {
    {"text", Translated, &dtTip::text},
};

// Numbered by their position in the table.
const Fields<dtLocationConfig> kLocationFile = {
    {"file", Text, &dtLocationConfig::file},
};

// A goal carries its own location and level numbers, so its place in the table means nothing here
// and no position is passed for it.
const Fields<dtLevelGoal> kLevelGoal = {
    {"location", IntMinusOne, &dtLevelGoal::location},
    {"level", IntMinusOne, &dtLevelGoal::level},
    {"goal", Int, &dtLevelGoal::goal},
    {"expert", Int, &dtLevelGoal::expert},
};

// The first string of a row is the attribute's name as the data file spells it. Changing
// "requiere" here without changing the files would leave those attributes unread.
const Fields<dtBonusLevelGoal> kBonusLevelGoal = {
    {"location", IntMinusOne, &dtBonusLevelGoal::location},
    {"level", IntMinusOne, &dtBonusLevelGoal::level},
    {"goal", Int, &dtBonusLevelGoal::goal},
    {"expert", Int, &dtBonusLevelGoal::expert},
    {"requieretype", RequireType, &dtBonusLevelGoal::requireType},
    {"requiere", IntMinusOne, &dtBonusLevelGoal::require},
    {"cost", Int, &dtBonusLevelGoal::cost, kPrice},
    {"title", Translated, &dtBonusLevelGoal::title},
    {"description", Translated, &dtBonusLevelGoal::description},
    {"requiereString", Translated, &dtBonusLevelGoal::requireString},
};

const Fields<dtBonusSpecialFeatures> kSpecialFeature = {
    {"requieretype", RequireType, &dtBonusSpecialFeatures::requireType},
    {"requiere", IntMinusOne, &dtBonusSpecialFeatures::require},
    {"cost", Int, &dtBonusSpecialFeatures::cost, kPrice},
    {"title", Translated, &dtBonusSpecialFeatures::title},
    {"description", Translated, &dtBonusSpecialFeatures::description},
    {"requiereString", Translated, &dtBonusSpecialFeatures::requireString},
};

// The records of child elements, one row per child.

const Rows<dtRoles> kRole = {
    {"id", {{"value", Int, &dtRoles::id}}},
    {"name", {{"value", Text, &dtRoles::name}}},
    {"startlocation", {{"value", IntMinusOne, &dtRoles::startLocation}}},
    {"actorid", {{"value", Int, &dtRoles::actorId}}},
};

// A row names a child element, then the attributes taken from it. Most children carry a single
// "value"; "character" fills two fields from one child. The id, genre and patience_water rows name
// no limit, so a number out of range is not caught by this table.
const Rows<dtActors> kActor = {
    {"id", {{"value", Int, &dtActors::id}}},
    {"asset", {{"value", Text, &dtActors::asset}}},
    {"asset_wardrobe", {{"value", Text, &dtActors::assetWardrobe}}},
    {"genre", {{"value", Int, &dtActors::genre}}},
    {"startlocation", {{"value", IntMinusOne, &dtActors::startLocation}}},
    {"patience", {{"value", Int, &dtActors::patience, kPatience}}},
    {"point_lose_interval", {{"value", Int, &dtActors::pointLoseInterval, kPointLossInterval}}},
    {"patience_water", {{"value", Int, &dtActors::patienceWater}}},
    {"time_learnscript", {{"value", Int, &dtActors::timeLearnScript, ActionTime(2500)}}},
    {"time_wardrobe", {{"value", Int, &dtActors::timeWardrobe, ActionTime(3000)}}},
    {"time_makeup", {{"value", Int, &dtActors::timeMakeup, ActionTime(3000)}}},
    {"time_hair", {{"value", Int, &dtActors::timeHair, ActionTime(3000)}}},
    {"time_drink", {{"value", Int, &dtActors::timeDrink, ActionTime(1500)}}},
    {"time_food", {{"value", Int, &dtActors::timeFood, ActionTime(2500)}}},
    {"time_onion", {{"value", Int, &dtActors::timeOnion, ActionTime(2000)}}},
    {"chance_drink", {{"value", Int, &dtActors::chanceDrink, kChance}}},
    {"chance_food", {{"value", Int, &dtActors::chanceFood, kChance}}},
    {"chance_onion", {{"value", Int, &dtActors::chanceOnion, kChance}}},
    {"score_script", {{"value", Int, &dtActors::scoreScript, kScore}}},
    {"score_hair", {{"value", Int, &dtActors::scoreHair, kScore}}},
    {"score_wardrobe", {{"value", Int, &dtActors::scoreWardrobe, kScore}}},
    {"score_makeup", {{"value", Int, &dtActors::scoreMakeup, kScore}}},
    {"score_sceneset", {{"value", Int, &dtActors::scoreSceneSet, kScore}}},
    {"score_food", {{"value", Int, &dtActors::scoreFood, kScore}}},
    {"score_onion", {{"value", Int, &dtActors::scoreOnion, kScore}}},
    {"character", {{"name", Text, &dtActors::name}, {"body", Text, &dtActors::body}}},
    {"hair_color", {{"r, g, b", HairColor}}},
};

// The colours go into class-wide arrays of wndMinigameFemale and not into the game object, which
// is why that parameter has no name. One pass over the children serves the three kinds, so they
// may be mixed in any order. Elements of another name are passed over silently, a repeated id
// keeps the last colour read, and an id the file omits leaves its entry untouched.
void ReadMinigameColors(gmSpindrell&, const TiXmlElement* section, const swtString& source) {
  struct Palette {
    const char* element;
    QL51::TColor* colors;
  };
  // Each entry points at the array itself, so a write through it changes the mini-game's own
  // colours. An array added here must hold at least five, as ids 0 to 4 are accepted for every
  // kind.
  const Palette palettes[] = {{"eyes", wndMinigameFemale::colorEyes},
                              {"lips", wndMinigameFemale::colorLips},
                              {"hair", wndMinigameFemale::colorHair}};
  for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement()) {
    for (const Palette& palette : palettes) {
      if (!IsNamed(e, palette.element)) continue;
      const int32_t id = Int(e, "id");
      // The id is used directly as an index, so it is checked before the write. An id of 5 costs
      // that one colour and a warning; the loop goes on with the next element.
      if (id < 0 || id > 4) {
        QL51::zvWriteWarning(QL51::str::getFormatted(
            "game data %s: \"%s\" colour id %i is outside 0 to 4; the colour is left out", source,
            palette.element, id));
      } else {
        palette.colors[id] = ColorOf(e);
      }
    }
  }
}

using SectionReader = std::function<void(gmSpindrell&, const TiXmlElement*, const swtString&)>;

// A section of attribute records: one per element of that name, appended to
// the game object's table; `position`, when given, numbers each by its
// place in the table.
template <class R>
SectionReader Records(const char* element, std::vector<R> gmSpindrell::*table, const Fields<R>& fields,
                      int32_t R::*position = nullptr) {
  // The field table is captured by reference and must outlive the reader. The tables passed in are
  // namespace constants defined above kSections, so they exist before it and last as long; a
  // temporary table would leave the reader with a dangling reference.
  return [=, &fields](gmSpindrell& game, const TiXmlElement* section, const swtString& source) {
    // The member pointer is applied to the game object only at the call, so a reader built at
    // start-up is tied to no particular object.
    AppendEach(section, element, fields, game.*table, source, position);
  };
}

// Each role goes through the public loadDataRol, so there is one way to build a role. The cast
// only satisfies that method's non-const parameter.
void ReadRoles(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "role", [&](const TiXmlElement* e) { game.loadDataRol(const_cast<TiXmlElement*>(e)); });
}

// Works as ReadRoles does, but hands the file's name on, so that it reaches the actor's field
// readers.
void ReadActors(gmSpindrell& game, const TiXmlElement* section, const swtString& source) {
  ForEach(section, "actor", [&](const TiXmlElement* e) { game.loadDataActor(const_cast<TiXmlElement*>(e), source); });
}

void ReadTutorials(gmSpindrell&, const TiXmlElement* section, const swtString&) { ReadMinigameTutorials(section); }

// One row of the reading order. An empty reader does not mean the section is skipped: it sends the
// section to ReadCharacterSection.
struct ConfigSection {
  // Both the element looked up under the root and, for a character section, the key that tells
  // ReadCharacterSection whose tuning it is reading.
  const char* name;
  // Null for a character section.
  SectionReader read;
};

// The reading order.
const ConfigSection kSections[] = {
    {"colors", Records("color", &gmSpindrell::dataColors, kColor)},
    {"roles", ReadRoles},
    {"actors", ReadActors},
    {"gifts", Records("gift", &gmSpindrell::dataGifts, kGift)},
    {"clothes", Records("cloth", &gmSpindrell::dataClothes, kCloth)},
    {"dorov", nullptr},
    {"hungryman", nullptr},
    {"auntethel", nullptr},
    {"writer", nullptr},
    {"critic", nullptr},
    {"fan", nullptr},
    {"helper_cook", nullptr},
    {"helper_hair", nullptr},
    {"helper_makeup", nullptr},
    {"helper_cleaner", nullptr},
    {"scoreevents", Records("event", &gmSpindrell::dataScoreEvents, kScoreEvent)},
    {"judges_goals", Records("goal", &gmSpindrell::dataJudgesGoals, kJudgesGoal)},
    {"minigametutorials", ReadTutorials},
    {"minigamecolors", ReadMinigameColors},
    {"tips", Records("tip", &gmSpindrell::dataTips, kTip, &dtTip::id)},
    {"locationsconfig", Records("location", &gmSpindrell::dataLocationConfig, kLocationFile, &dtLocationConfig::id)},
    {"levelgoals", Records("levelgoal", &gmSpindrell::dataLevelGoals, kLevelGoal)},
    {"bonuslevelsgoals", Records("bonuslevelgoals", &gmSpindrell::dataBonusLevelGoals, kBonusLevelGoal)},
    {"specialfeatures", Records("specialfeature", &gmSpindrell::dataSpecialFeatures, kSpecialFeature)},
};

}  // namespace

// The loop follows kSections and not the document, so a section the table does not list is ignored
// without a word, while a listed one that is absent gets a warning and the rest are still read.
// Nothing is cleared first: reading a file a second time adds its roles and actors again. If the
// file cannot be opened, every table stays as it was.
void gmSpindrell::loadGameSettings(const char* fileName) {
  const swtString source(fileName ? fileName : "");
  // The document owns every element reached from root, so it has to live until the last section is
  // read, and no element pointer may be kept after the return.
  TiXmlDocument document;
  const TiXmlElement* root = OpenDataFile(document, source);
  if (!root) return;
  for (const ConfigSection& entry : kSections) {
    // Only the first element of the name is taken; a second section of the same name is not read.
    const TiXmlElement* section = root->FirstChildElement(entry.name);
    if (!section) {
      QL51::zvWriteWarning(QL51::str::getFormatted("game data %s has no \"%s\" section", source, entry.name));
    } else if (entry.read) {
      entry.read(*this, section, source);
    } else {
      // The game object is not passed: character tuning is class-wide, so it applies to every
      // level that follows.
      ReadCharacterSection(entry.name, section, source);
    }
  }
  // The tables the current location refers into may have grown.
  resolveLocationReferences(&source);
}

void gmSpindrell::loadDataRol(TiXmlElement* element) {
  if (!element) return;
  dtRoles role;
  ReadChildren(kRole, element, role, swtString());
  dataRoles.push_back(role);
}

// The record is filled on the stack and appended once complete; a null element adds nothing.
// Appending may move the table, and location references are not resolved here: loadGameSettings
// does that once, after all its sections.
void gmSpindrell::loadDataActor(TiXmlElement* element, const swtString& source) {
  if (!element) return;
  dtActors actor;
  ReadChildren(kActor, element, actor, source);
  dataActors.push_back(actor);
}
