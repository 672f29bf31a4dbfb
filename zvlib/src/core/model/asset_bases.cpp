// The four abstract 3D asset bases: their names, their class tests and the
// defaults their concrete kinds share.
#include "zv/animation_3d.h"
#include "zv/camera.h"
#include "zv/mesh.h"
#include "zv/model.h"

namespace QL51 {

// Models and meshes answer for their own class and their bases, and pass
// any other question to the asset that stands in for them, when there is
// one; their chain test alone leaves the stand-in out.
#define ZV_IMPLEMENT_PROXY_IDENTITY(Class)                                                  \
  TClassId Class::ClassId() { return ZV_OWN_CLASS_ID(Class); }                              \
  str Class::GetTypeName() const { return #Class; }                                         \
  bool Class::_IsKindOf(TClassId id) const { return id == ClassId() || TAsset::_IsKindOf(id); } \
  bool Class::IsKindOf(TClassId id) const {                                                 \
    if (id == ClassId() || TAsset::IsKindOf(id)) return true;                               \
    const auto proxy = GetProxy();                                                          \
    return proxy && proxy->IsKindOf(id);                                                    \
  }

ZV_IMPLEMENT_PROXY_IDENTITY(TModel)
ZV_IMPLEMENT_PROXY_IDENTITY(TMesh)
ZV_IMPLEMENT_WIDE_IDENTITY(TCamera, TAsset, ZV_OWN_CLASS_ID(TCamera))

TClassId T3dAnimation::ClassId() { return ZV_OWN_CLASS_ID(T3dAnimation); }
str T3dAnimation::GetTypeName() const { return "T3dAnimation"; }
bool T3dAnimation::IsKindOf(TClassId id) const { return id == ClassId() || TAnimation::IsKindOf(id); }
bool T3dAnimation::_IsKindOf(TClassId id) const { return id == ClassId() || TAnimation::_IsKindOf(id); }

TModel::TModel(const str& name) : mName(name) {}
TModel::~TModel() {}
boost::shared_ptr<TModel> TModel::GetProxy() { return boost::shared_ptr<TModel>(); }
TMat4 TModel::GetBoneMatrix(const str&, const TAnimationInstanceList&) { return TMat4(); }

TMesh::TMesh(const str& name) : mName(name) {}
TMesh::~TMesh() {}
boost::shared_ptr<TMesh> TMesh::GetProxy() { return boost::shared_ptr<TMesh>(); }
void TMesh::CopyToP3dMesh(QlProtoBuf::Mesh&) const {}

TCamera::TCamera(const str& name) : mName(name) { mLoadState = kLoaded; }
TCamera::~TCamera() {}

T3dAnimation::~T3dAnimation() {}

}  // namespace QL51
