#include "core/model/skin_mesh.h"

namespace QL51 {

// Least form: skins are read with their file and left out, their unposed
// meshes with them.
boost::shared_ptr<TSkinMesh> TSkinMesh::Create(const str&, const QlProtoBuf::Skin&) {
  return boost::shared_ptr<TSkinMesh>();
}

}  // namespace QL51
