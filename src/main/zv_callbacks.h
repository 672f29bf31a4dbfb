// The game's pre-initialisation and its five engine callbacks. These are the
// least forms that keep the game a running program until the game core
// takes them over.
#pragma once

#include "zv/event.h"

// Fills the configuration before the application starts.
void zvPreInit();
bool zvInit(const char* commandLine);
bool zvEvent(const QL51::TEvent& event);
void zvDraw();
void zvUpdate(float seconds);
void zvShutDown();
