#pragma once
// The base of every character that walks about the studio on its own: a
// person on a walk graph, with a queue of actions (things to walk to and
// work on, whose meaning its user decides) and two hands whose objects
// follow it about.

#include <cstdint>
#include <list>

#include "game/base/cls_path.h"
#include "game/base/cls_person.h"

// One queued action, owned by the queue.
struct ACTION {
  // What to go to and work on; the walker itself once the object is gone.
  clsObject* object = nullptr;
  // Where it was queued; the level draws the queue's marker there.
  int32_t x = 0;
  int32_t y = 0;
  // The walker has been sent on its way.
  bool started = false;
  // Raised by the action's user once work at the target has begun.
  uint8_t stage = 0;
  bool begun() const { return stage != 0; }
  bool showMarker = false;
};

class clsWalkingPerson : public clsPerson {
 public:
  struct Hand {
    // Not owned: the level owns every item.
    clsObject* object;
    int32_t x;
    int32_t y;
  };

  explicit clsWalkingPerson(swtString assetName);
  ~clsWalkingPerson() override;

  void update(int ms) override;
  // Places the walker and snaps its journey to the nearest enabled point,
  // where it stands from the next update.
  void setPosition(float x, float y) override;

  // Equal places are kept apart: x moves on by 5 while another queued
  // action stands there.
  virtual void addAction(ACTION* action);
  virtual void addAction(clsObject* object, int x, int y, bool showMarker);
  virtual bool canPickupObject();
  // Right hand first, then left; a full right hand hands its object on to
  // the right when the left one is filled. Refused with both hands full.
  virtual void pickupObject(clsObject* object);

  void setSpeed(float speed);
  float getSpeed() const { return mSpeed; }
  void moveTo(int x, int y);
  bool checkNear(int x, int y) const;
  bool isWaiting() const { return mWaiting; }
  // The last moveTo found no way: the person stands where it was.
  bool hasNoWay() const { return mPath.hasNoWay(); }
  void addPath(int x1, int y1, int x2, int y2);
  void addPathPoint(int x, int y, int group);
  void setPathGroupEnable(int group, bool enable);
  bool isPathGroupEnable(int group) const;
  const clsPath& getPath() const { return mPath; }

  bool hasActions() const { return !mActions.empty(); }
  int getActionCount() const { return int(mActions.size()); }
  ACTION* getCurrentAction() const;
  void startCurrentAction();
  void removeCurrentAction();
  // Empties the queue, keeping only an action whose work has begun.
  void clearActions();
  // The actions stay queued, pointing at the walker instead.
  void removeObjectFromActions(clsObject* object);
  void resetActionIterator();
  // The queue front to back after a reset; null after the last.
  ACTION* getNextAction();

  bool hasFreeHands() const { return !mLeftHand.object && !mRightHand.object; }
  Hand& getLeftHand() { return mLeftHand; }
  Hand& getRightHand() { return mRightHand; }

 private:
  bool mIteratorRestart = true;
  std::list<ACTION*>::iterator mIterator;
  std::list<ACTION*> mActions;
  Hand mLeftHand;
  Hand mRightHand;
  clsPath mPath;
  bool mWaiting = true;
  float mSpeed;
};
