#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "razu5/application/swt_application.h"
#include "utilities/event_manager.h"

// The online-service modules first (the profiles module saves its store as
// it goes), then the application object, which ends the game and releases
// the framework's managers, before the engine destroys its services.
void zvShutDown() {
  TProfilesModule::Destroy();
  TEventManager::Destroy();
  swtApplication::free();
}
