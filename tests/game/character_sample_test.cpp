// The floor's characters on the sample location, with the characters'
// level double in place of the level (built from the sample data): the
// data gives them what they ask for (level 2 hires the cook, level 3 has
// visitors and sells helpers, a laptop and the writer's script item, every
// animation and trail file), the cook of level 2 feeds a hungry actor from
// the sample maker, and on level 3 a critic is seated, fed and reviews, a
// fan gets his autograph, the writer refills a script spot and the heroine
// reports her two hands and her queue to the game state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character_level_double.h"
#include "game/data/dt_game_records.h"
#include "game/fx/cls_fx_shoes.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/scene/cls_scene_writer.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game_data_fixture.h"
#include "razu5/particles/swt_parsys.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "zv/game_state.h"

namespace {

std::vector<std::string> gCharacterStates;

class CharacterStateRecorder : public TGameStateHandler {
 public:
  bool SetState(const char* key, const char* value) override {
    gCharacterStates.push_back(std::string(key) + "=" + value);
    return false;
  }
};

class CharacterSampleTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    Game().loadLocationSettings(0);
    // The application owns the game from here on.
    swtApplication::mInstance->setGame(game.release());
    level.reset(new zvtest::CharacterLevelDouble(&TheGame()));
  }
  void TearDown() override {
    level.reset();
    GameDataFixture::TearDown();
  }
  gmSpindrell& TheGame() { return *static_cast<gmSpindrell*>(swtApplication::mInstance->getGame()); }
  dtLocation& Location() { return *TheGame().getLocationData(); }
  dtSceneries& Scenery() { return Location().scenery; }

  // The scenery's first item of that kind.
  dtSceneriesItems* SceneryItem(eSceneItem kind) {
    for (dtSceneriesItems& item : Scenery().items) {
      if (item.item && item.item->type == kind) return &item;
    }
    return nullptr;
  }
  // A walker at his scenery spot on his walk graph, in game units.
  void Place(clsWalkingPerson& walker, const dtSceneriesCharacters& character) {
    level->buildPath(walker, character);
    walker.setPosition(float(TGameUnit(character.x)), float(TGameUnit(character.y)));
  }
  // The actor of role 1 from the sample records, in that need.
  clsSceneActor* Actor(clsSceneActor::eStates need, float x, float y) {
    dtRoles* role = TheGame().getDataRol(1);
    actors.emplace_back(new clsSceneActor(role, TheGame().getDataActor(role->actorId), 0, false));
    clsSceneActor* actor = actors.back().get();
    actor->setKind(SCENE_ITEM_ACTOR);
    actor->setPosition(x, y);
    actor->setState(need);
    return actor;
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) level->update(50);
  }
  int Count(int event) const {
    const std::vector<int> events = level->events();
    return int(std::count(events.begin(), events.end(), event));
  }

  std::unique_ptr<zvtest::CharacterLevelDouble> level;
  zvtest::ActorLevelDouble actorLevel;
  std::vector<std::unique_ptr<clsSceneActor>> actors;
};

