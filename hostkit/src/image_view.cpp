/*
 * Makes a view as large as its image in pixels.
 */
#include "hostkit/image_view.h"

namespace hostkit {

// The base class is set up first, so it reads the image before mImage takes it over.
ImageView::ImageView(std::shared_ptr<Image> image)
    : View(image ? MakeRect(0, 0, float(image->Width()), float(image->Height())) : Rect{}),
      mImage(std::move(image)) {}

}  // namespace hostkit
