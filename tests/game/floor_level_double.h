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