TEST_F(CharacterSampleTest, TheSampleDataGivesTheCharactersWhatTheyAskFor) {
  ASSERT_GE(Location().levels.size(), 9u);
  // Fans from level 3, the critic from level 4, helpers for hire from level
  // 7 (the cook from level 8), a free make-up artist on level 9.
  EXPECT_GT(Location().levels[2].fanPatience, 0);
  EXPECT_TRUE(Location().levels[3].criticEnable);
  const dtLevel& hires = Location().levels[6];
  EXPECT_TRUE(hires.helperCanBuyHair && hires.helperCanBuyMakeup && hires.helperCanBuyCleaner);
  EXPECT_TRUE(Location().levels[7].helperCanBuyCook);
  EXPECT_TRUE(Location().levels[8].helperFreeMakeup);
  const dtItems* script = TheGame().getLocationDataItem(swtString("item_script"));
  ASSERT_NE(script, nullptr) << "the writer's script";
  EXPECT_EQ(script->type, SCENE_ITEM_SCRIPT);
  EXPECT_NE(SceneryItem(SCENE_ITEM_LAPTOP), nullptr) << "the writer's laptop";

  zvtest::DebugCapture log;
  {
    clsSceneDorov dorov;
    for (int level = 0; level < 3; ++level) {
      dorov.getShoes().setLevel(level);
      EXPECT_GT(dorov.getShoes().getParsys()->emitterCount(), 0) << clsFxShoes::fileOf(level).get_utf8();
    }
    dorov.startCooking(true);
    dorov.startCalmingAuntDodir(true);
    dorov.setEndLevel(true);
    dorov.update(10);
    clsSceneHelperCook cook(true);
    cook.startCooking(true);
    cook.update(10);
    clsSceneHelperHair hair;
    clsSceneHelperMakeup makeup;
    clsSceneHelperCleaner cleaner;
    for (clsWalkingPerson* helper : std::vector<clsWalkingPerson*>{&hair, &makeup, &cleaner}) helper->update(10);
    clsSceneAuntDodir aunt;
    aunt.askForCamera();
    aunt.update(10);
    aunt.update(30000);
    aunt.setAngry();
    aunt.update(30000);
    clsSceneWriter::LEVEL = 2;
    clsSceneWriter writer;
    writer.addScript(10, 10, 0, 0);
    writer.update(10);
    writer.render();
  }
  const std::string text = log.Text();
  // (The fixture has no catalogue: pictures are the art generator's check.)
  for (const char* fault : {"particle file", "cannot be read"}) {
    EXPECT_EQ(text.find(fault), std::string::npos) << text;
  }
  // The art's description cannot name an animation with spaces, nor give
  // one figure both "appear" and "disappear" (their frame images would
  // share names); those are reported once and the figure keeps what it
  // shows.
  size_t at = 0;
  while ((at = text.find("no animation", at)) != std::string::npos) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_TRUE(line.find("\"very very angry\"") != std::string::npos || line.find("\"appear\"") != std::string::npos)
        << line;
    ++at;
  }
}

TEST_F(CharacterSampleTest, AHiredCookFeedsAHungryActorFromTheSampleMaker) {
  dtSceneriesItems* makerRecord = SceneryItem(SCENE_ITEM_MAKER_FOOD);
  ASSERT_NE(makerRecord, nullptr);
  clsObjectMaker* maker = new clsObjectMaker(makerRecord);
  maker->setKind(SCENE_ITEM_MAKER_FOOD);
  maker->setPosition(float(TGameUnit(makerRecord->x)), float(TGameUnit(makerRecord->y)));
  level->addToObjectList(maker);
  clsSceneHelperCook* cook = new clsSceneHelperCook(true);
  Place(*cook, Scenery().helperCook);
  cook->setFoodMaker(maker);
  level->addToObjectList(cook);
  const dtSceneriesPoints& far = Scenery().helperCook.points.back();
  clsSceneActor* actor = Actor(clsSceneActor::STATE_FOOD, float(TGameUnit(far.x)), float(TGameUnit(far.y)));
  cook->addActor(actor);
  for (int t = 0; t < 30000 && !actorLevel.called("score 8"); t += 50) level->update(50);
  EXPECT_TRUE(actorLevel.called("score 8")) << "the actor was fed";
  EXPECT_EQ(actor->getState(), clsSceneActor::STATE_FOOD) << "and eats";
  EXPECT_TRUE(actor->isWorking());
  EXPECT_FALSE(cook->hasFood());
}

