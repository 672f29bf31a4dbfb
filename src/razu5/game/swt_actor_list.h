#pragma once
// Named actors of a level in drawing order. The list owns its actors; it
// keeps them sorted by the order key it gives each (equal keys stay in the
// order they were added) and deletes an actor once its removal flag is seen.

#include <list>

#include "razu5/application/swt_string.h"

class swtActor {
 public:
  virtual ~swtActor();

  virtual void render() {}
  virtual void update(int ms);
  // One line about the actor, for the list's description.
  virtual swtString toString() const;

  bool isRemoved() const { return mRemoved; }
  // The list deletes the actor at its next update.
  void setRemoved(bool removed) { mRemoved = removed; }
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }
  int getOrder() const { return mOrder; }
  void setOrder(int order) { mOrder = order; }

 private:
  bool mRemoved = false;
  bool mVisible = true;
  int mOrder = 0;
};

class swtActorList {
 public:
  struct ActorId {
    swtActor* actor;
    swtString name;
  };

  swtActorList() = default;
  virtual ~swtActorList();
  swtActorList(const swtActorList&) = delete;
  swtActorList& operator=(const swtActorList&) = delete;

  // False, adding nothing, when the name is not empty and already taken.
  // Otherwise takes the actor, gives it the order key and keeps the list in
  // ascending order of keys.
  virtual bool addActor(swtActor* actor, swtString name, int order);
  // The first actor of that name, or null.
  virtual swtActor* getActor(swtString name);
  // The visible actors, in list order.
  virtual void render();
  // In one walk: deletes the actors whose removal flag is set and updates
  // the others.
  virtual void update(int ms);
  virtual void free();
  // "[title]" and a line end, then each actor's description on its own line.
  virtual swtString toString(const char* title);

  size_t size() const { return mActors.size(); }

 private:
  std::list<ActorId> mActors;
};
