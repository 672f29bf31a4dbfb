#pragma once
// Authored lengths turned into device pixels where they are used. The game is
// laid out for a logical 800 x 600 screen of game units (0.6 device pixels at
// scale 1, 1.2 at scale 2); some lengths are written in double-resolution
// pixels (half a device pixel at scale 1). Each type's factor is taken from
// the device scale at its first conversion and kept for the process's life.
// The integer types round half away from zero.

#include <cstdint>

class TGameUnit {
 public:
  explicit TGameUnit(int32_t value) : mValue(value) {}
  operator int() const;

 private:
  int32_t mValue;
};

class TGameUnitf {
 public:
  explicit TGameUnitf(float value) : mValue(value) {}
  operator float() const;

 private:
  float mValue;
};

class TUnit {
 public:
  explicit TUnit(int32_t value) : mValue(value) {}
  operator int() const;

 private:
  int32_t mValue;
};

class TUnitf {
 public:
  explicit TUnitf(float value) : mValue(value) {}
  operator float() const;

 private:
  float mValue;
};
