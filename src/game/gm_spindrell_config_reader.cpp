// The configuration file's reader: the game-wide tables and the class-wide
// tuning, section by section in a fixed order whatever the file's order.
#include <tinyxml.h>

#include <algorithm>

#include "game/data/character_tuning.h"
#include "game/data/data_reading.h"
#include "game/gm_spindrell.h"
#include "minigame/wnd_minigame_female.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

int32_t ColorComponent(const TiXmlElement* element, const char* name) { return std::min(Int(element, name), 255); }

int32_t RequireType(const TiXmlElement* element) {
  return AttributeIs(element, "requieretype", "level") ? kRequireLevel : kRequireOther;
}

QL51::TColor ColorOf(const TiXmlElement* element) {
  return QL51::TColor(static_cast<float>(Int(element, "r") / 255.0), static_cast<float>(Int(element, "g") / 255.0),
                      static_cast<float>(Int(element, "b") / 255.0), 1.0f);
}

void ReadColors(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "color", [&](const TiXmlElement* e) {
    dtColors color;
    color.id = Int(e, "id");
    color.name = Text(e, "name");
    color.r = ColorComponent(e, "r");
    color.g = ColorComponent(e, "g");
    color.b = ColorComponent(e, "b");
    game.dataColors.push_back(color);
  });
}

void ReadRoles(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "role", [&](const TiXmlElement* e) { game.loadDataRol(const_cast<TiXmlElement*>(e)); });
}

void ReadActors(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "actor", [&](const TiXmlElement* e) { game.loadDataActor(const_cast<TiXmlElement*>(e)); });
}

void ReadGifts(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "gift", [&](const TiXmlElement* e) {
    dtGifts gift;
    gift.id = Int(e, "id");
    gift.description = Translated(e, "description");
    gift.asset = Text(e, "asset");
    gift.hover = Text(e, "hover");
    gift.startVenue = IntMinusOne(e, "startvenue");
    game.dataGifts.push_back(gift);
  });
}

void ReadClothes(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "cloth", [&](const TiXmlElement* e) {
    dtClothes cloth;
    cloth.genre = Int(e, "genre");
    cloth.name = Text(e, "name");
    game.dataClothes.push_back(cloth);
  });
}

void ReadScoreEvents(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "event", [&](const TiXmlElement* e) {
    dtScoreEvents event;
    event.id = Int(e, "id");
    event.name = Text(e, "name");
    event.score = Int(e, "score");
    event.scoreValue = event.score;
    event.text = Translated(e, "text");
    event.sfx = Text(e, "sfx");
    game.dataScoreEvents.push_back(event);
  });
}

void ReadJudgesGoals(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "goal", [&](const TiXmlElement* e) {
    dtJudgesGoals goal;
    goal.id = Int(e, "id");
    goal.name = Text(e, "name");
    goal.text = Translated(e, "text");
    game.dataJudgesGoals.push_back(goal);
  });
}

void ReadMinigameColors(gmSpindrell&, const TiXmlElement* section, const swtString& source) {
  struct Palette {
    const char* element;
    QL51::TColor* colors;
  };
  const Palette palettes[] = {{"eyes", wndMinigameFemale::colorEyes},
                              {"lips", wndMinigameFemale::colorLips},
                              {"hair", wndMinigameFemale::colorHair}};
  for (const TiXmlElement* e = section->FirstChildElement(); e; e = e->NextSiblingElement()) {
    for (const Palette& palette : palettes) {
      if (!IsNamed(e, palette.element)) continue;
      const int32_t id = Int(e, "id");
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

void ReadTips(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "tip", [&](const TiXmlElement* e) {
    dtTip tip;
    tip.id = static_cast<int32_t>(game.dataTips.size());
    tip.text = Translated(e, "text");
    game.dataTips.push_back(tip);
  });
}

void ReadLocationFiles(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "location", [&](const TiXmlElement* e) {
    dtLocationConfig location;
    location.id = static_cast<int32_t>(game.dataLocationConfig.size());
    location.file = Text(e, "file");
    game.dataLocationConfig.push_back(location);
  });
}

void ReadLevelGoals(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "levelgoal", [&](const TiXmlElement* e) {
    dtLevelGoal goal;
    goal.location = IntMinusOne(e, "location");
    goal.level = IntMinusOne(e, "level");
    goal.goal = Int(e, "goal");
    goal.expert = Int(e, "expert");
    game.dataLevelGoals.push_back(goal);
  });
}

void ReadBonusLevelGoals(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "bonuslevelgoals", [&](const TiXmlElement* e) {
    dtBonusLevelGoal goal;
    goal.location = IntMinusOne(e, "location");
    goal.level = IntMinusOne(e, "level");
    goal.goal = Int(e, "goal");
    goal.expert = Int(e, "expert");
    goal.requireType = RequireType(e);
    goal.require = IntMinusOne(e, "requiere");
    goal.cost = Int(e, "cost");
    goal.title = Translated(e, "title");
    goal.description = Translated(e, "description");
    goal.requireString = Translated(e, "requiereString");
    game.dataBonusLevelGoals.push_back(goal);
  });
}

void ReadSpecialFeatures(gmSpindrell& game, const TiXmlElement* section, const swtString&) {
  ForEach(section, "specialfeature", [&](const TiXmlElement* e) {
    dtBonusSpecialFeatures feature;
    feature.requireType = RequireType(e);
    feature.require = IntMinusOne(e, "requiere");
    feature.cost = Int(e, "cost");
    feature.title = Translated(e, "title");
    feature.description = Translated(e, "description");
    feature.requireString = Translated(e, "requiereString");
    game.dataSpecialFeatures.push_back(feature);
  });
}

