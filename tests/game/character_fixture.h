// What the characters' tests share: the floor's fixture with a game object
// the application owns, the characters' level double (and the actors'
// one), each character's figure with the animations it asks for, the
// bubbles' pictures, the shoe trails as particle files, actors built from
// plain records, and the heroine's tuning set to those figures.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/particle_writer.h"
#include "character_level_double.h"
#include "floor_fixture.h"
#include "game/data/dt_game_records.h"
#include "game/fx/cls_fx_shoes.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_set.h"
#include "support/memory_files.h"

namespace zvtest {

class CharacterTest : public FloorTest {
 protected:
  static constexpr const char* kDorov = "gpx/characters/dorov/dorov.anibin";

  void SetUp() override {
    FloorTest::SetUp();
    HeartsFigure();
    BubbleFigure();
    // The application owns the game from here on.
    swtApplication::mInstance->setGame(new gmSpindrell());
    game = static_cast<gmSpindrell*>(swtApplication::mInstance->getGame());
    level.reset(new CharacterLevelDouble(game));
    // Red (0), blue (1) and green (2).
    game->dataColors = {dtColors{0, swtString(), 255, 0, 0}, dtColors{1, swtString(), 0, 0, 255},
                        dtColors{2, swtString(), 0, 255, 0}};
    Figure("gpx/characters/actors/rure_female_animations.anibin", "women_sheet", 20, 40,
           {{"stand_front_idle", 2}, {"stand_front_eating", 2}, {"stand_front_reading", 2}, {"sit_front_idle", 2},
            {"stand_front_autograph", 2}, {"stand_front_drinking", 2}});
    Image("station", 40, 40, kBlue);
    for (const char* wish : {"handsfull", "camera", "broom", "dorov", "wait_chair", "item_sandwich", "mara"}) {
      Image(std::string("dialog_") + wish, 8, 8, kYellow);
    }
    DorovFigure();
    ShoeTrails(3);
  }

  void TearDown() override {
    actors.clear();
    level.reset();
    trails.reset();
    FloorTest::TearDown();
  }

  // The heroine's figure, her tuning pointing at its animations, four
  // speeds and level 0.
  void DorovFigure() {
    std::vector<std::pair<std::string, int>> animations;
    for (const char* base : {"stand", "walk_front", "walk_back", "walk_side"}) {
      for (const char* items : {"", "_item1", "_item2"}) animations.push_back({std::string(base) + items, 2});
    }
    for (const char* name : {"cooking", "calm", "working_front", "working_back", "win", "lose"}) {
      animations.push_back({name, 2});
    }
    Figure(kDorov, "dorov_sheet", 30, 60, animations, {kRed});
    clsSceneDorov::ASSET_NAME = kDorov;
    for (int i = 0; i < 3; ++i) {
      const std::string items = i == 0 ? "" : "_item" + std::to_string(i);
      clsSceneDorov::ANIMATION_STAND[i] = swtString(("stand" + items).c_str());
      clsSceneDorov::ANIMATION_WALK_FRONT[i] = swtString(("walk_front" + items).c_str());
      clsSceneDorov::ANIMATION_WALK_BACK[i] = swtString(("walk_back" + items).c_str());
      clsSceneDorov::ANIMATION_WALK_SIDE[i] = swtString(("walk_side" + items).c_str());
    }
    clsSceneDorov::ANIMATION_COOKING = "cooking";
    clsSceneDorov::ANIMATION_CALMING = "calm";
    clsSceneDorov::ANIMATION_WORKING_FRONT = "working_front";
    clsSceneDorov::ANIMATION_WORKING_BACK = "working_back";
    clsSceneDorov::ANIMATION_WIN = "win";
    clsSceneDorov::ANIMATION_LOSE = "lose";
    const float speeds[] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::copy(speeds, speeds + 4, clsSceneDorov::SPEED);
    clsSceneDorov::LEVEL = 0;
    clsSceneDorov::TIME_DIALOG_SHOW = 1000;
  }

  // The three trail files, each of one emitter of that many particles per
  // level step, living 200 ms.
  void ShoeTrails(int particles) {
    trails.reset(new MemoryFiles());
    for (int level = 0; level < 3; ++level) {
      zvanim::EmitterModel e;
      e.name = "dust";
      e.texture = "dust.png";
      e.count = particles * (level + 1);
      e.lifeInferior = e.lifeSuperior = 200;
      zvanim::ParsysModel model;
      model.name = "shoes";
      model.emitters = {e};
      std::string file = clsFxShoes::fileOf(level).get_utf8();
      std::transform(file.begin(), file.end(), file.begin(), ::tolower);
      trails->Add(file, zvanim::WriteParsysXml(model));
    }
  }

