/*
 * Implements a slider window whose value runs from 0 to 1 and whose thumb is a child image moved
 * along a rail of three textures. Init reads the style, sets the textures and adopts the thumb;
 * SetValue clamps the value, moves the thumb and, unless silent, tells the parent. The mouse
 * handlers turn a grab of the thumb into a drag that feeds SetValue, and a press beside it into a
 * page message. Draw paints just the rail, with the middle piece stretched between the two ends.
 * SetSliderSize ties the window's breadth to rail, thumb and offset, and runs again when textures
 * change.
 */
#include "zv/number_conversion.h"
#include "zv/slider.h"

#include <algorithm>
#include <cstdlib>

#include "zv/effect.h"
#include "zv/image_window.h"
#include "zv/message.h"
#include "zv/renderer.h"
#include "zv/texture.h"
#include "zv/vertex_set.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TSlider, TWindow, ZV_FACTORY_CLASS_ID(TSliderDynamicCreate))

TWindow* TSliderDynamicCreate() { return new TSlider(); }

namespace {

// One textured quad as a triangle list. Turned, the texture's vertical axis
// runs along x and its horizontal axis along y.
void MakeQuad2d(TTransformedLitVert* out, TVec2 position, TVec2 size, TVec2 extra, TVec2 divisor, bool turned,
                float alpha) {
  // Two triangles that share the diagonal from (1,0) to (0,1).
  static const float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
  // A 2 by 2 matrix in row order: identity when upright, an axis swap when turned. For a turned
  // quad of 10 by 200, corner (1,0) lands at (0,10) and corner (0,1) at (200,0), relative to the
  // position.
  const float m[4] = {turned ? 0.0f : 1.0f, turned ? 1.0f : 0.0f, turned ? 1.0f : 0.0f, turned ? 0.0f : 1.0f};
  const TColor32 color(255, 255, 255, static_cast<uint8_t>(static_cast<unsigned>(alpha * 255) & 0xFF));
  for (int i = 0; i < 6; ++i) {
    const float cx = kCorners[i][0];
    const float cy = kCorners[i][1];
    out[i].mPos = TVec3(cx * (size.x + extra.x) * m[0] + cy * (size.y + extra.y) * m[1] + position.x,
                        cx * (size.x + extra.x) * m[2] + cy * (size.y + extra.y) * m[3] + position.y, 0.1f);
    out[i].mColor = color;
    // Texture coordinates follow the corner and not the matrix, which is what makes the picture
    // turn with the quad.
    out[i].mUV = TVec2(cx / divisor.x, cy / divisor.y);
  }
}

// A piece's extent along the rail is its texture's height in both orientations, since a horizontal
// rail draws its textures turned. A missing piece takes no room.
int Length(const boost::shared_ptr<TTexture>& texture) {
  return texture ? static_cast<int>(texture->GetHeight()) : 0;
}

boost::shared_ptr<TTexture> TextureNamed(const str& name) {
  return name.empty() ? boost::shared_ptr<TTexture>() : TTexture::Get(name);
}

}  // namespace

TSlider::TSlider()
    : mDragging(0),
      mInitialised(false),
      mThumb(new TImage(true)),
      mValue(0),
      mScale(1),
      mAlpha(1),
      mCrossOffset(0),
      mBreadth(0),
      mHorizontal(false) {}

TSlider::~TSlider() {
  // The thumb is created without a parent. Once AdoptChild has given it one it is left alone here,
  // so just a thumb that was not adopted is deleted.
  if (mThumb && !mThumb->GetParent()) delete mThumb;
}

void TSlider::Init(TWindowStyle& style) {
  TWindow::Init(style);
  // A repeated Init still passes the style to the base class but leaves the slider's value,
  // textures and thumb as they are.
  if (mInitialised) return;
  mInitialised = true;
  const double w = style.GetNumber("w", 0);
  const double h = style.GetNumber("h", 0);
  // A negative number stands for "not given", as a missing key does.
  if (style.HasKey("hslider") && style.GetNumber("hslider", 0) >= 0) {
    mHorizontal = style.GetBool("hslider", false);
  } else {
    // Without an explicit setting the longer side decides: 200 by 20 is horizontal, while a square
    // is vertical.
    mHorizontal = w > h;
  }
  const str top = style.GetString("railtop", str());
  const str middle = style.GetString("railmid", str());
  const str bottom = style.GetString("railbot", str());
  const str image = style.GetString("sliderimage", str());
  const str rollImage = style.GetString("sliderrollimage", str());
  const str name = style.GetString("name", str());
  mScale = static_cast<float>(style.GetNumber("scale", 1));
  mCrossOffset = SaturateToInteger<int>(style.GetNumber("yoffset", 0));
  // Silent, so that the parent gets no change message for the starting value.
  SetValue(static_cast<float>(style.GetNumber("value", 0)), true);
  SetName(name);
  SetRailTexture(TextureNamed(top), TextureNamed(middle), TextureNamed(bottom));
  SetSliderTexture(TextureNamed(image), TextureNamed(rollImage));
  // SetValue has already placed the thumb once, but its travel depends on window and thumb sizes,
  // and the texture calls since then resize the window.
  UpdateSliderPos();
  if (mThumb && !mThumb->GetParent()) {
    AdoptChild(mThumb, true);
    SetSliderSize();
  }
}

