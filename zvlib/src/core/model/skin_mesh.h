// The skinned mesh: an unposed static mesh with the bone influences of each
// vertex, read from a model container's skin message.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/mesh.h"
#include "zv/str.h"

namespace QlProtoBuf {
class Skin;
}  // namespace QlProtoBuf

namespace QL51 {

class TSkinMesh : public TMesh {
 public:
  // The skinned mesh the message describes, registered under the
  // container's base name "<" its name ">"; empty when none is made.
  static boost::shared_ptr<TSkinMesh> Create(const str& containerName, const QlProtoBuf::Skin& message);
};

}  // namespace QL51
