#include "gui/stand_in_picture.h"

#include "zv/diagnostic.h"
#include "zv/image_window.h"
#include "zv/texture.h"

namespace {

// A picture that loads: a damaged file gives a texture that fails.
bool Drawable(const boost::shared_ptr<QL51::TTexture>& texture) {
  if (!texture) return false;
  if (texture->GetLoadState() == QL51::TAsset::kNotLoaded) texture->InternalLoadNow();
  return texture->GetLoadState() != QL51::TAsset::kFailed;
}

}  // namespace

bool wndStandInForMissingPicture(QL51::TImage* image, const char* screen, const swtString& standIn) {
  if (!image || Drawable(image->GetTexture())) return true;
  const boost::shared_ptr<QL51::TTexture> other = QL51::TTexture::Get(standIn);
  const bool shown = Drawable(other);
  QL51::zvWriteWarning(QL51::str::getFormatted("%s: %s has no picture to show; %s", screen, image->GetName(),
                                               shown ? QL51::str("\"") + standIn + "\" stands in"
                                                     : QL51::str("nor is there \"") + standIn + "\" to stand in"));
  if (shown) {
    // The stand-in takes the window's size, as the missing picture would.
    const int width = image->GetWindowWidth();
    image->SetTexture(other, 1.0f);
    if (width > 0 && other->GetWidth() > 0) image->SetScale(float(width) / float(other->GetWidth()));
  }
  return false;
}
