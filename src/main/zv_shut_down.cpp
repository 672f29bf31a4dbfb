#include "main/zv_callbacks.h"

// Nothing of the game's own exists yet to release.
void zvShutDown() {}
