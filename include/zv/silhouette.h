// Silhouette lines of a mesh for the inking effect: where the surface turns
// away from the eye, found on the CPU and drawn as screen-space bands of a
// given width and colour. The work arrays are static storage shared by all
// silhouettes, grown as needed and kept until ReleaseStaticBuffers.
#pragma once

#include "zv/color.h"
#include "zv/vector_math.h"

namespace QL51 {

struct TVert;
struct TTransformedLitVert;

class TSilhouette {
 public:
  // The transform is the renderer's world x view x projection now.
  TSilhouette(float width, const TColor& color);
  virtual ~TSilhouette();

  // The silhouette of the triangles (vertices three at a time, or the
  // indices three at a time): six screen vertices per segment, in the
  // shared array; their number goes to `count`.
  TTransformedLitVert* Build(TVert* vertices, unsigned int vertexCount, const unsigned short* indices,
                             unsigned int indexCount, unsigned int* count);

  // Frees both shared arrays.
  static void ReleaseStaticBuffers();
  static unsigned GetReleaseCount();
  static unsigned GetVertexCapacity() { return mNumSilhouetteVerts; }

 private:
  unsigned int ProcessTris(TVert* vertices, unsigned int vertexCount, const unsigned short* indices,
                           unsigned int indexCount);
  // Writes the band of one segment at `index`; false when a point cannot be
  // projected (at the eye's plane) or the segment has no length on screen.
  bool MakeEdge(unsigned int index, const TVec3& a, const TVec3& b);
  void AllocVerts(unsigned int count);
  void AllocTransformedVerts(unsigned int count);
  void ClearVerts(unsigned int from, unsigned int to);

  float mWidth;
  TMat4 mTransform;
  TColor32 mColor;

  static float* mDotProducts;
  static unsigned int mNumVerts;
  static TTransformedLitVert* mSilhouetteVerts;
  static unsigned int mNumSilhouetteVerts;
};

}  // namespace QL51
