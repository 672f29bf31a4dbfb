/*
 * Links child display objects to this object's engine node and keeps a list of the children it
 * must delete. The list is created on the first managed child.
 */
#include "razu5/display/swt_display_object_container.h"

#include <algorithm>

swtDisplayObjectContainer::~swtDisplayObjectContainer() {
  if (!mManaged) return;
  while (!mManaged->empty()) {
    swtDisplayObject* child = mManaged->front();
    // Leaves the list before it is deleted, so the list never holds a dead pointer.
    mManaged->erase(mManaged->begin());
    delete child;
  }
}

void swtDisplayObjectContainer::addChild(swtDisplayObject* child) {
  if (!child) return;
  boost::shared_ptr<QL51::TSprite> node = getReference();
  boost::shared_ptr<QL51::TSprite> childNode = child->getReference();
  if (node && childNode) node->AddChild(childNode);
}

void swtDisplayObjectContainer::addManagedChild(swtDisplayObject* child) {
  if (!child) return;
  addChild(child);
  if (!mManaged) mManaged.reset(new std::vector<swtDisplayObject*>());
  if (std::find(mManaged->begin(), mManaged->end(), child) == mManaged->end()) mManaged->push_back(child);
}
