#include "game/data/character_tuning.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "game/data/data_reading.h"
#include "game/data/field_table.h"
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

// The tuning sets class-wide statics only: its fields read into no record.
struct Statics {};

using Row = gamedata::Row<Statics>;

struct Section {
  const char* name;
  std::vector<Row> rows;
};

// Entries 0 to N - 1 from the attributes "level1" to "levelN".
template <class Type, class T, size_t N>
Fields<Statics> PerLevel(Type type, T (&to)[N]) {
  static const char* const kLevels[] = {"level1", "level2", "level3", "level4"};
  static_assert(N <= sizeof kLevels / sizeof kLevels[0], "a level attribute for every entry");
  Fields<Statics> fields;
  for (size_t i = 0; i < N; ++i) fields.emplace_back(kLevels[i], type, &to[i]);
  return fields;
}

// The three strings of a walk or stand animation, by the number of items
// carried.
Fields<Statics> ByItems(swtString (&to)[3]) {
  return {{"normal", Text, &to[0]}, {"item1", Text, &to[1]}, {"item2", Text, &to[2]}};
}

// The store entries of a character with upgrade levels.
template <size_t N>
std::vector<Row> StoreRows(swtString (&title)[N], swtString (&description)[N], int32_t (&cost)[N]) {
  return {{"title", PerLevel(Translated, title)},
          {"description", PerLevel(Translated, description)},
          {"cost", PerLevel(Int, cost)}};
}

