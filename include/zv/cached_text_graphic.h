// Cached text images as far as the application shell needs them: released on
// a memory warning. The text subsystem replaces it.
#pragma once

namespace QL51 {

class TCachedTextGraphic {
 public:
  // Drops the cache texture of every live cached text image (none live here);
  // counts the calls.
  static void ReleaseCaches();
  static unsigned GetReleaseCount();
};

}  // namespace QL51
