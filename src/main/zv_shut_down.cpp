#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "utilities/event_manager.h"

// The online services' modules; the profiles module saves its store as it
// goes.
void zvShutDown() {
  TProfilesModule::Destroy();
  TEventManager::Destroy();
}
