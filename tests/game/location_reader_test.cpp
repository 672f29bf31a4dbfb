// The location files' reader: full and keep mode, the fixed section order,
// units and colour ids, upgrade chains, the scenery and walk paths, level
// defaults, references that stay valid when a later file clears or grows a
// table, loading by location number, and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/scene_item.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game_data_fixture.h"
#include "razu5/math/units.h"
#include "support/location_references.h"
#include "support/str_text.h"
#include "zv/texture.h"

namespace {

using zvtest::DebugCapture;

using zvtest::S;
// Feeds small XML texts through the game's settings and location loaders and compares the tables,
// cross-references and log lines that come out. The fixture class loads the configuration first,
// because the sections refer to its colours, roles and goals, then joins the section constants
// into one location. Tests look at the game's own location record through L() and compare pointers
// with the addresses of table entries. A DebugCapture opened before a load lets them count its
// messages. Px applies the game's scale to an expected value, so no pixel number is fixed here.
// Maximum levels are class-wide and outlive a load, so some tests plant values first.
int Px(int gameUnits) { return TGameUnit(gameUnits); }

// Only colours 0 and 1, roles 0 and 1 and goal 1 exist, so the sections below can ask for ids that
// are surely absent, such as role 7 or goal 9. The test that loads by number relies on the order
// of the locations: the first loads, the last names a file that is never added.
const char kConfig[] =
    "<colors><color id='0' name='red' r='255'/><color id='1' name='blue' b='255'/></colors>"
    "<roles><role><id value='0'/><actorid value='0'/></role><role><id value='1'/><actorid value='4'/></role></roles>"
    "<judges_goals><goal id='1' name='HappyFans'/></judges_goals>"
    "<locationsconfig><location file='loc1.xml'/><location file=''/><location file='gone.xml'/></locationsconfig>";

const char kObjects[] = "<objects><object name='plant' gpx='obj_plant'/><object name='lamp' gpx='obj_lamp'/></objects>";
// Positions matter, because tests compare pointers with &items[n]: script is 0, maker_food 1,
// maker_food_2 2, maker_food_3 3, sandwich 4, vase 5 and odd 6. Inserting an item shifts them, and
// any change of number breaks the size checks. The kind of the last item is not accepted; its type
// becomes -1 but the record stays.
const char kItems[] =
    "<items>"
    "<item name='script' type='Script' color='yes' gpx='item_script' mask='item_script_mask'/>"
    "<item name='maker_food' type='MakerFood' upgrade='yes' gpx='maker_food_1' extravalue='3'/>"
    "<item name='maker_food_2' type='MakerFood' upgrade='yes' gpx='maker_food_2'/>"
    "<item name='maker_food_3' type='MakerFood' upgrade='yes' gpx='maker_food_3'/>"
    "<item name='sandwich' type='Food' gpx='item_sandwich'/>"
    "<item name='vase' type='Prop' gpx='prop_vase' mask='prop_vase_mask'/>"
    "<item name='odd' type='hair'/>"
    "</items>";
// The chair is furniture 0 and hair furniture 1. No furniture is called sofa, and hair has two
// upgrades, at positions 0 and 1, so the part with upgradelevel 2 has nowhere to go. The mirror's
// upgradelevel 1 means the second upgrade, whose level is 2.
const char kFurnitures[] =
    "<furnitures><furniture name='chair' type='ActorChair'/><furniture name='hair' type='Hair'/></furnitures>"
    "<furnitureupgrades>"
    "<upgrade furniture='hair' level='1' gpx='hair_1' mask='hair_1_mask' break='hair_1_break' patiencefactor='1.5'"
    " workfactor='0.75' cost='0' title='#title_key#'/>"
    "<upgrade furniture='hair' level='2' gpx='hair_2'/>"
    "<upgrade furniture='sofa' level='1'/>"
    "</furnitureupgrades>"
    "<furnitureupgradesparts>"
    "<object furniture='hair' upgradelevel='1' name='mirror' x='10' y='20' offsetDepth='5'/>"
    "<item furniture='hair' upgradelevel='0' name='sandwich' x='30' y='40' color='3' respawn='2000'/>"
    "<item furniture='hair' upgradelevel='2' name='sandwich'/>"
    "</furnitureupgradesparts>";
// The cloth without a type is expected among the women's clothes, which makes one man's and two
// women's. The two actor marks differ in every attribute, so a reader that took the first mark's
// values for the second would be noticed.
const char kSets[] =
    "<sets><set><sceneset gpx='set_kitchen'/>"
    "<prop id='0' name='vase' scenex='-50' sceney='10' sceneOffsetDepth='5' x='100' y='200'/>"
    "<actor pos='0' x='-40' y='15'/><actor pos='1' x='40' y='-25'/>"
    "<cloth type='man' name='suit'/><cloth type='woman' name='dress'/><cloth name='gown'/>"
    "</set></sets>";
// Two colours are loaded, and the expected results match a remainder by two: 3 gives 1, while -3
// gives -1, because the C++ remainder keeps the sign of the left operand.
const char kScenes[] =
    "<scenes>"
    "<scene><sceneid value='1'/><rol id='0' pos='0' color='3' behavior='Hair;Makeup'/><rol id='1' pos='1' color='-3'/>"
    "<prop id='0'/></scene>"
    "<scene><sceneid value='2'/><rol id='7' pos='0' color='0'/></scene>"
    "</scenes>";
// Holds good and bad entries side by side: maker_food of level 7 asks for a step its three-step
// chain lacks, and the chair's colour matches none. In the text colour, red 300 keeps 300 - 256 =
// 44 and blue -1 becomes 255. Some characters give a maxlevel or bonuslevel and others do not, so
// both given values and defaults are exercised.
const char kScenery[] =
    "<scenery name='studio'>"
    "<text name='text_slate' string='Take #title_key#' fontHeight='30' x='100' y='50' w='200' h='40'"
    " offsetDepth='3' red='300' green='128' blue='-1'/>"
    "<object name='plant' x='10' y='20' offsetDepth='1' startlevel='2'/>"
    "<item name='script' x='50' y='60' color='3'/>"
    "<item name='sandwich' x='70' y='80'/>"
    "<item name='maker_food' level='2' x='90' y='100'/>"
    "<item name='maker_food' level='7' x='90' y='100'/>"
    "<furniture name='hair' level='1' startlevel='0' x='300' y='310' offsetDepth='-4' patience='1.25' flip='true'/>"
    "<furniture name='chair' level='1' color='-1'/>"
    "<dorov x='400' y='420'/><hungryman x='1' y='2' maxlevel='2'/><auntDodir x='3' y='4'/>"
    "<writer x='5' y='6' bonuslevel='2'/><helper_cleaner x='7' y='8'/><helper_cook x='9' y='10'/>"
    "<actorspos x='20' y='550'/><fan x='30' y='560'/><critic x='40' y='570'/>"
    "</scenery>";
// The second path ends at point 9, which is not declared, so only one of the two paths should
// survive. The helper's list has a single point, which makes it easy to tell adding from
// replacing.
const char kPaths[] =
    "<rosiepath><point id='1' x='100' y='100' group='0'/><point id='2' x='200' y='100' group='2'/>"
    "<path p1='1' p2='2'/><path p1='1' p2='9'/></rosiepath>"
    "<helper_hairpath><point id='1' x='5' y='5'/></helper_hairpath>";
// Level n of the chain stands at index n - 1 here, and its item at index n of the item table:
// level 2 is step 1 and item 2.
const char kUpgrades[] =
    "<items_upgrades>"
    "<item parentitem='maker_food' level='1' name='maker_food' cost='0'/>"
    "<item parentitem='maker_food' level='2' name='maker_food_2' cost='500' title='#title_key#'/>"
    "<item parentitem='maker_food' level='3' name='maker_food_3' cost='900'/>"
    "</items_upgrades>";
// Level 0 refers to a scene 5 and a goal 9 that do not exist; both entries still take their place
// in the level's lists. Level 1 gives just a few elements so that the remaining fields show their
// defaults.
const char kLevels[] =
    "<levels>"
    "<level><name value='First'/><tutorial value='level1.txt'/><scene id='1'/><scene id='2'/><scene id='5'/>"
    "<scripts count='3' color1='0' color2='1' color3='1'/><fans patience='9000' interval='20000'/>"
    "<critic enable='true' minInterval='1000' maxInterval='5000'/>"
    "<judges requestid='1' mode='&gt;=' value='3' body='b' baby='bb'/><judges requestid='9' mode='!='/>"
    "<winText value='#title_key#'/></level>"
    "<level><minigame_wardrobe value='1' time='3000'/><scripts count='0'/><star_actor roleid='1' sceneid='2'"
    " outactornumber='1'/></level>"
    "</levels>"
    "<bonuslevels><bonuslevel type='2' config='bonus1.xml' time='60000' winText='#title_key#'/></bonuslevels>";

// Gives a test a game with its configuration loaded but no location yet, so that the test can open
// a log capture or plant class-wide values before it starts a load itself.
class LocationReaderTest : public zvtest::GameDataFixture {
 protected:
  // The base set-up runs first, since the steps after it use what the fixture provides. The
  // configuration must be in place before a location is read, or the colour, role and goal ids in
  // it would find nothing.
  void SetUp() override {
    GameDataFixture::SetUp();
    SetLuaGlobal("TextFont", "fonts/default.mvec");
    AddData("config.xml", kConfig);
    Game().loadGameSettings("config.xml");
  }

