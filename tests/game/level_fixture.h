// What the level tests share: the game object on the sample bundle with the
// sample location loaded and every role cast with its own actor (as the
// casting step leaves it), a level made at a level index, a recording
// level screen, and a player that works the floor through the level's own
// objects.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_station_actor.h"
#include "game/level/cls_level.h"
#include "game/level/level_screen.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "game_object_fixture.h"
#include "gui/wnd_climax_scene.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/math/units.h"
#include "zv/picture_read_ahead.h"

namespace zvtest {

// The level screen's calls, one word each ("score 20", "buttons 1", ...).
class LevelScreenDouble : public clsLevelScreen {
 public:
  LevelScreenDouble() { setCurrent(this); }
  void setGoalValue(int v) override { Add("goal", v); }
  void setSceneValue(int v) override { Add("scene", v); }
  void setSceneTotal(int v) override { Add("scenes", v); }
  void setScoreValue(int v) override { Add("score", v); }
  void updateEpisodieValue() override {}
  void setExpertMode(int v) override { Add("expert", v); }
  void setButtonsEnabled(bool on) override { Add("buttons", on); }
  void setSeasonFinale() override { calls.push_back("finale"); }
  void startFlashEffects() override { calls.push_back("flash"); }
  void startShutdown() override { calls.push_back("shutdown"); }
  void hideSkip() override { calls.push_back("hide skip"); }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  }
  std::vector<std::string> calls;

 private:
  void Add(const char* what, int v) { calls.push_back(std::string(what) + " " + std::to_string(v)); }
};

class LevelTest : public GameObjectFixture {
 protected:
  void SetUp() override {
    GameObjectFixture::SetUp();
    screen.reset(new LevelScreenDouble());
    std::srand(7);
    g->loadLocationSettings(0);
    for (const dtRoles& role : g->dataRoles) g->getPlayer()->setActorForRol(role.id, role.actorId);
    // A player who has had every first-time lesson: none holds the floor.
    clsPlayer* player = g->getPlayer();
    player->setTutorialGarbage(true);
    player->setTutorialHandsFull(true);
    player->setTutorialHalfHeart(true);
    player->setTutorialOnion(true);
    player->setTutorialMinigame(true);
    wndClimaxScene::setIndex = -1;
  }
  void TearDown() override {
    QL51::TPictureReadAhead::WaitForHelper();
    QL51::TPictureReadAhead::DropAll();
    level.reset();
    screen.reset();
    GameObjectFixture::TearDown();
  }

  template <typename Level = clsLevel>
  Level* Make(int index, bool store = false) {
    level.reset();
    g->levelIndex = index;
    Level* made = new Level(g, index, store);
    level.reset(made);
    return made;
  }
  // The level's frames: `ms` of time in steps of `step`.
  void Run(int ms, int step = 20) {
    for (int t = 0; t < ms; t += step) level->update(step);
  }
  bool Reported(const std::string& line) const {
    for (const std::string& s : States()) {
      if (s == line) return true;
    }
    return false;
  }
  bool Ran(const std::vector<std::string>& scripts, const std::string& script) const {
    for (const std::string& s : scripts) {
      if (s == script) return true;
    }
    return false;
  }

  // The decoded bytes that `start` leaves read ahead, let go again.
  template <typename Start>
  static size_t BytesReadAheadBy(Start start) {
    QL51::TPictureReadAhead::WaitForHelper();
    QL51::TPictureReadAhead::DropAll();
    start();
    QL51::TPictureReadAhead::WaitForHelper();
    const size_t held = QL51::TPictureReadAhead::HeldBytes();
    QL51::TPictureReadAhead::DropAll();
    return held;
  }
  // The decoded bytes of the catalogue's pictures of those names.
  static size_t PictureBytes(const std::vector<const char*>& names) {
    return BytesReadAheadBy([&] {
      for (const char* name : names) ASSERT_TRUE(swtApplication::mInstance->getAssetManager()->readAhead(name)) << name;
    });
  }

  std::unique_ptr<clsLevel> level;
  std::unique_ptr<LevelScreenDouble> screen;
};

// Works the floor as a player would, through the level's own objects: gives
// each actor its script, food and onion, seats it at the stations it needs
// and on the set, brings the scene's props, and puts the hungry man on the
// camera once the set is ready. With `serve` false nobody is served, with
// `props` false the props are left where they are. Either way the set is
// tidied once it is untidy, which the floor's cleaner does.
class FloorPlayer {
 public:
  FloorPlayer(clsLevel& level, bool serve, bool props = true) : level(level), serve(serve), props(props) {}

