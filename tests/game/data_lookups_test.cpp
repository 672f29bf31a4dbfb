// The game object's look-ups: positions and ids at the table's edges, first
// match among equal keys, letter case, upgrade chains, scaled score events,
// the data words of level objects and the current level's place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "anim/layered_anim_writer.h"
#include "game/data/scene_item.h"
#include "game/gm_spindrell.h"
#include "game/level/score_events.h"
#include "razu5/anim/swt_animation.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"
#include "support/str_text.h"

namespace {

using zvtest::S;

// The name is copied beside the pointer so that both agree. A null item leaves itemName at its
// default and makes a step without an item.
dtItemsUpgradeItem Step(int level, dtItems* item) {
  dtItemsUpgradeItem step;
  step.level = level;
  step.item = item;
  if (item) step.itemName = item->name;
  return step;
}

class DataLookupsTest : public testing::Test {
 protected:
  gmSpindrell game;
};

// The three tables differ in size, so the first position past the end is 3 for roles, 2 for gifts
// and 1 for features.
TEST_F(DataLookupsTest, PositionsOutsideTheTableFindNothing) {
  game.dataRoles.resize(3);
  game.dataGifts.resize(2);
  game.dataSpecialFeatures.resize(1);
  EXPECT_EQ(game.getDataRolCount(), 3);
  EXPECT_EQ(game.getDataGiftCount(), 2);
  // The rows hold addresses of records, so the tables are resized before this array is built;
  // growing them afterwards could move the records and leave the addresses stale.
  struct Case {
    const char* what;
    const void* found;
    const void* expected;
  } cases[] = {
      {"role -1", game.getDataRolIndex(-1), nullptr},
      {"role 0", game.getDataRolIndex(0), &game.dataRoles[0]},
      {"role 2", game.getDataRolIndex(2), &game.dataRoles[2]},
      {"role 3", game.getDataRolIndex(3), nullptr},
      {"gift -1", game.getDataGift(-1), nullptr},
      {"gift 2", game.getDataGift(2), nullptr},
      {"feature 0", game.getDataBonusSpecialFeature(0), &game.dataSpecialFeatures[0]},
      {"feature 1", game.getDataBonusSpecialFeature(1), nullptr},
      {"feature INT_MIN", game.getDataBonusSpecialFeature(std::numeric_limits<int>::min()), nullptr},
      {"bonus level 0", game.getLocationDataBonusLevel(0), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(DataLookupsTest, IdsFindTheFirstOfEqualRecords) {
  // Positions 1 and 2 both carry id 1, and position 1 must win. Id 2 is a valid position but no
  // record's id, so a look-up by position would wrongly find something.
  for (int id : {0, 1, 1}) {
    dtColors color;
    color.id = id;
    game.dataColors.push_back(color);
  }
  EXPECT_EQ(game.getDataColor(1), &game.dataColors[1]);
  EXPECT_EQ(game.getDataColor(2), nullptr);
  EXPECT_EQ(game.getDataColor(-1), nullptr);

  // Two equal goals show again that the first is taken. As the two keys differ, the call with (2,
  // 0) would expose swapped arguments.
  dtLevelGoal goal;
  goal.location = 0;
  goal.level = 2;
  game.dataLevelGoals = {goal, goal};
  EXPECT_EQ(game.getDataLevelGoal(0, 2), &game.dataLevelGoals[0]);
  EXPECT_EQ(game.getDataLevelGoal(2, 0), nullptr);
  // Only the location is set; the match on (1, 0) relies on the other key's default being 0.
  dtBonusLevelGoal bonus;
  bonus.location = 1;
  game.dataBonusLevelGoals = {bonus};
  EXPECT_EQ(game.getDataBonusLevelGoal(1, 0), &game.dataBonusLevelGoals[0]);
  EXPECT_EQ(game.getDataBonusLevelGoal(0, 0), nullptr);

  game.dataTips.resize(2);
  game.dataTips[1].id = 1;
  EXPECT_EQ(game.getDataTipCount(), 2);
  EXPECT_EQ(game.getDataTip(1), &game.dataTips[1]);
  EXPECT_EQ(game.getDataTip(2), nullptr);
}

// Each table holds one record, so a miss comes from the name alone: the look-ups neither fold case
// nor trim spaces.
TEST_F(DataLookupsTest, NamesAreMatchedByteForByte) {
  dtItems item;
  item.name = "Vase";
  game.locationData.items = {item};
  dtFurnitures furniture;
  furniture.name = "hair_station";
  game.locationData.furnitures = {furniture};
  dtObjects object;
  object.name = "plant";
  game.locationData.objects = {object};
  EXPECT_EQ(game.getLocationDataItem("Vase"), &game.locationData.items[0]);
  EXPECT_EQ(game.getLocationDataItem("vase"), nullptr);
  EXPECT_EQ(game.getLocationDataItem("Vase "), nullptr);
  EXPECT_EQ(game.getLocationDataFurniture("Hair_station"), nullptr);
  EXPECT_EQ(game.getLocationDataFurniture("hair_station"), &game.locationData.furnitures[0]);
  EXPECT_EQ(game.getLocationDataObject("plant"), &game.locationData.objects[0]);
  EXPECT_EQ(game.getLocationDataObject(""), nullptr);
}

// Kinds are written as numbers, so a change in the numbering shows up here. The rows at the end
// are misses: other case, a trailing space, the empty word and three words without a kind, each
// giving -1.
TEST_F(DataLookupsTest, DataWordsNameKindsOnlyInTheirOwnCase) {
  struct Case {
    const char* word;
    int kind;
  } cases[] = {
      {"Wardrobe", 3},   {"Makeup", 4},      {"Hair", 5},          {"SceneSet", 6},     {"ActorChair", 7},
      {"WaitChair", 8},  {"StarActorChair", 9}, {"Camera", 10},    {"Prop", 11},        {"Script", 12},
      {"Clean", 13},     {"Food", 14},       {"Drink", 15},        {"Onion", 16},       {"MakerFood", 17},
      {"MakerDrink", 18}, {"MakerOnion", 19}, {"Garbage", 20},     {"Monitor", 21},     {"Dorov", 22},
      {"Actor", 26},     {"HelperCook", 27}, {"HelperHair", 28},   {"HelperMakeup", 29}, {"HelperCleaner", 30},
      {"Laptop", 33},    {"hair", -1},       {"HAIR", -1},         {"Hair ", -1},       {"", -1},
      {"Hungryman", -1}, {"Writer", -1},     {"Critic", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(gmSpindrell::getSceneItemString(c.word), c.kind) << '"' << c.word << '"';
}

TEST_F(DataLookupsTest, ScoreEventsAreScaledCopies) {
  dtScoreEvents event;
  event.id = 5;
  event.name = "prop";
  event.score = event.scoreValue = 10;
  event.text = "Prop placed";
  event.sfx = "snd_place_object";
  game.dataScoreEvents = {event};
  // Points of -1 stand for the event's own score: 10 * 1.5 = 15. Other values replace it, even 0
  // and negative ones: -2 * 2 = -4. Fractions are cut towards zero, so 7 * 0.5 = 3.5 gives 3 and 7
  // * -0.5 = -3.5 gives -3.
  struct Case {
    float factor;
    int points;
    int32_t expected;
  } cases[] = {
      {1.5f, -1, 15},
      {0.5f, 7, 3},
      {1.0f, -1, 10},
      {0.0f, 100, 0},
      {-0.5f, 7, -3},
      {1.0f, 0, 0},
      {2.0f, -2, -4},
      {std::numeric_limits<float>::quiet_NaN(), -1, 0},
      {std::numeric_limits<float>::infinity(), -1, std::numeric_limits<int32_t>::max()},
      {-std::numeric_limits<float>::infinity(), -1, std::numeric_limits<int32_t>::min()},
      {1e10f, 7, std::numeric_limits<int32_t>::max()},
  };
  // The last rows leave the range of int32_t, where a plain cast from float is undefined in C++:
  // NaN must become 0, and the infinities and 1e10 * 7 must be held to the type's limits.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << ", " << c.points);
    const dtScoreEvents got = game.getDataScoreEvent(eScoreEvents(5), c.factor, c.points);
    EXPECT_EQ(got.score, c.expected);
    EXPECT_EQ(got.scoreValue, c.expected);
    EXPECT_EQ(S(got.text), "Prop placed");
    EXPECT_EQ(S(got.sfx), "snd_place_object");
  }
  // The table is never changed.
  EXPECT_EQ(game.dataScoreEvents[0].score, 10);
  EXPECT_EQ(game.dataScoreEvents[0].scoreValue, 10);

  // An unknown id still yields a record, since the result is returned by value. It must be blank,
  // with a score of 0 and not 2 * 9 = 18.
  const dtScoreEvents none = game.getDataScoreEvent(eScoreEvents(6), 2.0f, 9);
  EXPECT_EQ(none.id, 0);
  EXPECT_EQ(none.score, 0);
  EXPECT_EQ(none.scoreValue, 0);
  EXPECT_TRUE(none.name.empty() && none.text.empty() && none.sfx.empty());
}

TEST_F(DataLookupsTest, UpgradeChainsAreFoundByTheirStepsItemNames) {
  dtLocation& l = game.locationData;
  // The table gets its full size first because the steps below keep pointers into it; a later
  // resize could move the records and leave those pointers dangling.
  l.items.resize(4);
  const char* names[] = {"maker_1", "maker_2", "maker_3", "lamp"};
  for (int i = 0; i < 4; ++i) l.items[static_cast<size_t>(i)].name = names[i];
  dtItems elsewhere;
  elsewhere.name = "maker_2";

  dtItemsUpgrade ordered;
  ordered.parentItem = "maker";
  ordered.items = {Step(1, &l.items[0]), Step(2, &l.items[1]), Step(3, &l.items[2])};
  dtItemsUpgrade shuffled;
  shuffled.parentItem = "lamp";
  // With the steps in the order 3, 1, 2, the last step, the highest level and the position can be
  // told apart: the lamp's maximum is 2, and level 2 is found at index 2.
  shuffled.items = {Step(3, nullptr), Step(1, &l.items[3]), Step(2, nullptr)};
  l.itemsUpgrades = {ordered, shuffled};

  // The last step's level, not the highest.
  EXPECT_EQ(game.getLocationDataItemMaxLevel(&l.items[1]), 3);
  EXPECT_EQ(game.getLocationDataItemMaxLevel(&l.items[3]), 2);
  // Found by name: a record outside the table with the same name.
  EXPECT_EQ(game.getLocationDataItemUpgrade(&elsewhere), &l.itemsUpgrades[0]);
  EXPECT_EQ(game.getLocationDataItemUpgradeItem(&elsewhere), &l.itemsUpgrades[0].items[1]);
  EXPECT_EQ(game.getLocationDataItemUpgradeItem(&l.itemsUpgrades[1], 2), &l.itemsUpgrades[1].items[2]);
  EXPECT_EQ(game.getLocationDataItemUpgradeItem(&l.itemsUpgrades[1], 4), nullptr);
  EXPECT_EQ(game.getLocationDataItemUpgrade("maker", 2), &l.items[1]);
  EXPECT_EQ(game.getLocationDataItemUpgrade("maker", 4), nullptr);
  EXPECT_EQ(game.getLocationDataItemUpgrade("Maker", 2), nullptr);
  // Steps without an item are passed over; a missing item finds nothing.
  EXPECT_EQ(game.getLocationDataItemUpgrade("lamp", 3), nullptr);
  // An item in no chain gives null, or -1 where a level is asked for. Null arguments get the same
  // answers, so one look-up's result can be passed straight to the next.
  dtItems unknown;
  unknown.name = "sofa";
  EXPECT_EQ(game.getLocationDataItemUpgrade(&unknown), nullptr);
  EXPECT_EQ(game.getLocationDataItemMaxLevel(&unknown), -1);
  EXPECT_EQ(game.getLocationDataItemMaxLevel(nullptr), -1);
  EXPECT_EQ(game.getLocationDataItemUpgradeItem(static_cast<const dtItems*>(nullptr)), nullptr);
  EXPECT_EQ(game.getLocationDataItemUpgradeItem(nullptr, 1), nullptr);
}

TEST_F(DataLookupsTest, TheCurrentLevelsPlaceInTheLocation) {
  // The expected numbers fit ten places per location plus the level index: 2 * 10 + 3 = 23 further
  // down. The 19 here, before an index is set, fits a starting index of -1.
  game.locationData.id = 2;
  EXPECT_EQ(game.getCurrentLocationLevel(), 19);
  EXPECT_FALSE(game.isPlayingLastLevelLocation());
  game.levelIndex = 0;
  EXPECT_FALSE(game.isPlayingLastLevelLocation());  // no levels
  game.locationData.levels.resize(4);
  for (int i = 0; i < 4; ++i) game.locationData.levels[static_cast<size_t>(i)].id = i;
  game.levelIndex = 3;
  EXPECT_EQ(game.getCurrentLocationLevel(), 23);
  EXPECT_TRUE(game.isPlayingLastLevelLocation());
  game.levelIndex = 2;
  EXPECT_FALSE(game.isPlayingLastLevelLocation());
  EXPECT_EQ(game.getLocationDataLevel(3), &game.locationData.levels[3]);
  EXPECT_EQ(game.getLocationDataLevel(4), nullptr);
  game.locationData.sets.resize(2);
  game.locationData.sets[1].id = 1;
  EXPECT_EQ(game.getLocationDataSetCount(), 2);
  EXPECT_EQ(game.getLocationDataSet(1), &game.locationData.sets[1]);
  EXPECT_EQ(game.getLocationDataSet(2), nullptr);
}

// The two sets, one file per genre: the writer's sample as the women's
// set, the same with its animations renamed as the men's.
TEST_F(DataLookupsTest, ActorAnimationSetsAreMadeOnFirstUseAndFreedSafely) {
  zvtest::MemoryFiles files;
  zvanim::LayeredAnimModel women = zvanim::ClapperModel();
  // The copy is taken before the renaming, so the two files differ in their animation names alone,
  // and a name tells which file a set came from.
  zvanim::LayeredAnimModel men = women;
  for (zvanim::LayeredAnimation& animation : men.animations) animation.name = "man_" + animation.name;
  files.Add("gpx/characters/actors/rure_female_animations.anibin", zvanim::WriteLayeredAnibin(women));
  files.Add("gpx/characters/actors/rure_male_animations.anibin", zvanim::WriteLayeredAnibin(men));
  // A missing set or one without animations gives an empty string, so a failed load shows as a
  // failed comparison and not as a crash.
  auto firstName = [](swtAnimationData* data) {
    return data && !data->animations().empty() ? S(data->animations()[0]->name) : std::string();
  };
  zvtest::DebugCapture log;
  swtAnimationData* woman = game.getAnimationActorData(0);
  EXPECT_EQ(firstName(woman), "clap");
  EXPECT_EQ(game.getAnimationActorData(0), woman);
  EXPECT_EQ(firstName(game.getAnimationActorData(1)), "man_clap");
  // Of the ids tried, 0 alone selects the women's set; 1, 7 and -1 share the men's.
  EXPECT_EQ(game.getAnimationActorData(7), game.getAnimationActorData(1));
  EXPECT_EQ(game.getAnimationActorData(-1), game.getAnimationActorData(1));

  // An actor's player keeps its set's data alive after the sets are freed.
  swtAnimation actor(woman);
  // Freeing twice in a row must do no harm. From here on the women's data is reached through the
  // player, not through the old pointer.
  game.freeAnimationActors();
  game.freeAnimationActors();
  EXPECT_EQ(firstName(actor.getAnimationData()), "clap");
  // Made again on the next use.
  EXPECT_EQ(firstName(game.getAnimationActorData(1)), "man_clap");
  game.loadAnimationActors();
  EXPECT_EQ(firstName(game.getAnimationActorData(0)), "clap");
  EXPECT_EQ(log.Text(), "");
}

}  // namespace
