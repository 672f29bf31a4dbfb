/*
 * Turns laid-out lines into calls on the shared glyph rasteriser. Draw copies the graphic's blend
 * and rotation settings to it, finds the first line from the scroll position, walks down the lines
 * and calls Stop once at the end, while DrawRun calls Start for each pass it draws. The pen counts
 * quarter pixels from the line's start and carries over from run to run. mY counts unscaled pixels
 * and advances for clipped lines too, since the lines below are placed from it.
 */
#include "core/text/text_draw_context.h"

#include <cmath>

#include "core/text/text_rounding.h"
#include "zv/mini_vec_draw.h"
#include "zv/mvec_font.h"

namespace QL51 {

void InsertItem(std::vector<uint8_t>& buffer, uint8_t opcode, int x, int y) {
  // An int16_t holds x * 128 only for x from -256 to 255. 3 becomes 384, stored low byte first as
  // 80 01.
  const int16_t sx = int16_t(x * 128), sy = int16_t(y * 128);
  buffer.push_back(opcode);
  buffer.push_back(uint8_t(uint16_t(sx) & 0xFF));
  buffer.push_back(uint8_t(uint16_t(sx) >> 8));
  buffer.push_back(uint8_t(uint16_t(sy) & 0xFF));
  buffer.push_back(uint8_t(uint16_t(sy) >> 8));
}

void DrawBox(TZvMiniVecDraw* rasteriser, int x1, int y1, int x2, int y2, int penX, int penY) {
  std::vector<uint8_t> commands = {TMvecFont::kFillStyle0, 1};
  InsertItem(commands, TMvecFont::kMoveTo, x1, y1);
  InsertItem(commands, TMvecFont::kLineTo, x2, y1);
  InsertItem(commands, TMvecFont::kLineTo, x2, y2);
  InsertItem(commands, TMvecFont::kLineTo, x1, y2);
  InsertItem(commands, TMvecFont::kLineTo, x1, y1);
  commands.push_back(TMvecFont::kEnd);
  rasteriser->Draw(commands.data(), penX, penY);
}

TTextGraphic_DrawContext::TTextGraphic_DrawContext(const TTextGraphic& graphic, unsigned clipHeight,
                                                   float alpha, float scale, const TTextPixelTarget& target)
    : mGraphic(graphic),
      mClipHeight(clipHeight),
      mAlpha(alpha),
      mScale(scale),
      mTarget(target),
      mGlyphScale(scale),
      mRasteriser(TZvMiniVecDraw::GetInstance()) {}

void TTextGraphic_DrawContext::Draw(const TTextGraphic& graphic, const TVec2& position, unsigned clipHeight,
                                    float scale, float alpha, const TTextPixelTarget& target) {
  if (scale < 0) return;
  TTextGraphic_DrawContext context(graphic, clipHeight, alpha, scale, target);
  TZvMiniVecDraw* r = context.mRasteriser;
  r->mCopyPixels = graphic.mCopyPixels;
  r->mAlphaBlend = graphic.mAlphaBlend;
  r->mCos = graphic.mCos;
  r->mSin = graphic.mSin;
  // DrawRun multiplies mY by the scale, so the origin is divided by it here to stay put: origin 50
  // at scale 2 gives 25, which comes back as 50. Scale 0 would divide by zero.
  context.mY = graphic.mVerticalOffset + (scale > 0 ? graphic.mVerticalOrigin / scale : 0);
  const unsigned first = graphic.mScroll > 0 ? unsigned(graphic.mScroll) : 0;
  context.mPositionX = position.x;
  context.mPositionY = position.y - (graphic.mScroll - float(first)) * float(graphic.mLineHeight) * scale;
  for (size_t i = first; i < graphic.mLines.size(); ++i) context.DrawLine(*graphic.mLines[i]);
  r->Stop();
}

void TTextGraphic_DrawContext::DrawLine(const TTextLine& line) {
  mLine = &line;
  mItalic = false;
  mPenX = mPenY = 0;
  const float bottom = (float(mGraphic.mLineHeight) + mY) * mScale;
  if (!(bottom > float(mClipHeight) || bottom < 0)) {
    for (const TTextRun& run : line.mRuns) {
      // Both passes must start from the same pen and slant, and DrawRun changes them. The next run
      // goes on from where the fill pass ends.
      const float penX = mPenX, penY = mPenY;
      const bool italic = mItalic;
      DrawRun(run, kOutlinePass);
      mPenX = penX;
      mPenY = penY;
      mItalic = italic;
      DrawRun(run, kFillPass);
    }
  }
  mY += float(mGraphic.mLinePadding + line.mHeight);
}

TColor TTextGraphic_DrawContext::TextColor(const TTextRun& run) const {
  const str& hovered = mGraphic.GetHoveredLink();
  // Without the empty test, runs that have no link would match while nothing is hovered.
  return !hovered.empty() && hovered == run.mLinkId ? run.mLinkColor : run.mColor;
}

void TTextGraphic_DrawContext::DrawRun(const TTextRun& run, PASS pass) {
  if (pass == kOutlinePass && run.mOutlineSize == 0) return;
  if (!run.mFont) return;
  TZvMiniVecDraw* r = mRasteriser;
  const TMvecFont& font = *run.mFont;
  const float fillAlpha = pass == kOutlinePass ? 0 : mAlpha;
  const float outlineWidth = pass == kOutlinePass ? run.mOutlineSize : 0;
  const bool wide = run.mOutlineTrack == 1;

  r->mItalic = run.mItalic;
  // Baselines are in quarter pixels, so four times the widest outline lowers the text by one
  // outline width.
  const int baseline = mLine->mMaxBaseline + (wide ? int(mLine->mMaxOutline * 4) : 0);
  r->mStrokeWidth[0] = r->mStrokeWidth[1] = 0;
  if (outlineWidth != 0) {
    r->mStrokeWidth[0] = outlineWidth;
    r->SetColor(255, run.mOutlineColor, mAlpha);
  }
  const int slot = pass == kOutlinePass ? 1 : 0;
  const TColor textColor = TextColor(run);
  if (run.mBold || font.GetForceBold()) {
    const float boldWidth = float(run.mSize) * mScale * 0.0125f * font.GetBoldScale();
    r->mStrokeWidth[slot] = boldWidth;
    r->SetColor(255 - slot, textColor, fillAlpha);
    // Bold thickens the glyph body, so the ring widens by as much to stay visible around it.
    if (pass == kOutlinePass) r->mStrokeWidth[0] = outlineWidth + boldWidth;
  }

  // The line's start, turned about the graphic's rotation origin.
  const float cs = mGraphic.mCos, sn = mGraphic.mSin;
  float x = float(mLine->mAnchorX) + mScale * mLine->mOffsetX;
  float y = mScale * (mY + float(baseline) * 0.25f);
  if (sn != 0) {
    const float ox = float(mGraphic.mOriginX), oy = float(mGraphic.mOriginY);
    const float rx = ox + cs * (x - ox) - sn * (y - oy);
    const float ry = oy + cs * (y - oy) + sn * (x - ox);
    x = rx;
    y = ry;
  }
  const float startX = float(int(mPositionX + x)), startY = float(int(mPositionY + y));
  const bool started = mTarget.texture ? r->Start(startX, startY, mTarget.texture)
                                       : r->Start(startX, startY, mTarget.pixels, mTarget.width, mTarget.height,
                                                  mTarget.pitch);
  if (!started) return;

  r->SetColor(1, textColor, fillAlpha);
  if (run.mItalic != mItalic) {
    const float d = run.mItalic ? font.GetDescent() : font.GetAscent();
    mItalic = run.mItalic;
    // RenderText allows for the same third of descent or ascent where the slant changes.
    const float move = d * run.mScale * mScale / 3;
    mPenX += cs * move;
    mPenY += sn * move;
  }

  const float underlineX = mPenX, underlineY = mPenY;
  float underline = 0;
  const str& text = mGraphic.mText;
  const float outline = run.mOutlineSize;
  const float trackMove = wide && outline > 0 ? mScale * outline * 4 : 0;
  for (int i = run.mStart; i <= run.mEnd; ++i) {
    uint32_t c = text[i];
    if (c == '\\') c = text[++i];
    const int glyph = font.GetShownGlyphIndex(c);
    if (glyph < 0) continue;
    r->mScaleX = run.mScale * mGlyphScale;
    r->mScaleY = r->mScaleX * font.GetGlyphScaleY(glyph);
    if (trackMove != 0) {
      mPenX += cs * trackMove;
      mPenY += sn * trackMove;
    }
    r->Draw(font.GetGlyphData(glyph), zvRoundHalfAway(mPenX), int(mPenY));
    const float step = trackMove + mScale * (2 * outline + run.mScale * font.GetGlyphAdvance(glyph));
    mPenX += cs * step;
    mPenY += sn * step;
    if (run.mScale > 0) {
      // The underline length counts font units, so outline widths in quarter pixels are divided by
      // the run's scale, which the underline's mScaleX multiplies back: 2 * 1 / 0.5 is 4 units,
      // and 4 * 0.5 is 2 again.
      underline += font.GetGlyphAdvance(glyph) + 2 * outline / run.mScale;
      if (wide) underline += 8 * outline / run.mScale;
    }
  }
  if (run.mTab) {
    // A tab puts the pen at a distance from the line's start, whatever was drawn before.
    mPenX = cs * float(run.mTab);
    mPenY = sn * float(run.mTab);
  }
  if (run.mCursor) {
    // Width scale 1 keeps the cursor 3 quarter pixels wide at every text size; only its height
    // follows the font.
    r->mScaleX = 1;
    r->mScaleY = run.mScale * mScale;
    DrawBox(r, 0, zvRoundHalfAway(font.GetDescent()), 3, zvRoundHalfAway(-font.GetAscent()), zvRoundHalfAway(mPenX),
            int(mPenY));
  }
  if (run.mUnderline) {
    // The box is one unit wide and gets stretched to the measured length. Its thickness, from 8 to
    // 11, does not follow the font size.
    r->mScaleX = run.mScale * mScale * underline;
    r->mScaleY = 1;
    r->mStrokeWidth[0] = r->mStrokeWidth[1] = 0;
    r->mItalic = false;
    DrawBox(r, 0, 8, 1, 11, zvRoundHalfAway(underlineX), int(underlineY));
  }
}

}  // namespace QL51