  void Step() {
    clsSceneSet* set = level.getSceneSet();
    if (serve) {
      const std::vector<clsSceneActor*> actors = level.getActors();
      for (clsSceneActor* actor : actors) Serve(actor);
      if (props && set->getState() == clsSceneSet::STATE_PREPARING) BringProps(set);
      if (set->getState() == clsSceneSet::STATE_READY) Film(set);
    }
    if (set->getState() == clsSceneSet::STATE_UNTIDY) set->startTidyScene(true, 1000);
  }

 private:
  void Serve(clsSceneActor* actor) {
    if (actor->isWorking()) return;
    switch (actor->getState()) {
      case clsSceneActor::STATE_SCRIPT:
        if (clsObjectColor* script = ScriptFor(actor)) actor->giveScript(script);
        break;
      case clsSceneActor::STATE_FOOD:
        actor->giveFood();
        break;
      case clsSceneActor::STATE_ONION:
        actor->giveOnion();
        break;
      case clsSceneActor::STATE_DRINK:
        actor->giveDrink(nullptr);
        break;
      case clsSceneActor::STATE_HAIR:
        Station(actor, level.getHairStations());
        break;
      case clsSceneActor::STATE_WARDROBE:
        Station(actor, level.getWardrobes());
        break;
      case clsSceneActor::STATE_MAKEUP:
        Station(actor, level.getMakeupStations());
        break;
      case clsSceneActor::STATE_SCENE:
      case clsSceneActor::STATE_WAITING_SCENE:
        ToSet(actor);
        break;
      default:
        break;
    }
  }

  clsObjectColor* ScriptFor(clsSceneActor* actor) {
    clsObjectColor* any = nullptr;
    for (clsObjectColor* script : level.getScripts()) {
      if (script->getColor() == actor->getColor()) return script;
      any = any ? any : script;
    }
    return any;
  }

  template <typename T>
  void Station(clsSceneActor* actor, const std::vector<T*>& stations) {
    for (T* station : stations) {
      clsActorPlace* place = level.placeOf(station);
      if (actor->getCurrentPlace() == place) {
        if (!actor->isServed()) actor->useFurniture();
        return;
      }
    }
    for (T* station : stations) {
      if (!station->isFreeToUse() || station->getActor()) continue;
      actor->setCurrentPlace(level.placeOf(station));
      if (actor->getCurrentPlace() == level.placeOf(station)) actor->useFurniture();
      return;
    }
  }

  void ToSet(clsSceneActor* actor) {
    clsActorSceneSet* set = level.getCurrentSceneSet();
    if (set && set->needActor(actor)) {
      level.actorReadyToSet(actor);
      return;
    }
    const clsActorPlace* place = actor->getCurrentPlace();
    if (place && place->getPlaceKind() == SCENE_ITEM_WAIT_CHAIR) return;
    for (clsSceneWaitChair* chair : level.getWaitChairs()) {
      if (!chair->isActorInside()) {
        actor->setCurrentPlace(level.placeOf(chair));
        return;
      }
    }
  }

  void BringProps(clsSceneSet* set) {
    for (const dtScenesProps& needed : std::vector<dtScenesProps>(set->getCurrentScene().props)) {
      const dtSet* record = level.getSetRecord();
      if (!record || needed.id < 0 || needed.id >= int(record->props.size())) continue;
      for (clsObject* prop : level.getProps()) {
        if (prop->getName() == record->props[size_t(needed.id)].name) {
          set->placeProp(prop);
          break;
        }
      }
    }
  }

  void Film(clsSceneSet* set) {
    clsSceneHungryman* operatorMan = level.getHungryman();
    if (operatorMan->getState() == clsSceneHungryman::STATE_ASLEEP) operatorMan->giveFood();
    if (operatorMan->getState() != clsSceneHungryman::STATE_IDLE) return;
    set->startFilming();
    for (clsSceneActor* actor : level.getActors()) {
      if (actor->isInSceneSet()) actor->startFilming();
    }
    operatorMan->setReparing(level.getCamera());
    operatorMan->setWorkTime(clsSceneHungryman::filmTime());
    operatorMan->startFilming();
  }

  clsLevel& level;
  bool serve;
  bool props;
};

}  // namespace zvtest
