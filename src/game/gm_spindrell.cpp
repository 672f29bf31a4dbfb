#include "game/gm_spindrell.h"

gmSpindrell::gmSpindrell() {}

gmSpindrell::~gmSpindrell() { freeAnimationActors(); }
