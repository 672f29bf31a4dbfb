#pragma once
// The task that lets a display object rebuild its own texture when the
// platform refreshes textures. It registers itself with the platform for its
// whole life; the object's owner deletes it.

#include "zv/task.h"

class swtDisplayObject;

class swtRefreshListener : public QL51::TTask {
 public:
  explicit swtRefreshListener(swtDisplayObject* object);
  ~swtRefreshListener() override;

  // Calls the object's generate; the listener always stays registered.
  bool DoTask() override;

 private:
  swtDisplayObject* mObject;
};
