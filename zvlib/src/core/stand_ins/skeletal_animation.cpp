#include "core/model/skeletal_animation.h"

namespace QL51 {

// Least form: animations are read with their file and left out.
boost::shared_ptr<TSkeletalAnimation> TSkeletalAnimation::Create(const str&, const QlProtoBuf::SkeletalAnimation&) {
  return boost::shared_ptr<TSkeletalAnimation>();
}

}  // namespace QL51