  // Puts users before what they use: levels name scenes, scenery names furniture, items and
  // objects, and the items and objects come last. A reader that simply went from top to bottom
  // would look into tables that are still empty.
  static std::string Location() {
    return std::string(kLevels) + kPaths + kScenery + kScenes + kSets + kFurnitures + kUpgrades + kItems + kObjects;
  }

  // The false asks for a full read, which replaces the location instead of changing parts of it.
  // The content is given as bare sections without a root element, unlike the damaged files below,
  // which write their own.
  void LoadLocation(const std::string& content = Location()) {
    AddData("loc1.xml", content);
    Game().loadLevelSettings("loc1.xml", false);
  }

  // Returns the record itself, not a copy, so a reference kept from it shows the result of later
  // loads. References to elements inside its tables must be taken again after a load, because the
  // tables may have been rebuilt.
  dtLocation& L() { return Game().locationData; }
};

TEST_F(LocationReaderTest, SectionsInAnyOrderAreReadItemsFirstAndLevelsLast) {
  // The file holds the levels first and the items last, yet every reference
  // finds its record of the same file.
  LoadLocation();
  dtLocation& l = L();
  EXPECT_EQ(l.objects.size(), 2u);
  ASSERT_EQ(l.items.size(), 7u);
  EXPECT_EQ(l.items[0].type, SCENE_ITEM_SCRIPT);
  EXPECT_TRUE(l.items[0].color);
  EXPECT_TRUE(l.items[1].upgrade);
  EXPECT_EQ(l.items[1].extraValue, 3);
  EXPECT_EQ(l.items[6].type, -1);
  ASSERT_EQ(l.itemsUpgrades.size(), 1u);
  ASSERT_EQ(l.itemsUpgrades[0].items.size(), 3u);
  // Comparing addresses rather than names shows that the step points into this location's own
  // table. Step 1 is level 2, maker_food_2, which is item 2.
  EXPECT_EQ(l.itemsUpgrades[0].items[1].item, &l.items[2]);
  // The key between the # signs is replaced by the text the game has for it; the same happens to
  // the level, bonus level and scenery texts.
  EXPECT_EQ(S(l.itemsUpgrades[0].items[1].title), "Faster shoes");
  ASSERT_EQ(l.sets.size(), 1u);
  EXPECT_EQ(l.sets[0].props[0].item, &l.items[5]);
  ASSERT_EQ(l.levels.size(), 2u);
  ASSERT_EQ(l.levels[0].scenes.size(), 3u);
  EXPECT_EQ(l.levels[0].scenes[0].scene, &l.scenes[0]);
  EXPECT_EQ(l.levels[0].scenes[1].scene, &l.scenes[1]);
  // Scene 5 does not exist, but its entry stays in the list with a null scene, so whoever walks a
  // level's scenes can meet a null here.
  EXPECT_EQ(l.levels[0].scenes[2].scene, nullptr);
  // The file gives levels no id; it is their position, counted from 0.
  EXPECT_EQ(l.levels[1].id, 1);
  EXPECT_EQ(l.bonusLevels.size(), 1u);
  EXPECT_EQ(S(l.bonusLevels[0].winText), "Faster shoes");
  EXPECT_EQ(S(l.scenery.name), "studio");
}

TEST_F(LocationReaderTest, FurnituresKeepTheirUpgradesAndPartsByPosition) {
  DebugCapture log;
  LoadLocation();
  ASSERT_EQ(L().furnitures.size(), 2u);
  const dtFurnitures& hair = L().furnitures[1];
  EXPECT_EQ(hair.type, SCENE_ITEM_HAIR);
  ASSERT_EQ(hair.upgrades.size(), 2u);
  const dtFurnituresUpgrade& first = hair.upgrades[0];
  EXPECT_EQ(S(first.breakGpx), "hair_1_break");
  EXPECT_FLOAT_EQ(first.patienceFactor, 1.5f);
  EXPECT_FLOAT_EQ(first.workFactor, 0.75f);
  EXPECT_EQ(S(first.title), "Faster shoes");
  // "upgradelevel" is a position: 0 is the level-1 upgrade.
  ASSERT_EQ(first.items.size(), 1u);
  EXPECT_EQ(first.items[0].x, Px(30));
  // The file says 3, which two colours reduce to 1, as for the roles of a scene. The script
  // colours of a level are not reduced: there a 7 stays 7.
  EXPECT_EQ(first.items[0].color, 1);
  EXPECT_EQ(first.items[0].respawn, 2000);
  ASSERT_EQ(hair.upgrades[1].objects.size(), 1u);
  EXPECT_EQ(hair.upgrades[1].objects[0].offsetDepth, Px(5));
  // An upgrade of an unknown furniture and a part of a missing position
  // are left out, each with a line.
  EXPECT_TRUE(log.Contains("an upgrade names the furniture \"sofa\"")) << log.Text();
  EXPECT_TRUE(log.Contains("names upgrade 2, which it lacks")) << log.Text();
}

TEST_F(LocationReaderTest, SetsScenesAndColourIds) {
  LoadLocation();
  const dtSet& set = L().sets[0];
  EXPECT_EQ(set.id, 0);
  EXPECT_EQ(S(set.gpx), "set_kitchen");
  EXPECT_EQ(set.props[0].scenex, Px(-50));
  EXPECT_EQ(set.props[0].sceneOffsetDepth, Px(5));
  EXPECT_EQ(set.props[0].y, Px(200));
  // Each mark from its own attributes.
  ASSERT_EQ(set.actors.size(), 2u);
  EXPECT_EQ(set.actors[0].pos, 0);
  EXPECT_EQ(set.actors[0].x, Px(-40));
  EXPECT_EQ(set.actors[0].y, Px(15));
  EXPECT_EQ(set.actors[1].pos, 1);
  EXPECT_EQ(set.actors[1].x, Px(40));
  EXPECT_EQ(set.actors[1].y, Px(-25));
  ASSERT_EQ(set.clothesMan.size(), 1u);
  ASSERT_EQ(set.clothesWoman.size(), 2u);
  EXPECT_EQ(S(set.clothesWoman[1]), "gown");

  const dtScenes& scene = L().scenes[0];
  EXPECT_EQ(scene.sceneId, 1);
  ASSERT_EQ(scene.roles.size(), 2u);
  // 3 → colour 1; -3 → -1, which no colour has.
  EXPECT_EQ(scene.roles[0].color, 1);
  EXPECT_EQ(scene.roles[0].colorData, Game().getDataColor(1));
  EXPECT_EQ(scene.roles[0].rol, Game().getDataRol(0));
  EXPECT_EQ(S(scene.roles[0].behavior), "Hair;Makeup");
  EXPECT_EQ(scene.roles[1].color, -1);
  EXPECT_EQ(scene.roles[1].colorData, nullptr);
  // Role 7 is not in the configuration. The entry is kept with a null pointer instead of being
  // dropped, just as the role with colour -1 above keeps its place with a null colorData.
  EXPECT_EQ(L().scenes[1].roles[0].rol, nullptr);
  ASSERT_EQ(scene.props.size(), 1u);
}

// A scenery text names no face: it takes the game's text face, and the
// bundle's default face when the start-up script named none.
TEST_F(LocationReaderTest, ASceneryTextIsWrittenInTheGamesTextFaceOrTheDefaultOne) {
  // The location is read in full again on the second round, so the size check of 1 also shows that
  // the texts were replaced and not added to.
  for (const char* named : {"fonts/title.mvec", ""}) {
    SetLuaGlobal("TextFont", named);
    LoadLocation();
    ASSERT_EQ(L().scenery.texts.size(), 1u);
    EXPECT_EQ(S(L().scenery.texts[0].font), *named ? named : "fonts/default.mvec");
  }
}

TEST_F(LocationReaderTest, TheSceneryPlacesThingsInPixels) {
  // These values are planted so that the checks at the end cannot pass on something left by an
  // earlier test. Dorov's element gives neither level, so this load must write the defaults 4 and
  // 0 over them; the writer gets the default maximum 3 and its own bonus level 2.
  clsSceneDorov::BONUSLEVEL = 9;
  clsSceneHungryman::MAXLEVEL = 0;
  clsSceneWriter::MAXLEVEL = 0;
  LoadLocation();
  const dtSceneries& s = L().scenery;
  ASSERT_EQ(s.texts.size(), 1u);
  const dtSceneriesTexts& text = s.texts[0];
  EXPECT_EQ(S(text.font), "fonts/default.mvec");
  EXPECT_EQ(S(text.text), "Take Faster shoes");
  // Font height and text size go through TUnit, whereas positions and depth go through TGameUnit,
  // as Px does. Keep the two apart when adding checks, since the scales need not agree.
  EXPECT_EQ(text.fontHeight, int(TUnit(30)));
  EXPECT_EQ(text.w, int(TUnit(200)));
  EXPECT_EQ(text.x, Px(100));
  EXPECT_EQ(text.offsetDepth, Px(3));
  // The low 8 bits of each number.
  EXPECT_EQ(text.color.value, QL51::TColor32(300 & 255, 128, 255, 255).value);

  ASSERT_EQ(s.objects.size(), 1u);
  EXPECT_EQ(s.objects[0].object, &L().objects[0]);
  EXPECT_EQ(s.objects[0].startLevel, 2);

  ASSERT_EQ(s.items.size(), 4u);
  EXPECT_EQ(s.items[0].color, Game().getDataColor(1));
  EXPECT_EQ(s.items[0].item, &L().items[0]);
  // -1 marks an item whose element gives no level; it is looked up by name in the item table and
  // not through an upgrade chain.
  EXPECT_EQ(s.items[0].level, -1);
  EXPECT_EQ(s.items[1].color, nullptr);
  // With a level: the item of that step of the chain of that name.
  EXPECT_EQ(s.items[2].item, &L().items[2]);
  EXPECT_EQ(s.items[2].level, 2);
  // A level past the end of the chain gives null, not the nearest step. The entry itself stays,
  // which is why the count above is 4.
  EXPECT_EQ(s.items[3].item, nullptr);

  ASSERT_EQ(s.furnitures.size(), 2u);
  const dtSceneriesFurnitures& hair = s.furnitures[0];
  EXPECT_EQ(hair.furniture, &L().furnitures[1]);
  // This furniture gives no colour and takes colour 0, while an item without the attribute has
  // none. The chair below does give one, -1, which matches no colour and so yields null.
  EXPECT_EQ(hair.color, Game().getDataColor(0));
  EXPECT_TRUE(hair.flip);
  EXPECT_FLOAT_EQ(hair.patience, 1.25f);
  EXPECT_EQ(hair.offsetDepth, Px(-4));
  EXPECT_EQ(s.furnitures[1].color, nullptr);

  EXPECT_EQ(s.dorov.x, Px(400));
  EXPECT_EQ(s.criticY, Px(570));
  EXPECT_EQ(s.actorsX, Px(20));
  EXPECT_EQ(clsSceneDorov::MAXLEVEL, 4);
  EXPECT_EQ(clsSceneDorov::BONUSLEVEL, 0);
  EXPECT_EQ(clsSceneHungryman::MAXLEVEL, 2);
  EXPECT_EQ(clsSceneWriter::MAXLEVEL, 3);
  EXPECT_EQ(clsSceneWriter::BONUSLEVEL, 2);
  EXPECT_EQ(clsSceneHelperCleaner::MAXLEVEL, 3);
}

// An item's colour is there only when the attribute holds text: an empty
// one is no colour, not colour 0.
TEST_F(LocationReaderTest, AnEmptyColourOnASceneryItemIsNoColour) {
  const std::string scenery =
      "<scenery name='studio'><item name='sandwich' x='1' y='2' color=''/>"
      "<item name='sandwich' x='1' y='2' color='0'/><item name='sandwich' x='1' y='2'/></scenery>";
  // Joins the sections as Location() does, with only the scenery exchanged, so the item references
  // still resolve and colour is the one thing that differs between the three entries.
  LoadLocation(std::string(kLevels) + kPaths + scenery + kScenes + kSets + kFurnitures + kUpgrades + kItems +
               kObjects);
  const dtSceneries& s = L().scenery;
  ASSERT_EQ(s.items.size(), 3u);
  // Without this, a missing colour 0 would make the comparison for the second item null against
  // null, and it would pass without proving anything.
  ASSERT_NE(Game().getDataColor(0), nullptr);
  EXPECT_FALSE(s.items[0].hasColor);
  EXPECT_EQ(s.items[0].color, nullptr);
  EXPECT_EQ(s.items[1].color, Game().getDataColor(0));
  EXPECT_EQ(s.items[2].color, nullptr);
}

TEST_F(LocationReaderTest, ReferencesThatFindNothingAreNullWithALineEach) {
  // The capture has to be open before the load, because the lines are written while the file is
  // read.
  DebugCapture log;
  LoadLocation();
  for (const char* line : {
           "item \"odd\" has the unknown kind \"hair\"",
           "role 1 of scene 1 has the colour -1",
           "scene 2 names the role 7",
           "the scenery item \"maker_food\" of level 7 names no step",
           "the scenery furniture \"chair\" has the colour -1",
           "level 0 names the scene 5",
           "a judge of level 0 asks for goal 9",
           "from point 1 to point 9 names a point not read before it",
       }) {
    // Counting, rather than looking for presence, also catches a reference that is resolved more
    // than once during a load and reported every time.
    EXPECT_EQ(log.Count(line), 1u) << line << "\n" << log.Text();
  }
}

TEST_F(LocationReaderTest, LevelsTakeTheirDefaultsAndTheirLastValues) {
  LoadLocation();
  const dtLevel& first = L().levels[0];
  EXPECT_EQ(S(first.name), "First");
  // The file holds just level1.txt; the reader puts the tutorial folder in front. The store
  // tutorial is treated the same way.
  EXPECT_EQ(S(first.tutorial), "tutorial/level1.txt");
  EXPECT_EQ(S(first.winText), "Faster shoes");
  EXPECT_EQ(first.scriptsCount, 3);
  EXPECT_EQ(first.scriptsColors, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(first.fanPatience, 9000);
  EXPECT_EQ(first.fanInterval, 20000);
  EXPECT_TRUE(first.criticEnable);
  EXPECT_EQ(first.criticMaxInterval, 5000);
  ASSERT_EQ(first.judges.size(), 2u);
  EXPECT_EQ(first.judges[0].mode, kJudgeGreaterOrEqual);
  EXPECT_EQ(first.judges[0].goal, Game().getDataJudgeGoal(1));
  EXPECT_EQ(S(first.judges[0].baby), "bb");
  // The comparison '!=' is not a known one and falls back to the mode of '>'. The judge is kept
  // although its goal 9 does not exist either.
  EXPECT_EQ(first.judges[1].mode, kJudgeGreater);
  EXPECT_FALSE(first.starActor);

  const dtLevel& second = L().levels[1];
  EXPECT_EQ(second.minigameWardrobe, 1);
  // The wardrobe element is present but gives neither options nor minigametime, so 5 and the 20000
  // below are defaults. Its time of 3000 is a separate attribute and does not feed the limit.
  EXPECT_EQ(second.minigameWardrobeOptions, 5);
  EXPECT_EQ(second.minigameWardrobeLimit, 20000);
  EXPECT_TRUE(second.scriptsColors.empty());
  // 60000 belongs to a level with no fans element at all. A fans element that lacks the interval
  // attribute gives 0 instead, as a case in the next test shows.
  EXPECT_EQ(second.fanInterval, 60000);
  EXPECT_FALSE(second.criticEnable);
  EXPECT_EQ(second.criticMinInterval, 2000);
  EXPECT_EQ(second.criticMaxInterval, 10000);
  EXPECT_TRUE(second.starActor);
  EXPECT_EQ(second.starActorOutActorNumber, 1);
  EXPECT_FALSE(second.climaxScene);
}

// Every case becomes one level of a single file, and one load reads them together. The message
// counts after the load cover all cases, so a new case with a value out of range changes those
// totals as well.
TEST_F(LocationReaderTest, LevelElementsFollowTheirRules) {
  struct Case {
    // XML for the inside of one level element; it also serves as the trace text when a check
    // fails.
    const char* element;
    // Receives the level that stands at the same index as the case.
    std::function<void(const dtLevel&)> check;
  } cases[] = {
      {"<judges mode='&gt;'/><judges mode='='/><judges mode='&lt;'/><judges mode='&lt;='/><judges mode='&gt;='/>"
       "<judges mode='!='/><judges/>",
       [](const dtLevel& l) {
         // The five known comparisons get 0 to 4 in the order written above, from '>' to '>='. The
         // unknown '!=' and the judge without a mode both come out as 0, the mode of '>'.
         std::vector<int32_t> modes;
         for (const dtLevelJugdes& j : l.judges) modes.push_back(j.mode);
         EXPECT_EQ(modes, (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 0}));
       }},
      // A count below 0 would leave the shelf empty and the level
      // unwinnable: it is read as the colours the element gives.
      {"<scripts count='-2' color1='1'/>",
       [](const dtLevel& l) {
         // The replacement count is the number of colours present without a gap from color1, here
         // 1. In the next case color3 is absent, so color4 is not reached and the count is 2; with
         // no colours at all it is 0.
         EXPECT_EQ(l.scriptsCount, 1);
         EXPECT_EQ(l.scriptsColors, std::vector<int32_t>{1});
       }},
      {"<scripts count='-5' color1='0' color2='1' color4='1'/>",
       [](const dtLevel& l) { EXPECT_EQ(l.scriptsColors, (std::vector<int32_t>{0, 1})); }},
      {"<scripts count='-5'/>", [](const dtLevel& l) { EXPECT_EQ(l.scriptsCount, 0); }},
      {"<scripts count='2' color1='4' color2='5'/><scripts count='1' color1='7'/>",
       [](const dtLevel& l) { EXPECT_EQ(l.scriptsColors, std::vector<int32_t>{7}); }},
      {"<scripts count='2' color1='1'/>",
       [](const dtLevel& l) { EXPECT_EQ(l.scriptsColors, (std::vector<int32_t>{1, 0})); }},
      {"<scripts count='2000000000'/>",
       [](const dtLevel& l) {
         // The cap keeps a damaged number from asking for billions of colours. Below it the count
         // is taken as given and colours the element lacks are filled with 0: a count of 2 with
         // only color1='1' gives 1 and 0, as in the case before.
         EXPECT_EQ(l.scriptsCount, 64);
         EXPECT_EQ(l.scriptsColors.size(), 64u);
       }},
      {"<minigame_hair value='1' time='2' optionsStyle='3' optionsColor='4' minigametime='15000'/>"
       "<minigame_makeup optionsEyes='5' optionsLips='6'/><minigame_wardrobe options='3' minigametime='9'/>",
       [](const dtLevel& l) {
         // Each limit comes from minigametime: hair gives 15000, makeup gives none and gets 20000,
         // and the wardrobe's 9 is taken as it is, since the one-second minimum of the visitor
         // intervals does not apply here.
         EXPECT_EQ(l.minigameHairOptionsColor, 4);
         EXPECT_EQ(l.minigameHairLimit, 15000);
         EXPECT_EQ(l.minigameMakeupOptionsLips, 6);
         EXPECT_EQ(l.minigameMakeupLimit, 20000);
         EXPECT_EQ(l.minigameWardrobeOptions, 3);
         EXPECT_EQ(l.minigameWardrobeLimit, 9);
       }},
      {"<fans patience='5'/>", [](const dtLevel& l) { EXPECT_EQ(l.fanInterval, 0); }},
      {"<helper_free cook='true' hair='yes' cleaner='true'/><helper_canbuy makeup='true'/><hide_store value='true'/>"
       "<storetutorial value='store.txt'/>",
       [](const dtLevel& l) {
         // These flags take 'true'; the 'yes' for hair is read as false, although the color and
         // upgrade attributes of an item do accept 'yes'.
         EXPECT_TRUE(l.helperFreeCook);
         EXPECT_FALSE(l.helperFreeHair);
         EXPECT_TRUE(l.helperFreeCleaner);
         EXPECT_TRUE(l.helperCanBuyMakeup);
         EXPECT_TRUE(l.hideStore);
         EXPECT_EQ(S(l.storeTutorial), "tutorial/store.txt");
       }},
      {"<break hair='1' wardrobe='2' makeup='3' waitchair='4'/><food chance='30'/><onion chance='10'/>"
       "<hungryman_sleep value='7000'/><delayfornewactor value='4000'/>",
       [](const dtLevel& l) {
         EXPECT_EQ(l.breakWaitChair, 4);
         EXPECT_EQ(l.foodChance, 30);
         EXPECT_EQ(l.onionChance, 10);
         EXPECT_EQ(l.hungrymanSleep, 7000);
         EXPECT_EQ(l.delayForNewActor, 4000);
       }},
      // Visitor intervals under a second would fill the floor; negative
      // ones, and a negative delay for actors, are read as none.
      {"<fans interval='10' patience='5'/><critic enable='true' minInterval='-5' maxInterval='999'/>"
       "<delayfornewactor value='-3'/><climaxscene critic='1' fan='-1'/>",
       [](const dtLevel& l) {
         // This case accounts for all six "is read as" lines: 10, 999 and 1 rise to 1000, while
         // -5, -3 and -1 become 0. An interval of exactly 0 is not raised, as the fans element
         // without an interval shows.
         EXPECT_EQ(l.fanInterval, 1000);
         EXPECT_EQ(l.criticMinInterval, 0);
         EXPECT_EQ(l.criticMaxInterval, 1000);
         EXPECT_EQ(l.delayForNewActor, 0);
         EXPECT_EQ(l.climaxCritic, 1000);
         EXPECT_EQ(l.climaxFan, 0);
       }},
      // Chances are percentages; a break count below 0 is none; a
      // patience factor beyond ten is read as none; numbers that are not
      // whole keep their defaults.
      {"<food chance='2147483647'/><onion chance='-1'/><fans fanchance='101' interval='3e4'/>"
       "<break hair='-1' wardrobe='3' makeup='-2147483648' waitchair='4.5'/><hungryman_sleep value='7000ms'/>"
       "<climaxscene fanchance='-2147483648' food='500' onion='100' break_makeup='-2147483648'"
       " actorspatience='1e30' actors='2'/>",
       [](const dtLevel& l) {
         // A chance out of range goes to the nearer end, so 2147483647 and 101 become 100 and -1
         // becomes 0. The patience factor differs: 1e30 goes back to 1, not to the upper end 10.
         // The interval 3e4 is not taken as 30000 but falls to 0.
         EXPECT_EQ(l.foodChance, 100);
         EXPECT_EQ(l.onionChance, 0);
         EXPECT_EQ(l.fanChance, 100);
         EXPECT_EQ(l.fanInterval, 0);
         EXPECT_EQ(l.breakHair, 0);
         EXPECT_EQ(l.breakWardrobe, 3);
         EXPECT_EQ(l.breakMakeup, 0);
         EXPECT_EQ(l.breakWaitChair, 0);
         EXPECT_EQ(l.hungrymanSleep, 20000);
         EXPECT_EQ(l.climaxFanChance, 0);
         EXPECT_EQ(l.climaxFood, 100);
         EXPECT_EQ(l.climaxOnion, 100);
         EXPECT_EQ(l.climaxBreakMakeup, 0);
         EXPECT_FLOAT_EQ(l.climaxActorsPatience, 1.0f);
         EXPECT_EQ(l.climaxActors, 2);
       }},
      // A sleep time past the integer range, or below 0, is the usual 20
      // seconds: the hungry man does fall asleep.
      {"<hungryman_sleep value='99999999999'/><climaxscene hungryman_sleep='-1'/>",
       [](const dtLevel& l) {
         // Going to the nearer end would be wrong for a sleep time: 99999999999 would become
         // 2147483647 milliseconds, almost 25 days, and -1 would become 0. Both fall back to 20000
         // instead.
         EXPECT_EQ(l.hungrymanSleep, 20000);
         EXPECT_EQ(l.climaxHungrymanSleep, 20000);
       }},
      {"<climaxscene critic='1001' maxcritics='2' fan='1003' fanpatience='4' fanchance='5' minigame_hair='6'"
       " minigame_wardrobe='7' minigame_makeup='8' break_hair='9' break_wardrobe='10' break_makeup='11'"
       " break_waitchair='12' actors='13' staractors='14' actorspatience='1.5' food='16' onion='17'"
       " hungryman_sleep='18'/>",
       [](const dtLevel& l) {
         EXPECT_TRUE(l.climaxScene);
         // The attributes carry their own position as value, from 1 to 14, so two fields filled
         // the wrong way round show up. The first and third are intervals that would be raised to
         // 1000 if they were smaller, hence 1001 and 1003, and the loop adds 1000 at indices 0 and
         // 2.
         const int32_t values[] = {l.climaxCritic,           l.climaxMaxCritics,     l.climaxFan,
                                   l.climaxFanPatience,      l.climaxFanChance,      l.climaxMinigameHair,
                                   l.climaxMinigameWardrobe, l.climaxMinigameMakeup, l.climaxBreakHair,
                                   l.climaxBreakWardrobe,    l.climaxBreakMakeup,    l.climaxBreakWaitChair,
                                   l.climaxActors,           l.climaxStarActors};
         for (int i = 0; i < 14; ++i) EXPECT_EQ(values[i], i + 1 + (i == 0 || i == 2 ? 1000 : 0));
         EXPECT_FLOAT_EQ(l.climaxActorsPatience, 1.5f);
         EXPECT_EQ(l.climaxHungrymanSleep, 18);
       }},
  };
  std::string levels;
  // The levels are written in the order of the cases, so level i of the location belongs to case
  // i. The messages count the same way from 0: "level 6" is the case that asks for 2000000000
  // script colours.
  for (const Case& c : cases) levels += std::string("<level>") + c.element + "</level>";
  DebugCapture log;
  LoadLocation("<levels>" + levels + "</levels>");
  // One line for each timer value held.
  EXPECT_EQ(log.Count("is read as"), 6u) << log.Text();
  // One for each other value not taken as given, naming the file.
  for (const char* line : {
           "Warning: game data loc1.xml: level 1: \"scripts\" \"count\" of -2 is below 0; read as 1, the script "
           "colours the element gives",
           "Warning: game data loc1.xml: level 6 asks for 2000000000 script colours; only the first 64 are read",
           "Warning: game data loc1.xml: \"level\" \"food\" \"chance\" is \"2147483647\", not within 0 to 100; "
           "read as 100",
           "\"level\" \"fans\" \"interval\" is \"3e4\", not a whole number; read as 0",
           "\"level\" \"break\" \"makeup\" is \"-2147483648\", not within 0 to 2147483647; read as 0",
           "\"level\" \"break\" \"waitchair\" is \"4.5\", not a whole number; read as 0",
           "\"level\" \"hungryman_sleep\" \"value\" is \"7000ms\", not a whole number; read as 20000",
           "\"level\" \"hungryman_sleep\" \"value\" is \"99999999999\", not within 0 to 2147483647; read as 20000",
           "\"level\" \"climaxscene\" \"hungryman_sleep\" is \"-1\", not within 0 to 2147483647; read as 20000",
           "\"level\" \"climaxscene\" \"actorspatience\" is \"1e30\", not within 0 to 10; read as 1",
           "\"level\" \"climaxscene\" \"break_makeup\" is \"-2147483648\"",
       }) {
    EXPECT_EQ(log.Count(line), 1u) << line << "\n" << log.Text();
  }
  // One line for the count of -2 and two for the counts of -5.
  EXPECT_EQ(log.Count("is below 0; read as"), 3u) << log.Text();
  // Five come from the food, onion, fans and break elements, four from the climaxscene beside them
  // (fanchance, food, break_makeup and actorspatience) and two from the sleep times of the next
  // case.
  EXPECT_EQ(log.Count(", not within "), 11u) << log.Text();
  // These are 3e4, 4.5 and 7000ms.
  EXPECT_EQ(log.Count(", not a whole number; "), 3u) << log.Text();
  // This has to stop the test when it fails, because the loop below uses one index for both the
  // levels and the cases.
  ASSERT_EQ(L().levels.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < L().levels.size(); ++i) {
    SCOPED_TRACE(cases[i].element);
    cases[i].check(L().levels[i]);
  }
}

TEST_F(LocationReaderTest, UpgradeChainsCollectTheirStepsByParentName) {
  LoadLocation(std::string(kItems) +
               "<items_upgrades><item parentitem='maker_food' level='2' name='maker_food_2'/>"
               "<item parentitem='vase' level='1' name='vase'/>"
               "<item parentitem='maker_food' level='1' name='maker_food'/>"
               "<item parentitem='ghost' level='1' name='nothing'/></items_upgrades>"
               "<spawnitems><spawnitem parentitem='maker_food' item='sandwich' respawn='3000' x='10' y='-20'"
               " offsetDepth='6'/><spawnitem parentitem='maker_food_2' item='sandwich'/>"
               "<spawnitem parentitem='nothing' item='sandwich'/></spawnitems>");
  // One chain for each parent name, in the order of first appearance: maker_food, vase and ghost.
  // The last is made although no item has that name.
  ASSERT_EQ(L().itemsUpgrades.size(), 3u);
  const dtItemsUpgrade& food = L().itemsUpgrades[0];
  ASSERT_EQ(food.items.size(), 2u);
  // Steps keep the order of the file and are not sorted by level, so level 2 comes first here. Use
  // the level field, not the index, to find a step.
  EXPECT_EQ(food.items[0].level, 2);
  EXPECT_EQ(food.items[1].level, 1);
  EXPECT_EQ(L().itemsUpgrades[2].items[0].item, nullptr);
  ASSERT_EQ(L().items[1].spawnItems.size(), 1u);
  const dtItemsSpawn& spawn = L().items[1].spawnItems[0];
  // The spawned item is kept by name, not by pointer, so replacing the item table cannot leave it
  // dangling.
  EXPECT_EQ(S(spawn.item), "sandwich");
  EXPECT_EQ(spawn.respawn, 3000);
  EXPECT_EQ(spawn.y, Px(-20));
  EXPECT_EQ(spawn.offsetDepth, Px(6));
  // The entry for maker_food_2 goes to that item alone. The third spawn entry names a parent that
  // is not in the table, so there is no item to hold it.
  EXPECT_EQ(L().items[2].spawnItems.size(), 1u);
}

TEST_F(LocationReaderTest, PathsCopyTheirEndPointsAndHelpersAppend) {
  LoadLocation();
  const dtSceneriesCharacters& dorov = L().scenery.dorov;
  ASSERT_EQ(dorov.points.size(), 2u);
  EXPECT_EQ(dorov.points[1].x, Px(200));
  EXPECT_EQ(dorov.points[1].group, 2);
  // The file has two paths; the one to the undeclared point 9 is left out.
  ASSERT_EQ(dorov.paths.size(), 1u);
  EXPECT_EQ(dorov.paths[0].p2.id, 2);
  // A path holds its end points by value, so a point changed after the read would not change the
  // paths that use it.
  EXPECT_EQ(dorov.paths[0].p2.y, Px(100));
  EXPECT_EQ(L().scenery.helperHair.points.size(), 1u);

  // A keep-mode file with the same paths: the heroine's are replaced, the
  // hair helper's appended.
  AddData("paths.xml", kPaths);
  Game().loadLevelSettings("paths.xml", true);
  EXPECT_EQ(L().scenery.dorov.points.size(), 2u);
  // One point from the first file and one from this one. Reading the same keep-mode file again
  // would be expected to add another.
  EXPECT_EQ(L().scenery.helperHair.points.size(), 2u);
  // A full read starts the paths afresh.
  Game().loadLevelSettings("loc1.xml", false);
  EXPECT_EQ(L().scenery.helperHair.points.size(), 1u);
}

// What the level builds from the file, held when read to what its use can
// hold: a scenery text's texture (and font height) to the device's largest
// texture, walk-graph points and every other place on the floor to the
// floor's reach, work factors to ten, prices to 0 and above; each value
// changed is said once, naming the file.
TEST_F(LocationReaderTest, NumbersPastWhatTheLevelCanUseAreHeldWhenRead) {
  // Asked of the device at run time, since it differs between devices; the expected sizes and
  // message text are built from it. The figures 99999, 100000 and 2147483647 in the file test the
  // limit only while they lie above it.
  const int largest = int(QL51::TTexture::GetMaxTextureSize());
  DebugCapture log;
  LoadLocation(std::string(kItems) +
               "<furnitures><furniture name='chair' type='ActorChair'/><furniture name='hair' type='Hair'/>"
               "</furnitures><furnitureupgrades><upgrade furniture='hair' level='1' cost='-5' workfactor='1e30'"
               " patiencefactor='1e30'/><upgrade furniture='hair' level='2' patiencefactor='10'/>"
               "</furnitureupgrades>"
               "<items_upgrades><item parentitem='maker_food' level='1' name='maker_food' cost='-2147483648'/>"
               "</items_upgrades>"
               "<scenery name='studio'>"
               "<text name='text_slate' fontHeight='99999' w='100000' h='2147483647'/>"
               "<text name='small' fontHeight='-4' w='-1' h='40'/><dorov x='2147483647' y='-5'/>"
               "<object name='plant' x='-99999999999' y='10' offsetDepth='2147483647'/>"
               "<furniture name='hair' level='1' patience='-1'/></scenery>"
               "<rosiepath><point id='1' x='2147483647' y='-2147483648'/><point id='2' x='-99999999999' y='100'/>"
               "<path p1='1' p2='2'/></rosiepath>");
  const std::vector<dtSceneriesTexts>& texts = L().scenery.texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].w, largest);
  EXPECT_EQ(texts[0].h, largest);
  EXPECT_EQ(texts[0].fontHeight, largest);
  EXPECT_EQ(texts[1].w, 0);
  EXPECT_EQ(texts[1].fontHeight, 0);
  EXPECT_EQ(texts[1].h, int(TUnit(40)));
  EXPECT_EQ(log.Count("game data loc1.xml: scenery text \"text_slate\" \"w\" of "), 1u) << log.Text();
  // One line each for the width, height and font height of text_slate. The small text has two of
  // its own, for -4 and -1, which are held at 0.
  EXPECT_EQ(log.Count(" is held to " + std::to_string(largest) + " (the device's textures are at most "), 3u)
      << log.Text();
  EXPECT_EQ(log.Count("scenery text \"small\" "), 2u) << log.Text();

  const dtSceneriesCharacters& dorov = L().scenery.dorov;
  ASSERT_EQ(dorov.points.size(), 2u);
  // The limits are game units and apply before the conversion to pixels. A value beyond them goes
  // to the nearer end, even one that does not fit in 32 bits: -99999999999 gives -100000.
  EXPECT_EQ(dorov.points[0].x, Px(100000));
  EXPECT_EQ(dorov.points[0].y, Px(-100000));
  EXPECT_EQ(dorov.points[1].x, Px(-100000));
  ASSERT_EQ(dorov.paths.size(), 1u);
  // The path's copy of the point carries the held value too, so points must be held before the
  // paths copy them.
  EXPECT_EQ(dorov.paths[0].p1.x, Px(100000));
  EXPECT_EQ(log.Count("game data loc1.xml: \"rosiepath\" \"point\" \"x\" is \"2147483647\", not within -100000 to "
                      "100000; read as 100000"),
            1u)
      << log.Text();

  // So are the other places on the floor: start points, scenery objects and
  // their depth offsets.
  EXPECT_EQ(L().scenery.dorov.x, Px(100000));
  EXPECT_EQ(L().scenery.dorov.y, Px(-5));
  ASSERT_EQ(L().scenery.objects.size(), 1u);
  EXPECT_EQ(L().scenery.objects[0].x, Px(-100000));
  EXPECT_EQ(L().scenery.objects[0].offsetDepth, Px(100000));

  ASSERT_EQ(L().furnitures[1].upgrades.size(), 2u);
  EXPECT_EQ(L().furnitures[1].upgrades[0].cost, 0);
  // A work factor multiplies an action's time, a patience factor the rate
  // at which patience runs down: each at most ten times, or as it is.
  EXPECT_FLOAT_EQ(L().furnitures[1].upgrades[0].workFactor, 1.0f);
  EXPECT_FLOAT_EQ(L().furnitures[1].upgrades[0].patienceFactor, 1.0f);
  // 10 itself is within the range and stays, whereas the 1e30 of the first upgrade went back to 1
  // and not to 10.
  EXPECT_FLOAT_EQ(L().furnitures[1].upgrades[1].patienceFactor, 10.0f);
  ASSERT_EQ(L().scenery.furnitures.size(), 1u);
  EXPECT_FLOAT_EQ(L().scenery.furnitures[0].patience, 1.0f);
  EXPECT_EQ(log.Count("\"furnitureupgrades\" \"upgrade\" \"patiencefactor\" is \"1e30\", not within 0 to 10; "
                      "read as 1"),
            1u)
      << log.Text();
  EXPECT_EQ(log.Count("\"scenery\" \"furniture\" \"patience\" is \"-1\""), 1u) << log.Text();
  ASSERT_EQ(L().itemsUpgrades.size(), 1u);
  EXPECT_EQ(L().itemsUpgrades[0].items[0].cost, 0);
  EXPECT_EQ(log.Count("\"upgrade\" \"cost\" is \"-5\", not within 0 to 2147483647; read as 0"), 1u) << log.Text();
  // Three point coordinates, Dorov's x, the plant's x and depth offset, two prices, and three
  // factors: work and patience of the upgrade and patience of the scenery furniture. The texts are
  // not among them, as their message is worded differently.
  EXPECT_EQ(log.Count(", not within "), 11u) << log.Text();
}

