/*
 * Describes a run of vertices by type, address and count, and fills the four vertices of a
 * textured rectangle. Each set owns its small record but not the vertices, which must outlive the
 * sets that use them.
 */
#include "zv/vertex_set.h"

#include <algorithm>
#include <cstring>

#include "zv/vbo.h"

namespace QL51 {

TVertexSet::TVertexSet(TVert* verts, unsigned int count) : mRecord(new TRecord{kVert, verts, count, TColor32()}) {}

TVertexSet::TVertexSet(TLitVert* verts, unsigned int count)
    : mRecord(new TRecord{kLitVert, verts, count, TColor32()}) {}

TVertexSet::TVertexSet(TTransformedLitVert* verts, unsigned int count)
    : mRecord(new TRecord{kTransformedLitVert, verts, count, TColor32()}) {}

TVertexSet::TVertexSet(TPreScaledTransformedLitVert* verts, unsigned int count)
    : mRecord(new TRecord{kPreScaledTransformedLitVert, verts, count, TColor32()}) {}

// The data must hold as many vertices, of the same type, as the other set; the colour is not
// carried over.
TVertexSet::TVertexSet(const TVertexSet& other, void* data)
    : mRecord(new TRecord{other.GetType(), data, other.GetCount(), TColor32()}) {}

// The record points at the buffer object itself, not at vertices.
TVertexSet::TVertexSet(TVbo* vbo, unsigned int offset, TVboVertex2d* data, unsigned int byteSize,
                       const TColor32& color)
    : mRecord(new TRecord{kVbo, vbo, byteSize / unsigned(sizeof(TVboVertex2d)), color}) {
  if (data && vbo) vbo->AssignRange(offset, data, byteSize);
}

TVertexSet::TVertexSet(const TVertexSet& other) : mRecord(new TRecord(*other.mRecord)) {}

// Copies the contents, so each set keeps a record of its own to delete.
TVertexSet& TVertexSet::operator=(const TVertexSet& other) {
  *mRecord = *other.mRecord;
  return *this;
}

TVertexSet::~TVertexSet() { delete mRecord; }

unsigned int TVertexSet::Stride(EVertexType type) {
  switch (type) {
    case kVert:
      return sizeof(TVert);
    case kLitVert:
      return sizeof(TLitVert);
    case kTransformedLitVert:
      return sizeof(TTransformedLitVert);
    case kPreScaledTransformedLitVert:
      return sizeof(TPreScaledTransformedLitVert);
    default:
      // Buffer sets land here too, so the stride can be 0.
      return 0;
  }
}

// The uv pair holds opposite corners, so the four corners must run in the order u0v0, u1v0, u1v1,
// u0v1. Alpha replaces color.a and is clamped: 1.5 packs as 255, 0.5 as 127. Red, green and blue
// must already lie in 0 to 1.
void CreateVertsFromRect(TTransformedLitVert* out, TVec2* corners, const TVec2* uv, float alpha,
                         const TColor& color) {
  std::memset(static_cast<void*>(out), 0, 4 * sizeof(TTransformedLitVert));
  const float a = std::min(std::max(alpha, 0.0f), 1.0f);
  const TColor32 packed(uint8_t(color.r * 255), uint8_t(color.g * 255), uint8_t(color.b * 255), uint8_t(a * 255));
  const TVec2 texture[4] = {TVec2(uv[0].x, uv[0].y), TVec2(uv[1].x, uv[0].y), TVec2(uv[1].x, uv[1].y),
                            TVec2(uv[0].x, uv[1].y)};
  for (int i = 0; i < 4; ++i) {
    out[i].mPos = TVec3(corners[i].x, corners[i].y, 0.1f);
    out[i].mColor = packed;
    out[i].mUV = texture[i];
  }
}

// The matrix changes the caller's corners in place, so passing them again transforms them twice.
// The offset is added afterwards, neither rotated nor scaled.
void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* out, TVec2* corners, TVec2* uv,
                         const TMat3& m, float alpha, const TColor& color) {
  for (int i = 0; i < 4; ++i) corners[i] = corners[i] * m;
  CreateVertsFromRect(out, corners, uv, alpha, color);
  for (int i = 0; i < 4; ++i) {
    out[i].mPos.x += offset.x;
    out[i].mPos.y += offset.y;
  }
}

}  // namespace QL51
