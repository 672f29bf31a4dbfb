// The rigid model: mesh entries, each with its effect, and a modelling
// matrix, read from a model container's model message.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/model.h"
#include "zv/str.h"

namespace QL51 {

class TModelImpl : public TModel {
 public:
  // The model the message describes; empty when none is made.
  static boost::shared_ptr<TModel> Create(const str& containerName, const QlProtoBuf::Model& message);
};

}  // namespace QL51