  // An actor of the women's set for that actor id, in that need.
  clsSceneActor* Actor(int id, clsSceneActor::eStates need, float x = 100, float y = 100, bool star = false) {
    records.emplace_back();
    dtActors& record = records.back();
    record.id = id;
    record.name = "mara";
    record.patience = 100000;
    record.timeFood = 500;
    record.timeHair = 800;
    record.timeMakeup = 700;
    record.timeLearnScript = 300;
    record.scoreFood = 5;
    actors.emplace_back(new clsSceneActor(&role, &record, 0, star));
    clsSceneActor* actor = actors.back().get();
    actor->setKind(SCENE_ITEM_ACTOR);
    actor->setPosition(x, y);
    if (need != clsSceneActor::STATE_NONE) actor->setState(need);
    return actor;
  }

  // A station of that kind at (x, y), its furniture one plain look.
  std::unique_ptr<clsSceneChairStation> ChairStation(eSceneItem kind, int x, int y) {
    std::unique_ptr<clsSceneChairStation> station(new clsSceneChairStation(level.get(), StationPlacement(kind, x, y)));
    station->setKind(kind);
    station->setPosition(float(x), float(y));
    return station;
  }
  dtSceneriesFurnitures* StationPlacement(eSceneItem kind, int x, int y) {
    furnitures.emplace_back();
    dtFurnitures& type = furnitures.back();
    type.type = kind;
    type.upgrades.resize(1);
    type.upgrades[0].gpx = "station";
    type.upgrades[0].workFactor = 1.0f;
    type.upgrades[0].patienceFactor = 1.0f;
    placements.emplace_back();
    dtSceneriesFurnitures& placement = placements.back();
    placement.furniture = &type;
    placement.x = x;
    placement.y = y;
    return &placement;
  }

  // The scene set at (400, 300): its scene wants the roles given and, when
  // asked, the lamp (a prop of the game's items, `Lamp()` makes one).
  std::unique_ptr<clsSceneSet> SceneSet() {
    Image("lamp", 10, 30, kYellow);
    dtItems lamp;
    lamp.name = "lamp";
    lamp.type = SCENE_ITEM_PROP;
    lamp.gpx = "lamp";
    game->locationData.items = {lamp};
    dtSetProp prop;
    prop.name = "lamp";
    setRecord.gpx = "station";
    setRecord.props = {prop};
    setRecord.actors = {dtSetActor{0, -20, 0}};
    furnitures.emplace_back();
    furnitures.back().type = SCENE_ITEM_SCENE_SET;
    furnitures.back().upgrades.resize(1);
    furnitures.back().upgrades[0].gpx = "station";
    placements.emplace_back();
    placements.back().furniture = &furnitures.back();
    placements.back().x = 400;
    placements.back().y = 300;
    std::unique_ptr<clsSceneSet> set(new clsSceneSet(&setRecord, level.get(), &placements.back()));
    set->setKind(SCENE_ITEM_SCENE_SET);
    set->setPosition(400, 300);
    return set;
  }
  dtScenes Scene(int roles, bool lamp) {
    dtScenes scene;
    scene.sceneId = 1;
    for (int i = 0; i < roles; ++i) {
      dtScenesRoles role;
      role.id = i;
      scene.roles.push_back(role);
    }
    if (lamp) scene.props = {dtScenesProps{0}};
    return scene;
  }
  std::unique_ptr<clsObject> Lamp() {
    std::unique_ptr<clsObject> lamp(new clsObject(swtString("lamp")));
    lamp->setName("lamp");
    lamp->setKind(SCENE_ITEM_PROP);
    return lamp;
  }

  // Frames of that many milliseconds until the time has passed.
  template <class Character>
  static void Run(Character& c, int ms, int frame = 50) {
    for (int t = 0; t < ms; t += frame) c.update(frame);
  }
  static std::string Showing(clsObject& o) { return o.getCurrentAnimation().get_utf8(); }

  gmSpindrell* game = nullptr;
  std::unique_ptr<CharacterLevelDouble> level;
  ActorLevelDouble actorLevel;
  std::unique_ptr<MemoryFiles> trails;
  dtRoles role;
  std::deque<dtActors> records;
  std::vector<std::unique_ptr<clsSceneActor>> actors;
  std::deque<dtFurnitures> furnitures;
  std::deque<dtSceneriesFurnitures> placements;
  dtSet setRecord;
};

}  // namespace zvtest
