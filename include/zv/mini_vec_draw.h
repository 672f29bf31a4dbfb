// The glyph rasteriser: turns one glyph's command stream (a vector font's
// moves, lines and quadratic curves) into anti-aliased horizontal spans, with
// 4 sub-scanlines per pixel and quarter-pixel horizontal precision. Glyphs
// may be stroked (outlines, bold), sheared (italic), scaled and rotated.
// Coverage is gathered per pixel row in four colour layers and each run of
// equal coverage becomes one span: a coloured line on the current render
// target, or pixels written into a locked texture or memory the caller holds.
// A span cache replays a glyph drawn again in the same circumstances.
// One process-wide instance; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/vertex_set.h"

namespace QL51 {

class TTexture;

class TZvMiniVecDraw {
 public:
  static TZvMiniVecDraw* GetInstance();
  static void DestroyInstance();
  static bool Exists();

  ~TZvMiniVecDraw();
  TZvMiniVecDraw(const TZvMiniVecDraw&) = delete;
  TZvMiniVecDraw& operator=(const TZvMiniVecDraw&) = delete;

  // Vertex offsets at pixel centres.
  void Calibrate();

  // Begins drawing at (x, y) pixels into 32-bit pixels (bytes blue, green,
  // red, alpha) that the caller holds until Stop; the pitch is in pixels.
  // A different target stops the current one first. With null pixels the
  // spans go to the current render target as one line list per 256
  // vertices, untextured through the renderer's default 2D effect (dropped
  // when no renderer exists). Always true.
  bool Start(float x, float y, TColor32* pixels, int width, int height, int pitch);
  // Begins drawing at (x, y) pixels into the texture, which stays locked
  // until Stop or a Start with another target (cleared to transparent on
  // lock when mClearOnLock is set). A texture that cannot be locked takes
  // no pixels: its spans are dropped. A null texture is the render target.
  // Always true.
  bool Start(float x, float y, boost::shared_ptr<TTexture> target);
  // Palette of the colour index's layer: 32 coverage steps of the colour,
  // its alpha multiplied by the factor.
  void SetColor(int index, const TColor& color, float alpha);
  // Rasterises one glyph with the pen at (penX, penY) quarter pixels from
  // the start position.
  void Draw(const uint8_t* commands, int penX, int penY);
  // Writes the pending spans.
  void Flush();
  // Flushes and lets go of the target; a texture is unlocked and the
  // screen marked for redrawing.
  void Stop();

  // Set by callers before drawing.
  float mScaleX = 1;  // font units to quarter pixels
  float mScaleY = 1;
  float mCos = 1;
  float mSin = 0;
  float mStrokeWidth[2] = {0, 0};  // pixels on each side of the outline
  bool mItalic = false;
  bool mCopyPixels = false;
  bool mAlphaBlend = false;
  bool mClearOnLock = false;

  // Counters for tests and measurements: glyphs scan-converted and glyphs
  // replayed from the span cache since the instance was made.
  unsigned GetScanCount() const { return mScanCount; }
  unsigned GetReplayCount() const { return mReplayCount; }

  static constexpr int kCells = 3200;      // coverage cells per layer
  static constexpr int kCellOrigin = 1600; // cell of the glyph's own pixel
  static constexpr int kBuckets = 2039;
  static constexpr int kVertexCapacity = 256;
  static constexpr int kMaxShapes = 256;
  // The row table's largest size (sub-scanlines), a power of two.
  static constexpr size_t kMaxRows = size_t(1) << 20;

 private:
  TZvMiniVecDraw();

  struct Edge {
    float x0, y0, x1, y1;
    int nextInRow;
    uint8_t color;  // fill colour index, or the direction of a stroke edge
    uint8_t shape;
  };
  // An edge crossing the current row, copied out of the pool where it
  // begins, so that the row's walk reads one small record per edge.
  struct ActiveEdge {
    float x;
    float step;
    float y0, y1;
    uint8_t color;
    uint8_t shape;
  };
  struct Span {
    int16_t start, end, y;
    uint8_t coverage;  // 0 to 31; 255 closes a glyph's record
    uint8_t layer;
  };
  // A span bound for a pixel target: the pixels it covers, worked out as
  // the line vertices of the render-target path would give them.
  struct PixelSpan {
    int row, x0, x1;
    TColor32 color;
  };
  struct CacheKey {
    const uint8_t* commands;
    uint64_t digest;  // the command bytes, so that a reused buffer cannot hit
    uint32_t length;
    uint8_t subX, subY;
    float scaleX, scaleY, stroke0, stroke1;
    uint8_t italic;
    float cos, sin;
    // The same stream pointer drawn in the same state: a hit when the
    // stream's bytes are the same too.
    bool SameDrawing(const CacheKey& o) const;
  };
  struct CacheEntry {
    CacheKey key;
    size_t firstSpan;
    int next;
  };

