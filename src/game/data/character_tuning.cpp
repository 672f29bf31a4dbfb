#include "game/data/character_tuning.h"

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/data_reading.h"
#include "game/floor/cls_scene_aunt_dodir.h"
#include "game/floor/cls_scene_critic.h"
#include "game/floor/cls_scene_dorov.h"
#include "game/floor/cls_scene_fan.h"
#include "game/floor/cls_scene_helper_cleaner.h"
#include "game/floor/cls_scene_helper_cook.h"
#include "game/floor/cls_scene_helper_hair.h"
#include "game/floor/cls_scene_helper_makeup.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/floor/cls_scene_writer.h"
#include "game/level/cls_level.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"

namespace gamedata {

namespace {

// One static and the attribute that sets it.
struct Value {
  enum Kind { kText, kTranslated, kTextIfPresent, kInt, kSpeed };
  Kind kind;
  std::string attribute;
  void* target;
};

struct Row {
  const char* element;
  std::vector<Value> values;
};

struct Section {
  const char* name;
  std::vector<Row> rows;
};

Value Text(swtString& target, const char* attribute) { return {Value::kText, attribute, &target}; }
Value IfPresent(swtString& target, const char* attribute) { return {Value::kTextIfPresent, attribute, &target}; }
Value Number(int32_t& target, const char* attribute) { return {Value::kInt, attribute, &target}; }
Value Speed(float& target, const char* attribute) { return {Value::kSpeed, attribute, &target}; }

// Entries 0 to N - 1 from the attributes "level1" to "levelN".
template <class T, size_t N>
std::vector<Value> PerLevel(Value::Kind kind, T (&targets)[N]) {
  std::vector<Value> values;
  for (size_t i = 0; i < N; ++i) values.push_back({kind, "level" + std::to_string(i + 1), &targets[i]});
  return values;
}

// The three strings of a walk or stand animation, by the number of items
// carried.
std::vector<Value> ByItems(swtString (&targets)[3]) {
  return {Text(targets[0], "normal"), Text(targets[1], "item1"), Text(targets[2], "item2")};
}

// The store entries of a character with upgrade levels.
template <size_t N>
std::vector<Row> StoreRows(swtString (&title)[N], swtString (&description)[N], int32_t (&cost)[N]) {
  return {{"title", PerLevel(Value::kTranslated, title)},
          {"description", PerLevel(Value::kTranslated, description)},
          {"cost", PerLevel(Value::kInt, cost)}};
}

std::vector<Row> Join(std::vector<Row> rows, const std::vector<Row>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

template <class Helper>
std::vector<Row> HiredHelperRows() {
  return {{"asset", {Text(Helper::ASSET_NAME, "gpx")}},
          {"speed", {Speed(Helper::SPEED, "value")}},
          {"store_cost", {Number(Helper::STORE_COST, "value")}}};
}

const std::vector<Section>& Sections() {
  using D = clsSceneDorov;
  using H = clsSceneHungryman;
  using A = clsSceneAuntDodir;
  using W = clsSceneWriter;
  using C = clsSceneHelperCleaner;
  static const std::vector<Section> sections = {
      {"dorov",
       Join(
           {
               {"asset", {Text(D::ASSET_NAME, "gpx")}},
               {"animation_stand", ByItems(D::ANIMATION_STAND)},
               {"animation_walk_front", ByItems(D::ANIMATION_WALK_FRONT)},
               {"animation_walk_back", ByItems(D::ANIMATION_WALK_BACK)},
               {"animation_walk_side", ByItems(D::ANIMATION_WALK_SIDE)},
               {"animation_cleaning", {Text(D::ANIMATION_CLEANUP, "normal")}},
               {"animation_cooking", {Text(D::ANIMATION_COOKING, "normal")}},
               {"animation_calm", {Text(D::ANIMATION_CALMING, "normal")}},
               {"animation_working", {Text(D::ANIMATION_WORKING_FRONT, "front"), Text(D::ANIMATION_WORKING_BACK, "back")}},
               {"animation_endlevel", {Text(D::ANIMATION_WIN, "win"), Text(D::ANIMATION_LOSE, "lose")}},
               {"speed", PerLevel(Value::kSpeed, D::SPEED)},
               {"cleanset", {Number(D::TIME_CLEAN_SET, "value")}},
               {"talkhungryman", {Number(D::TIME_TALK_HUNGRYMAN, "value")}},
               {"calm_auntethel", {Number(D::TIME_CALM_AUNTETHEL, "value")}},
               {"pickupscript", {Number(D::TIME_PICKUP_SCRIPT, "value")}},
               {"givescript", {Number(D::TIME_GIVE_SCRIPT, "value")}},
               {"pickupprop", {Number(D::TIME_PICKUP_PROP, "value")}},
               {"putprop", {Number(D::TIME_PUT_PROP, "value")}},
               {"dropprop", {Number(D::TIME_DROP_PROP, "value")}},
               {"pickupitem", {Number(D::TIME_PICKUP_ITEM, "value")}},
               {"dropitem", {Number(D::TIME_DROP_ITEM, "value")}},
               {"dialogshow", {Number(D::TIME_DIALOG_SHOW, "value")}},
           },
           StoreRows(D::TITLE, D::DESCRIPTION, D::COST))},
      {"hungryman",
       Join(
           {
               {"asset", {Text(H::ASSET_NAME, "gpx"), Text(H::ASSET_NAME_MASK, "mask")}},
               {"silhouette", {Text(H::ASSET_SILHOUETTE, "gpx")}},
               {"speed", {Speed(H::SPEED, "value")}},
               {"film", PerLevel(Value::kInt, H::TIME_FILM)},
               {"repair", PerLevel(Value::kInt, H::TIME_REPAIR)},
           },
           StoreRows(H::TITLE, H::DESCRIPTION, H::COST))},
      {"auntethel",
       Join(
           {
               {"asset", {Text(A::ASSET_NAME, "gpx")}},
               {"patience_props", PerLevel(Value::kInt, A::PATIENCEPROPS)},
               {"patience", PerLevel(Value::kInt, A::PATIENCE)},
               {"patiencescore", {Number(A::PATIENCE_SCORE, "time")}},
           },
           StoreRows(A::TITLE, A::DESCRIPTION, A::COST))},
      {"writer",
       Join(
           {
               {"asset", {Text(W::ASSET_NAME, "gpx")}},
               {"writingspeed", PerLevel(Value::kInt, W::WRITING_SPEED)},
           },
           StoreRows(W::TITLE, W::DESCRIPTION, W::COST))},
      {"critic",
       {
           {"asset", {Text(clsSceneCritic::ASSET_NAME, "gpx")}},
           {"patience", {Number(clsSceneCritic::TOTAL_PATIENCE, "value")}},
           {"point_lose_interval", {Number(clsSceneCritic::POINTS_LOSE_INTERVAL, "value")}},
       }},
      {"fan", {{"asset", {Text(clsSceneFan::ASSET_NAME, "gpx")}}}},
      {"helper_cook", HiredHelperRows<clsSceneHelperCook>()},
      {"helper_hair", HiredHelperRows<clsSceneHelperHair>()},
      {"helper_makeup", HiredHelperRows<clsSceneHelperMakeup>()},
      {"helper_cleaner",
       Join(
           {
               {"asset", {Text(C::ASSET_NAME, "gpx")}},
               {"speed", {Speed(C::SPEED, "value")}},
               {"cleansettime", PerLevel(Value::kInt, C::CLEANSETTIME)},
           },
           StoreRows(C::TITLE, C::DESCRIPTION, C::COST))},
      {"minigametutorials",
       {
           {"minigame_wardrobe", {IfPresent(wndMinigameWardrobe::tutorialWardrobeFilename, "tutorial")}},
           {"minigame_male", {IfPresent(wndMinigameMale::tutorialHairFilename, "tutorial_hair")}},
           {"minigame_female",
            {IfPresent(wndMinigameFemale::tutorialHairFilename, "tutorial_hair"),
             IfPresent(wndMinigameFemale::tutorialMakeupFilename, "tutorial_makeup")}},
           {"garbage", {IfPresent(clsLevel::tutorialGarbage, "tutorial")}},
           {"handsfull", {IfPresent(clsLevel::tutorialHandsFull, "tutorial")}},
           {"half_heart", {IfPresent(clsLevel::tutorialHalfHeart, "tutorial")}},
           {"onion", {IfPresent(clsLevel::tutorialOnion, "tutorial")}},
           {"minigame", {IfPresent(clsLevel::tutorialMinigame, "tutorial")}},
           {"casting",
            {IfPresent(wndMinigameMale::tutorialCustomizeHairFilename, "tutorial_hair_male"),
             IfPresent(wndMinigameFemale::tutorialCustomizeHairFilename, "tutorial_hair_female"),
             IfPresent(wndMinigameFemale::tutorialCustomizeMakeupFilename, "tutorial_makeup"),
             IfPresent(wndMinigameWardrobe::tutorialCustomizeWardrobeFilename, "tutorial_wardrobe")}},
       }},
  };
  return sections;
}

void Set(const Value& value, const TiXmlElement* element) {
  const char* attribute = value.attribute.c_str();
  switch (value.kind) {
    case Value::kText:
      *static_cast<swtString*>(value.target) = gamedata::Text(element, attribute);
      break;
    case Value::kTranslated:
      *static_cast<swtString*>(value.target) = Translated(element, attribute);
      break;
    case Value::kTextIfPresent:
      if (const char* text = Attribute(element, attribute)) *static_cast<swtString*>(value.target) = swtString(text);
      break;
    case Value::kInt:
      *static_cast<int32_t*>(value.target) = Int(element, attribute);
      break;
    case Value::kSpeed:
      *static_cast<float*>(value.target) = gamedata::Speed(element, attribute);
      break;
  }
}

const Section* FindSection(const char* name) {
  for (const Section& section : Sections()) {
    if (std::strcmp(section.name, name) == 0) return &section;
  }
  return nullptr;
}

void ReadRows(const Section& table, const TiXmlElement* section) {
  for (const TiXmlElement* element = section->FirstChildElement(); element;
       element = element->NextSiblingElement()) {
    for (const Row& row : table.rows) {
      if (!IsNamed(element, row.element)) continue;
      for (const Value& value : row.values) Set(value, element);
      break;
    }
  }
}

}  // namespace

bool ReadCharacterSection(const char* sectionName, const TiXmlElement* section) {
  const Section* table = FindSection(sectionName);
  if (!table || std::strcmp(sectionName, "minigametutorials") == 0) return false;
  ReadRows(*table, section);
  return true;
}

void ReadMinigameTutorials(const TiXmlElement* section) { ReadRows(*FindSection("minigametutorials"), section); }

}  // namespace gamedata
