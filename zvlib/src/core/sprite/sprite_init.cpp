// Setting a sprite up from a Lua style table.
#include <cstdlib>
#include <memory>

#include "zv/lua_table.h"
#include "zv/number_conversion.h"
#include "zv/sprite.h"
#include "zv/texture.h"
#include "zv/window_style.h"

namespace QL51 {

// Layer, alpha, flags and tint keep their present values when the table leaves them out, while a
// missing name becomes empty and a missing visible becomes true.
void TSprite::Init(TWindowStyle& style) {
  mName = style.GetString("name", str());
  const int layer = SaturateToInteger<int>(style.GetNumber("layer", mLayer));
  if (layer != mLayer) SetLayer(layer, false);
  const str image = style.GetString("image", str());
  if (!image.empty()) SetTexture(TTexture::Get(image));
  mVisible = style.GetBool("visible", true);
  mDrawSpec.mAlpha = float(style.GetNumber("alpha", mDrawSpec.mAlpha));
  mDrawSpec.mFlags = uint32_t(SaturateToInteger<int64_t>(style.GetNumber("flags", mDrawSpec.mFlags)));
  mDrawSpec.mTint = style.GetColor("tint", mDrawSpec.mTint);
  TMat3& m = mDrawSpec.mTransform;
  // Six numbers under keys 1 to 6 fill the first two columns of the matrix, and missing ones
  // default to the identity. The early return means x, y, scale, rotate and geometry are ignored
  // when a matrix is given.
  if (std::unique_ptr<TLuaTable> matrix{style.GetTable("matrix")}) {
    const float a = float(matrix->GetNumber(1.0, 1)), b = float(matrix->GetNumber(2.0, 0));
    const float c = float(matrix->GetNumber(3.0, 0)), d = float(matrix->GetNumber(4.0, 1));
    const float e = float(matrix->GetNumber(5.0, 0)), f = float(matrix->GetNumber(6.0, 0));
    m = TMat3(a, b, 0, c, d, 0, e, f, 1);
    return;
  }
  float x = float(style.GetNumber("x", 0));
  float y = float(style.GetNumber("y", 0));
  const float scale = float(style.GetNumber("scale", 1));
  const float rotate = float(style.GetNumber("rotate", 0));
  if (scale != 1) m.Scale(scale);
  if (rotate != 0) m.Rotate(rotate);
  const str geometry = style.GetString("geometry", str());
  if (!geometry.empty()) {
    // width "x" height, then two signed offsets: 64x32+10+20.
    const char* p = geometry.get_utf8();
    char* end = nullptr;
    const unsigned long width = std::strtoul(p, &end, 0);
    unsigned long height = 0;
    long ox = 0, oy = 0;
    // Without the 'x' the height and both offsets stay 0.
    if (*end == 'x') {
      height = std::strtoul(end + 1, &end, 0);
      ox = std::strtol(end, &end, 0);
      oy = std::strtol(end, &end, 0);
    }
    // The position is the centre of the box: 64x32+10+20 gives x = 10 + 32 = 42 and y = 20 + 16 =
    // 36, replacing the table's x and y.
    x = float(ox) + float(width) * 0.5f;
    y = float(oy) + float(height) * 0.5f;
  }
  // Written last, so scaling and rotating cannot move the position.
  m(2, 0) = x;
  m(2, 1) = y;
}

void TSprite::PostChildrenInit(TWindowStyle&) {}

}  // namespace QL51
