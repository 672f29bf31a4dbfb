// The vertex records the renderer draws and the vertex set: a handle naming
// a typed array of vertices (or a range of a vertex buffer) and its count,
// which everything that draws hands to the renderer. The set does not own
// the vertices.
#pragma once

#include <cstdint>

#include "zv/color.h"
#include "zv/vector_math.h"

namespace QL51 {

class TVbo;

struct TVert {
  TVec3 mPos;
  TVec3 mNormal;
  TVec2 mUV;
};

struct TLitVert {
  TVec3 mPos;
  TColor32 mColor;
  TVec2 mUV;
};

// Position in screen space.
struct TTransformedLitVert {
  TVec3 mPos;
  TColor32 mColor;
  TVec2 mUV;
};

// Position in pixels of the current target. The field after the position is
// its users' own; drawing never reads it.
struct TPreScaledTransformedLitVert {
  TVec3 mPos;
  float mRhw;
  TColor32 mColor;
  TVec2 mUV;
};

// One vertex of a vertex buffer: position, then texture coordinate.
template <class P, class T>
struct TVboVertex {
  P mPos;
  T mUV;
};
typedef TVboVertex<TVec2, TVec2> TVboVertex2d;

static_assert(sizeof(TVert) == 32, "TVert is 32 bytes");
static_assert(sizeof(TLitVert) == 24, "TLitVert is 24 bytes");
static_assert(sizeof(TTransformedLitVert) == 24, "TTransformedLitVert is 24 bytes");
static_assert(sizeof(TPreScaledTransformedLitVert) == 28, "TPreScaledTransformedLitVert is 28 bytes");
static_assert(sizeof(TVboVertex2d) == 16, "a buffer vertex is 16 bytes");

class TVertexSet {
 public:
  enum EVertexType {
    kVert = 0,
    kLitVert = 1,
    kTransformedLitVert = 2,
    kPreScaledTransformedLitVert = 3,
    kVbo = 4,
    // The draw cache's batch before its first draw.
    kNone = 5,
  };

  TVertexSet(TVert* verts, unsigned int count);
  TVertexSet(TLitVert* verts, unsigned int count);
  TVertexSet(TTransformedLitVert* verts, unsigned int count);
  TVertexSet(TPreScaledTransformedLitVert* verts, unsigned int count);
  // The other set's type and count over another array.
  TVertexSet(const TVertexSet& other, void* data);
  // A range of a vertex buffer, coloured as a whole; `data`, when given, is
  // uploaded at `offset` first. The count is byteSize / 16.
  TVertexSet(TVbo* vbo, unsigned int offset, TVboVertex2d* data, unsigned int byteSize,
             const TColor32& color);
  TVertexSet(const TVertexSet& other);
  TVertexSet& operator=(const TVertexSet& other);
  ~TVertexSet();

  EVertexType GetType() const { return mRecord->type; }
  void SetType(EVertexType type) { mRecord->type = type; }
  void* GetData() const { return mRecord->data; }
  void SetData(void* data) { mRecord->data = data; }
  unsigned int GetCount() const { return mRecord->count; }
  void SetCount(unsigned int count) { mRecord->count = count; }
  const TColor32& GetColor() const { return mRecord->color; }
  TVbo* GetVbo() const { return mRecord->type == kVbo ? static_cast<TVbo*>(mRecord->data) : nullptr; }

  // Bytes per vertex of a client-array type; 0 for the others.
  static unsigned int Stride(EVertexType type);

 private:
  struct TRecord {
    EVertexType type;
    void* data;
    unsigned int count;
    TColor32 color;
  };
  TRecord* mRecord;
};

// Four screen-space vertices from four corners, coloured with the colour's
// red, green and blue and `alpha` (clamped to 0..1); the texture coordinates
// run from uv[0] at corner 0 to uv[1] at corner 2.
void CreateVertsFromRect(TTransformedLitVert* out, TVec2* corners, const TVec2* uv, float alpha,
                         const TColor& color);
// The same with every corner first transformed by `m` (written back into
// `corners`) and moved by `offset`.
void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* out, TVec2* corners, TVec2* uv,
                         const TMat3& m, float alpha, const TColor& color);

}  // namespace QL51
