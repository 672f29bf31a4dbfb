// The configuration file's reader: the game-wide tables, the reading rules
// (numbers, absent attributes, text keys, counts from 1), the character
// tuning and the mini-game palettes, section order, reading twice, and
// damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game/level/cls_level.h"
#include "game_data_fixture.h"
#include "minigame/wnd_minigame_female.h"
#include "minigame/wnd_minigame_male.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "razu5/math/units.h"
#include "support/str_text.h"

namespace {

using zvtest::DebugCapture;

using zvtest::S;

// Each test writes a small configuration, reads it through the game and checks the game's tables
// or the static fields of the character and mini-game classes. Those statics belong to no game
// object, so a test that expects a value to be kept writes that value itself before loading.
class ConfigReaderTest : public zvtest::GameDataFixture {
 protected:
  // The content is the bare sections, without the root element the reader asks for. The tests of
  // damaged files need control of the whole text, root included, and go through AddFile instead.
  void Load(const std::string& content) {
    AddData("config.xml", content);
    Game().loadGameSettings("config.xml");
  }
};

// A whole number reads as atoi reads it; a text that is not one (atoi would
// read "3e4" as 3) keeps the field's default, with a line.
TEST_F(ConfigReaderTest, ColoursAreCappedAt255AndNumbersThatAreNotWholeKeepTheirDefault) {
  // Only the upper end of a colour is capped: 300 becomes 255 while -5 stays as it is. Spaces
  // around a number and a leading plus are accepted, so " +42 " gives 42, but anything after the
  // digits refuses the whole text, so " 42px" gives 0 and not 42.
  struct Case {
    const char* r;
    int32_t stored;
  } cases[] = {{"300", 255},  {"999", 255},    {"255", 255},   {"-5", -5},  {" +42 ", 42},
               {"abc", 0},    {" 42px", 0},    {"3e4", 0},     {"4.5e4", 0}, {"45,000", 0},
               {"99999999999", 0}, {"", 0}};
  DebugCapture log;
  std::string colors;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    // Each record carries the same good g and a b that needs capping, which shows that a refused r
    // leaves the other attributes of its element unharmed.
    colors += "<color id='" + std::to_string(i) + "' name='c' r='" + cases[i].r + "' g='7' b='300'/>";
  }
  // The last colour has only an id and accounts for the one record more than there are cases.
  Load("<colors>" + colors + "<color id='99'/></colors>");
  ASSERT_EQ(Game().dataColors.size(), sizeof cases / sizeof cases[0] + 1);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(cases[i].r);
    EXPECT_EQ(Game().dataColors[i].r, cases[i].stored);
    EXPECT_EQ(Game().dataColors[i].g, 7);
    EXPECT_EQ(Game().dataColors[i].b, 255);
  }
  EXPECT_EQ(log.Count("Warning: game data config.xml: \"colors\" \"color\" \"r\" is \"3e4\", not a whole number; "
                      "read as 0"),
            1u)
      << log.Text();
  // The five are "abc", " 42px", "3e4", "4.5e4" and "45,000". The empty text also reads as 0 but
  // gets no such line, and the number too big for an int has a wording of its own, counted next.
  EXPECT_EQ(log.Count(", not a whole number; read as 0"), 5u) << log.Text();
  EXPECT_EQ(log.Count("\"r\" is \"99999999999\", beyond the integer range; read as 0"), 1u) << log.Text();
  // Every attribute absent: 0 and empty.
  const dtColors& bare = Game().dataColors.back();
  EXPECT_EQ(bare.id, 99);
  EXPECT_EQ(S(bare.name), "");
  EXPECT_EQ(bare.r + bare.g + bare.b, 0);
}

TEST_F(ConfigReaderTest, TextKeysReplaceOnlyTheFirstMarker) {
  // A key needs a marker on both sides, so a lone # is left in place. In the fourth case the first
  // pair becomes "A red rose" and "#tip_one#" stays raw, although it is a known key that the tips
  // test resolves. An unknown key is replaced by five markers, and the text around it is kept.
  struct Case {
    const char* description;
    const char* stored;
  } cases[] = {
      {"#gift_rose#", "A red rose"},
      {"Take #gift_rose# home", "Take A red rose home"},
      {"One # only", "One # only"},
      {"#gift_rose# or #tip_one#", "A red rose or #tip_one#"},
      {"no key", "no key"},
      {"#unknown_key# here", "##### here"},
  };
  std::string gifts;
  // Every gift has the same id, and still each one becomes a record of its own in file order, so
  // the index of a case is also the index of its gift.
  for (const Case& c : cases) gifts += std::string("<gift id='1' description='") + c.description + "'/>";
  Load("<gifts>" + gifts + "</gifts>");
  ASSERT_EQ(Game().dataGifts.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(S(Game().dataGifts[i].description), cases[i].stored) << cases[i].description;
  }
}

