// The skinned model: a rigid model with a skeleton whose bones pose its
// skinned meshes, read from a model container's model message.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/model/model_impl.h"
#include "zv/str.h"

namespace QL51 {

class TSkinnedModel : public TModelImpl {
 public:
  // The model the message describes (a message without a skeleton goes to
  // the rigid model's Create); empty when none is made.
  static boost::shared_ptr<TModel> Create(const str& containerName, const QlProtoBuf::Model& message);
};

}  // namespace QL51
