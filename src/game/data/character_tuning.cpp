/*
 * Fills the class-wide tuning values of the characters, the level and the mini-games from XML
 * sections. One table pairs each section name with rows, and each row names a child element and
 * the attributes read from it, with the address of the static that receives each value. The two
 * public functions find their section in that table and hand its rows to ReadChildren, so a new
 * value needs only a new table entry. The helper templates build the rows that several characters
 * share.
 */
#include "game/data/character_tuning.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "game/data/data_limits.h"
#include "game/data/data_reading.h"
#include "game/data/field_table.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game/level/cls_level.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"

namespace gamedata {

namespace {

// The tuning sets class-wide statics only: its fields read into no record.
struct Statics {};

using Row = gamedata::Row<Statics>;

// One named section of the tuning data; the name is what FindSection compares, and the rows
// describe what may stand inside the section.
struct Section {
  const char* name;
  std::vector<Row> rows;
};

// Entries 0 to N - 1 from the attributes "level1" to "levelN", each
// through the same further columns (limits and scale) when given.
template <class Type, class T, size_t N, class... Checks>
Fields<Statics> PerLevel(Type type, T (&to)[N], Checks... checks) {
  static const char* const kLevels[] = {"level1", "level2", "level3", "level4"};
  // Entry 0 pairs with "level1", so an array of two takes "level1" and "level2". An array of five
  // stops the build here until kLevels has a fifth name.
  static_assert(N <= sizeof kLevels / sizeof kLevels[0], "a level attribute for every entry");
  Fields<Statics> fields;
  // The checks are passed as copies on each turn, because every entry needs the same ones again.
  for (size_t i = 0; i < N; ++i) fields.emplace_back(kLevels[i], type, &to[i], checks...);
  return fields;
}

// A walking speed, converted to device pixels per millisecond once checked.
Field<Statics> SpeedValue(float* to) { return {"value", Float, to, kSpeed, AsSpeed}; }

// The three strings of a walk or stand animation, by the number of items
// carried.
Fields<Statics> ByItems(swtString (&to)[3]) {
  return {{"normal", Text, &to[0]}, {"item1", Text, &to[1]}, {"item2", Text, &to[2]}};
}

// The store entries of a character with upgrade levels.
template <size_t N>
std::vector<Row> StoreRows(swtString (&title)[N], swtString (&description)[N], int32_t (&cost)[N]) {
  // The one N is deduced from all three arrays, so a character whose titles, descriptions and
  // prices differ in number does not compile.
  return {{"title", PerLevel(Translated, title)},
          {"description", PerLevel(Translated, description)},
          {"cost", PerLevel(Int, cost, kPrice)}};
}

// Takes the first list by value as its working copy and appends the second, because a braced list
// of rows cannot splice in the vector that StoreRows returns. The character's own rows come first,
// then the store rows.
std::vector<Row> Join(std::vector<Row> rows, const std::vector<Row>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// The rows of a helper with a single price and no upgrade levels. The Helper class must have the
// statics ASSET_NAME, SPEED and STORE_COST; the cleaner has values per level and so lists its own
// rows below.
template <class Helper>
std::vector<Row> HiredHelperRows() {
  return {{"asset", {{"gpx", Text, &Helper::ASSET_NAME}}},
          {"speed", {SpeedValue(&Helper::SPEED)}},
          {"store_cost", {{"value", Int, &Helper::STORE_COST, kPrice}}}};
}

// The aliases only shorten the table. Its entries hold addresses of class statics, which last as
// long as the program, so the table can be kept and read through again at any time.
const std::vector<Section>& Sections() {
  using D = clsSceneDorov;
  using H = clsSceneHungryman;
  using A = clsSceneAuntDodir;
  using W = clsSceneWriter;
  using C = clsSceneHelperCleaner;
  // Built on the first call and constant afterwards, so the pointers FindSection gives out into it
  // stay valid.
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
           {"speed", PerLevel(Float, D::SPEED, kSpeed, AsSpeed)},
           {"cost", PerLevel(Int, D::COST, kPrice)},
           {"title", PerLevel(Translated, D::TITLE)},
           {"description", PerLevel(Translated, D::DESCRIPTION)},
           {"cleanset", {{"value", Int, &D::TIME_CLEAN_SET, ActionTime(2000)}}},
           {"talkhungryman", {{"value", Int, &D::TIME_TALK_HUNGRYMAN, ActionTime(1000)}}},
           {"calm_auntethel", {{"value", Int, &D::TIME_CALM_AUNTETHEL, ActionTime(1500)}}},
           {"pickupscript", {{"value", Int, &D::TIME_PICKUP_SCRIPT, ActionTime(300)}}},
           {"givescript", {{"value", Int, &D::TIME_GIVE_SCRIPT, ActionTime(300)}}},
           {"pickupprop", {{"value", Int, &D::TIME_PICKUP_PROP, ActionTime(300)}}},
           {"putprop", {{"value", Int, &D::TIME_PUT_PROP, ActionTime(400)}}},
           {"dropprop", {{"value", Int, &D::TIME_DROP_PROP, ActionTime(300)}}},
           {"pickupitem", {{"value", Int, &D::TIME_PICKUP_ITEM, ActionTime(300)}}},
           {"dropitem", {{"value", Int, &D::TIME_DROP_ITEM, ActionTime(300)}}},
           {"dialogshow", {{"value", Int, &D::TIME_DIALOG_SHOW, ActionTime(2000)}}},
       }},
      {"hungryman",
       Join(
           {
               {"asset", {{"gpx", Text, &H::ASSET_NAME}, {"mask", Text, &H::ASSET_NAME_MASK}}},
               {"silhouette", {{"gpx", Text, &H::ASSET_SILHOUETTE}}},
               {"speed", {SpeedValue(&H::SPEED)}},
               {"film", PerLevel(Int, H::TIME_FILM, ActionTime(5000))},
               {"repair", PerLevel(Int, H::TIME_REPAIR, ActionTime(4000))},
           },
           StoreRows(H::TITLE, H::DESCRIPTION, H::COST))},
      {"auntethel",
       Join(
           {
               {"asset", {{"gpx", Text, &A::ASSET_NAME}}},
               {"patience_props", PerLevel(Int, A::PATIENCEPROPS, kPatience)},
               {"patience", PerLevel(Int, A::PATIENCE, kPatience)},
               {"patiencescore", {{"time", Int, &A::PATIENCE_SCORE, kPointLossInterval}}},
           },
           StoreRows(A::TITLE, A::DESCRIPTION, A::COST))},
      {"writer",
       Join(
           {
               {"asset", {{"gpx", Text, &W::ASSET_NAME}}},
               {"writingspeed", PerLevel(Int, W::WRITING_SPEED, ActionTime(4500))},
           },
           StoreRows(W::TITLE, W::DESCRIPTION, W::COST))},
      {"critic",
       {
           {"asset", {{"gpx", Text, &clsSceneCritic::ASSET_NAME}}},
           {"patience", {{"value", Int, &clsSceneCritic::TOTAL_PATIENCE, kPatience}}},
           {"point_lose_interval", {{"value", Int, &clsSceneCritic::POINTS_LOSE_INTERVAL, kPointLossInterval}}},
       }},
      {"fan", {{"asset", {{"gpx", Text, &clsSceneFan::ASSET_NAME}}}}},
      {"helper_cook", HiredHelperRows<clsSceneHelperCook>()},
      {"helper_hair", HiredHelperRows<clsSceneHelperHair>()},
      {"helper_makeup", HiredHelperRows<clsSceneHelperMakeup>()},
      {"helper_cleaner",
       Join(
           {
               {"asset", {{"gpx", Text, &C::ASSET_NAME}}},
               {"speed", {SpeedValue(&C::SPEED)}},
               {"cleansettime", PerLevel(Int, C::CLEANSETTIME, ActionTime(2000))},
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

// The comparison is exact, including case, and a name without an entry gives null. The name itself
// must not be null, since strcmp reads it.
const Section* FindSection(const char* name) {
  for (const Section& section : Sections()) {
    if (std::strcmp(section.name, name) == 0) return &section;
  }
  return nullptr;
}

void ReadRows(const Section& table, const TiXmlElement* section, const swtString& source) {
  // ReadChildren wants a record to fill. The fields here carry their own target addresses, so an
  // empty one does.
  Statics none;
  ReadChildren(table.rows, section, none, source);
}

}  // namespace

// True says only that the name belongs to a character section and its rows were read, not that
// every value in it was present or accepted. On false nothing has been written.
bool ReadCharacterSection(const char* sectionName, const TiXmlElement* section, const swtString& source) {
  const Section* table = FindSection(sectionName);
  // The tutorial section shares the table but has its own entry point below, so it is refused here
  // although it is found: "fan" is read, while "minigametutorials" and an unknown name both give
  // false.
  if (!table || std::strcmp(sectionName, "minigametutorials") == 0) return false;
  ReadRows(*table, section, source);
  return true;
}

void ReadMinigameTutorials(const TiXmlElement* section) {
  // The result is used without a null test because the name is a literal that the table contains.
  // Renaming the section means changing the table, this call and the refusal in
  // ReadCharacterSection together.
  ReadRows(*FindSection("minigametutorials"), section, swtString());
}

}  // namespace gamedata
