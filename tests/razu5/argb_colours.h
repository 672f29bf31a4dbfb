// Opaque colours as the 32-bit ARGB words the texture tests draw with and
// read back from the screen. Defined once here so that the test files using
// them can also be compiled together in one unit.
#pragma once

#include <cstdint>

const uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kGrey = 0xFF808080u, kRed = 0xFFFF0000u,
               kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;