TEST_F(ConfigReaderTest, RecordsOfAttributesFillTheirFieldsCountingFromOne) {
  Load(
      "<gifts><gift id='4' description='d' asset='gift_a' hover='gift_a_hover' startvenue='1'/>"
      "<gift id='5'/></gifts>"
      "<clothes><cloth genre='1' name='suit'/><cloth name='dress'/></clothes>"
      "<scoreevents><event id='6' name='filmed' score='500' text='#title_key#' sfx='snd_clap'/></scoreevents>"
      "<judges_goals><goal id='2' name='HappyFans' text='Keep the fans happy'/></judges_goals>"
      "<tips><tip text='#tip_one#'/><note text='not a tip'/><tip text='b'/><tip text='c'/></tips>"
      "<locationsconfig><location file='location1.xml'/><location/></locationsconfig>"
      "<levelgoals><levelgoal location='1' level='3' goal='1000' expert='1500'/></levelgoals>"
      "<bonuslevelsgoals>"
      "<bonuslevelgoals location='1' level='1' goal='10' expert='20' requieretype='level' requiere='2' cost='30'"
      " title='#title_key#' description='d' requiereString='r'/>"
      "<bonuslevelgoals requieretype='item'/></bonuslevelsgoals>"
      "<specialfeatures><specialfeature requieretype='level' requiere='3' cost='9' title='t'/>"
      "<specialfeature/></specialfeatures>");
  gmSpindrell& g = Game();
  ASSERT_EQ(g.dataGifts.size(), 2u);
  EXPECT_EQ(g.dataGifts[0].id, 4);
  EXPECT_EQ(S(g.dataGifts[0].asset), "gift_a");
  EXPECT_EQ(S(g.dataGifts[0].hover), "gift_a_hover");
  // The file counts venues from 1 and the game from 0, so startvenue 1 is stored as 0. The
  // subtraction is applied to an absent attribute too: it reads as 0 and ends as -1, which keeps
  // "no venue given" distinct from the first venue.
  EXPECT_EQ(g.dataGifts[0].startVenue, 0);
  EXPECT_EQ(g.dataGifts[1].startVenue, -1);

  ASSERT_EQ(g.dataClothes.size(), 2u);
  // Not every number is shifted: the genre is stored as written, as are ids, scores and costs.
  EXPECT_EQ(g.dataClothes[0].genre, 1);
  EXPECT_EQ(S(g.dataClothes[1].name), "dress");

  ASSERT_EQ(g.dataScoreEvents.size(), 1u);
  // One attribute fills two fields: score and scoreValue both start from the file's 500.
  EXPECT_EQ(g.dataScoreEvents[0].score, 500);
  EXPECT_EQ(g.dataScoreEvents[0].scoreValue, 500);
  EXPECT_EQ(S(g.dataScoreEvents[0].text), "Faster shoes");
  EXPECT_EQ(S(g.dataScoreEvents[0].sfx), "snd_clap");

  ASSERT_EQ(g.dataJudgesGoals.size(), 1u);
  EXPECT_EQ(S(g.dataJudgesGoals[0].name), "HappyFans");

  // A tip's id is its position among the tips, not an attribute. The note between the first and
  // second tip is skipped and uses up no number, so the ids run 0, 1, 2.
  ASSERT_EQ(g.dataTips.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.dataTips[static_cast<size_t>(i)].id, i);
  EXPECT_EQ(S(g.dataTips[0].text), "Seat the star first");

  ASSERT_EQ(g.dataLocationConfig.size(), 2u);
  // A location without a file still becomes a record. Its id is its position in the list, so
  // leaving it out would renumber the locations after it.
  EXPECT_EQ(g.dataLocationConfig[1].id, 1);
  EXPECT_EQ(S(g.dataLocationConfig[0].file), "location1.xml");
  EXPECT_TRUE(g.dataLocationConfig[1].file.empty());

  ASSERT_EQ(g.dataLevelGoals.size(), 1u);
  // Location and level are shifted to count from 0, here 1 to 0 and 3 to 2, while the points to
  // reach are kept as written.
  EXPECT_EQ(g.dataLevelGoals[0].location, 0);
  EXPECT_EQ(g.dataLevelGoals[0].level, 2);
  EXPECT_EQ(g.dataLevelGoals[0].expert, 1500);

  ASSERT_EQ(g.dataBonusLevelGoals.size(), 2u);
  // The attribute names, "requieretype" and "requiere", have to be spelled as the reader looks
  // them up. The text "level" is stored as 1 and "item" as 2, and the required number counts from
  // 1 in the file, so 2 becomes 1 and an absent one -1.
  EXPECT_EQ(g.dataBonusLevelGoals[0].requireType, 1);
  EXPECT_EQ(g.dataBonusLevelGoals[0].require, 1);
  EXPECT_EQ(g.dataBonusLevelGoals[0].cost, 30);
  EXPECT_EQ(S(g.dataBonusLevelGoals[0].title), "Faster shoes");
  EXPECT_EQ(g.dataBonusLevelGoals[1].requireType, 2);
  EXPECT_EQ(g.dataBonusLevelGoals[1].require, -1);

  ASSERT_EQ(g.dataSpecialFeatures.size(), 2u);
  EXPECT_EQ(g.dataSpecialFeatures[0].requireType, 1);
  EXPECT_EQ(g.dataSpecialFeatures[0].require, 2);
  // An absent requirement type is read like "item" and gives 2.
  EXPECT_EQ(g.dataSpecialFeatures[1].requireType, 2);
}

