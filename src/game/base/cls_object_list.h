#pragma once
// The owning list in which a level keeps its loose floor objects: updated in
// list order (deleting the objects marked for removal first) and drawn in
// order of depth, equal depths in the order they were added.

#include <vector>

class clsObject;

class clsObjectList {
 public:
  struct ObjectsStruct {
    clsObject* object;
  };

  clsObjectList() = default;
  virtual ~clsObjectList();
  clsObjectList(const clsObjectList&) = delete;
  clsObjectList& operator=(const clsObjectList&) = delete;

  // Takes ownership; the same object is kept once.
  void addObject(clsObject* object);
  int getObjectCount() const { return int(mObjects.size()); }
  // Null outside 0 to count - 1.
  clsObject* getObject(int i) const;
  void update(int ms);
  // Sorts by depth (stable) and draws the visible objects; objects without
  // art sort at depth 0 and draw nothing.
  void render();
  void free();

 private:
  std::vector<ObjectsStruct> mObjects;
};
