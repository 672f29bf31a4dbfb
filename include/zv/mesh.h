// The abstract base of 3D meshes: a named asset holding one array of
// vertices (plain or coloured), 16-bit indices into it and the primitive
// kind they are drawn as. Meshes are made by container files and drawn by
// models under the caller's matrices and effect.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/str.h"
#include "zv/vertex_set.h"

namespace QlProtoBuf {
class Mesh;
}  // namespace QlProtoBuf

namespace QL51 {

class TMesh : public TAsset {
  ZV_CLASS_IDENTITY(TMesh)

 public:
  // Leaves the mesh not loaded.
  explicit TMesh(const str& name);
  ~TMesh() override;

  // A mesh that stands in for this one; a mesh has none.
  virtual boost::shared_ptr<TMesh> GetProxy();
  boost::shared_ptr<TMesh> GetProxy() const { return const_cast<TMesh*>(this)->GetProxy(); }

  // Draws the whole mesh under the renderer's current matrices and effect.
  virtual void Draw() = 0;
  virtual const unsigned short* GetIndices() const = 0;
  virtual unsigned int GetNumIndices() const = 0;
  // The plain vertex array, or null for a mesh of coloured vertices.
  virtual TVert* GetVerts() = 0;
  // The coloured vertex array, or null for a mesh of plain vertices.
  virtual TLitVert* GetLitVerts() = 0;
  virtual unsigned int GetNumVerts() const = 0;
  // Appends the mesh to a model container's message; a kind that cannot be
  // written leaves it untouched.
  virtual void CopyToP3dMesh(QlProtoBuf::Mesh& message) const;

  // The mesh's own name, not the container-qualified one.
  const str& GetName() const { return mName; }

 private:
  str mName;
};

}  // namespace QL51