TEST_F(ConfigReaderTest, RolesAndActorsAreReadFromTheirChildElements) {
  Load(
      "<roles>"
      "<role><id value='3'/><name value='Doctor'/><startlocation value='2'/><actorid value='4'/><hat value='9'/></role>"
      "<role><name value='first'/><name value='second'/></role>"
      "</roles>"
      "<actors><actor>"
      "<id value='4'/><character name='Mara' body='female_b'/><asset value='actor_mara'/>"
      "<asset_wardrobe value='actor_mara_wardrobe'/><genre value='0'/><hair_color r='255' g='51' b='0'/>"
      "<startlocation value='1'/><patience value='30000'/><point_lose_interval value='8000'/>"
      "<patience_water value='5000'/><time_learnscript value='2000'/><time_wardrobe value='3000'/>"
      "<time_makeup value='3100'/><time_hair value='3200'/><time_drink value='1000'/><time_food value='1100'/>"
      "<time_onion value='1200'/><chance_drink value='20'/><chance_food value='21'/><chance_onion value='22'/>"
      "<score_script value='10'/><score_hair value='11'/><score_wardrobe value='12'/><score_makeup value='13'/>"
      "<score_sceneset value='14'/><score_food value='15'/><score_onion value='16'/>"
      "</actor><actor/></actors>");
  gmSpindrell& g = Game();
  ASSERT_EQ(g.dataRoles.size(), 2u);
  EXPECT_EQ(g.dataRoles[0].id, 3);
  EXPECT_EQ(S(g.dataRoles[0].name), "Doctor");
  // Only the start location is shifted from counting from 1. The actor id is the actor's own id
  // and stays 4, so that it matches the id in the actors section. The hat element is unknown to
  // the reader and is passed over.
  EXPECT_EQ(g.dataRoles[0].startLocation, 1);
  EXPECT_EQ(g.dataRoles[0].actorId, 4);
  // A child named twice takes the last value; missing children leave 0.
  EXPECT_EQ(S(g.dataRoles[1].name), "second");
  EXPECT_EQ(g.dataRoles[1].id, 0);

  ASSERT_EQ(g.dataActors.size(), 2u);
  const dtActors& a = g.dataActors[0];
  EXPECT_EQ(a.id, 4);
  EXPECT_EQ(S(a.name), "Mara");
  EXPECT_EQ(S(a.body), "female_b");
  EXPECT_EQ(S(a.asset), "actor_mara");
  EXPECT_EQ(S(a.assetWardrobe), "actor_mara_wardrobe");
  // Each colour part is divided by 255, so 51 becomes 0.2, and a colour that is given gets an
  // alpha of 1. That alpha tells it from the all-zero colour of an actor without the element.
  EXPECT_EQ(a.hairColor, QL51::TColor(1.0f, 0.2f, 0.0f, 1.0f));
  EXPECT_EQ(a.startLocation, 0);
  // Both arrays keep the same order, and no value occurs twice in the expected list, so two fields
  // read from each other's elements would show. The index printed on failure leads to the field.
  const int32_t numbers[] = {a.patience,     a.pointLoseInterval, a.patienceWater, a.timeLearnScript, a.timeWardrobe,
                             a.timeMakeup,   a.timeHair,          a.timeDrink,     a.timeFood,        a.timeOnion,
                             a.chanceDrink,  a.chanceFood,        a.chanceOnion,   a.scoreScript,     a.scoreHair,
                             a.scoreWardrobe, a.scoreMakeup,      a.scoreSceneSet, a.scoreFood,       a.scoreOnion};
  const int32_t expected[] = {30000, 8000, 5000, 2000, 3000, 3100, 3200, 1000, 1100, 1200,
                              20,    21,   22,   10,   11,   12,   13,   14,   15,   16};
  for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
  // An actor without children: appended, hair colour all zero.
  EXPECT_EQ(g.dataActors[1].hairColor, QL51::TColor());
  // A missing patience element leaves the 0 of a new record. The usual patience of 30000 comes in
  // only when the element is there and its value is refused, as the tests of the limits show.
  EXPECT_EQ(g.dataActors[1].patience, 0);
}

