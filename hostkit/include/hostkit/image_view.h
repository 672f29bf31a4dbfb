// A view that shows one image, sized to it when made.
#pragma once

#include <memory>

#include "hostkit/image.h"
#include "hostkit/view.h"

namespace hostkit {

class ImageView : public View {
 public:
  explicit ImageView(std::shared_ptr<Image> image);
  const std::shared_ptr<Image>& GetImage() const { return mImage; }

 private:
  std::shared_ptr<Image> mImage;
};

}  // namespace hostkit
