// A stand-in for the level in the floor's tests: what the level does with
// the floor's ground (owning the loose objects in a depth-sorted list,
// removing an item from the heroine's queue and marking it, keeping the
// floating score texts until they finish, building a walker's graph from
// the location's points and links in game units) and nothing more. The
// real level replaces it once it exists.
#pragma once

#include <functional>
#include <list>
#include <string>

#include <utility>
#include <vector>

#include "game/base/cls_object_list.h"
#include "game/base/floor_level.h"
#include "game/base/cls_text.h"
#include "game/base/cls_walking_person.h"
#include "game/data/dt_location_records.h"
#include "game/level/score_events.h"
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

// The same level as the floor's stations see it: makes the objects and
// items their records name, finds items by kind and place, keeps every
// score event raised (scoring each with 10 points) and every scene-flow
// call, numbered sound and tutorial hook in order.
class StationLevelDouble : public FloorLevelDouble, public clsFloorLevel {
 public:
  struct Score {
    eScoreEvents event;
    float factor;
    int points;
  };

  explicit StationLevelDouble(gmSpindrell* game = nullptr) : game(game) {}

  gmSpindrell* getGame() override { return game; }
  clsPlayer* getPlayer() override { return player; }
  bool isStoreMode() override { return storeMode; }
  bool isPlayingBonus() override { return playingBonus; }
  dtLevel* getDataLevel() override { return dataLevel; }

  void addToObjectList(clsObject* object) override { FloorLevelDouble::addToObjectList(object); }
  clsObject* addObject(dtSceneriesObjects* record) override {
    if (!record || !record->object) return nullptr;
    clsObject* object = new clsObject(record->object->gpx);
    place(object, record->x, record->y, record->offsetDepth);
    return object;
  }
  clsObject* addItem(dtSceneriesItems* record) override {
    if (!record || !record->item) return nullptr;
    clsObject* object = new clsObject(record->item->gpx);
    object->setKind(eSceneItem(record->item->type));
    object->setName(record->item->name);
    place(object, record->x, record->y, record->offsetDepth);
    itemsAdded.push_back(object);
    return object;
  }
  bool checkItem(dtSceneriesItems* record) override {
    if (!record || !record->item) return false;
    for (int i = 0; i < objects.getObjectCount(); ++i) {
      clsObject* o = objects.getObject(i);
      if (!o->isRemove() && o->getKind() == record->item->type && o->getX() == float(record->x) &&
          o->getY() == float(record->y)) {
        return true;
      }
    }
    return false;
  }

  int selectScoreEvent(eScoreEvents event, float factor, int points) override {
    scores.push_back(Score{event, factor, points});
    lastScore = 10;
    return 1;
  }
  void addScoreText(int x, int y, int score, int size, swtString text, int size2) override {
    scoreTexts.push_back({x, y});
    FloorLevelDouble::addScoreText(x, y, score, size, text, size2);
  }
  int getLastScore() override { return lastScore; }
  swtString getLastScoreText() override { return swtString(); }

  void cancelCurrentScene() override { calls.push_back("cancelCurrentScene"); }
  void prepareNextSceneSet() override { calls.push_back("prepareNextSceneSet"); }
  void sceneSetFilmed() override {
    calls.push_back("sceneSetFilmed");
    if (onFilmed) onFilmed();
  }
  void playSound(int effect) override { sounds.push_back(effect); }
  void onBrokenFurniture(clsFurniture*) override { calls.push_back("onBrokenFurniture"); }
  void onStartReparing(clsFurniture*) override { calls.push_back("onStartReparing"); }
  clsStationActor* getWardrobeMinigameActor() override { return wardrobeMinigameActor; }

  // The score events raised, by code.
  std::vector<int> events() const {
    std::vector<int> codes;
    for (const Score& s : scores) codes.push_back(int(s.event));
    return codes;
  }

  gmSpindrell* game;
  clsPlayer* player = nullptr;
  dtLevel* dataLevel = nullptr;
  bool storeMode = false;
  bool playingBonus = false;
  int lastScore = 0;
  std::vector<Score> scores;
  std::vector<std::pair<int, int>> scoreTexts;
  std::vector<std::string> calls;
  std::vector<int> sounds;
  std::vector<clsObject*> itemsAdded;
  clsStationActor* wardrobeMinigameActor = nullptr;
  // What the real level does when filming ends, if the test wants it.
  std::function<void()> onFilmed;

 private:
  void place(clsObject* object, int x, int y, int offsetDepth) {
    object->setPosition(float(x), float(y));
    object->setDepth(int(float(y) + object->getHalfHeight()) + offsetDepth);
    addToObjectList(object);
  }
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
