// What the station tests share: the floor's fixture with a game object whose
// location tables the test fills by hand, the level double the stations
// talk to, an actor that answers what stations ask of it, and placements
// of furniture built from a few records.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "floor_fixture.h"
#include "floor_level_double.h"
#include "game/base/cls_station_actor.h"
#include "game/gm_spindrell.h"

namespace zvtest {

class StationActor : public clsStationActor {
 public:
  explicit StationActor(dtRoles* role = nullptr, dtColors* colour = nullptr, bool star = false)
      : clsStationActor(swtString("actor_body")), role(role), colour(colour), star(star) {}

  bool isStarActor() const override { return star; }
  dtColors* getActorColor() const override { return colour; }
  dtRoles* getDataRol() const override { return role; }
  dtActors* getDataActor() const override { return actor; }
  int getCurrentState() const override { return state; }
  clsFurniture* getCurrentPlace() const override { return place; }
  int getAssignedSceneId() const override { return sceneId; }

  dtRoles* role;
  dtColors* colour;
  bool star;
  dtActors* actor = nullptr;
  int state = NEED_NONE;
  clsFurniture* place = nullptr;
  int sceneId = -1;
};

class StationTest : public FloorTest {
 protected:
  void SetUp() override {
    FloorTest::SetUp();
    game.reset(new gmSpindrell());
    level.reset(new StationLevelDouble(game.get()));
    Image("actor_body", 10, 20, kWhite);
    // Two colours, red (0) and blue (1).
    game->dataColors.push_back(Colour(0, 255, 0, 0));
    game->dataColors.push_back(Colour(1, 0, 0, 255));
  }
  void TearDown() override {
    level.reset();
    game.reset();
    FloorTest::TearDown();
  }

  static dtColors Colour(int id, int r, int g, int b) {
    dtColors c;
    c.id = id;
    c.r = r;
    c.g = g;
    c.b = b;
    return c;
  }
  dtColors* Red() { return &game->dataColors[0]; }
  dtColors* Blue() { return &game->dataColors[1]; }

  // A furniture type of that kind with one upgrade per look given.
  dtFurnitures* Furniture(int kind, const std::vector<std::string>& looks) {
    furnitures.emplace_back();
    dtFurnitures& f = furnitures.back();
    f.type = kind;
    for (size_t i = 0; i < looks.size(); ++i) {
      dtFurnituresUpgrade u;
      u.level = int(i);
      u.gpx = swtString(looks[i].c_str());
      u.patienceFactor = 0.5f;
      u.workFactor = 2.0f;
      f.upgrades.push_back(u);
    }
    return &f;
  }

  dtSceneriesFurnitures* Placement(dtFurnitures* type, int upgradeLevel, dtColors* colour, int x = 100, int y = 100) {
    placements.emplace_back();
    dtSceneriesFurnitures& p = placements.back();
    p.furniture = type;
    p.level = upgradeLevel;
    p.color = colour;
    p.x = x;
    p.y = y;
    p.patience = 2.0f;
    return &p;
  }

  // The hungry man's art and his camera: his six animations, the camera
  // and its silhouette, the hearts and bubble every person shows.
  void HungrymanArt() {
    HeartsFigure();
    BubbleFigure();
    Image("camera", 20, 20, kGreen);
    Image("silhouette", 10, 16, kWhite);
    Figure("gpx/characters/hal/hal.anibin", "hal_sheet", 20, 40,
           {{"stand", 2}, {"idle", 2}, {"sleep", 2}, {"eating", 2}, {"filming", 2}, {"fixing", 2}});
  }

  std::unique_ptr<gmSpindrell> game;
  std::unique_ptr<StationLevelDouble> level;
  // Deques: records keep their addresses as more are added.
  std::deque<dtFurnitures> furnitures;
  std::deque<dtSceneriesFurnitures> placements;
};

}  // namespace zvtest
