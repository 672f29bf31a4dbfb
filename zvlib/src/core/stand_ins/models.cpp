#include "core/model/model_impl.h"
#include "core/model/skinned_model.h"

namespace QL51 {

// Least form: models, rigid and skinned, are read with their file and left
// out.
boost::shared_ptr<TModel> TModelImpl::Create(const str&, const QlProtoBuf::Model&) { return boost::shared_ptr<TModel>(); }

boost::shared_ptr<TModel> TSkinnedModel::Create(const str&, const QlProtoBuf::Model&) {
  return boost::shared_ptr<TModel>();
}

}  // namespace QL51
