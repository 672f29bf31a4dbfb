/*
 * Converts cameras to and from their protobuf message; creation from a message goes through the
 * by-name factory and then sets the matrix.
 */
#include "core/model/camera_impl.h"

#include <boost/make_shared.hpp>

#include "camera.pb.h"
#include "core/p3d/p3d_conversions.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TCameraImpl, TCamera, ZV_OWN_CLASS_ID(TCameraImpl))

TCameraImpl::TCameraImpl(const str& name) : TCamera(name) {}

TCameraImpl::~TCameraImpl() {}

boost::shared_ptr<TCamera> TCamera::Create(const str& name) { return boost::make_shared<TCameraImpl>(name); }

boost::shared_ptr<TCamera> TCameraImpl::Create(const str&, const QlProtoBuf::Camera& message) {
  TMat4 view;
  ReadMatFromProto(message.viewmatrix(), view);
  boost::shared_ptr<TCamera> camera = TCamera::Create(message.cameraname().c_str());
  camera->SetViewMatrix(view);
  return camera;
}

void TCameraImpl::CopyToP3dCamera(QlProtoBuf::Camera& message) const {
  message.set_cameraname(GetName().get_utf8());
  // mutable_viewmatrix creates the submessage when it is absent, so a written camera carries a
  // matrix even if the message began empty.
  WriteMatToProto(mViewMatrix, *message.mutable_viewmatrix());
}

}  // namespace QL51