void TSlider::SetValue(float value, bool silent) {
  // Written as a negated comparison so that NaN also becomes 0; a plain test for less than zero
  // would let it through.
  if (!(value >= 0)) value = 0;
  if (value > 1) value = 1;
  mValue = value;
  if (!mThumb) return;
  UpdateSliderPos();
  if (!silent) Notify(TWindowManager::kSliderValChanged);
}

void TSlider::Notify(int type) {
  // The message goes to the parent and carries the slider's name, by which a receiver can tell
  // several sliders apart.
  if (mParent) mParent->SendWindowMessage(new TMessage(type, mName, nullptr));
}

void TSlider::SetRailTexture(const boost::shared_ptr<TTexture>& top, const boost::shared_ptr<TTexture>& middle,
                             const boost::shared_ptr<TTexture>& bottom) {
  mRailTop = top;
  mRailMiddle = middle;
  mRailBottom = bottom;
  SetSliderSize();
}

void TSlider::SetSliderTexture(const boost::shared_ptr<TTexture>& normal,
                               const boost::shared_ptr<TTexture>& highlighted) {
  mThumbNormal = normal;
  mThumbHighlighted = highlighted;
  if (mThumb) {
    mThumb->SetTexture(normal, mScale);
    if (!mThumb->GetParent()) AdoptChild(mThumb, true);
  }
  SetSliderSize();
}

void TSlider::UpdateSliderPos() {
  if (!mThumb) return;
  if (mHorizontal) {
    // The thumb's near edge can move over the window's length less its own. With a window of 200,
    // a thumb of 20 and a value of 0.5, it stands at 90.
    const float travel = static_cast<float>(GetWindowWidth() - mThumb->GetWindowWidth());
    mThumb->SetWindowPos(static_cast<int>(travel * mValue), mCrossOffset);
  } else {
    const float travel = static_cast<float>(GetWindowHeight() - mThumb->GetWindowHeight());
    mThumb->SetWindowPos(mCrossOffset, static_cast<int>(travel * mValue));
  }
}

void TSlider::SetSliderSize() {
  int breadth = 0;
  for (const boost::shared_ptr<TTexture>* piece : {&mRailTop, &mRailMiddle, &mRailBottom}) {
    if (*piece) breadth = std::max(breadth, static_cast<int>(static_cast<float>((*piece)->GetWidth()) * mScale));
  }
  if (mThumb) {
    const int across = mHorizontal ? mThumb->GetWindowHeight() : mThumb->GetWindowWidth();
    // The offset pushes the thumb sideways, so its size counts as a positive amount whichever way
    // it points. A rail 16 wide with a thumb 24 wide and an offset of -4 gives a breadth of 28.
    breadth = std::max(breadth, across + std::abs(mCrossOffset));
  }
  mBreadth = breadth;
  const unsigned across = static_cast<unsigned>(breadth);
  if (mHorizontal) {
    SetWindowSize(static_cast<unsigned>(GetWindowWidth()), across);
  } else {
    SetWindowSize(across, static_cast<unsigned>(GetWindowHeight()));
  }
}

int TSlider::BuildTexture(const boost::shared_ptr<TTexture>& texture, int position, TTransformedLitVert* vertices,
                          bool stretch) {
  // A length of 0 lets the next piece start at the same position.
  if (!texture) return 0;
  const int tw = static_cast<int>(texture->GetWidth());
  const int th = static_cast<int>(texture->GetHeight());
  TVec2 at;
  int railLength = 0;
  if (mHorizontal) {
    // Centres the piece across the rail; the texture's width is the cross size here because the
    // piece is turned.
    at = TVec2(static_cast<float>(position), static_cast<float>((GetWindowHeight() - tw) / 2));
    railLength = GetWindowWidth();
  } else {
    at = TVec2(static_cast<float>((GetWindowWidth() - tw) / 2), static_cast<float>(position));
    railLength = GetWindowHeight();
  }
  float length = static_cast<float>(th);
  // The middle piece fills what the ends leave: a rail of 200 with ends of 10 and 15 gives 175.
  if (stretch) length = static_cast<float>(railLength - Length(mRailTop) - Length(mRailBottom));
  MakeQuad2d(vertices, at, TVec2(static_cast<float>(tw), length), TVec2(0, 0), TVec2(1, 1), mHorizontal, mAlpha);
  return static_cast<int>(length);
}

