#include "core/text/text_draw_context.h"
#include "zv/cached_text_graphic.h"
#include "zv/renderer.h"
#include "zv/text_graphic.h"

namespace QL51 {

TTextGraphic* TTextGraphic::Create(const str& text, uint32_t width, uint32_t height, uint32_t flags,
                                   const str& font, uint32_t lineHeight, const TColor& color) {
  return new TCachedTextGraphic(text, width, height, flags, font, lineHeight, color);
}

void TTextGraphic::Draw(const TVec2& position, unsigned clipHeight, float scale, float alpha,
                        boost::shared_ptr<TTexture> target) {
  if (scale < 0) return;
  // Textures cannot lock their pixels for writing yet: a texture target is
  // treated as one that cannot be locked, and nothing is written.
  if (target) return;
  TVec2 at = position;
  if (TRenderer::Exists()) {
    const TRect viewport = TRenderer::GetInstance()->GetViewport();
    at.x += float(viewport.left);
    at.y += float(viewport.top);
  }
  TTextGraphic_DrawContext::Draw(*this, at, clipHeight, scale, alpha, TTextPixelTarget{nullptr, 0, 0, 0});
}

}  // namespace QL51
