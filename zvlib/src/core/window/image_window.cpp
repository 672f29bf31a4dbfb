/*
 * Shows one texture in a window, with scale, quarter turn, flips and opacity. Init either loads
 * the style's picture at once or keeps only its name; a kept name is loaded by the first Draw with
 * some opacity, or earlier by SetScale or SetRotate, which need its size. Setting a texture, scale
 * or rotation also resizes the window to the picture. The opaque flag has to be right even while
 * the picture is still waiting.
 */
#include "zv/image_window.h"

#include <string>
#include <utility>

#include "core/image/png_rows.h"
#include "zv/draw_spec.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"
#include "zv/texture.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

TWindow* TImageDynamicCreate() { return new TImage(true); }

ZV_IMPLEMENT_IDENTITY(TImage, TWindow, ZV_FACTORY_CLASS_ID(TImageDynamicCreate))

namespace {
// Registers the factory during static initialisation; the comma expression only supplies a value
// to store.
const bool gImageFactory = (TWindow::RegisterFactory(TImage::ClassId(), &TImageDynamicCreate), true);

// Rounds halves up: a picture 101 wide at scale 0.5 gives 50.5, so 51.
unsigned Rounded(float v) { return unsigned(int(v + 0.5f)); }
}  // namespace

TImage::TImage(bool screenMark) {
  (void)gImageFactory;
  if (screenMark) mFlags |= kScreenMark;
  SetFlag(kOpaque, true);
}

TImage::~TImage() {}

// The height ratio wins when it is above 1, otherwise the width ratio is used: an 800 by 600
// picture gives 1.5 on a 1600 by 900 display and 2 on 1600 by 600. A zero dimension is never
// divided by.
float TImage::AutoScale(unsigned displayW, unsigned displayH, unsigned w, unsigned h) {
  const float sx = w == 0 ? 1.0f : float(displayW) / float(w);
  if (h != 0 && float(displayH) / float(h) > 1.0f) return float(displayH) / float(h);
  return sx;
}

void TImage::SizeToTexture() {
  if (!mTexture) return;
  unsigned w = Rounded(float(mTexture->GetWidth()) * mScale);
  unsigned h = Rounded(float(mTexture->GetHeight()) * mScale);
  if (mRotate) std::swap(w, h);
  SetWindowSize(w, h);
}

void TImage::SetTexture(boost::shared_ptr<TTexture> texture, float scale) {
  // Drops a picture still waiting, or the next Draw would replace the texture given here.
  mWaitingImage = str();
  mTexture = texture;
  SetScale(scale);
}

void TImage::TakeWaitingTexture() {
  if (mWaitingImage.empty()) return;
  const str image = mWaitingImage;
  // Cleared before loading, so a picture that fails to load is not tried again on each Draw.
  mWaitingImage = str();
  mTexture = TTexture::Get(image);
}

// Loading can wait only if nothing needs the picture's size yet: the style gives both w and h, and
// there is no rotation or autoscale. Names with options after a question mark are loaded at once.
bool TImage::DefersStyleTexture(const TWindowStyle& style, const str& image, bool* alpha) const {
  if (image.empty() || mRotate || style.GetBool("autoscale", false)) return false;
  if (!(style.GetNumber("w", 0) > 0) || !(style.GetNumber("h", 0) > 0)) return false;
  const std::string name = image.get_utf8();
  if (name.find('?') != std::string::npos) return false;
  const std::string file = TSurfaceTexture::Find(image).get_utf8();
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) return false;
  // Opening the header tells whether the picture has alpha, which the opaque flag needs before
  // anything is decoded.
  TPngRowReader header;
  if (!header.Open(file.c_str())) return false;
  *alpha = header.HasAlpha();
  return true;
}

