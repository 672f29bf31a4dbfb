#pragma once
// The framework's image window: an engine image whose texture is named in
// the style, optionally merged with a mask image and loaded with texture
// options ("?alpha,", "mipmap,"). It holds its texture only while visible,
// taking it again each time its flags change while visible. Window scripts
// create it by the type name "swtCustomImage".

#include "zv/image_window.h"
#include "zv/str.h"

class swtCustomImage : public QL51::TImage {
  ZV_CLASS_IDENTITY(swtCustomImage)

 public:
  swtCustomImage();
  ~swtCustomImage() override;

  void Init(QL51::TWindowStyle& style) override;
  void OnFlagsChanged() override;

  const QL51::str& getImageName() const { return mImageName; }
  const QL51::str& getMaskName() const { return mMaskName; }

 protected:
  bool TakesStyleTexture(const QL51::TWindowStyle& style) const override;

 private:
  QL51::str mImageName;
  QL51::str mMaskName;
  float mScale = 1.0f;
  bool mAlphaOption = false;
  bool mMipmapOption = false;
};

QL51::TWindow* swtCustomImageDynamicCreate();
