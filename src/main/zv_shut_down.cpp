#include "gui/wnd_transition.h"
#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "razu5/application/swt_application.h"
#include "system/reco.h"
#include "utilities/event_manager.h"

// The online-service modules first (the content updater before the store it
// keeps its state in; the profiles module saves that store as it goes; then
// the bus), the transitions' shared slate, then the application object,
// which ends the game and releases the framework's managers, before the
// engine destroys its services. The server connector lives until the
// process ends.
void zvShutDown() {
  TReco::Destroy();
  TProfilesModule::Destroy();
  TEventManager::Destroy();
  delete clsAnimTransition::mInstance;
  clsAnimTransition::mInstance = nullptr;
  swtApplication::free();
}
