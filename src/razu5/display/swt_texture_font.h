#pragma once
// One line of text rendered from a vector font file ("MVC4") into a texture
// of its own and drawn through one engine sprite. It reads the font itself
// and rasterises the glyph outlines in software: an even-odd scan fill at
// two-by-two samples per pixel (coverage 0, 63, 127, 191 or 255) and an
// optional outline stroked with a square pen. The whole line is drawn again
// whenever the text, the font height or an alignment changes, and when the
// platform refreshes textures. Every pixel write is kept inside the texture.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "razu5/display/swt_display_object_container.h"
#include "zv/color.h"
#include "zv/texture.h"

class swtRefreshListener;

class swtTextureFont : public swtDisplayObjectContainer {
 public:
  // Horizontally: 3 right, 5 centred, anything else left. Vertically: 1
  // bottom, 4 centred, anything else top.
  enum FONT_ALIGN : int32_t {
    ALIGN_NONE = 0,
    ALIGN_BOTTOM = 1,
    ALIGN_RIGHT = 3,
    ALIGN_MIDDLE = 4,
    ALIGN_CENTER = 5,
  };

  // Edges in font units, moved so that (0, 0) is the top-left corner of the
  // font's glyph cell.
  struct LINE {
    int32_t x0, y0, x1, y1;
    int32_t yMin, yMax;
  };
  struct CURVE {
    int32_t x0, y0, cx, cy, x1, y1;
    // The curve's y(t) = y solved as t = (a -+ sqrt(b + c y)) / c.
    float a, b, c;
    int32_t yMin, yMax;
  };

  // The texture and the display size are width x height pixels. An outline
  // width of 0 or less draws no outline.
  swtTextureFont(swtString fileName, int width, int height, QL51::TColor32 colour, float outlineWidth,
                 QL51::TColor32 outlineColour);
  ~swtTextureFont() override;

  void setText(swtString text);
  void setFontHeight(int height);
  void setHorizontalAlign(FONT_ALIGN align);
  void setVerticalAlign(FONT_ALIGN align);

  // Draws the line again; does nothing when called from within a redraw.
  void generate() override;
  void render() override;
  boost::shared_ptr<QL51::TSprite> getReference() override;

  // The width of the text in pixels: the advances summed, then rounded.
  int getTextWidth(swtString text);

  const swtString& getText() const { return mText; }
  boost::shared_ptr<QL51::TTexture> getTexture() const { return mTexture; }
  bool hasFontData() const { return !mFontData.empty(); }
  float getScale() const { return mScale; }

 private:
  // A window of the supersample grid: the part of one glyph cell that lies
  // inside the texture, in sample units.
  struct SampleWindow {
    std::vector<uint8_t> samples;
    int col0, col1;  // columns [col0, col1) of the cell's 2W
    int row0, row1;  // rows [row0, row1) of its 2H
    uint8_t& at(int col, int row) { return samples[size_t(row - row0) * size_t(col1 - col0) + size_t(col - col0)]; }
    bool holds(int col, int row) const { return col >= col0 && col < col1 && row >= row0 && row < row1; }
  };

  // The MVC4 file: a 12-byte header, then one 18-byte record per glyph.
  static constexpr uint32_t kHeaderSize = 12;
  static constexpr uint32_t kRecordSize = 18;

  // A glyph's edges, read from the font once.
  struct GlyphEdges {
    bool read = false;
    std::vector<LINE> lines;
    std::vector<CURVE> curves;
  };

  // The coverage one glyph leaves in the part of its cell that is drawn,
  // in pixels of the cell: of its fill over the pixels its set samples
  // reach, and of its outline (when there is one) over the whole part.
  struct GlyphCoverage {
    bool made = false;
    int fillLeft = 0, fillTop = 0, fillRight = 0, fillBottom = 0;
    std::vector<uint8_t> fill;  // row by row
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    std::vector<uint8_t> outline;  // row by row
  };

  bool readFont(const swtString& fileName);
  bool checkGlyphs(const swtString& fileName);
  // Whether the command stream at offset ends inside the file.
  bool commandsInFile(uint32_t offset) const;

