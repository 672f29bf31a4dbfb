// The game's pre-initialisation and its five engine callbacks, which the
// engine executor drives for the whole life of the process.
#pragma once

#include "zv/event.h"

// Fills the configuration before the application starts.
void zvPreInit();
bool zvInit(const char* commandLine);
bool zvEvent(const QL51::TEvent& event);
void zvDraw();
void zvUpdate(float seconds);
void zvShutDown();
