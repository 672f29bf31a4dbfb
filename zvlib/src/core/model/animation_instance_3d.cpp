/*
 * Builds a 3D animation instance, passing the animation and clock to the base and keeping the
 * weight itself.
 */
#include "zv/animation_3d.h"

namespace QL51 {

T3dAnimationInstance::T3dAnimationInstance(const boost::shared_ptr<TAnimation>& animation,
                                           const boost::shared_ptr<TClock>& clock, float weight)
    : TAnimationInstance(animation, clock), mWeight(weight) {}

T3dAnimationInstance::~T3dAnimationInstance() {}

}  // namespace QL51
