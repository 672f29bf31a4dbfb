#pragma once
// A walker of the floor's own (the heroine and the helpers) who carries
// items in his two hands and hands them over, and knows his home: the first
// place he was put. Each hand's object follows him; the offsets of the
// hands follow the way he faces.

#include "game/base/cls_walking_person.h"
#include "game/scene/character_support.h"

class clsSceneActor;

class clsCarryingPerson : public clsWalkingPerson {
 public:
  using clsWalkingPerson::clsWalkingPerson;

  // The first place given is his home.
  void setPosition(float x, float y) override;

  // False for null.
  bool hasObject(clsObject* object);
  bool hasObjectType(eSceneItem kind);
  bool hasFood() { return hasObjectType(SCENE_ITEM_FOOD); }
  bool hasDrink() { return hasObjectType(SCENE_ITEM_DRINK); }
  bool hasOnion() { return hasObjectType(SCENE_ITEM_ONION); }
  // The first hand holding that kind, left before right: the level removes
  // its object and the hand is empty.
  void dropObjectType(eSceneItem kind);
  void giveOnion(clsSceneActor* actor);
  void giveDrink(clsSceneActor* actor);
  // The garbage: scripts, food, drinks and onions are thrown away, each
  // scoring event 14 with its text and counted by the level; one sound.
  void dropItems();
  int getCarriedCount();

 protected:
  static constexpr int SOUND_DISCARD = 49;

  // The hands' offsets in game units and where a single object goes.
  struct HandPlaces {
    int leftX, leftY, rightX, rightY;
    bool singleToLeft;
  };
  void placeHands(const HandPlaces& places);
  // The hand a kind is thrown or handed from, left before right; null when
  // neither holds one.
  Hand* handWith(eSceneItem kind);
  // Takes the hand's object off the floor and empties the hand.
  void removeFromHand(Hand& hand);
  // The points of a thrown or put-back item, shown where he stands.
  void scoreTrash();

  // Walks home when farther than that from it (and waiting); false when he
  // stays.
  bool goHome(float farther);
  // Starts the queue's front action and walks to its object.
  void setOffToAction();

  swtAnimation* mAnimation = nullptr;

 private:
  bool mHomeSet = false;
  int mHomeX = 0;
  int mHomeY = 0;
};
