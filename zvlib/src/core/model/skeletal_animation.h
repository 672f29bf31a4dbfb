// The skeletal animation: a 3D animation of bone channels read from a model
// container's animation message.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/animation_3d.h"
#include "zv/str.h"

namespace QlProtoBuf {
class SkeletalAnimation;
}  // namespace QlProtoBuf

namespace QL51 {

class TSkeletalAnimation : public T3dAnimation {
 public:
  // The animation the message describes, registered under the container's
  // base name "<" its name ">"; empty when none is made.
  static boost::shared_ptr<TSkeletalAnimation> Create(const str& containerName,
                                                      const QlProtoBuf::SkeletalAnimation& message);
};

}  // namespace QL51