  uint32_t readUInt(uint32_t offset) const;
  int16_t readShort(uint32_t offset) const;
  int getGlyphIndex(uint32_t codePoint) const;

  void drawText();
  int drawGlyph(QL51::TColor32* pixels, unsigned pitch, int x, int y, uint32_t codePoint);
  int drawGlyphFromIndex(QL51::TColor32* pixels, unsigned pitch, int x, int y, int index);
  // Samples the part [i0, i1) x [j0, j1) of the glyph's cell into `out`.
  void rasteriseGlyph(int index, int i0, int i1, int j0, int j1, GlyphCoverage& out);
  // Lets go of the coverage kept while the line was drawn.
  void forgetCoverage();
  // Writes a glyph's coverage into the texture with its cell at (x, y).
  void writeGlyph(QL51::TColor32* pixels, unsigned pitch, int x, int y, const GlyphCoverage& coverage) const;
  void readEdges(int index, std::vector<LINE>& lines, std::vector<CURVE>& curves) const;
  int roundedAdvance(int16_t advance) const;

  // Where the edge crosses the sample row at y (font units): false, or 0 to
  // 2 crossings for a curve, when it does not. A sample counts a crossing
  // that lies left of it.
  const GlyphEdges& edgesOf(int index);
  // Sets the samples of row `row` of the window whose count of crossings
  // left of them is odd; the crossings are sorted, k is samples per font
  // unit. Answers the columns [first, second) it set (empty when none).
  static std::pair<int, int> fillRow(SampleWindow& window, int row, const std::vector<float>& crossings, float k);
  // The sample rows [first, second) of [row0, row1) whose y = r / k lies in
  // [low, high].
  static std::pair<int, int> rowsWithin(float low, float high, float k, int row0, int row1);
  static bool lineCrossing(float y, const LINE& line, float* x);
  static int curveCrossings(float y, const CURVE& curve, float x[2]);
  static void drawLine(SampleWindow& window, float x0, float y0, float x1, float y1, float width);
  static void drawCurve(SampleWindow& window, float x0, float y0, float cx, float cy, float x1, float y1,
                        float width);

  swtString mText;
  FONT_ALIGN mVerticalAlign = ALIGN_NONE;
  FONT_ALIGN mHorizontalAlign = ALIGN_NONE;
  boost::shared_ptr<QL51::TTexture> mTexture;
  boost::shared_ptr<QL51::TSprite> mSprite;
  // The whole font file; empty without a usable font.
  std::vector<uint8_t> mFontData;
  int32_t mGlyphCount = 0;
  // Glyphs whose commands do not lie wholly in the file; drawn as nothing.
  std::vector<bool> mDamaged;
  // The first glyph record of each code point, in file order.
  std::unordered_map<uint32_t, int> mGlyphIndex;
  std::vector<GlyphEdges> mEdges;
  // What rasterising a glyph works in, kept for the next.
  SampleWindow mWindow;
  std::vector<float> mCrossings;
  std::vector<std::pair<int, int>> mEdgeRows;  // each edge's sample rows
  std::vector<size_t> mEdgeOrder;
  std::vector<size_t> mActiveEdges;
  // A glyph drawn whole (its cell inside the texture) leaves the same
  // coverage wherever its pen is: kept per glyph while one line is drawn,
  // within a bound, so that a letter met again is not sampled again.
  std::vector<GlyphCoverage> mCoverage;
  std::vector<int> mCoverageMade;
  GlyphCoverage mScratch;
  size_t mCoverageBytes = 0;
  int32_t mFontLeft = 0;
  int32_t mFontRight = 0;
  int32_t mFontTop = 0;
  int32_t mFontBottom = 0;
  int32_t mFontHeight = 16;
  QL51::TColor32 mColor;
  QL51::TColor32 mOutlineColor;
  // Pixels per font unit.
  float mScale = 1.0f;
  float mOutlineWidth = 0;
  swtRefreshListener* mRefreshListener = nullptr;
  bool mGenerating = false;
  // The size the texture really has, which bounds every write.
  int mTextureWidth = 0;
  int mTextureHeight = 0;
};