TEST_F(ConfigReaderTest, CharacterSectionsSetTheClassWideTuning) {
  // These two values tell two kinds of absence apart. The section has a dropitem element without a
  // value, which overwrites 77 with 0; it has no element at all for the dialog time, so 88 stays.
  clsSceneDorov::TIME_DROP_ITEM = 77;
  clsSceneDorov::TIME_DIALOG_SHOW = 88;
  Load(
      "<dorov><asset gpx='dorov_gpx'/>"
      "<animation_stand normal='stand' item1='stand_1' item2='stand_2'/>"
      "<animation_walk_side normal='side' item1='side_1'/>"
      "<animation_working front='work_f' back='work_b'/><animation_endlevel win='yay' lose='nay'/>"
      "<speed level1='0.5' level2='0.6' level3='0.7' level4='0.8'/>"
      "<cost level1='0' level2='100' level3='200' level4='300'/>"
      "<title level1='#title_key#' level4='plain'/>"
      "<cleanset value='1500'/><dropitem/><unknown value='1'/></dorov>"
      "<hungryman><asset gpx='hm' mask='hm_mask'/><silhouette gpx='hm_sil'/><speed value='0.25'/>"
      "<film level1='5000' level2='4000' level3='3000'/><repair level1='9' level2='8' level3='7'/></hungryman>"
      "<auntethel><patience level1='20000' level2='25000' level3='30000'/><patiencescore time='3000'/></auntethel>"
      "<writer><writingspeed level1='6000' level2='5000' level3='4000'/></writer>"
      "<critic><asset gpx='critic'/><patience value='40000'/><point_lose_interval value='4000'/></critic>"
      "<fan><asset gpx='fan'/></fan>"
      "<helper_cook><asset gpx='cook'/><speed value='0.3'/><store_cost value='250'/></helper_cook>"
      "<helper_cleaner><cleansettime level1='3000' level2='2000' level3='1000'/></helper_cleaner>");
  EXPECT_EQ(S(clsSceneDorov::ASSET_NAME), "dorov_gpx");
  // The attributes normal, item1 and item2 fill entries 0, 1 and 2 of an animation table, so the
  // index is the number of items in the attribute's name.
  EXPECT_EQ(S(clsSceneDorov::ANIMATION_STAND[2]), "stand_2");
  EXPECT_EQ(S(clsSceneDorov::ANIMATION_WALK_SIDE[1]), "side_1");
  // A present element with an absent attribute overwrites with empty or 0.
  EXPECT_EQ(S(clsSceneDorov::ANIMATION_WALK_SIDE[2]), "");
  EXPECT_EQ(S(clsSceneDorov::ANIMATION_WORKING_BACK), "work_b");
  EXPECT_EQ(S(clsSceneDorov::ANIMATION_LOSE), "nay");
  // Speeds are converted to game units as they are read, so the expected value goes through the
  // same conversion. The attribute level1 lands in entry 0, and the file's 0.5 to 0.8 are rebuilt
  // as 0.5 plus 0.1 for each level.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(clsSceneDorov::SPEED[i], float(TGameUnitf(0.5f + 0.1f * i))) << i;
  EXPECT_EQ(clsSceneDorov::COST[3], 300);
  EXPECT_EQ(S(clsSceneDorov::TITLE[0]), "Faster shoes");
  // The title element is present but names only level1 and level4, so the two between are emptied.
  // Titles go through the text keys as well, which is how the first becomes "Faster shoes".
  EXPECT_EQ(S(clsSceneDorov::TITLE[1]), "");
  EXPECT_EQ(S(clsSceneDorov::TITLE[3]), "plain");
  EXPECT_EQ(clsSceneDorov::TIME_CLEAN_SET, 1500);
  EXPECT_EQ(clsSceneDorov::TIME_DROP_ITEM, 0);
  // An element the section lacks leaves its value.
  EXPECT_EQ(clsSceneDorov::TIME_DIALOG_SHOW, 88);

  EXPECT_EQ(S(clsSceneHungryman::ASSET_NAME_MASK), "hm_mask");
  EXPECT_EQ(S(clsSceneHungryman::ASSET_SILHOUETTE), "hm_sil");
  EXPECT_FLOAT_EQ(clsSceneHungryman::SPEED, float(TGameUnitf(0.25f)));
  EXPECT_EQ(clsSceneHungryman::TIME_FILM[2], 3000);
  EXPECT_EQ(clsSceneHungryman::TIME_REPAIR[0], 9);
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE[1], 25000);
  // The number of patiencescore stands in an attribute called "time", unlike the "value" of most
  // single settings here.
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE_SCORE, 3000);
  EXPECT_EQ(clsSceneWriter::WRITING_SPEED[2], 4000);
  EXPECT_EQ(clsSceneCritic::TOTAL_PATIENCE, 40000);
  EXPECT_EQ(clsSceneCritic::POINTS_LOSE_INTERVAL, 4000);
  EXPECT_EQ(S(clsSceneFan::ASSET_NAME), "fan");
  EXPECT_EQ(clsSceneHelperCook::STORE_COST, 250);
  EXPECT_FLOAT_EQ(clsSceneHelperCook::SPEED, float(TGameUnitf(0.3f)));
  EXPECT_EQ(clsSceneHelperCleaner::CLEANSETTIME[0], 3000);
}