void ReadTutorials(gmSpindrell&, const TiXmlElement* section, const swtString&) { ReadMinigameTutorials(section); }

using SectionReader = void (*)(gmSpindrell&, const TiXmlElement*, const swtString&);

struct ConfigSection {
  const char* name;
  // Null for a character section.
  SectionReader read;
};

// The reading order.
const ConfigSection kSections[] = {
    {"colors", ReadColors},
    {"roles", ReadRoles},
    {"actors", ReadActors},
    {"gifts", ReadGifts},
    {"clothes", ReadClothes},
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
    {"scoreevents", ReadScoreEvents},
    {"judges_goals", ReadJudgesGoals},
    {"minigametutorials", ReadTutorials},
    {"minigamecolors", ReadMinigameColors},
    {"tips", ReadTips},
    {"locationsconfig", ReadLocationFiles},
    {"levelgoals", ReadLevelGoals},
    {"bonuslevelsgoals", ReadBonusLevelGoals},
    {"specialfeatures", ReadSpecialFeatures},
};

// One field of a child-element record: the child's name and where its
// "value" goes.
template <class Record>
struct ChildField {
  const char* name;
  int32_t Record::*number;
  swtString Record::*text;
  bool minusOne;
};

template <class Record>
bool ReadChildField(const ChildField<Record>* fields, size_t count, const TiXmlElement* child, Record& record) {
  for (size_t i = 0; i < count; ++i) {
    const ChildField<Record>& field = fields[i];
    if (!IsNamed(child, field.name)) continue;
    if (field.text) {
      record.*field.text = Text(child, "value");
    } else {
      record.*field.number = field.minusOne ? IntMinusOne(child, "value") : Int(child, "value");
    }
    return true;
  }
  return false;
}

const ChildField<dtRoles> kRoleFields[] = {
    {"id", &dtRoles::id, nullptr, false},
    {"name", nullptr, &dtRoles::name, false},
    {"startlocation", &dtRoles::startLocation, nullptr, true},
    {"actorid", &dtRoles::actorId, nullptr, false},
};

const ChildField<dtActors> kActorFields[] = {
    {"id", &dtActors::id, nullptr, false},
    {"asset", nullptr, &dtActors::asset, false},
    {"asset_wardrobe", nullptr, &dtActors::assetWardrobe, false},
    {"genre", &dtActors::genre, nullptr, false},
    {"startlocation", &dtActors::startLocation, nullptr, true},
    {"patience", &dtActors::patience, nullptr, false},
    {"point_lose_interval", &dtActors::pointLoseInterval, nullptr, false},
    {"patience_water", &dtActors::patienceWater, nullptr, false},
    {"time_learnscript", &dtActors::timeLearnScript, nullptr, false},
    {"time_wardrobe", &dtActors::timeWardrobe, nullptr, false},
    {"time_makeup", &dtActors::timeMakeup, nullptr, false},
    {"time_hair", &dtActors::timeHair, nullptr, false},
    {"time_drink", &dtActors::timeDrink, nullptr, false},
    {"time_food", &dtActors::timeFood, nullptr, false},
    {"time_onion", &dtActors::timeOnion, nullptr, false},
    {"chance_drink", &dtActors::chanceDrink, nullptr, false},
    {"chance_food", &dtActors::chanceFood, nullptr, false},
    {"chance_onion", &dtActors::chanceOnion, nullptr, false},
    {"score_script", &dtActors::scoreScript, nullptr, false},
    {"score_hair", &dtActors::scoreHair, nullptr, false},
    {"score_wardrobe", &dtActors::scoreWardrobe, nullptr, false},
    {"score_makeup", &dtActors::scoreMakeup, nullptr, false},
    {"score_sceneset", &dtActors::scoreSceneSet, nullptr, false},
    {"score_food", &dtActors::scoreFood, nullptr, false},
    {"score_onion", &dtActors::scoreOnion, nullptr, false},
};

}  // namespace

void gmSpindrell::loadGameSettings(const char* fileName) {
  const swtString source(fileName ? fileName : "");
  TiXmlDocument document;
  const TiXmlElement* root = OpenDataFile(document, source);
  if (!root) return;
  for (const ConfigSection& entry : kSections) {
    const TiXmlElement* section = root->FirstChildElement(entry.name);
    if (!section) {
      QL51::zvWriteWarning(QL51::str::getFormatted("game data %s has no \"%s\" section", source, entry.name));
    } else if (entry.read) {
      entry.read(*this, section, source);
    } else {
      ReadCharacterSection(entry.name, section);
    }
  }
  // The tables the current location refers into may have grown.
  resolveLocationReferences(&source);
}

void gmSpindrell::loadDataRol(TiXmlElement* element) {
  if (!element) return;
  dtRoles role;
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    ReadChildField(kRoleFields, sizeof kRoleFields / sizeof kRoleFields[0], child, role);
  }
  dataRoles.push_back(role);
}

void gmSpindrell::loadDataActor(TiXmlElement* element) {
  if (!element) return;
  dtActors actor;
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (ReadChildField(kActorFields, sizeof kActorFields / sizeof kActorFields[0], child, actor)) continue;
    if (IsNamed(child, "character")) {
      actor.name = Text(child, "name");
      actor.body = Text(child, "body");
    } else if (IsNamed(child, "hair_color")) {
      actor.hairColor = ColorOf(child);
    }
  }
  dataActors.push_back(actor);
}
