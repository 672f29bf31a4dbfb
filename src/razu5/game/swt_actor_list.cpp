/*
 * Runs actors from one list, whose order serves both updating and drawing. Removal is deferred: a
 * flagged actor can still be found and drawn until the next update deletes it.
 */
#include "razu5/game/swt_actor_list.h"

swtActor::~swtActor() {}

void swtActor::update(int) {}

swtString swtActor::toString() const { return "swtActor"; }

swtActorList::~swtActorList() { free(); }

bool swtActorList::addActor(swtActor* actor, swtString name, int order) {
  if (!actor) return false;
  // Unnamed actors skip this check, so several can coexist; on false the caller still owns the
  // actor.
  if (!name.empty() && getActor(name)) return false;
  // Must precede the sort, which reads the key from the actor: adding key 2 to 1, 3 gives 1, 2, 3.
  actor->setOrder(order);
  mActors.push_back(ActorId{actor, name});
  // std::list::sort is stable: equal keys keep the order they were added.
  mActors.sort([](const ActorId& a, const ActorId& b) { return a.actor->getOrder() < b.actor->getOrder(); });
  return true;
}

swtActor* swtActorList::getActor(swtString name) {
  for (const ActorId& entry : mActors) {
    if (entry.name == name) return entry.actor;
  }
  return nullptr;
}

void swtActorList::render() {
  for (const ActorId& entry : mActors) {
    if (entry.actor->isVisible()) entry.actor->render();
  }
}

void swtActorList::update(int ms) {
  for (auto it = mActors.begin(); it != mActors.end();) {
    if (it->actor->isRemoved()) {
      delete it->actor;
      it = mActors.erase(it);
    } else {
      // An actor that flags itself here survives until the next call, as its flag was already
      // tested.
      it->actor->update(ms);
      ++it;
    }
  }
}

void swtActorList::free() {
  // Taken out first, so an actor's destructor never sees a half-emptied list.
  std::list<ActorId> actors;
  actors.swap(mActors);
  for (const ActorId& entry : actors) delete entry.actor;
}

swtString swtActorList::toString(const char* title) {
  swtString text = swtString::getFormatted("[%s]\n", title ? title : "");
  for (const ActorId& entry : mActors) {
    text += entry.actor->toString();
    text += "\n";
  }
  return text;
}
