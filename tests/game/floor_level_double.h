// A stand-in for the level in the floor's tests: what the level does with
// the floor's ground (owning the loose objects in a depth-sorted list,
// removing an item from the heroine's queue and marking it, keeping the
// floating score texts until they finish, building a walker's graph from
// the location's points and links in game units) and nothing more. The
// real level replaces it once it exists.
#pragma once

#include <list>

#include "game/base/cls_object_list.h"
#include "game/base/cls_text.h"
#include "game/base/cls_walking_person.h"
#include "game/data/dt_location_records.h"
#include "razu5/math/units.h"

namespace zvtest {

class FloorLevelDouble {
 public:
  ~FloorLevelDouble() {
    for (clsText* text : texts) delete text;
  }

  void addToObjectList(clsObject* object) { objects.addObject(object); }

  void removeItem(clsObject* object) {
    if (heroine) heroine->removeObjectFromActions(object);
    object->setRemove(true);
  }

  void addScoreText(int x, int y, int score, int size, swtString text, int) {
    clsText* floating = new clsText(x, y, text.empty() ? swtString::getFormatted("%i", score) : text, size,
                                    QL51::TColor(1, 1, 0, 1), 2, QL51::TColor(0, 0, 0, 1));
    floating->started = true;
    texts.push_back(floating);
  }

  void buildPath(clsWalkingPerson& walker, const dtSceneriesCharacters& character) {
    for (const dtSceneriesPoints& p : character.points) {
      walker.addPathPoint(TGameUnit(p.x), TGameUnit(p.y), p.group);
    }
    for (const dtSceneriesPaths& link : character.paths) {
      walker.addPath(TGameUnit(link.p1.x), TGameUnit(link.p1.y), TGameUnit(link.p2.x), TGameUnit(link.p2.y));
    }
  }

  void update(int ms) {
    objects.update(ms);
    for (auto it = texts.begin(); it != texts.end();) {
      if ((*it)->finished) {
        delete *it;
        it = texts.erase(it);
      } else {
        (*it)->update(ms);
        ++it;
      }
    }
  }

  void render() { objects.render(); }

  clsObjectList objects;
  std::list<clsText*> texts;
  clsWalkingPerson* heroine = nullptr;
};

}  // namespace zvtest

// ---- The level's services an actor uses, recorded for the actors' tests.
#include <string>
#include <vector>

#include "game/scene/actor_floor_services.h"
#include "game/scene/cls_scene_actor.h"

namespace zvtest {

// A chair, station or set of a kind and colour that seats the actor at its
// own position.
class ActorPlaceDouble : public clsActorSceneSet {
 public:
  ActorPlaceDouble(eSceneItem kind, float x, float y, dtColors* colour = nullptr)
      : kind(kind), x(x), y(y), colour(colour) {}
  eSceneItem getPlaceKind() const override { return kind; }
  void setActor(clsSceneActor* actor) override {
    seated = actor;
    if (actor) actor->moveLastPosition(int(x), int(y));
  }
  bool isStarFurniture() const override { return star; }
  dtColors* getPlaceColor() const override { return colour; }
  float getColorBonus(dtColors* c) override { return c && colour && c->id == colour->id ? colourBonus : 0.0f; }
  float getPatienceFactor() const override { return 1.0f; }
  float getWorkFactor() const override { return 1.0f; }
  clsActorSceneSet* asSceneSet() override { return kind == SCENE_ITEM_SCENE_SET ? this : nullptr; }
  void placeActor(clsSceneActor* actor) override { seated = actor; }
  bool needActor(clsSceneActor*) override { return needs; }
  int getState() const override { return state; }
  dtSet* getDataSet() const override { return set; }

  eSceneItem kind;
  float x, y;
  dtColors* colour;
  float colourBonus = 1.0f;
  bool star = false;
  bool needs = true;
  int state = 0;
  dtSet* set = nullptr;
  clsSceneActor* seated = nullptr;
};

// Records every call as a word ("score 12", "ready", ...), scores every
// event with 10 points, and seats an actor ready for its set on `set`.
class ActorLevelDouble : public clsActorLevel {
 public:
  ActorLevelDouble() { clsActorLevel::setCurrent(this); }
  ~ActorLevelDouble() override { clsActorLevel::setCurrent(nullptr); }

  int selectScoreEvent(int event, float factor, int) override {
    calls.push_back("score " + std::to_string(event));
    factors.push_back(factor);
    return 1;
  }
  void addScoreText(int, int, int, int, swtString, int) override { calls.push_back("text"); }
  int getLastScore() override { return 10; }
  swtString getLastScoreText() override { return swtString(); }
  int hairStationCount() override { return hair; }
  int wardrobesCount() override { return wardrobes; }
  int makeupStationCount() override { return makeup; }
  int getCurrentMonitorsScene() override { return -1; }
  dtLevel* getDataLevel() override { return nullptr; }
  int getSceneCount() override { return 1; }
  int getCurrentSceneId() override { return sceneId; }
  clsActorSceneSet* getCurrentSceneSet() override { return set; }
  clsActorTutorial* getTutorial() override { return tutorial; }
  void onActorHungry(clsSceneActor*) override { calls.push_back("hungry"); }
  void onActorOnion() override { calls.push_back("onion"); }
  void onActorIsHalfHeart() override { calls.push_back("half heart"); }
  void onActorLeave(clsSceneActor*) override { calls.push_back("leave"); }
  void checkActorsGotStuck() override {}
  void activateMinigame() override { calls.push_back("minigame"); }
  void actorReadyToSet(clsSceneActor* actor) override {
    calls.push_back("ready");
    if (set && set->needActor(actor)) actor->setCurrentPlace(set);
  }
  void addScriptDeliveredCorrectly() override { calls.push_back("script right"); }
  void addJuiceDelivered() override { calls.push_back("juice"); }
  void playSoundEffect(int effect) override { calls.push_back("sound " + std::to_string(effect)); }

  bool called(const std::string& word) const {
    for (const std::string& c : calls) {
      if (c == word) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  std::vector<float> factors;
  int hair = 0, wardrobes = 0, makeup = 0, sceneId = 1;
  clsActorSceneSet* set = nullptr;
  clsActorTutorial* tutorial = nullptr;
};

}  // namespace zvtest
