// The renderer as far as the application shell needs it: the singleton, its
// options ("width", "height", "initcache"), the viewport, the clipping
// rectangle stack, frames and 2D blocks, an untextured rectangle fill and
// sprite draws handed to the texture. It draws with fixed-function OpenGL ES
// directly. The rendering subsystem's renderer (effects, draw cache, state
// cache, render targets) replaces it.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/draw_spec.h"
#include "zv/geometry.h"
#include "zv/str.h"

namespace QL51 {

class TTexture;

class TRenderer {
 public:
  // Made on the first call.
  static TRenderer* GetInstance();
  // Deletes the renderer; a later GetInstance makes a new one.
  static void ShutDown();
  // Whether one exists, without making it.
  static bool Exists();

  // Clears the screen's colour and depth buffers, the colour to `color`.
  // Needs no renderer instance: the game clears before the frame is drawn.
  static void ClearScreen(const TColor& color);

  void SetOption(const str& key, const str& value);
  str GetOption(const str& key) const;

  // (0, 0) to the "width" and "height" options.
  TURect GetViewport() const;

  void PushClipRect(const TURect& rect);
  void PopClipRect();
  // The top of the stack; the viewport when the stack is empty.
  TURect GetClipRect() const;
  size_t GetClipDepth() const { return mClipRects.size(); }

  // A frame: GL's viewport and a pixel projection with the origin at the
  // top-left. False without a size.
  bool BeginFrame();
  void EndFrame();
  bool Begin2d();
  void End2d();
  bool InFrame() const { return mInFrame; }
  bool In2d() const { return mIn2d; }

  // Blends the colour over the rectangle, inside the clipping rectangle.
  void FillRect(const TURect& rect, const TColor& color);
  void DrawSprite(const boost::shared_ptr<TTexture>& texture, const TDrawSpec& draw);

 private:
  TRenderer() = default;

  std::map<str, str> mOptions;
  std::vector<TURect> mClipRects;
  bool mInFrame = false;
  bool mIn2d = false;
  static TRenderer* sInstance;
};

}  // namespace QL51
