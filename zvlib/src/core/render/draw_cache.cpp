/*
 * Gathers triangle lists held in client memory into one vertex buffer, with an index buffer beside
 * it for indexed draws, and sends them to the renderer as one call in Flush. A change of vertex
 * type, a switch between plain and indexed drawing, a full buffer or a draw that cannot be merged
 * flushes first, which keeps the draw order. Texture coordinates are adjusted when vertices are
 * copied in, but the texture is read again at Flush, so it must not change while a batch is
 * pending.
 */
#include "core/render/draw_cache.h"

#include <algorithm>
#include <cstring>

#include "core/render/renderer_data.h"
#include "core/texture/texture_tracker.h"
#include "zv/diagnostic.h"
#include "zv/renderer_impl.h"
#include "zv/texture.h"

namespace QL51 {

namespace {

// Where the texture coordinate lies in each client-array vertex.
unsigned int UVOffset(TVertexSet::EVertexType type) {
  // The default case serves kPreScaledTransformedLitVert, since FixUVAt turns away the types after
  // it.
  switch (type) {
    case TVertexSet::kVert:
      return offsetof(TVert, mUV);
    case TVertexSet::kLitVert:
      return offsetof(TLitVert, mUV);
    case TVertexSet::kTransformedLitVert:
      return offsetof(TTransformedLitVert, mUV);
    default:
      return offsetof(TPreScaledTransformedLitVert, mUV);
  }
}

TVert gVert;

}  // namespace

// The batch starts on a dummy vertex with type kNone, so the first set of a real type passes
// through CheckVertexType and gets its stride.
TDrawCache::TDrawCache(TRendererData* data, TRendererImpl* impl) : mData(data), mImpl(impl), mBatch(&gVert, 1) {
  mBatch.SetType(TVertexSet::kNone);
}

TDrawCache::~TDrawCache() {}

const boost::shared_ptr<TTexture>& TDrawCache::CurrentTexture() const { return mImpl->GetTexture(); }

void TDrawCache::CheckBuffer() {
  if (mVertexBufferSize) return;
  mVertexBuffer.assign(kVertexBufferBytes, 0);
  mVertexBufferSize = kVertexBufferBytes;
  mBatch.SetData(mVertexBuffer.data());
  mIndexBuffer.assign(kIndexCapacity, 0);
  mIndexCapacity = kIndexCapacity;
  mIndexCount = 0;
  // A type chosen before the buffer existed got a capacity of 0, and CheckVertexType does not
  // recompute it while the type stays the same. The cap of 65535 keeps batched vertex numbers
  // within an unsigned short.
  if (mStride) mVertexCapacity = std::min(mVertexBufferSize / mStride, 65535u);
}

void TDrawCache::CheckVertexType(TVertexSet::EVertexType type) {
  if (type == mBatch.GetType()) return;
  // Must come before the type and stride change, because the pending bytes are laid out in the old
  // type.
  Flush();
  mBatch.SetType(type);
  if (type == TVertexSet::kVbo) return;
  mStride = TVertexSet::Stride(type);
  mVertexCapacity = mStride ? std::min(mVertexBufferSize / mStride, 65535u) : 0;
}

bool TDrawCache::NeedsFixUV(const boost::shared_ptr<TTexture>& texture) const {
  // With null pointers GetUV only answers whether the coordinates need adjusting.
  return texture && texture->GetUV(nullptr, nullptr);
}

// Maps coordinates given over the whole texture into the rectangle reported by GetUV, whose last
// two numbers are extents, not far edges. With {0.5, 0.25, 0.25, 0.5}, the coordinate (1, 0.5)
// becomes (0.75, 0.5). It rewrites in place, so it must run once per copy and never on the
// caller's own vertices.
void TDrawCache::FixUVAt(uint8_t* first, const TVertexSet& set, const boost::shared_ptr<TTexture>& texture) {
  if (!texture || set.GetType() > TVertexSet::kPreScaledTransformedLitVert) return;
  float uv[4] = {0, 0, 1, 1};
  bool rotated = false;
  if (!texture->GetUV(uv, &rotated)) return;
  const unsigned int stride = TVertexSet::Stride(set.GetType());
  const unsigned int offset = UVOffset(set.GetType());
  for (unsigned int i = 0; i < set.GetCount(); ++i) {
    TVec2 coordinate;
    std::memcpy(&coordinate, first + i * stride + offset, sizeof(coordinate));
    coordinate.x = uv[0] + coordinate.x * uv[2];
    coordinate.y = uv[1] + coordinate.y * uv[3];
    std::memcpy(first + i * stride + offset, &coordinate, sizeof(coordinate));
  }
}

void TDrawCache::FixUV(const TVertexSet& set, const boost::shared_ptr<TTexture>& texture) {
  // Finds the newly copied set at mUsedBytes, so it has to run before that offset is advanced.
  FixUVAt(mVertexBuffer.data() + mUsedBytes, set, texture);
}

void TDrawCache::Batch(const TVertexSet& set) {
  if (mIndexed) {
    // Flush chooses the indexed or plain call by mIndexed, so the flag changes only afterwards.
    Flush();
    mIndexed = false;
  }
  // With a capacity of 100 and 96 vertices waiting, a set of 6 flushes first and then starts at
  // vertex 0. Flushing is the only way room is made, so the set itself must fit an empty buffer.
  if (mBatchedVertices + set.GetCount() > mVertexCapacity) Flush();
  std::memcpy(mVertexBuffer.data() + mUsedBytes, set.GetData(), size_t(set.GetCount()) * mStride);
  FixUV(set, CurrentTexture());
  mUsedBytes += set.GetCount() * mStride;
  mBatchedVertices += set.GetCount();
  mPending = true;
}

void TDrawCache::DrawVertices(TRenderer::EDrawType type, const TVertexSet& set) {
  if (set.GetType() == TVertexSet::kVbo) {
    Flush();
    mImpl->DrawVertices(type, set);
    return;
  }
  CheckVertexType(set.GetType());
  // Before CheckBuffer has run the capacity is 0, so every set with vertices takes this path too.
  if (set.GetCount() > mVertexCapacity) {
    DrawWhole(type, set, nullptr, 0);
    return;
  }
  if (type == TRenderer::kTriangleList) {
    Batch(set);
    return;
  }
  // A four-vertex fan is split into triangles 0,1,2 and 0,2,3, so quads can join the batch instead
  // of costing a draw call each.
  if (type == TRenderer::kTriangleFan && set.GetType() == TVertexSet::kTransformedLitVert && set.GetCount() == 4) {
    static TTransformedLitVert triangles[6];
    const TTransformedLitVert* fan = static_cast<const TTransformedLitVert*>(set.GetData());
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) triangles[i] = fan[order[i]];
    static TVertexSet list(triangles, 6);
    Batch(list);
    return;
  }
  // Strips, other fans and the like cannot be joined into a triangle list. Once flushed, the start
  // of the vertex buffer is free to serve as scratch space for the adjusted copy.
  Flush();
  TTextureTracker::GetInstance()->StartDrawing(CurrentTexture());
  if (NeedsFixUV(CurrentTexture())) {
    std::memcpy(mVertexBuffer.data(), set.GetData(), size_t(set.GetCount()) * mStride);
    FixUVAt(mVertexBuffer.data(), set, CurrentTexture());
    mImpl->DrawVertices(type, TVertexSet(set, mVertexBuffer.data()));
  } else {
    mImpl->DrawVertices(type, set);
  }
}