  // Turns the commands into edges; answers the stream's length up to and
  // including its end.
  size_t ReadCommands(const uint8_t* commands);
  inline void SetEdge(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape);
  void SetEdgeOutline(float x0, float y0, float x1, float y1, int slot);
  inline void Segment(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape);
  void ScanConvert(int sub, int y);
  void ScanConvertOneFill(int sub, int y, int fillColor);
  // A row's spans being added into the cells: the layer, the touched cells
  // and the dirty layers (bit per layer).
  struct Batch {
    int layer;
    int8_t* cells;
    int low, high;
    unsigned dirty;  // a bit per layer that may hold spans
  };
  inline void HLineBatch(Batch& batch, int x1, int x2);
  inline void Touch(Batch& batch, int x1, int x2);
  inline void SetLayer(Batch& batch, int layer);
  inline void Keep(const Batch& batch);
  inline size_t NextRow(ActiveEdge* active, size_t count, int row, float fy, int sub);
  void HLineBatchFlush();
  bool FlushOneLayer(int layer, int first, int last);
  inline void FlushFill(int layer, int low, int high);
  void DrawFromCache(size_t first, int y);
  inline void EmitSpan(int start, int end, int row, const TColor32& color);
  void FlushToPixelBuffer();
  void SetOrigin(float x, float y);
  bool GetPixelAccess(const boost::shared_ptr<TTexture>& target, int mode);
  void ReleasePixelAccess(const boost::shared_ptr<TTexture>& target);

  static inline int RowOf(float v);

  int mRowLow = 99999;
  int mRowHigh = -99999;
  int mOriginRow = 0;
  // The first and last rows a segment may reach, relative to the origin row.
  float mTableTop = 0;
  float mTableBottom = 0;
  bool mCheckEdges = true;  // whether the glyph's edges may be NaN or reach past the row table
  bool EdgesNeedChecks() const;

  TPreScaledTransformedLitVert mVertices[kVertexCapacity];
  int mVertexCount = 0;
  int mColorIndex = 0;

  std::vector<Edge> mEdges;
  std::vector<int> mRows;  // first edge beginning in each sub-scanline row, -1 none
  std::vector<ActiveEdge> mActive;  // edges crossing the current row, ordered by x
  // One-fill glyphs: the rounded x of the edges counted in each row, the
  // rows one after the other (kRowSlots each, or as many as each holds when
  // a row holds more), with each row's first slot and its fill.
  static constexpr int kRowSlots = 8;
  std::vector<int> mRowX;
  std::vector<int> mRowStart;
  std::vector<int> mRowFill;
  // The runs of equal coverage of one pixel row, its layers one after the
  // other, while it is emitted.
  struct Run {
    int16_t start, end;
    uint8_t coverage, layer;
  };
  Run mRuns[4 * (kCells + 1)];
  // Spans waiting for a pixel target (the vertices wait for a render target).
  static constexpr int kPixelSpanCapacity = 1024;
  PixelSpan mPixelSpans[kPixelSpanCapacity];
  int mPixelSpanCount = 0;

  int mOriginX = 0;
  int mOriginY = 0;
  int mSubX = 0;
  int mSubY = 0;
  int mGlyphX = 0;  // pixel x offset of the glyph being drawn

  // One spare cell behind the last: a span ending in the last cell writes
  // its closing difference there.
  int8_t mCells[4][kCells + 1];
  int mCellLow = kCells - 1;
  int mCellHigh = 0;
  int mPixelRow = 0;
  TColor32 mPalette[4][32];
  uint8_t mLayerOf[256];
  int mLayer = 0;
  bool mDirty[4] = {false, false, false, false};

  std::vector<int> mBuckets;
  std::vector<CacheEntry> mEntries;
  // The span cache's records in blocks of kSpanBlock, so that it grows
  // without moving what it holds; mSpanCount records in use.
  static constexpr size_t kSpanBlock = 8192;
  std::vector<std::unique_ptr<Span[]>> mSpanBlocks;
  size_t mSpanCount = 0;
  inline void RecordSpan(const Span& span);
  const Span& SpanAt(size_t i) const { return mSpanBlocks[i / kSpanBlock][i % kSpanBlock]; }
  bool mCaching = false;
  int mGlyphOriginY = 0;  // y ÷ 4 of the glyph being recorded

  bool mCalibrated = false;
  float mStartOffset = 0.25f;
  float mEndOffset = 0.25f;
  float mRowOffset = 0.25f;

  boost::shared_ptr<TTexture> mTarget;  // locked texture, or null
  TColor32* mPixels = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mPitch = 0;

  unsigned mScanCount = 0;
  unsigned mReplayCount = 0;

  static TZvMiniVecDraw* msInstance;
};

}  // namespace QL51
