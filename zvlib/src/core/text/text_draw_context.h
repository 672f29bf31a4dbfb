// Drawing a laid-out text graphic through the glyph rasteriser: line by line
// and run by run, each run in two passes (the outline ring, then the glyphs
// with bold, underline and cursor). The target is memory the caller holds;
// a texture target locks its pixels and hands them here.
#pragma once

#include <cstdint>
#include <vector>

#include "zv/color.h"
#include "zv/text_graphic.h"
#include "zv/vector_math.h"

namespace QL51 {

class TZvMiniVecDraw;

// Pixels drawn into (bytes blue, green, red, alpha; pitch in pixels).
struct TTextPixelTarget {
  TColor32* pixels;
  int width;
  int height;
  int pitch;
};

class TTextGraphic_DrawContext {
 public:
  enum PASS { kOutlinePass = 0, kFillPass = 1 };

  // Draws the whole graphic with its top left at the position.
  static void Draw(const TTextGraphic& graphic, const TVec2& position, unsigned clipHeight, float scale,
                   float alpha, const TTextPixelTarget& target);

  void DrawLine(const TTextLine& line);
  void DrawRun(const TTextRun& run, PASS pass);

 private:
  TTextGraphic_DrawContext(const TTextGraphic& graphic, unsigned clipHeight, float alpha, float scale,
                           const TTextPixelTarget& target);
  TColor TextColor(const TTextRun& run) const;

  const TTextGraphic& mGraphic;
  unsigned mClipHeight;
  float mAlpha;
  float mScale;
  TTextPixelTarget mTarget;
  float mY = 0;
  float mGlyphScale;
  bool mItalic = false;
  float mPenY = 0;
  float mPenX = 0;
  float mPositionX = 0;
  float mPositionY = 0;
  TZvMiniVecDraw* mRasteriser;
  const TTextLine* mLine = nullptr;
};

// Appends one command: the opcode, then x and y in 1/128 units.
void InsertItem(std::vector<uint8_t>& buffer, uint8_t opcode, int x, int y);
// Draws a filled axis-parallel box (font units) with colour 1 at the pen.
void DrawBox(TZvMiniVecDraw* rasteriser, int x1, int y1, int x2, int y2, int penX, int penY);

}  // namespace QL51
