// The abstract base of 3D cameras: a named asset holding a view matrix. A
// camera is complete when it is made; container files keep theirs in their
// camera list, and nothing in the engine applies a camera by itself.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QlProtoBuf {
class Camera;
}  // namespace QlProtoBuf

namespace QL51 {

class TCamera : public TAsset {
  ZV_CLASS_IDENTITY(TCamera)

 public:
  // Leaves the camera loaded.
  explicit TCamera(const str& name);
  ~TCamera() override;

  // A new camera of the engine's concrete kind with the identity view
  // matrix; not registered with the asset manager.
  static boost::shared_ptr<TCamera> Create(const str& name);

  bool Process() override = 0;
  virtual const TMat4& GetViewMatrix() const = 0;
  virtual void SetViewMatrix(const TMat4& matrix) = 0;
  virtual void CopyToP3dCamera(QlProtoBuf::Camera& message) const = 0;

  const str& GetName() const { return mName; }

 private:
  str mName;
};

}  // namespace QL51