TEST_F(LocationReaderTest, KeepModeFilesChangeOnlyWhatTheyName) {
  LoadLocation();
  // Planted after the first load, which would have overwritten it with the default 4. If the
  // keep-mode read reset the class-wide levels, the 6 would be gone.
  clsSceneDorov::MAXLEVEL = 6;
  AddData("bonus1.xml", "<levels><level><name value='Bonus'/><scene id='2'/></level></levels>");
  Game().loadLevelSettings("bonus1.xml", true);
  ASSERT_EQ(L().levels.size(), 1u);
  EXPECT_EQ(S(L().levels[0].name), "Bonus");
  // The bonus file has no scenes, so scene 2 is found in the table kept from the first file, at
  // index 1.
  EXPECT_EQ(L().levels[0].scenes[0].scene, &L().scenes[1]);
  EXPECT_EQ(L().items.size(), 7u);
  EXPECT_EQ(L().furnitures.size(), 2u);
  EXPECT_EQ(L().scenery.items.size(), 4u);
  EXPECT_EQ(L().bonusLevels.size(), 1u);
  // A scenery-less file leaves the class-wide maximum levels alone.
  EXPECT_EQ(clsSceneDorov::MAXLEVEL, 6);

  AddData("config_endgame.xml", "<bonuslevels><bonuslevel type='4' config='end.xml'/></bonuslevels>");
  Game().loadLevelSettings("config_endgame.xml", true);
  // Keep mode adds to the bonus levels, 1 becoming 2, but it replaces the levels: the file before
  // this one took them from 2 to 1.
  ASSERT_EQ(L().bonusLevels.size(), 2u);
  EXPECT_EQ(L().bonusLevels[1].type, 4);
  EXPECT_EQ(L().levels.size(), 1u);
}

