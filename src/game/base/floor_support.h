#pragma once
// Small services every floor object shares: the application's random
// numbers and the rule for the milliseconds a frame hands in.

// A full turn in radians, as the floor's swinging and blinking use it.
constexpr float kTwoPi = 6.2831855f;

// swtApplication::getRandom(lo, hi), or lo without an application object.
int floorRandom(int lo, int hi);
// A frame's milliseconds; a negative time counts as none, so nothing on the
// floor runs backwards.
inline int floorElapsed(int ms) { return ms < 0 ? 0 : ms; }
// Whether the current player owns the bonus store's special feature (its
// profile value is 1), read from the profile's per-user value.
bool floorHasSpecialFeature(int index);

class swtSprite;
class swtString;

// An index into a list of count entries, held to 0 to count - 1 with a
// warning naming what was indexed when it lies outside; 0 for an empty
// list (the caller checks that it has entries).
int floorClampIndex(int index, int count, const char* what);
// A sprite of that image, or null (with a warning) when the catalogue has
// no such image.
swtSprite* floorSprite(const swtString& name);
