#include "zv/renderer.h"
#include "zv/window.h"

namespace QL51 {

bool TWindow::DoDraw(EDrawMode mode) {
  if (!(mFlags & kVisible)) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  TRect screenRect;
  GetWindowRect(screenRect);
  TRect visible;
  visible.Intersect(renderer->GetClippingRectangle(), screenRect);
  if (visible.IsEmpty()) return true;
  TURect clip(visible);
  clip.Check();
  // Drawing coordinates start at the window's top-left corner.
  renderer->PushViewport(screenRect);
  renderer->PushClippingRectangle(clip);
  Draw();
  // Back to front, so the front child ends on top. A child that a Draw call
  // removed is skipped; modal roots are drawn by the window manager's stack.
  const std::vector<TWindow*> children(mChildren.rbegin(), mChildren.rend());
  for (TWindow* child : children) {
    if (!HasChild(child) || (child->mFlags & kModalRoot)) continue;
    child->DoDraw(mode);
  }
  PostDraw();
  renderer->PopClippingRectangle();
  renderer->PopViewport();
  return true;
}

}  // namespace QL51
