// Floating-point values into integers without undefined behaviour: a cast
// of NaN, an infinity or a value beyond the target's range is undefined in
// C++ (and aborts a sanitizer build), so every such conversion of a value
// that did not come from our own arithmetic goes through here.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace QL51 {

// Whether `value` truncated toward zero fits T; when it does, *out holds it.
// NaN and infinities never fit. The bounds are powers of two, exact as a
// double, so no bound is rounded into range.
template <class T>
bool TruncateToInteger(double value, T* out) {
  static_assert(std::is_integral<T>::value, "an integer target");
  const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double lowest = std::is_signed<T>::value ? -limit : 0.0;
  const double whole = std::trunc(value);
  if (!(whole >= lowest && whole < limit)) return false;
  *out = static_cast<T>(whole);
  return true;
}

// `value` truncated toward zero, kept to T's range at either end; NaN gives 0.
template <class T>
T SaturateToInteger(double value) {
  T out = 0;
  if (TruncateToInteger(value, &out)) return out;
  if (std::isnan(value)) return 0;
  return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// Halves rounded away from zero, the half added in F's own precision, then
// kept to T's range (for scaled lengths, whose product may pass the range of
// the length scaled).
template <class T, class F>
T RoundAwayFromZero(F value) {
  static_assert(std::is_floating_point<F>::value, "a floating-point value");
  return SaturateToInteger<T>(value > 0 ? value + F(0.5) : value - F(0.5));
}

}  // namespace QL51
