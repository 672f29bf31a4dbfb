// The level as the floor's characters see it, for their tests until the
// level itself implements their services: the stations' level double plus
// the characters' own calls, recorded in order (items removed, trash cans,
// unhappy critics, the level cancelled, visitors let go, numbered sounds
// with their variants), the actors it seated at stations, a tutorial that
// records its hooks, and a finger that drags one object about as the
// level's touch handling does.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "floor_level_double.h"
#include "game/scene/character_floor_services.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_fan.h"

namespace zvtest {

class CharacterTutorialDouble : public clsCharacterTutorial {
 public:
  void onDorovPickUpFood() override { hooks.push_back("onDorovPickUpFood"); }
  void onDorovPickUpDrink() override { hooks.push_back("onDorovPickUpDrink"); }
  void onCleanScene() override { hooks.push_back("onCleanScene"); }
  void onAuntDodirAskForProps() override { hooks.push_back("onAuntDodirAskForProps"); }
  void onAuntDodirAskForCamera() override { hooks.push_back("onAuntDodirAskForCamera"); }
  void onAuntDodirAskForClean() override { hooks.push_back("onAuntDodirAskForClean"); }
  void onAuntDodirAskForAttention() override { hooks.push_back("onAuntDodirAskForAttention"); }
  bool canAuntDodirLosePatience() override { return auntMayLosePatience; }
  void onCriticAskFor(int code) override { hooks.push_back("onCriticAskFor " + std::to_string(code)); }
  void onCriticMoveTo(int code) override { hooks.push_back("onCriticMoveTo " + std::to_string(code)); }
  void onCriticReceiveFood() override { hooks.push_back("onCriticReceiveFood"); }
  void onFanTimeOut() override { hooks.push_back("onFanTimeOut"); }

  std::vector<std::string> hooks;
  bool auntMayLosePatience = true;
};

class CharacterLevelDouble : public StationLevelDouble, public clsCharacterLevel {
 public:
  using StationLevelDouble::StationLevelDouble;

  clsCharacterTutorial* getCharacterTutorial() override { return tutorial; }
  void removeItem(clsObject* item) override {
    FloorLevelDouble::removeItem(item);
    removed.push_back(item);
  }
  void addUsedTrashCan() override { ++trashCans; }
  void addUnhappyCritic() override { ++unhappyCritics; }
  void cancelLevel() override { calls.push_back("cancelLevel"); }
  void removeCritic(clsSceneCritic* critic) override {
    letGo(critic);
    critics.erase(std::remove(critics.begin(), critics.end(), critic), critics.end());
  }
  void removeFan(clsSceneFan* fan) override {
    letGo(fan);
    fans.erase(std::remove(fans.begin(), fans.end(), fan), fans.end());
  }
  clsSceneActor* getSeatedActor(clsFurniture* station) override {
    auto it = seated.find(station);
    return it == seated.end() ? nullptr : it->second;
  }
  void playSoundVariant(int effect, int variant) override { variants.push_back({effect, variant}); }

  // The finger takes the object, as a touch on it does.
  void drag(clsObject* object) {
    object->grab();
    dragged = object;
  }
  // A frame: the dragged object follows the finger, then the objects and
  // texts update (the list deletes what is marked for removal).
  void update(int ms) {
    if (dragged) dragged->setPosition(fingerX, fingerY);
    FloorLevelDouble::update(ms);
  }

  std::vector<clsObject*> removed;
  int trashCans = 0;
  int unhappyCritics = 0;
  std::vector<clsSceneCritic*> critics;
  std::vector<clsSceneFan*> fans;
  std::map<clsFurniture*, clsSceneActor*> seated;
  std::vector<std::pair<int, int>> variants;
  CharacterTutorialDouble* tutorial = nullptr;
  clsObject* dragged = nullptr;
  float fingerX = 0, fingerY = 0;

 private:
  void letGo(clsObject* visitor) {
    if (dragged != visitor) return;
    dragged->ungrab();
    dragged = nullptr;
  }
};

}  // namespace zvtest