TEST_F(LocationReaderTest, ABonusFileThatReplacesItemsAndScenesLeavesNoReferenceBehind) {
  LoadLocation();
  // Checked before the bonus file too, so that a failure further down can be put down to that load
  // and not to the first one.
  EXPECT_EQ(zvtest::FirstStaleReference(Game()), "");
  // The bonus file replaces the items (now more of them, in another order)
  // and the scenes, but not the sets, chains, scenery or levels that refer
  // to them; under the address sanitizer any stale pointer is a fault.
  AddData("bonus1.xml",
          "<items><item name='vase' type='Prop'/><item name='extra1' type='Food'/><item name='extra2' type='Food'/>"
          "<item name='script' type='Script'/><item name='maker_food_2' type='MakerFood'/>"
          "<item name='maker_food' type='MakerFood'/><item name='sandwich' type='Food'/>"
          "<item name='extra3' type='Food'/><item name='extra4' type='Food'/></items>"
          "<scenes><scene><sceneid value='2'/><rol id='1' color='1'/></scene>"
          "<scene><sceneid value='1'/><rol id='0' color='0'/></scene></scenes>");
  Game().loadLevelSettings("bonus1.xml", true);
  EXPECT_EQ(zvtest::FirstStaleReference(Game()), "");
  dtLocation& l = L();
  EXPECT_EQ(S(l.sets[0].props[0].item->name), "vase");
  // The vase has moved from item 5 to item 0, so the reference must have been found again by name;
  // keeping the old index would give another item.
  EXPECT_EQ(l.sets[0].props[0].item, &l.items[0]);
  EXPECT_EQ(S(l.itemsUpgrades[0].items[1].item->name), "maker_food_2");
  // The scenery asks for level 2 of the maker_food chain. That leads to maker_food_2, formerly
  // item 2 and now item 4, so the chains must be refreshed before the scenery that goes through
  // them.
  EXPECT_EQ(l.scenery.items[2].item, &l.items[4]);
  EXPECT_EQ(S(l.scenery.items[1].item->name), "sandwich");
  // Scene 1 is now second in the table. Its role 0 tells it apart from scene 2, which has role 1.
  EXPECT_EQ(l.levels[0].scenes[0].scene->roles[0].id, 0);
  EXPECT_EQ(l.levels[0].scenes[1].scene, &l.scenes[0]);
  // The chain's third step names an item the bonus file dropped.
  EXPECT_EQ(l.itemsUpgrades[0].items[2].item, nullptr);

  // Reading the configuration again grows the colours and roles the scenes
  // and scenery point into.
  Game().loadGameSettings("config.xml");
  EXPECT_EQ(zvtest::FirstStaleReference(Game()), "");
  EXPECT_EQ(l.scenes[0].roles[0].colorData, &Game().dataColors[1]);

  // A copy of the scenery follows the tables when refreshed.
  dtSceneries copy = l.scenery;
  Game().loadLevelSettings("loc1.xml", false);
  // The load knows nothing of this copy, whose pointers still aim into the replaced tables, so
  // they must not be followed before this call. The script was item 3 after the bonus file and is
  // item 0 again now.
  Game().resolveSceneryReferences(copy);
  EXPECT_EQ(copy.items[0].item, &l.items[0]);
  EXPECT_EQ(copy.furnitures[0].furniture, &l.furnitures[1]);
}

