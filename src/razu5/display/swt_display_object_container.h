#pragma once
// A display object with child display objects drawn under its engine node.
// Managed children are owned: the container deletes them, in the order they
// were added, when it goes; plain children are only attached.

#include <memory>
#include <vector>

#include "razu5/display/swt_display_object.h"

class swtDisplayObjectContainer : public swtDisplayObject {
 public:
  swtDisplayObjectContainer() = default;
  ~swtDisplayObjectContainer() override;

  // Attaches the child's engine node under this object's node.
  void addChild(swtDisplayObject* child);
  // addChild, and the container takes ownership (once, however often the
  // same child is added).
  void addManagedChild(swtDisplayObject* child);

 private:
  std::unique_ptr<std::vector<swtDisplayObject*>> mManaged;
};
