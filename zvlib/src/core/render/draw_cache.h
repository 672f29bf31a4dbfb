// Gathers consecutive triangle lists of one vertex type into one buffer and
// draws them in one call; turns four-vertex screen-space fans (2D quads)
// into two triangles so that they batch too, and remaps texture coordinates
// for textures that fill only part of their GL texture.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/renderer.h"
#include "zv/vertex_set.h"

namespace QL51 {

class TRendererData;
class TRendererImpl;
class TTexture;

class TDrawCache {
 public:
  static constexpr unsigned int kVertexBufferBytes = 28672;
  static constexpr unsigned int kIndexCapacity = 65535;

  TDrawCache(TRendererData* data, TRendererImpl* impl);
  virtual ~TDrawCache();
  TDrawCache(const TDrawCache&) = delete;
  TDrawCache& operator=(const TDrawCache&) = delete;

  // Allocates the batch buffers on its first call.
  void CheckBuffer();
  void CheckVertexType(TVertexSet::EVertexType type);
  void DrawVertices(TRenderer::EDrawType type, const TVertexSet& set);
  void DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices,
                           unsigned int count);
  // Draws the pending batch.
  void Flush();

  bool NeedsFixUV(const boost::shared_ptr<TTexture>& texture) const;
  // Remaps the texture coordinates of the set's count of vertices at the
  // used-bytes position of the vertex buffer.
  void FixUV(const TVertexSet& set, const boost::shared_ptr<TTexture>& texture);

  bool IsPending() const { return mPending; }
  unsigned int GetBatchedVertices() const { return mBatchedVertices; }
  unsigned int GetVertexCapacity() const { return mVertexCapacity; }
  unsigned int GetIndexCount() const { return mIndexCount; }

 private:
  void Batch(const TVertexSet& set);
  // Draws a set larger than the batch buffer in one call, from the caller's
  // arrays, or from a copy when its texture coordinates must be remapped.
  void DrawWhole(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned int count);
  void FixUVAt(uint8_t* first, const TVertexSet& set, const boost::shared_ptr<TTexture>& texture);
  const boost::shared_ptr<TTexture>& CurrentTexture() const;

  // Kept with the renderer it serves; nothing here reads it yet.
  [[maybe_unused]] TRendererData* mData;
  TRendererImpl* mImpl;
  std::vector<uint8_t> mVertexBuffer;
  unsigned int mVertexBufferSize = 0;
  unsigned int mStride = 0;
  unsigned int mVertexCapacity = 0;
  unsigned int mUsedBytes = 0;
  bool mPending = false;
  unsigned int mBatchedVertices = 0;
  std::vector<unsigned short> mIndexBuffer;
  unsigned int mIndexCapacity = 0;
  unsigned int mIndexCount = 0;
  bool mIndexed = false;
  TVertexSet mBatch;
  // The copy of a whole set whose texture coordinates are remapped.
  std::vector<uint8_t> mWholeSet;
  // Whether a draw lost for want of the batch buffers was reported.
  bool mToldNoBuffers = false;
};

}  // namespace QL51
