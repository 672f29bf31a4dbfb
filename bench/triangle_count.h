#pragma once
// The triangles the renderer hands GL while a TriangleCount lives, counted
// at the GL boundary: two for each picture (a quad) however the draws were
// batched. What the benchmarks that must draw the same pictures on both
// sides compare.

#include <GLES/gl.h>

#include <algorithm>

#include "iphone/render/gl_api.h"

namespace zvbench {

class TriangleCount {
 public:
  TriangleCount() : mSaved(QL51::GlApi()) {
    sTriangles = 0;
    sReal = mSaved;
    QL51::GlApi().DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
      sTriangles += Triangles(mode, count);
      sReal.DrawArrays(mode, first, count);
    };
    QL51::GlApi().DrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
      sTriangles += Triangles(mode, count);
      sReal.DrawElements(mode, count, type, indices);
    };
  }
  ~TriangleCount() { QL51::GlApi() = mSaved; }
  TriangleCount(const TriangleCount&) = delete;
  TriangleCount& operator=(const TriangleCount&) = delete;
  int Get() const { return sTriangles; }

 private:
  static int Triangles(GLenum mode, GLsizei count) {
    if (mode == GL_TRIANGLES) return count / 3;
    return mode == GL_TRIANGLE_FAN || mode == GL_TRIANGLE_STRIP ? std::max(0, int(count) - 2) : 0;
  }
  static inline QL51::TGlApi sReal;
  static inline int sTriangles = 0;
  QL51::TGlApi mSaved;
};

}  // namespace zvbench
