/*
 * Draws filled rectangles and sprites through OpenGL ES 1 for a singleton made on first use. The
 * width and height options give the viewport, which sets both the projection and the default clip
 * rectangle, so they have to be set before a frame can begin. Drawing is gated by two flags:
 * FillRect needs BeginFrame, and DrawSprite also needs Begin2d. EndFrame closes a 2D section that
 * is still open.
 */
#include "zv/renderer.h"

#include <GLES/gl.h>

#include "zv/texture.h"

namespace QL51 {

TRenderer* TRenderer::sInstance = nullptr;

TRenderer* TRenderer::GetInstance() {
  if (!sInstance) sInstance = new TRenderer();
  return sInstance;
}

void TRenderer::ShutDown() {
  delete sInstance;
  sInstance = nullptr;
}

bool TRenderer::Exists() { return sInstance != nullptr; }

void TRenderer::SetOption(const str& key, const str& value) { mOptions[key] = value; }

str TRenderer::GetOption(const str& key) const {
  const auto found = mOptions.find(key);
  return found == mOptions.end() ? str() : found->second;
}

TURect TRenderer::GetViewport() const {
  return TURect(0, 0, GetOption("width").to_int(), GetOption("height").to_int());
}

void TRenderer::PushClipRect(const TURect& rect) { mClipRects.push_back(rect); }

void TRenderer::PopClipRect() {
  if (!mClipRects.empty()) mClipRects.pop_back();
}

// Only the top rectangle counts: a pushed one replaces those below it and is not intersected with
// them.
TURect TRenderer::GetClipRect() const { return mClipRects.empty() ? GetViewport() : mClipRects.back(); }

void TRenderer::ClearScreen(const TColor& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool TRenderer::BeginFrame() {
  const TURect viewport = GetViewport();
  // With no area to draw on, the frame is refused before any GL state changes, and later fills do
  // nothing.
  if (viewport.IsEmpty()) return false;
  glViewport(0, 0, viewport.Width(), viewport.Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is the height and top is 0, so y grows downwards and one unit is one pixel.
  glOrthof(0, static_cast<GLfloat>(viewport.Width()), static_cast<GLfloat>(viewport.Height()), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  mInFrame = true;
  return true;
}

void TRenderer::EndFrame() {
  if (mIn2d) End2d();
  mInFrame = false;
}

bool TRenderer::Begin2d() {
  if (!mInFrame || mIn2d) return false;
  mIn2d = true;
  return true;
}

void TRenderer::End2d() { mIn2d = false; }

void TRenderer::FillRect(const TURect& rect, const TColor& color) {
  if (!mInFrame) return;
  TURect clipped;
  clipped.Intersect(rect, GetClipRect());
  clipped.Check();
  if (clipped.IsEmpty()) return;
  const TURect viewport = GetViewport();
  // GL's scissor box counts from the bottom-left corner.
  glEnable(GL_SCISSOR_TEST);
  // In a viewport 480 high, a rectangle with bottom 100 gets a scissor y of 380.
  glScissor(clipped.left, viewport.Height() - clipped.bottom, clipped.Width(), clipped.Height());
  // The corners are those of the unclipped rectangle, as the scissor box does the trimming. Their
  // zigzag order lets a strip of four points form two triangles.
  const GLfloat corners[] = {
      GLfloat(rect.left),  GLfloat(rect.top),    GLfloat(rect.right), GLfloat(rect.top),
      GLfloat(rect.left),  GLfloat(rect.bottom), GLfloat(rect.right), GLfloat(rect.bottom),
  };
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(color.r, color.g, color.b, color.a);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_SCISSOR_TEST);
  // GL keeps the current colour, so a later draw that sets none would inherit this one.
  glColor4f(1, 1, 1, 1);
}

void TRenderer::DrawSprite(const boost::shared_ptr<TTexture>& texture, const TDrawSpec& draw) {
  if (texture && mIn2d) texture->DrawSprite(draw);
}

}  // namespace QL51
