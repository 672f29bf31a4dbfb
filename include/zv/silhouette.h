// The silhouette builder's shared arrays, released on a memory warning and at
// termination. The 3D models subsystem replaces it.
#pragma once

namespace QL51 {

class TSilhouette {
 public:
  static void ReleaseStaticBuffers();
  static unsigned GetReleaseCount();
};

}  // namespace QL51
