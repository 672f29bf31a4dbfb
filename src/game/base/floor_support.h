#pragma once
// Small services every floor object shares: the application's random
// numbers and the rule for the milliseconds a frame hands in.

// swtApplication::getRandom(lo, hi), or lo without an application object.
int floorRandom(int lo, int hi);
// A frame's milliseconds; a negative time counts as none, so nothing on the
// floor runs backwards.
inline int floorElapsed(int ms) { return ms < 0 ? 0 : ms; }
// Whether the current player owns the bonus store's special feature (its
// profile value is 1), read from the profile's per-user value.
bool floorHasSpecialFeature(int index);
