/*
 * Owns its objects in one vector that updating and drawing share. Drawing sorts that vector in
 * place, so later updates and index lookups follow the depth order too.
 */
#include "game/base/cls_object_list.h"

#include <algorithm>

#include "game/base/cls_object.h"

clsObjectList::~clsObjectList() { free(); }

void clsObjectList::addObject(clsObject* object) {
  if (!object) return;
  for (const ObjectsStruct& entry : mObjects) {
    if (entry.object == object) return;
  }
  mObjects.push_back(ObjectsStruct{object});
}

clsObject* clsObjectList::getObject(int i) const {
  if (i < 0 || i >= int(mObjects.size())) return nullptr;
  return mObjects[size_t(i)].object;
}

void clsObjectList::update(int ms) {
  // An index stays usable if an object's update adds to the list and the vector reallocates. After
  // an erase, i already names the following object.
  for (size_t i = 0; i < mObjects.size();) {
    clsObject* object = mObjects[i].object;
    if (object->isRemove()) {
      delete object;
      mObjects.erase(mObjects.begin() + long(i));
      continue;
    }
    object->update(ms);
    ++i;
  }
}

void clsObjectList::render() {
  std::stable_sort(mObjects.begin(), mObjects.end(), [](const ObjectsStruct& a, const ObjectsStruct& b) {
    return a.object->getDepth() < b.object->getDepth();
  });
  for (const ObjectsStruct& entry : mObjects) {
    if (entry.object->isVisible()) entry.object->render();
  }
}

void clsObjectList::free() {
  std::vector<ObjectsStruct> objects;
  // Emptied before the deletions, so a second call finds nothing to delete.
  objects.swap(mObjects);
  for (const ObjectsStruct& entry : objects) delete entry.object;
}
