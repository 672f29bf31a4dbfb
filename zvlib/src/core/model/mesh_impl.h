// The engine's concrete mesh: one owned array of plain or coloured vertices,
// 16-bit indices and the draw type they are drawn with, made from a model
// container's mesh message (or handed finished arrays) and written back
// into one. Missing normals of plain vertices are completed when the mesh
// is built; a mesh whose index names a vertex it lacks is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/mesh.h"
#include "zv/renderer.h"
#include "zv/str.h"
#include "zv/vertex_set.h"

namespace QL51 {

class TMeshImpl : public TMesh {
 public:
  // Take the array (allocated with new[]) and the indices. The mesh is
  // loaded, with missing normals completed, unless an index names a vertex
  // beyond the array: then it is failed, writes one diagnostic line and
  // draws nothing.
  TMeshImpl(const str& name, TVert* verts, uint32_t count, std::vector<uint16_t> indices, TRenderer::EDrawType type);
  TMeshImpl(const str& name, TLitVert* verts, uint32_t count, std::vector<uint16_t> indices,
            TRenderer::EDrawType type);
  ~TMeshImpl() override;

  // The mesh the message describes, registered with the asset manager under
  // `containerName` "<" meshname ">"; empty, with nothing registered, for a
  // message without vertices, of a vertex type the engine has no layout for
  // (with a diagnostic line) or whose indices name missing vertices.
  static boost::shared_ptr<TMeshImpl> Create(const str& containerName, const QlProtoBuf::Mesh& message);
  // One indexed draw of the set through the renderer; nothing without
  // indices.
  static void DrawMesh(const TVertexSet& set, const std::vector<uint16_t>& indices, TRenderer::EDrawType type);

  bool Process() override { return GetLoadState() == kLoaded; }
  void Draw() override;
  const unsigned short* GetIndices() const override { return mIndices.data(); }
  unsigned int GetNumIndices() const override { return unsigned(mIndices.size()); }
  TVert* GetVerts() override { return mVerts.get(); }
  TLitVert* GetLitVerts() override { return mLitVerts.get(); }
  unsigned int GetNumVerts() const override { return mCount; }
  // Appends the name, draw type, indices, vertices and vertex type.
  void CopyToP3dMesh(QlProtoBuf::Mesh& message) const override;

  TRenderer::EDrawType GetDrawType() const { return mDrawType; }
  const std::vector<uint16_t>& GetIndexList() const { return mIndices; }

 private:
  // False, with a diagnostic line, when an index names a vertex beyond the
  // array.
  bool IndicesFitVertices() const;

  TRenderer::EDrawType mDrawType;
  std::unique_ptr<TVert[]> mVerts;
  std::unique_ptr<TLitVert[]> mLitVerts;
  std::vector<uint16_t> mIndices;
  uint32_t mCount;
};

}  // namespace QL51
