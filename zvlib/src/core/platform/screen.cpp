/*
 * Draws a screen in two layers: a fill of the whole viewport where wanted, then the window
 * manager's cached texture, if there is one, over it.
 */
#include "zv/screen.h"

#include "zv/draw_spec.h"
#include "zv/renderer.h"
#include "zv/texture.h"
#include "zv/window_manager.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TScreen, TModalWindow, ZV_OWN_CLASS_ID(TScreen))

TScreen::TScreen() : mAlwaysFill(true), mNoFill(false), mFillColor(0, 0, 0, 0) {
  mFlags |= 0x1000 | 0x0004;
  mName = "_screen_";
}

TScreen::~TScreen() {}

void TScreen::Draw() {
  TRenderer* renderer = TRenderer::GetInstance();
  TWindowManager* manager = TWindowManager::GetInstance();
  // mNoFill overrides mAlwaysFill; with both off, only the top modal window fills.
  if (!mNoFill && (mAlwaysFill || (manager && manager->GetTopModalWindow() == this))) {
    TURect viewport(renderer->GetViewport());
    viewport.Check();
    renderer->FillRect(viewport, mFillColor);
  }
  const boost::shared_ptr<TTexture> cache = manager ? manager->GetCache() : boost::shared_ptr<TTexture>();
  if (cache) {
    const bool opened = renderer->Begin2d();
    TDrawSpec draw(TVec2(0, 0), 1.0f, 1.0f, 0);
    draw.mFlags = TDrawSpec::kUseCenter;
    if (renderer->In2d()) cache->DrawSprite(draw);
    // End2d is paired only with a Begin2d that returned true, so an outer 2D pass stays open.
    if (opened) renderer->End2d();
  }
}

}  // namespace QL51
