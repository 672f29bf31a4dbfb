#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"

// The profiles module saves its store as it goes.
void zvShutDown() { TProfilesModule::Destroy(); }