TEST_F(LocationReaderTest, LocationsAreLoadedAndUnloadedByNumber) {
  AddData("loc1.xml", Location());
  // The number is a position in the configuration's list of locations, counted from 0.
  Game().loadLocationSettings(0);
  EXPECT_EQ(L().id, 0);
  EXPECT_EQ(L().levels.size(), 2u);

  DebugCapture log;
  // Location 1 has an empty file name, location 7 no record: nothing read.
  Game().loadLocationSettings(1);
  Game().loadLocationSettings(7);
  EXPECT_EQ(log.Count("has no location file"), 2u) << log.Text();
  // The id still says 0 after both failed calls, so it keeps matching the tables that are loaded.
  EXPECT_EQ(L().id, 0);
  EXPECT_EQ(L().levels.size(), 2u);

  // Location 2's file is missing: the location and its index stay.
  Game().loadLocationSettings(2);
  EXPECT_TRUE(log.Contains("gone.xml is missing")) << log.Text();
  EXPECT_EQ(L().id, 0);
  EXPECT_EQ(L().levels.size(), 2u);

  // The location has one bonus level, at position 0, so 5 lies past the end and gives nothing but
  // a message.
  Game().loadBonusLevelSettings(5);
  EXPECT_TRUE(log.Contains("the location has no bonus level 5")) << log.Text();

  AddData("bonus1.xml", "<levels><level/></levels>");
  // The argument is a position in the bonus table, not the type, which is 2 for this record. The
  // record's config names bonus1.xml, so that file has to be added before the call.
  Game().loadBonusLevelSettings(0);
  EXPECT_EQ(L().levels.size(), 1u);

  // -1 unloads: the id becomes -1 and no file is read.
  Game().loadLocationSettings(-1);
  EXPECT_EQ(L().id, -1);
  EXPECT_TRUE(L().items.empty());
  EXPECT_TRUE(L().levels.empty());
  EXPECT_TRUE(L().scenery.furnitures.empty());
  // The chains are not cleared, and their steps now find nothing.
  ASSERT_FALSE(L().itemsUpgrades.empty());
  EXPECT_EQ(L().itemsUpgrades[0].items[0].item, nullptr);
}