TEST_F(ConfigReaderTest, SpeedsTimesPatiencesAndPricesOutsideTheirLimitsKeepTheirDefaultsWithALine) {
  // The capture has to be open before Load, because the lines are written while the file is read.
  DebugCapture log;
  Load(
      "<actors><actor><id value='1'/><patience value='99999999999'/><point_lose_interval value='-2147483648'/>"
      "<time_wardrobe value='2147483647'/><time_hair value='-1'/><time_makeup value='60000'/></actor></actors>"
      "<dorov><speed level1='nan' level2='-5' level3='inf' level4='0.4'/>"
      "<cost level1='-5' level2='400' level3='-2147483648' level4='1200'/>"
      "<pickupscript value='2147483647'/><givescript value='300'/></dorov>"
      "<hungryman><speed value='1e-30'/><film level1='6000' level2='-1' level3='70000'/></hungryman>"
      "<auntethel><patience level1='0' level2='20000' level3='300001'/><patiencescore time='-2147483648'/>"
      "</auntethel>"
      "<critic><patience value='0'/><point_lose_interval value='-2147483648'/></critic>"
      "<helper_cook><speed/><store_cost value='-300'/></helper_cook>"
      "<helper_cleaner><speed value='0.01'/></helper_cleaner>"
      "<bonuslevelsgoals><bonuslevelgoals cost='-30'/></bonuslevelsgoals>"
      "<specialfeatures><specialfeature cost='-9'/></specialfeatures>");
  // Speeds: finite, positive, at least 0.01 game units a millisecond, or
  // the walking person's 0.3.
  const float walk = TGameUnitf(0.3f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(clsSceneDorov::SPEED[i], walk) << i;
  EXPECT_FLOAT_EQ(clsSceneDorov::SPEED[3], float(TGameUnitf(0.4f)));
  EXPECT_FLOAT_EQ(clsSceneHungryman::SPEED, walk);
  // The speed element is there but has no value. That counts as a value outside the limits and
  // gives the default, where an absent time attribute simply gives 0.
  EXPECT_FLOAT_EQ(clsSceneHelperCook::SPEED, walk);
  // The slowest speed itself, as the float it reads as, is within them.
  EXPECT_FLOAT_EQ(clsSceneHelperCleaner::SPEED, float(TGameUnitf(0.01f)));
  // Times of one action: 0 to a minute, or the action's usual time (never
  // an end of the range).
  EXPECT_EQ(clsSceneDorov::TIME_PICKUP_SCRIPT, 300);
  EXPECT_EQ(clsSceneDorov::TIME_GIVE_SCRIPT, 300);
  EXPECT_EQ(clsSceneHungryman::TIME_FILM[0], 6000);
  // A refused time takes the default of its own action: 5000 for filming, 300 for picking up a
  // script. Both -1 and 70000 fall back to 5000 rather than to the nearer limit, so neither an
  // instant nor a full minute comes out of a bad value.
  EXPECT_EQ(clsSceneHungryman::TIME_FILM[1], 5000);
  EXPECT_EQ(clsSceneHungryman::TIME_FILM[2], 5000);
  // Patiences: a millisecond to five minutes, or half a minute; point-loss
  // intervals: 0 to a minute, or five seconds.
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE[0], 30000);
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE[1], 20000);
  // The 300001 is one past the upper limit and gives the usual 30000, not the limit of 300000.
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE[2], 30000);
  EXPECT_EQ(clsSceneAuntDodir::PATIENCE_SCORE, 5000);
  EXPECT_EQ(clsSceneCritic::TOTAL_PATIENCE, 30000);
  EXPECT_EQ(clsSceneCritic::POINTS_LOSE_INTERVAL, 5000);
  ASSERT_EQ(Game().dataActors.size(), 1u);
  const dtActors& actor = Game().dataActors[0];
  // The text 99999999999 does not fit an int. For a field with limits it is reported as outside
  // them, not as beyond the integer range, and the default is taken.
  EXPECT_EQ(actor.patience, 30000);
  EXPECT_EQ(actor.pointLoseInterval, 5000);
  EXPECT_EQ(actor.timeWardrobe, 3000);
  EXPECT_EQ(actor.timeHair, 3000);
  // The limits themselves are allowed: 60000 is exactly a minute and is kept, without a line.
  EXPECT_EQ(actor.timeMakeup, 60000);
  // Prices: never below 0.
  EXPECT_EQ(clsSceneDorov::COST[0], 0);
  EXPECT_EQ(clsSceneDorov::COST[1], 400);
  EXPECT_EQ(clsSceneDorov::COST[2], 0);
  EXPECT_EQ(clsSceneHelperCook::STORE_COST, 0);
  ASSERT_EQ(Game().dataBonusLevelGoals.size(), 1u);
  EXPECT_EQ(Game().dataBonusLevelGoals[0].cost, 0);
  ASSERT_EQ(Game().dataSpecialFeatures.size(), 1u);
  EXPECT_EQ(Game().dataSpecialFeatures[0].cost, 0);

  // One line per value, quoting the file's own text.
  for (const char* line : {
           "Warning: game data config.xml: \"dorov\" \"speed\" \"level1\" is \"nan\", not within 0.01 to 800; "
           "read as 0.3",
           "\"dorov\" \"speed\" \"level3\" is \"inf\"",
           "\"hungryman\" \"speed\" \"value\" is \"1e-30\"",
           "\"helper_cook\" \"speed\" \"value\" is not given, not within 0.01 to 800; read as 0.3",
           "\"dorov\" \"pickupscript\" \"value\" is \"2147483647\", not within 0 to 60000; read as 300",
           "\"actor\" \"patience\" \"value\" is \"99999999999\", not within 1 to 300000; read as 30000",
           "\"actor\" \"point_lose_interval\" \"value\" is \"-2147483648\", not within 0 to 60000; read as 5000",
           "\"auntethel\" \"patience\" \"level1\" is \"0\"",
           "\"dorov\" \"cost\" \"level1\" is \"-5\", not within 0 to 2147483647; read as 0",
           "\"specialfeatures\" \"specialfeature\" \"cost\" is \"-9\"",
       }) {
    EXPECT_EQ(log.Count(line), 1u) << line << "\n" << log.Text();
  }
  // The 22 are four for the actor, six for dorov, three each for hungryman and auntethel, two each
  // for the critic and the cook, and one each for the bonus level and the special feature. A value
  // added to the file above that breaks a limit changes this number.
  EXPECT_EQ(log.Count(", not within "), 22u) << log.Text();
}