std::vector<Row> Join(std::vector<Row> rows, const std::vector<Row>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

template <class Helper>
std::vector<Row> HiredHelperRows() {
  return {{"asset", {{"gpx", Text, &Helper::ASSET_NAME}}},
          {"speed", {{"value", Speed, &Helper::SPEED}}},
          {"store_cost", {{"value", Int, &Helper::STORE_COST}}}};
}

const std::vector<Section>& Sections() {
  using D = clsSceneDorov;
  using H = clsSceneHungryman;
  using A = clsSceneAuntDodir;
  using W = clsSceneWriter;
  using C = clsSceneHelperCleaner;
  static const std::vector<Section> sections = {
      {"dorov",
       {
           {"asset", {{"gpx", Text, &D::ASSET_NAME}}},
           {"animation_stand", ByItems(D::ANIMATION_STAND)},
           {"animation_walk_front", ByItems(D::ANIMATION_WALK_FRONT)},
           {"animation_walk_back", ByItems(D::ANIMATION_WALK_BACK)},
           {"animation_walk_side", ByItems(D::ANIMATION_WALK_SIDE)},
           {"animation_cleaning", {{"normal", Text, &D::ANIMATION_CLEANUP}}},
           {"animation_cooking", {{"normal", Text, &D::ANIMATION_COOKING}}},
           {"animation_calm", {{"normal", Text, &D::ANIMATION_CALMING}}},
           {"animation_working",
            {{"front", Text, &D::ANIMATION_WORKING_FRONT}, {"back", Text, &D::ANIMATION_WORKING_BACK}}},
           {"animation_endlevel", {{"win", Text, &D::ANIMATION_WIN}, {"lose", Text, &D::ANIMATION_LOSE}}},
           {"speed", PerLevel(Speed, D::SPEED)},
           {"cost", PerLevel(Int, D::COST)},
           {"title", PerLevel(Translated, D::TITLE)},
           {"description", PerLevel(Translated, D::DESCRIPTION)},
           {"cleanset", {{"value", Int, &D::TIME_CLEAN_SET}}},
           {"talkhungryman", {{"value", Int, &D::TIME_TALK_HUNGRYMAN}}},
           {"calm_auntethel", {{"value", Int, &D::TIME_CALM_AUNTETHEL}}},
           {"pickupscript", {{"value", Int, &D::TIME_PICKUP_SCRIPT}}},
           {"givescript", {{"value", Int, &D::TIME_GIVE_SCRIPT}}},
           {"pickupprop", {{"value", Int, &D::TIME_PICKUP_PROP}}},
           {"putprop", {{"value", Int, &D::TIME_PUT_PROP}}},
           {"dropprop", {{"value", Int, &D::TIME_DROP_PROP}}},
           {"pickupitem", {{"value", Int, &D::TIME_PICKUP_ITEM}}},
           {"dropitem", {{"value", Int, &D::TIME_DROP_ITEM}}},
           {"dialogshow", {{"value", Int, &D::TIME_DIALOG_SHOW}}},
       }},
      {"hungryman",
       Join(
           {
               {"asset", {{"gpx", Text, &H::ASSET_NAME}, {"mask", Text, &H::ASSET_NAME_MASK}}},
               {"silhouette", {{"gpx", Text, &H::ASSET_SILHOUETTE}}},
               {"speed", {{"value", Speed, &H::SPEED}}},
               {"film", PerLevel(Int, H::TIME_FILM)},
               {"repair", PerLevel(Int, H::TIME_REPAIR)},
           },
           StoreRows(H::TITLE, H::DESCRIPTION, H::COST))},
      {"auntethel",
       Join(
           {
               {"asset", {{"gpx", Text, &A::ASSET_NAME}}},
               {"patience_props", PerLevel(Int, A::PATIENCEPROPS)},
               {"patience", PerLevel(Int, A::PATIENCE)},
               {"patiencescore", {{"time", Int, &A::PATIENCE_SCORE}}},
           },
           StoreRows(A::TITLE, A::DESCRIPTION, A::COST))},
      {"writer",
       Join(
           {
               {"asset", {{"gpx", Text, &W::ASSET_NAME}}},
               {"writingspeed", PerLevel(Int, W::WRITING_SPEED)},
           },
           StoreRows(W::TITLE, W::DESCRIPTION, W::COST))},
      {"critic",
       {
           {"asset", {{"gpx", Text, &clsSceneCritic::ASSET_NAME}}},
           {"patience", {{"value", Int, &clsSceneCritic::TOTAL_PATIENCE}}},
           {"point_lose_interval", {{"value", Int, &clsSceneCritic::POINTS_LOSE_INTERVAL}}},
       }},
      {"fan", {{"asset", {{"gpx", Text, &clsSceneFan::ASSET_NAME}}}}},
      {"helper_cook", HiredHelperRows<clsSceneHelperCook>()},
      {"helper_hair", HiredHelperRows<clsSceneHelperHair>()},
      {"helper_makeup", HiredHelperRows<clsSceneHelperMakeup>()},
      {"helper_cleaner",
       Join(
           {
               {"asset", {{"gpx", Text, &C::ASSET_NAME}}},
               {"speed", {{"value", Speed, &C::SPEED}}},
               {"cleansettime", PerLevel(Int, C::CLEANSETTIME)},
           },
           StoreRows(C::TITLE, C::DESCRIPTION, C::COST))},
      {"minigametutorials",
       {
           {"minigame_wardrobe", {{"tutorial", Text, &wndMinigameWardrobe::tutorialWardrobeFilename, Kept()}}},
           {"minigame_male", {{"tutorial_hair", Text, &wndMinigameMale::tutorialHairFilename, Kept()}}},
           {"minigame_female",
            {{"tutorial_hair", Text, &wndMinigameFemale::tutorialHairFilename, Kept()},
             {"tutorial_makeup", Text, &wndMinigameFemale::tutorialMakeupFilename, Kept()}}},
           {"garbage", {{"tutorial", Text, &clsLevel::tutorialGarbage, Kept()}}},
           {"handsfull", {{"tutorial", Text, &clsLevel::tutorialHandsFull, Kept()}}},
           {"half_heart", {{"tutorial", Text, &clsLevel::tutorialHalfHeart, Kept()}}},
           {"onion", {{"tutorial", Text, &clsLevel::tutorialOnion, Kept()}}},
           {"minigame", {{"tutorial", Text, &clsLevel::tutorialMinigame, Kept()}}},
           {"casting",
            {{"tutorial_hair_male", Text, &wndMinigameMale::tutorialCustomizeHairFilename, Kept()},
             {"tutorial_hair_female", Text, &wndMinigameFemale::tutorialCustomizeHairFilename, Kept()},
             {"tutorial_makeup", Text, &wndMinigameFemale::tutorialCustomizeMakeupFilename, Kept()},
             {"tutorial_wardrobe", Text, &wndMinigameWardrobe::tutorialCustomizeWardrobeFilename, Kept()}}},
       }},
  };
  return sections;
}

const Section* FindSection(const char* name) {
  for (const Section& section : Sections()) {
    if (std::strcmp(section.name, name) == 0) return &section;
  }
  return nullptr;
}

void ReadRows(const Section& table, const TiXmlElement* section) {
  Statics none;
  ReadChildren(table.rows, section, none, swtString());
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
