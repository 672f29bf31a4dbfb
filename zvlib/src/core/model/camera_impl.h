// The engine's concrete camera: a named holder of one view matrix, made by
// name or from a model container's camera message, and written back into
// one.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/camera.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TCameraImpl : public TCamera {
  ZV_CLASS_IDENTITY(TCameraImpl)

 public:
  // The identity view matrix; loaded.
  explicit TCameraImpl(const str& name);
  ~TCameraImpl() override;

  // The camera named by the message's own name (not container-qualified),
  // with its view matrix (all zeros when the message has none). Cameras
  // are not registered with the asset manager.
  static boost::shared_ptr<TCamera> Create(const str& baseName, const QlProtoBuf::Camera& message);

  // A camera never fails.
  bool Process() override { return GetLoadState() == kLoaded; }
  const TMat4& GetViewMatrix() const override { return mViewMatrix; }
  void SetViewMatrix(const TMat4& matrix) override { mViewMatrix = matrix; }
  // Sets the name and the view matrix.
  void CopyToP3dCamera(QlProtoBuf::Camera& message) const override;

 private:
  TMat4 mViewMatrix;
};

}  // namespace QL51