// Chances are percentages and an event's points far inside an int: both
// held when read, so that the arithmetic of a level that uses them cannot
// overflow. An action time one past its minute takes the action's usual
// time, a patience that is not a whole number the usual patience, and a
// price past the range of int is said, not saturated in silence.
TEST_F(ConfigReaderTest, ChancesScoresAndNumbersPastTheirFieldsAreHeldWithALine) {
  DebugCapture log;
  Load(
      "<actors><actor><id value='1'/><patience value='3e4'/><time_drink value='60001'/>"
      "<chance_food value='2147483647'/><chance_onion value='-1'/><chance_drink value='100'/>"
      "<score_script value='2147483647'/><score_hair value='-2147483648'/><score_food value='100000'/>"
      "<point_lose_interval value='45,000'/></actor></actors>"
      "<scoreevents><event id='6' name='scene' score='2147483647'/><event id='14' name='trash' score='4.5e4'/>"
      "</scoreevents>"
      "<dorov><cost level1='99999999999' level2='400'/></dorov>");
  ASSERT_EQ(Game().dataActors.size(), 1u);
  const dtActors& actor = Game().dataActors[0];
  EXPECT_EQ(actor.patience, 30000);
  EXPECT_EQ(actor.pointLoseInterval, 5000);
  // One millisecond past the minute is enough to be refused. The time becomes the usual 1500 for a
  // drink, not 60000.
  EXPECT_EQ(actor.timeDrink, 1500);
  // Chances and scores go to the nearer limit, unlike times and patiences: 2147483647 becomes 100
  // and -1 becomes 0, while 100 is within and passes without a line.
  EXPECT_EQ(actor.chanceFood, 100);
  EXPECT_EQ(actor.chanceOnion, 0);
  EXPECT_EQ(actor.chanceDrink, 100);
  EXPECT_EQ(actor.scoreScript, 100000);
  // The score limits lie evenly on both sides of zero, so an event or an actor may also take
  // points away, down to -100000.
  EXPECT_EQ(actor.scoreHair, -100000);
  EXPECT_EQ(actor.scoreFood, 100000);
  ASSERT_EQ(Game().dataScoreEvents.size(), 2u);
  EXPECT_EQ(Game().dataScoreEvents[0].score, 100000);
  // The score is held before it is copied, so both fields of the event carry the limited 100000.
  EXPECT_EQ(Game().dataScoreEvents[0].scoreValue, 100000);
  // A text that is not a whole number cannot be held to a limit, as it has no value to compare. It
  // takes the default of the field, 0, and not the 4 that its first digit would give.
  EXPECT_EQ(Game().dataScoreEvents[1].score, 0);
  EXPECT_EQ(Game().dataScoreEvents[1].scoreValue, 0);
  // A price too big for an int ends at the upper limit. The next price of the same element is read
  // normally.
  EXPECT_EQ(clsSceneDorov::COST[0], INT32_MAX);
  EXPECT_EQ(clsSceneDorov::COST[1], 400);

  for (const char* line : {
           "Warning: game data config.xml: \"actor\" \"patience\" \"value\" is \"3e4\", not a whole number; "
           "read as 30000",
           "\"actor\" \"point_lose_interval\" \"value\" is \"45,000\", not a whole number; read as 5000",
           "\"actor\" \"time_drink\" \"value\" is \"60001\", not within 0 to 60000; read as 1500",
           "\"actor\" \"chance_food\" \"value\" is \"2147483647\", not within 0 to 100; read as 100",
           "\"actor\" \"chance_onion\" \"value\" is \"-1\", not within 0 to 100; read as 0",
           "\"actor\" \"score_script\" \"value\" is \"2147483647\", not within -100000 to 100000; read as 100000",
           "\"actor\" \"score_hair\" \"value\" is \"-2147483648\", not within -100000 to 100000; read as -100000",
           "\"scoreevents\" \"event\" \"score\" is \"2147483647\", not within -100000 to 100000; read as 100000",
           "\"scoreevents\" \"event\" \"score\" is \"4.5e4\", not a whole number; read as 0",
           "\"dorov\" \"cost\" \"level1\" is \"99999999999\", not within 0 to 2147483647; read as 2147483647",
       }) {
    EXPECT_EQ(log.Count(line), 1u) << line << "\n" << log.Text();
  }
  // One line each, and none for the values within.
  EXPECT_EQ(log.Count("Warning: game data config.xml: \""), 10u) << log.Text();
}

