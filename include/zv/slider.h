// The slider: a rail of three texture pieces (top, a stretched middle,
// bottom; drawn for a vertical rail and turned for a horizontal one) and a
// thumb, an image child window, dragged along it for a value from 0 to 1.
// The slider tells its parent of value changes, of the end of a drag and of
// clicks on the rail before or after the thumb (paging) by window messages
// named after the slider; what a page is, the receiver decides.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/window.h"

namespace QL51 {

class TImage;
class TTexture;
struct TTransformedLitVert;

class TSlider : public TWindow {
  ZV_CLASS_IDENTITY(TSlider)

 public:
  TSlider();
  // Releases the textures; a thumb never adopted goes with the slider.
  ~TSlider() override;

  // The first call reads the slider's keys; later calls only repeat the
  // window's own set-up.
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  float GetValue() const { return mValue; }
  // Clamps to 0..1 and moves the thumb; unless silent, tells the parent at
  // once (kSliderValChanged).
  void SetValue(float value, bool silent);
  void SetRailTexture(const boost::shared_ptr<TTexture>& top, const boost::shared_ptr<TTexture>& middle,
                      const boost::shared_ptr<TTexture>& bottom);
  void SetSliderTexture(const boost::shared_ptr<TTexture>& normal, const boost::shared_ptr<TTexture>& highlighted);
  void UpdateSliderPos();
  // Sizes the slider across the rail to its widest piece or its thumb.
  void SetSliderSize();
  // Fills the six vertices of one rail piece at `position` along the rail
  // and returns its length; 0, vertices untouched, without a texture.
  int BuildTexture(const boost::shared_ptr<TTexture>& texture, int position, TTransformedLitVert* vertices,
                   bool stretch);

  bool IsHorizontal() const { return mHorizontal; }
  void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
  bool IsDragging() const { return mDragging != 0; }
  TImage* GetThumb() const { return mThumb; }
  int GetBreadth() const { return mBreadth; }
  void SetCrossOffset(int offset) { mCrossOffset = offset; }

 private:
  // Sends a slider message named after the slider to its parent.
  void Notify(int type);
  // The thumb's rectangle in the slider's client coordinates.
  TRect ThumbRect() const;
  void ShowThumb(bool highlighted);
  void Listen(bool on);

  int mDragging;
  bool mInitialised;
  TImage* mThumb;
  boost::shared_ptr<TTexture> mThumbNormal;
  boost::shared_ptr<TTexture> mThumbHighlighted;
  boost::shared_ptr<TTexture> mRailTop;
  boost::shared_ptr<TTexture> mRailMiddle;
  boost::shared_ptr<TTexture> mRailBottom;
  float mValue;
  float mScale;
  float mAlpha;
  int mCrossOffset;
  int mBreadth;
  TPoint mGrab;
  bool mHorizontal;
};

TWindow* TSliderDynamicCreate();

}  // namespace QL51