void TDrawCache::DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                     unsigned int count) {
  if (set.GetType() > TVertexSet::kPreScaledTransformedLitVert) return;
  CheckVertexType(set.GetType());
  if (set.GetCount() > mVertexCapacity) {
    DrawWhole(type, set, indices, count);
    return;
  }
  if (type == TRenderer::kTriangleList && count <= mIndexCapacity) {
    if (!mIndexed) {
      Flush();
      mIndexed = true;
    }
    if (mBatchedVertices + set.GetCount() > mVertexCapacity || mIndexCount + count > mIndexCapacity) Flush();
    // Indices count from 0 within their own set, so they are shifted past the vertices already
    // waiting: with 4 batched, 0,1,2 become 4,5,6. Read after the possible Flush, which takes the
    // base back to 0.
    const unsigned short base = static_cast<unsigned short>(mBatchedVertices);
    for (unsigned int i = 0; i < count; ++i) mIndexBuffer[mIndexCount + i] = static_cast<unsigned short>(indices[i] + base);
    std::memcpy(mVertexBuffer.data() + mUsedBytes, set.GetData(), size_t(set.GetCount()) * mStride);
    FixUV(set, CurrentTexture());
    mIndexCount += count;
    mUsedBytes += set.GetCount() * mStride;
    mBatchedVertices += set.GetCount();
    mPending = true;
    return;
  }
  Flush();
  std::memcpy(mVertexBuffer.data(), set.GetData(), size_t(set.GetCount()) * mStride);
  FixUVAt(mVertexBuffer.data(), set, CurrentTexture());
  TTextureTracker::GetInstance()->StartDrawing(CurrentTexture());
  mImpl->DrawIndexedVertices(type, TVertexSet(set, mVertexBuffer.data()), indices, int(count));
}

// Draws a set too large for the batch buffer in one call of its own, with or without indices.
void TDrawCache::DrawWhole(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices,
                           unsigned int count) {
  // Before the batch buffers exist nothing is drawn at all; a program that
  // never made them would draw nothing but fills, so it hears why, once.
  if (!mVertexBufferSize) {
    if (!mToldNoBuffers) {
      zvWriteWarning(
          "the renderer draws before its draw cache is set up (option \"initcache\"); such draws are not drawn");
      mToldNoBuffers = true;
    }
    return;
  }
  Flush();
  TTextureTracker::GetInstance()->StartDrawing(CurrentTexture());
  // Points at the caller's vertices, and is moved to the copy in mWholeSet only when coordinates
  // must be adjusted.
  TVertexSet drawn(set, set.GetData());
  if (NeedsFixUV(CurrentTexture())) {
    const uint8_t* first = static_cast<const uint8_t*>(set.GetData());
    mWholeSet.assign(first, first + size_t(set.GetCount()) * mStride);
    FixUVAt(mWholeSet.data(), set, CurrentTexture());
    drawn.SetData(mWholeSet.data());
  }
  if (indices) {
    mImpl->DrawIndexedVertices(type, drawn, indices, int(count));
  } else {
    mImpl->DrawVertices(type, drawn);
  }
}

// Does nothing when no draw is waiting, so it can be called freely. mIndexed stays as it was,
// letting the next batch go on in the same mode.
void TDrawCache::Flush() {
  if (!mPending) return;
  mPending = false;
  mBatch.SetCount(mBatchedVertices);
  TTextureTracker::GetInstance()->StartDrawing(CurrentTexture());
  if (mIndexed) {
    mImpl->DrawIndexedVertices(TRenderer::kTriangleList, mBatch, mIndexBuffer.data(), int(mIndexCount));
    mIndexCount = 0;
  } else {
    mImpl->DrawVertices(TRenderer::kTriangleList, mBatch);
  }
  mUsedBytes = 0;
  mBatchedVertices = 0;
}

}  // namespace QL51