TEST_F(ConfigReaderTest, TutorialNamesAreSetOnlyByPresentAttributes) {
  // The file below has an onion element without its attribute and a minigame_female element
  // without the makeup one. Unlike the character sections, which overwrite with empty text, this
  // section has to leave both names as they are set here.
  clsLevel::tutorialOnion = "kept_onion";
  wndMinigameFemale::tutorialMakeupFilename = "kept_makeup";
  Load(
      "<minigametutorials>"
      "<minigame_wardrobe tutorial='wardrobe.txt'/><minigame_male tutorial_hair='male.txt'/>"
      "<minigame_female tutorial_hair='female.txt'/><garbage tutorial='garbage.txt'/>"
      "<handsfull tutorial='hands.txt'/><half_heart tutorial='half.txt'/><onion/><minigame tutorial='mg.txt'/>"
      "<casting tutorial_hair_male='c_male.txt' tutorial_hair_female='c_female.txt' tutorial_makeup='c_makeup.txt'"
      " tutorial_wardrobe='c_wardrobe.txt'/>"
      "</minigametutorials>");
  EXPECT_EQ(S(wndMinigameWardrobe::tutorialWardrobeFilename), "wardrobe.txt");
  EXPECT_EQ(S(wndMinigameMale::tutorialHairFilename), "male.txt");
  EXPECT_EQ(S(wndMinigameFemale::tutorialHairFilename), "female.txt");
  EXPECT_EQ(S(wndMinigameFemale::tutorialMakeupFilename), "kept_makeup");
  EXPECT_EQ(S(clsLevel::tutorialGarbage), "garbage.txt");
  EXPECT_EQ(S(clsLevel::tutorialHandsFull), "hands.txt");
  EXPECT_EQ(S(clsLevel::tutorialHalfHeart), "half.txt");
  EXPECT_EQ(S(clsLevel::tutorialOnion), "kept_onion");
  EXPECT_EQ(S(clsLevel::tutorialMinigame), "mg.txt");
  // The single casting element fills names in three classes. They are separate from the plain
  // tutorial names checked above, so both sets can be given in one file without overwriting each
  // other.
  EXPECT_EQ(S(wndMinigameMale::tutorialCustomizeHairFilename), "c_male.txt");
  EXPECT_EQ(S(wndMinigameFemale::tutorialCustomizeHairFilename), "c_female.txt");
  EXPECT_EQ(S(wndMinigameFemale::tutorialCustomizeMakeupFilename), "c_makeup.txt");
  EXPECT_EQ(S(wndMinigameWardrobe::tutorialCustomizeWardrobeFilename), "c_wardrobe.txt");
}

TEST_F(ConfigReaderTest, PaletteIdsOutsideZeroToFourAreLeftOutWithAWarning) {
  // The palettes are static and may still hold colours from earlier reading. Clearing the hair
  // first lets the check of the other four entries show that nothing was written to them.
  for (QL51::TColor& c : wndMinigameFemale::colorHair) c = QL51::TColor();
  DebugCapture log;
  Load(
      "<minigamecolors>"
      "<eyes id='0' r='255' g='0' b='0'/><lips id='4' r='0' g='255' b='0'/><hair id='2' r='0' g='0' b='51'/>"
      "<hair id='5' r='1' g='1' b='1'/><hair id='-1' r='1' g='1' b='1'/><hair id='100000' r='1'/>"
      "</minigamecolors>");
  EXPECT_EQ(wndMinigameFemale::colorEyes[0], QL51::TColor(1, 0, 0, 1));
  EXPECT_EQ(wndMinigameFemale::colorLips[4], QL51::TColor(0, 1, 0, 1));
  EXPECT_EQ(wndMinigameFemale::colorHair[2], QL51::TColor(0, 0, 0.2f, 1));
  // Palette ids are used as indices just as they stand, without the shift from counting from 1. An
  // id of 5, -1 or 100000 would reach outside the five entries, so each is refused with its own
  // line and not moved to a valid entry.
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(wndMinigameFemale::colorHair[i], QL51::TColor()) << i;
  EXPECT_EQ(log.Count("colour id"), 3u) << log.Text();
  EXPECT_TRUE(log.Contains("Warning: game data config.xml: \"hair\" colour id 5 is outside 0 to 4")) << log.Text();
}

