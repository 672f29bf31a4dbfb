#pragma once
// What the speeds, durations, prices and floor positions of the game's data
// may be, so that a damaged number cannot stall a level, overflow the
// arithmetic that uses it or pay the player for a purchase. Each is the
// checks column of the fields that read such a number; the units are the
// file's own.

#include <cstdint>

#include "game/data/data_reading.h"
#include "game/data/field_table.h"

namespace gamedata {

// A walking speed in game units per millisecond. Slower than 0.01 a walk
// across the 800-unit floor takes more than a minute, which stalls the
// person; faster than 800 the floor is crossed within a millisecond. The
// fallback is a walking person's own speed.
constexpr Limits kSpeed = Between(0.01, 800, 0.3);

// The longest single action in milliseconds (picking up, working at a
// station, filming, a point lost after another): a minute, far inside a
// level. An action of 0 ms is done at once. A time outside it takes the
// action's usual time, which each field gives.
constexpr double kLongestActionMs = 60000;
constexpr Limits ActionTime(double usualMs) { return Between(0, kLongestActionMs, usualMs); }
constexpr Limits kPointLossInterval = Between(0, kLongestActionMs, 5000);

// How long the hungry man stays awake when idle, in milliseconds: 0 keeps
// him awake, as a level without the value does; a time below 0, or past the
// integer range, takes the sample's usual 20 seconds rather than keeping
// him awake for the level.
constexpr Limits kHungrymanSleep = Between(0, INT32_MAX, 20000);

// A patience in milliseconds: one of 0 never runs out (it reads as none),
// one beyond five minutes outlasts the level.
constexpr Limits kPatience = Between(1, 300000, 30000);

// A station's work factor, which multiplies an action's time: up to ten
// times it (ten minutes at most), or the action's own time.
constexpr Limits kWorkFactor = Between(0, 10, 1);

// A patience factor: a station's and its placement's (which multiply the
// rate at which an actor's patience runs down there) and a climax scene's
// (which multiplies its actors' patience). Up to ten times, or as it is.
constexpr Limits kPatienceFactor = Between(0, 10, 1);

// A chance in percent: held to 0 .. 100, so that the product of two stays
// small.
constexpr Limits kChance = HeldTo(0, 100);

// The points of one scoring event (a level's goals are about a thousand):
// held to a hundred thousand either way, so that a level's sums of them
// stay far inside an int.
constexpr Limits kScore = HeldTo(-100000, 100000);

// How many uses a station takes before it breaks; 0 never breaks it, and a
// count below 0 is refused as that.
constexpr Limits kBreakCount = Between(0, INT32_MAX, 0);

// A price: one below 0 would pay the buyer.
constexpr Limits kPrice = HeldTo(0, INT32_MAX);

// A position or depth offset on the floor in game units: far beyond the
// 800 x 600 floor, yet the differences and sums of two positions in device
// pixels stay inside an int.
constexpr Limits kFloorPosition = HeldTo(-100000, 100000);

// A field of such a position, turned into device pixels once held.
template <class R>
Field<R> OnFloor(const char* attribute, int32_t R::*to) {
  return Field<R>(attribute, Int, to, kFloorPosition, AsGameUnits);
}

}  // namespace gamedata
