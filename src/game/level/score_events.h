#pragma once
// The occasions on which a level scores, by code (0 to 26); each keys the
// score-event record of "config.xml" that holds its points, text and sound.
// The level names the codes it raises.

#include <cstdint>

enum eScoreEvents : int32_t {
  SCORE_EVENT_FIRST = 0,
  SCORE_EVENT_LAST = 26,
};