TEST_F(ConfigReaderTest, SectionsAreReadInTheirOwnOrderAndOnlyTheFirstOfAName) {
  // Tips first and colours last in the file; a second "colors" section is
  // not read. The sections' order shows in the lines about missing ones.
  DebugCapture log;
  // The three sections present stand in another order than the reader takes them, yet all are
  // found, because sections are looked up by name.
  Load(
      "<tips><tip text='a'/></tips><actors><actor><id value='1'/></actor></actors>"
      "<colors><color id='0'/></colors><colors><color id='1'/></colors>");
  EXPECT_EQ(Game().dataTips.size(), 1u);
  EXPECT_EQ(Game().dataActors.size(), 1u);
  ASSERT_EQ(Game().dataColors.size(), 1u);
  EXPECT_EQ(Game().dataColors[0].id, 0);
  std::vector<std::string> missing;
  for (const std::string& line : log.Lines()) {
    // The pattern is eight characters long, so the name starts at position at + 8 and runs to the
    // next quote. With the pattern at 0 and the name "roles", the closing quote is at 13 and the
    // length is 13 - 0 - 8 = 5.
    const size_t at = line.find("has no \"");
    if (at != std::string::npos) missing.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
  }
  // The names stand in the order the reader asks for them. Colors, actors and tips are missing
  // from the list because the file has them. A section added to the reader or moved within it has
  // to be added or moved here too.
  const std::vector<std::string> expected = {
      "roles",         "gifts",          "clothes",      "dorov",          "hungryman",   "auntethel",
      "writer",        "critic",         "fan",          "helper_cook",    "helper_hair", "helper_makeup",
      "helper_cleaner", "scoreevents",   "judges_goals", "minigametutorials", "minigamecolors",
      "locationsconfig", "levelgoals",   "bonuslevelsgoals", "specialfeatures"};
  EXPECT_EQ(missing, expected);
}

TEST_F(ConfigReaderTest, ReadingTwiceAppendsASecondCopyOfEveryRecord) {
  AddData("config.xml",
          "<colors><color id='0'/><color id='1'/></colors><tips><tip text='a'/><tip text='b'/></tips>"
          "<locationsconfig><location file='x.xml'/></locationsconfig>");
  Game().loadGameSettings("config.xml");
  // Nothing is cleared before the second reading, so two colours become four. Code that wants
  // fresh tables has to empty them itself.
  Game().loadGameSettings("config.xml");
  EXPECT_EQ(Game().dataColors.size(), 4u);
  ASSERT_EQ(Game().dataTips.size(), 4u);
  // Ids are positions, so the copies continue the count.
  EXPECT_EQ(Game().dataTips[3].id, 3);
  ASSERT_EQ(Game().dataLocationConfig.size(), 2u);
  EXPECT_EQ(Game().dataLocationConfig[1].id, 1);
  // The look-up still finds the first of equal ids.
  EXPECT_EQ(Game().getDataColor(1), &Game().dataColors[1]);
}

TEST_F(ConfigReaderTest, DamagedFilesChangeNothingAndSayWhy) {
  Load("<colors><color id='7'/></colors>");
  // One colour and a patience of 123 are the state that each bad file must leave alone. Where a
  // file has good elements ahead of its damage, as the truncated one has a colour and a patience
  // of 5, they must not be taken either, so the file has to be accepted as a whole before anything
  // is stored.
  clsSceneCritic::TOTAL_PATIENCE = 123;
  struct Case {
    const char* what;
    std::string text;
    const char* line;
  } cases[] = {
      {"truncated", "<?xml version='1.0'?><xmlData><colors><color id='1'/><critic><patience value='5'", "ERROR:"},
      {"malformed", "<xmlData><colors><color id='1'></colours></xmlData>", "ERROR:"},
      {"not UTF-8", std::string("<xmlData><colors><color id='1' name='\xff'/></colors></xmlData>"), "ERROR:"},
      {"other root", "<config><colors><color id='1'/></colors></config>", "has no \"xmlData\" root"},
      {"empty", "", "ERROR:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "bad_" + std::to_string(n++) + ".xml";
    AddFile(name, c.text);
    // A new capture for each case keeps the lines of earlier files out, since several cases look
    // for the same "ERROR:".
    DebugCapture log;
    Game().loadGameSettings(name.c_str());
    EXPECT_TRUE(log.Contains(c.line)) << log.Text();
    EXPECT_EQ(Game().dataColors.size(), 1u);
    EXPECT_EQ(clsSceneCritic::TOTAL_PATIENCE, 123);
  }
  DebugCapture log;
  Game().loadGameSettings("no_such_config.xml");
  // A null name is treated like a name with no file behind it. It gets the same line, which is why
  // two are counted, and the tables stay as they were.
  Game().loadGameSettings(nullptr);
  EXPECT_EQ(log.Count("is missing; nothing of it is read"), 2u) << log.Text();
  EXPECT_EQ(Game().dataColors.size(), 1u);
}

}  // namespace
