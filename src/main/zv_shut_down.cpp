#include "main/zv_callbacks.h"
#include "utilities/event_manager.h"

// The online services' bus is all the game has made so far.
void zvShutDown() { TEventManager::Destroy(); }
