#include "razu5/gui/swt_custom_image.h"

#include "razu5/application/swt_application.h"
#include "zv/texture.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtCustomImage, QL51::TImage, ZV_FACTORY_CLASS_ID(swtCustomImageDynamicCreate))

QL51::TWindow* swtCustomImageDynamicCreate() { return new swtCustomImage(); }

swtCustomImage::swtCustomImage() : QL51::TImage(false) {}

swtCustomImage::~swtCustomImage() = default;

void swtCustomImage::Init(QL51::TWindowStyle& style) {
  QL51::TImage::Init(style);
  mImageName = style.GetString("image", QL51::str());
  mMaskName = style.GetString("mask", QL51::str());
  mScale = static_cast<float>(style.GetNumber("scale", 1.0));
  mAlphaOption = style.GetBool("alpha", false);
  mMipmapOption = style.GetBool("mipmap", false);
  if (mAlphaOption) mImageName += "?alpha,";
  if (mMipmapOption) {
    if (!mAlphaOption) mImageName += "?";
    mImageName += "mipmap,";
  }
  // The base's set-up ran before the names were known.
  if (!style.GetBool("visible", true)) {
    SetFlag(kVisible, false);
  } else {
    OnFlagsChanged();
  }
}

// Made hidden, it holds no texture until shown: the picture is not decoded
// only to be let go when the style's visibility is applied.
bool swtCustomImage::TakesStyleTexture(const QL51::TWindowStyle& style) const {
  return style.GetBool("visible", true);
}

void swtCustomImage::OnFlagsChanged() {
  if (!(mFlags & kVisible)) {
    SetTexture(boost::shared_ptr<QL51::TTexture>(), 1.0f);
    return;
  }
  boost::shared_ptr<QL51::TTexture> texture;
  if (!mImageName.empty() && !mMaskName.empty()) {
    texture = QL51::TTexture::GetMerged(mImageName, mMaskName);
  } else if (!mImageName.empty()) {
    texture = QL51::TTexture::Get(mImageName);
    // Windows under a full-screen picture with transparency stay drawn.
    if (texture && texture->HasAlpha()) SetFlag(kOpaque, false);
  }
  SetTexture(texture, mScale);
}
