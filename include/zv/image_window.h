// Window classes that show pictures: TImage shows one texture in a window,
// scaled, faded, mirrored or turned a quarter, optionally with its alpha
// taken from a mask image and with the window sized to the texture (the
// "Bitmap" window type of scripts, and the looks of buttons).
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/window.h"

namespace QL51 {

class TTexture;

class TImage : public TWindow {
  ZV_CLASS_IDENTITY(TImage)

 public:
  // `screenMark` adds the screen-mark flag; every image starts opaque.
  explicit TImage(bool screenMark);
  ~TImage() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;

  // Sizes the window to the texture at the scale; leaves the opaque flag.
  void SetTexture(boost::shared_ptr<TTexture> texture, float scale);
  void SetScale(float scale);
  // Turned a quarter: width and height of the window exchange.
  void SetRotate(bool rotate);
  // Opaque only at alpha 1 over a texture without an alpha channel.
  void SetAlpha(float alpha);
  void SetDrawFlags(unsigned flags);

  // The texture; a picture whose loading waits for the image's first
  // drawing (see Init) is loaded now.
  const boost::shared_ptr<TTexture>& GetTexture() const {
    if (!mWaitingImage.empty()) const_cast<TImage*>(this)->TakeWaitingTexture();
    return mTexture;
  }
  float GetScale() const { return mScale; }
  float GetAlpha() const { return mAlpha; }
  unsigned GetDrawFlags() const { return mDrawFlags; }
  bool IsRotated() const { return mRotate; }

  // The scale that fits a texture of w x h to a display of W x H: the
  // height ratio when it is above 1, else the width ratio.
  static float AutoScale(unsigned displayW, unsigned displayH, unsigned w, unsigned h);

 protected:
  // Whether Init takes the texture the style names; a kind of image that
  // holds no texture while hidden answers false for a style that starts it
  // hidden, so the picture is not decoded only to be let go.
  virtual bool TakesStyleTexture(const TWindowStyle& style) const;

 private:
  void SizeToTexture();
  // Whether the style's picture may wait for the image's first drawing with
  // some opacity: a PNG named without options or mask, in a window whose
  // style gives its size (so the picture's size sizes nothing). Sets
  // `*alpha` from the file's header.
  bool DefersStyleTexture(const TWindowStyle& style, const str& image, bool* alpha) const;
  // Loads the picture that waits, if any. Virtual: the inline accessor
  // reaches it through the object, so that code built against this header
  // alone (a module loaded into the program) names no engine symbol.
  virtual void TakeWaitingTexture();

  boost::shared_ptr<TTexture> mTexture;
  // The picture named by the style that is loaded when the image is first
  // drawn with some opacity (a fade's cover, a dimmer shown later), and
  // whether it has alpha, as its header says.
  str mWaitingImage;
  bool mWaitingAlpha = false;
  float mScale = 1;
  float mAlpha = 1;
  unsigned mDrawFlags = 0;
  bool mRotate = false;
};

TWindow* TImageDynamicCreate();

}  // namespace QL51
