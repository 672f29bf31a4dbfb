/*
 * Owns the single display pointer; DestroyInstance clears it, so a repeated call does nothing.
 */
#include "zv/display.h"

TDisplay* TDisplay::msInstance = nullptr;

TDisplay::~TDisplay() {}

void TDisplay::DestroyInstance() {
  delete msInstance;
  msInstance = nullptr;
}
