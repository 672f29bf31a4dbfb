/*
 * Builds the outline of a mesh as flat bands of screen-space triangles. Build notes for each
 * vertex whether its normal points towards or away from the eye, ProcessTris finds the line
 * through each triangle where that changes, and MakeEdge widens the line into six vertices. The
 * work buffers are static and shared by all silhouettes, so a result lasts only until the next
 * Build or ReleaseStaticBuffers.
 */
#include "zv/silhouette.h"

#include <cmath>
#include <cstring>

#include "zv/renderer.h"
#include "zv/vertex_set.h"

namespace QL51 {

float* TSilhouette::mDotProducts = nullptr;
// The capacity of mDotProducts, not the number in use.
unsigned int TSilhouette::mNumVerts = 0;
TTransformedLitVert* TSilhouette::mSilhouetteVerts = nullptr;
// Also a capacity; Build reports the vertices in use through count.
unsigned int TSilhouette::mNumSilhouetteVerts = 0;

namespace {

unsigned sReleases = 0;
const unsigned int kFirstVertexCapacity = 50;

}  // namespace

TSilhouette::TSilhouette(float width, const TColor& color) : mWidth(width), mColor(color) {
  TRenderer* renderer = TRenderer::GetInstance();
  // Taken once, here, while Build reads the world and view matrices afresh for the eye. Both must
  // see the same matrices, so set them before constructing and leave them until Build is done.
  mTransform = renderer->GetWorldMatrix() * renderer->GetViewMatrix() * renderer->GetProjectionMatrix();
}

TSilhouette::~TSilhouette() {}

// Frees the shared buffers and invalidates any pointer Build has returned. The zeroed capacities
// make the next Build allocate again.
void TSilhouette::ReleaseStaticBuffers() {
  ++sReleases;
  delete[] mDotProducts;
  mDotProducts = nullptr;
  mNumVerts = 0;
  delete[] mSilhouetteVerts;
  mSilhouetteVerts = nullptr;
  mNumSilhouetteVerts = 0;
}

// A changed count means that earlier Build results are gone. An unchanged one does not prove they
// still stand, because growing the buffer also replaces it.
unsigned TSilhouette::GetReleaseCount() { return sReleases; }

void TSilhouette::AllocVerts(unsigned int count) {
  // The old values are dropped when growing, since Build refills one for every vertex.
  if (mNumVerts >= count) return;
  delete[] mDotProducts;
  mNumVerts = count * 3 / 2;
  mDotProducts = new float[mNumVerts];
}

void TSilhouette::AllocTransformedVerts(unsigned int count) {
  if (!mSilhouetteVerts) {
    mNumSilhouetteVerts = kFirstVertexCapacity;
    mSilhouetteVerts = new TTransformedLitVert[mNumSilhouetteVerts];
    ClearVerts(0, mNumSilhouetteVerts);
  }
  if (mNumSilhouetteVerts > count) return;
  const unsigned int capacity = count * 3 / 2;
  TTransformedLitVert* grown = new TTransformedLitVert[capacity];
  // Unlike the dot products, the vertices must survive growth, because they hold the edges already
  // made. The ninth edge asks for 48 + 6 = 54, and the first 50 grow to 81.
  std::memcpy(static_cast<void*>(grown), mSilhouetteVerts, sizeof(TTransformedLitVert) * mNumSilhouetteVerts);
  delete[] mSilhouetteVerts;
  mSilhouetteVerts = grown;
  const unsigned int old = mNumSilhouetteVerts;
  mNumSilhouetteVerts = capacity;
  ClearVerts(old, capacity);
}

void TSilhouette::ClearVerts(unsigned int from, unsigned int to) {
  for (unsigned int i = from; i < to; ++i) {
    mSilhouetteVerts[i] = TTransformedLitVert();
    mSilhouetteVerts[i].mColor = mColor;
  }
}

TTransformedLitVert* TSilhouette::Build(TVert* vertices, unsigned int vertexCount, const unsigned short* indices,
                                        unsigned int indexCount, unsigned int* count) {
  AllocVerts(vertexCount);
  *count = 0;
  if (vertexCount == 0) return mSilhouetteVerts;
  TRenderer* renderer = TRenderer::GetInstance();
  const TMat4 modelView = renderer->GetWorldMatrix() * renderer->GetViewMatrix();
  // The eye is the origin of view space, brought back into the mesh's own space so that positions
  // and normals can be used untransformed.
  const TVec3 eye = TVec3(0, 0, 0) * modelView.Inverse();
  for (unsigned int i = 0; i < vertexCount; ++i) {
    const TVec3 toVertex = vertices[i].mPos - eye;
    const float distance = toVertex.Length();
    // A vertex at the eye faces neither way.
    mDotProducts[i] = distance > 0 ? DotProduct(toVertex, vertices[i].mNormal) / distance : 0.0f;
  }
  *count = ProcessTris(vertices, vertexCount, indices, indexCount);
  return mSilhouetteVerts;
}

unsigned int TSilhouette::ProcessTris(TVert* vertices, unsigned int vertexCount, const unsigned short* indices,
                                      unsigned int indexCount) {
  // Without indices, each three vertices in a row form a triangle.
  const unsigned int corners = indices ? indexCount : vertexCount;
  unsigned int next = 0;
  for (unsigned int t = 0; t + 2 < corners; t += 3) {
    unsigned int v[3];
    bool usable = true;
    for (int k = 0; k < 3; ++k) {
      v[k] = indices ? indices[t + k] : t + k;
      usable = usable && v[k] < vertexCount;
    }
    // A triangle with an index beyond the vertices is left out whole.
    if (!usable) continue;
    TVec3 points[3];
    int crossings = 0;
    for (int e = 0; e < 3 && crossings < 3; ++e) {
      const unsigned int a = v[e], b = v[(e + 1) % 3];
      const float fa = mDotProducts[a], fb = mDotProducts[b];
      // Zero counts with the positive side, so at a crossing one value is strictly negative and
      // the sum below cannot be zero.
      if ((fa >= 0) == (fb >= 0)) continue;
      const float sum = std::fabs(fa) + std::fabs(fb);
      // Each end is weighted by the other's value, which puts the point where the blend is zero:
      // 0.6 and -0.2 give weights 0.25 and 0.75, nearer the second vertex.
      points[crossings++] =
          vertices[a].mPos * (std::fabs(fb) / sum) + vertices[b].mPos * (std::fabs(fa) / sum);
    }
    if (crossings != 2) continue;
    // A rejected edge does not advance next, so the following one reuses its place.
    if (MakeEdge(next, points[0], points[1])) next += 6;
  }
  return next;
}

bool TSilhouette::MakeEdge(unsigned int index, const TVec3& a, const TVec3& b) {
  AllocTransformedVerts(index + 6);
  const TRect viewport = TRenderer::GetInstance()->GetViewport();
  const float w = float(viewport.right - viewport.left), h = float(viewport.bottom - viewport.top);
  TVec3 screen[2];
  const TVec3 ends[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    const TVec4 p = TVec4(ends[i].x, ends[i].y, ends[i].z, 1) * mTransform;
    if (p.w == 0) return false;
    // Maps -1..1 to pixels with y turned downwards: on a width of 800, an x of 0.5 lands at 600.
    screen[i] = TVec3((p.x / p.w + 1) * 0.5f * w, (1 - p.y / p.w) * 0.5f * h, p.z / p.w);
  }
  TVec3 direction(screen[1].x - screen[0].x, screen[1].y - screen[0].y, 0);
  // An edge seen end-on shrinks to a point and has no direction to normalise.
  if (direction.Length() == 0) return false;
  direction.Normalize();
  // Perpendicular to the edge, half the width to each side: a horizontal edge of width 4 is moved
  // 2 up and 2 down.
  const TVec3 side = TVec3(-direction.y, direction.x, 0) * (mWidth / 2);
  const TVec3 band[6] = {screen[0] - side, screen[0] + side, screen[1] + side,
                         screen[1] + side, screen[1] - side, screen[0] - side};
  for (int i = 0; i < 6; ++i) {
    mSilhouetteVerts[index + i].mPos = band[i];
    // Each silhouette's own colour, whatever an earlier one left here.
    mSilhouetteVerts[index + i].mColor = mColor;
  }
  return true;
}

}  // namespace QL51