void TSlider::Draw() {
  TRenderer* renderer = TRenderer::GetInstance();
  // The result is kept so that End2d is called just when this call opened the 2D pass, not when an
  // outer caller had done so.
  const bool opened = renderer->Begin2d();
  const boost::shared_ptr<TEffect> effect = renderer->GetDefault2dEffect();
  TBasicEffect* basic = effect ? effect->GetCast<TBasicEffect>() : nullptr;
  if (basic) {
    basic->SetBlendMode(TEffect::EBlendMode(0));
    TTransformedLitVert vertices[6];
    int position = 0;
    const boost::shared_ptr<TTexture>* pieces[3] = {&mRailTop, &mRailMiddle, &mRailBottom};
    for (int i = 0; i < 3; ++i) {
      // The pieces are laid end to end in this order, and one vertex buffer serves all three, so
      // each must be drawn before the next is built.
      const int length = BuildTexture(*pieces[i], position, vertices, i == 1);
      if (*pieces[i]) {
        basic->SetTexture(*pieces[i]);
        renderer->DrawVertices(TRenderer::kTriangleList, TVertexSet(vertices, 6));
      }
      position += length;
    }
  }
  if (opened) renderer->End2d();
}

TRect TSlider::ThumbRect() const { return mThumb ? mThumb->GetRect() : TRect(); }

// A slider without a highlighted look keeps its normal one rather than
// losing its thumb while it is dragged.
void TSlider::ShowThumb(bool highlighted) {
  if (mThumb) mThumb->SetTexture(highlighted && mThumbHighlighted ? mThumbHighlighted : mThumbNormal, mScale);
}

void TSlider::Listen(bool on) { SetMouseListen(on); }

bool TSlider::OnMouseDown(TPoint point) {
  if (!mThumb) return false;
  const TRect thumb = ThumbRect();
  if (!thumb.Contains(point)) {
    // A press before the thumb, to its left or above it, pages up, and any other press off the
    // thumb pages down. The value is not changed here; the parent just hears of the press.
    const bool before = mHorizontal ? point.x < thumb.left : point.y < thumb.top;
    Notify(before ? TWindowManager::kSliderPageUp : TWindowManager::kSliderPageDown);
    return true;
  }
  // Remembers where inside the thumb it was grabbed, so that the first move does not make its edge
  // jump to the pointer.
  mGrab = TPoint(point.x - thumb.left, point.y - thumb.top);
  mDragging = 1;
  Listen(true);
  return true;
}

bool TSlider::OnMouseMove(TPoint point) {
  if (!mThumb) return false;
  ShowThumb(ThumbRect().Contains(point) || mDragging);
  TRect client;
  GetClientRect(client);
  // During a drag the pointer may leave the slider without ending it, so the highlight and
  // listening are dropped just when no drag is on.
  if (!client.Contains(point) && !mDragging) {
    Listen(false);
    ShowThumb(false);
  } else {
    Listen(true);
  }
  // Hovering changes the look but does not claim the move.
  if (!mDragging) return false;
  float travel = 0;
  float along = 0;
  if (mHorizontal) {
    travel = static_cast<float>(GetWindowWidth() - mThumb->GetWindowWidth());
    // Takes off the grab offset to get the thumb's edge. With the client's left at 0, a pointer at
    // 95, a grab at 5 and a travel of 180, the value becomes 90 / 180, or 0.5.
    along = static_cast<float>(point.x - mGrab.x - client.left);
  } else {
    travel = static_cast<float>(GetWindowHeight() - mThumb->GetWindowHeight());
    along = static_cast<float>(point.y - mGrab.y - client.top);
  }
  // A thumb as long as the rail has nowhere to go.
  float value = travel > 0 ? along / travel : 0;
  if (value > 1) value = 1;
  if (value <= 0) value = 0;
  SetValue(value, false);
  return true;
}

bool TSlider::OnMouseUp(TPoint point) {
  if (!mDragging) return false;
  mDragging = 0;
  ShowThumb(ThumbRect().Contains(point));
  TRect client;
  GetClientRect(client);
  if (!client.Contains(point)) {
    Listen(false);
    ShowThumb(false);
  }
  Notify(TWindowManager::kSliderMouseUp);
  mGrab = TPoint(0, 0);
  return true;
}

bool TSlider::OnMouseLeave() {
  // Leaving while dragging keeps the highlight and the listening; OnMouseUp clears them if the
  // button is released outside.
  if (mDragging) return true;
  ShowThumb(false);
  Listen(false);
  return true;
}

}  // namespace QL51