TEST_F(LocationReaderTest, DamagedOrMissingFilesChangeNothingAndSayWhy) {
  LoadLocation();
  struct Case {
    const char* what;
    std::string text;
    // Part of the message this kind of damage must produce.
    const char* line;
  } cases[] = {
      {"truncated", "<?xml version='1.0'?><xmlData><levels><level><name value='x'/>", "ERROR:"},
      {"malformed", "<xmlData><items></item></xmlData>", "ERROR:"},
      {"other root", "<location><levels/></location>", "has no \"xmlData\" root"},
      {"too deep", "", "ERROR:"},
  };
  // Nesting beyond what the loader allows.
  std::string deep = "<xmlData>";
  // Opened and closed the same number of times, so the depth is the only thing wrong with the
  // document.
  for (int i = 0; i < 300; ++i) deep += "<levels>";
  for (int i = 0; i < 300; ++i) deep += "</levels>";
  cases[3].text = deep + "</xmlData>";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "bad_" + std::to_string(n++) + ".xml";
    // AddFile takes the text as it stands, with its own root or the wrong one, because the root
    // and the completeness of the document are what these cases test.
    AddFile(name, c.text);
    // Full mode is the harder half: the location survives only if the file is parsed and checked
    // before any table is cleared.
    for (bool keep : {false, true}) {
      // A new capture for each read, so that a message from the previous mode cannot satisfy the
      // check.
      DebugCapture log;
      Game().loadLevelSettings(name.c_str(), keep);
      EXPECT_TRUE(log.Contains(c.line)) << log.Text();
      // The truncated file already holds one complete level before it breaks off, and that level
      // must not turn up here.
      EXPECT_EQ(L().levels.size(), 2u);
      EXPECT_EQ(L().items.size(), 7u);
    }
  }
  DebugCapture log;
  Game().loadLevelSettings("no_such_location.xml", false);
  EXPECT_TRUE(log.Contains("no_such_location.xml is missing")) << log.Text();
  EXPECT_EQ(L().levels.size(), 2u);

  // A full read of a file without sections empties the location and names
  // each missing section; a keep-mode one says it read nothing.
  AddData("empty.xml", "<note/>");
  log.Clear();
  // The keep-mode read goes first, because its check needs the two levels that the full read
  // afterwards removes.
  Game().loadLevelSettings("empty.xml", true);
  EXPECT_TRUE(log.Contains("has no section of a location")) << log.Text();
  EXPECT_EQ(L().levels.size(), 2u);
  log.Clear();
  Game().loadLevelSettings("empty.xml", false);
  // One line for each section a full read looks for, so this number changes when the reader learns
  // a new section.
  EXPECT_EQ(log.Count("empty.xml has no \""), 18u) << log.Text();
  EXPECT_TRUE(L().levels.empty());
  EXPECT_TRUE(L().scenery.dorov.paths.empty());
}

}  // namespace