void TImage::SetScale(float scale) {
  TakeWaitingTexture();
  mScale = scale;
  SizeToTexture();
  TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetRotate(bool rotate) {
  if (rotate == mRotate) return;
  TakeWaitingTexture();
  mRotate = rotate;
  SizeToTexture();
  TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetAlpha(float alpha) {
  mAlpha = alpha;
  // While the picture waits, the alpha answer read from its header stands in for the texture's
  // own.
  const bool pictureAlpha = mTexture ? mTexture->HasAlpha() : mWaitingAlpha;
  SetFlag(kOpaque, alpha == 1.0f && (mTexture || !mWaitingImage.empty()) && !pictureAlpha);
  TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetDrawFlags(unsigned flags) {
  mDrawFlags = flags;
  TWindowManager::InvalidateCurrentScreen();
}

bool TImage::TakesStyleTexture(const TWindowStyle&) const { return true; }

void TImage::Init(TWindowStyle& style) {
  str image = style.GetString("image", str());
  const str mask = style.GetString("mask", str());
  float scale = float(style.GetNumber("scale", 1));
  const bool alpha = style.GetBool("alpha", false);
  const bool mipmap = style.GetBool("mipmap", false);
  if (style.GetBool("hflip", false)) mDrawFlags |= TDrawSpec::kFlipH | TDrawSpec::kFlipInPlace;
  if (style.GetBool("vflip", false)) mDrawFlags |= TDrawSpec::kFlipV | TDrawSpec::kFlipInPlace;
  // Must be set before DefersStyleTexture is asked, since that reads mRotate.
  mRotate = style.GetBool("rotate", false);
  if (alpha) {
    image += "?alpha,";
    SetFlag(kOpaque, false);
  }
  // Options share one question mark: "cover" becomes "cover?alpha,mipmap," with both and
  // "cover?mipmap," with the second alone.
  if (mipmap) {
    if (!alpha) image += "?";
    image += "mipmap,";
  }
  boost::shared_ptr<TTexture> texture;
  if (!TakesStyleTexture(style)) image = str();
  if (!mask.empty() && !image.empty()) {
    texture = TTexture::GetMerged(image, mask);
  } else if (bool waitingAlpha = false; DefersStyleTexture(style, image, &waitingAlpha)) {
    // Decoded and stored when first drawn with some opacity: a screen's
    // first frame does not load a cover at alpha 0 or a hidden picture.
    mWaitingImage = image;
    mWaitingAlpha = waitingAlpha;
    if (waitingAlpha) SetFlag(kOpaque, false);
  } else if (!image.empty()) {
    texture = TTexture::Get(image);
    if (texture && texture->HasAlpha()) SetFlag(kOpaque, false);
  }
  // A scale other than 1 in the style takes precedence over autoscale.
  if (texture && scale == 1.0f && style.GetBool("autoscale", false)) {
    TPlatform* platform = TPlatform::GetInstance();
    const TPlatform::TDisplayMode display = platform ? platform->GetDisplay() : TPlatform::INVALID_DISPLAY_MODE;
    // A display not yet known (-1 x -1) scales nothing.
    if (display.width > 0 && display.height > 0) {
      scale = AutoScale(unsigned(display.width), unsigned(display.height), texture->GetWidth(), texture->GetHeight());
    }
  }
  if (texture) {
    SetTexture(texture, scale);
  } else {
    // Kept for a waiting picture, which is drawn with it later.
    mScale = scale;
  }
  TWindow::Init(style);
}

void TImage::Draw() {
  // Has to come before the load, or a fully transparent picture would be decoded for nothing.
  if (mAlpha == 0) return;
  TakeWaitingTexture();
  if (!mTexture) return;
  TRenderer* renderer = TRenderer::GetInstance();
  const bool opened = renderer->Begin2d();
  TDrawSpec spec(TVec2(0, 0), mAlpha, mScale, mDrawFlags | TDrawSpec::kUseCenter);
  if (mRotate) {
    // Turned by 90 degrees about (0, height), a 100 by 40 picture covers 40 by 100, matching the
    // swap in SizeToTexture.
    spec.mCenter = TVec2(0, float(mTexture->GetHeight()));
    spec.mTransform.Rotate(1.5707964f);
  }
  mTexture->DrawSprite(spec);
  // Ends the 2D block only if this call opened it, so a caller's block stays open.
  if (opened) renderer->End2d();
}

}  // namespace QL51
