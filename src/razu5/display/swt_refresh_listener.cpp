/*
 * Ties an object's generate to the platform's texture refresh: the constructor registers the task,
 * the destructor withdraws it, and both skip this when there is no platform instance.
 */
#include "razu5/display/swt_refresh_listener.h"

#include "razu5/display/swt_display_object.h"
#include "zv/platform.h"

swtRefreshListener::swtRefreshListener(swtDisplayObject* object) : mObject(object) {
  if (QL51::TPlatform* platform = QL51::TPlatform::GetInstance()) platform->AdoptTextureRefreshListener(this);
}

swtRefreshListener::~swtRefreshListener() {
  mObject = nullptr;
  if (QL51::TPlatform* platform = QL51::TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(this);
}

bool swtRefreshListener::DoTask() {
  if (mObject) mObject->generate();
  return true;
}