TEST_F(CharacterSampleTest, OnLevel3VisitorsAreServedTheWriterWritesAndTheHeroineReports) {
  QL51::TGameState::RegisterHandler(new CharacterStateRecorder());
  gCharacterStates.clear();
  // A critic seated on the sample's waiting chair, fed by the heroine.
  dtSceneriesFurnitures* chairRecord = nullptr;
  for (dtSceneriesFurnitures& f : Scenery().furnitures) {
    if (f.furniture && f.furniture->type == SCENE_ITEM_WAIT_CHAIR) chairRecord = &f;
  }
  ASSERT_NE(chairRecord, nullptr);
  clsSceneWaitChair chair(level.get(), chairRecord);
  chair.setPosition(float(TGameUnit(chairRecord->x)), float(TGameUnit(chairRecord->y)));
  clsSceneCritic* critic = new clsSceneCritic();
  critic->setPosition(float(TGameUnit(Scenery().criticX)), float(TGameUnit(Scenery().criticY)));
  level->addToObjectList(critic);
  level->critics.push_back(critic);
  critic->askForChair();
  critic->moveToChair(&chair);
  for (int t = 0; t < 11000 && !critic->needFood(); t += 50) level->update(50);
  ASSERT_TRUE(critic->needFood());
  clsSceneDorov* dorov = new clsSceneDorov();
  Place(*dorov, Scenery().dorov);
  level->addToObjectList(dorov);
  level->heroine = dorov;
  dtSceneriesItems food;
  food.item = TheGame().getLocationDataItem(swtString("sandwich"));
  clsObject* sandwich = level->addItem(&food);
  ASSERT_NE(sandwich, nullptr);
  clsObject* script = level->addItem(SceneryItem(SCENE_ITEM_SCRIPT));
  dorov->pickupObject(sandwich);
  dorov->pickupObject(script);
  dorov->giveFood(critic);
  EXPECT_EQ(critic->getState(), clsSceneCritic::STATE_EATING);
  for (int t = 0; t < 21000 && !level->critics.empty(); t += 50) level->update(50);
  EXPECT_EQ(Count(11), 1) << "the review";
  EXPECT_TRUE(level->critics.empty());

  // A fan of the actor of role 1.
  clsSceneActor* actor = Actor(clsSceneActor::STATE_NONE, 300, 300);
  clsSceneFan* fan = new clsSceneFan();
  fan->setPosition(float(TGameUnit(Scenery().fanX)), float(TGameUnit(Scenery().fanY)));
  level->addToObjectList(fan);
  level->fans.push_back(fan);
  fan->setActorId(actor->getDataActor()->id, Location().levels[2].fanPatience);
  ASSERT_TRUE(fan->needActor(actor));
  fan->moveToActor(actor);
  EXPECT_EQ(Count(10), 1) << "the autograph";
  Run(5000);
  EXPECT_TRUE(level->fans.empty());

  // The writer refills the script spot the heroine emptied.
  clsSceneWriter::LEVEL = 0;
  clsSceneWriter writer;
  for (const dtSceneriesItems& item : Scenery().items) {
    if (item.item && item.item->type == SCENE_ITEM_SCRIPT) writer.addScript(item.x, item.y, item.offsetDepth, item.colorId);
  }
  writer.setLaptop(SceneryItem(SCENE_ITEM_LAPTOP) != nullptr);
  const size_t before = level->itemsAdded.size();
  writer.update(10);
  EXPECT_TRUE(writer.isWriting());
  EXPECT_EQ(writer.getCurrentAnimation(), swtString("typing")) << "at the sample's laptop";
  writer.update(clsSceneWriter::WRITING_SPEED[0]);
  ASSERT_EQ(level->itemsAdded.size(), before + 1);
  EXPECT_EQ(level->itemsAdded.back()->getKind(), SCENE_ITEM_SCRIPT);

  // The heroine's reports: both hands were full; a run of three taps.
  for (int i = 0; i < 3; ++i) dorov->addAction(dorov, 10 * i, 0, true);
  while (dorov->hasActions()) dorov->removeCurrentAction();
  level->update(50);
  QL51::TGameState::Delete();
  EXPECT_NE(std::find(gCharacterStates.begin(), gCharacterStates.end(), "TwoHand=1"), gCharacterStates.end())
      << "counted once";
  EXPECT_NE(std::find(gCharacterStates.begin(), gCharacterStates.end(), "Queuing=2"), gCharacterStates.end());
  level->heroine = nullptr;
}

}  // namespace
