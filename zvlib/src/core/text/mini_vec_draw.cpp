#include "zv/mini_vec_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/text_rounding.h"
#include "zv/effect.h"
#include "zv/mvec_font.h"
#include "zv/renderer.h"
#include "zv/texture.h"
#include "zv/window_manager.h"

namespace QL51 {

TZvMiniVecDraw* TZvMiniVecDraw::msInstance = nullptr;

namespace {

// Stroke caps: unit vectors (along the segment, across it), the first half
// around the segment's start, the second around its end.
struct CapPoint {
  float a, b;
};
const CapPoint gSM2[6] = {{0, 1}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {0, 1}};
const CapPoint gSM4[10] = {{0, 1},  {-0.7071068f, 0.7071068f},  {-1, 0}, {-0.7071068f, -0.7071068f},
                           {0, -1}, {0, -1}, {0.7071068f, -0.7071068f}, {1, 0},
                           {0.7071068f, 0.7071068f}, {0, 1}};
const CapPoint gSM6[14] = {{0, 1},          {-0.5f, 0.8660254f},  {-0.8660254f, 0.5f}, {-1, 0},
                           {-0.8660254f, -0.5f}, {-0.5f, -0.8660254f}, {0, -1},
                           {0, -1},         {0.5f, -0.8660254f},  {0.8660254f, -0.5f}, {1, 0},
                           {0.8660254f, 0.5f}, {0.5f, 0.8660254f},   {0, 1}};

int16_t Coord(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Edge positions far outside the coverage cells are held there, so that
// rounding them stays within an int; the cells cut them off anyway.
const float kFarX = 1e8f;

int FloorDiv4(int v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }
int FloorMod4(int v) { return v - 4 * FloorDiv4(v); }

// Length of a command stream up to and including its end; an unknown opcode
// ends it as well.
size_t StreamLength(const uint8_t* p) {
  static const uint8_t kSize[] = {0, 1, 2, 2, 5, 5, 9, 4, 1};
  size_t n = 0;
  while (p[n] >= 1 && p[n] <= 7) n += kSize[p[n]];
  return n + 1;
}

// A hash of the command bytes, eight at a time.
uint64_t Digest(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool TZvMiniVecDraw::CacheKey::operator==(const CacheKey& o) const {
  return commands == o.commands && digest == o.digest && length == o.length && subX == o.subX &&
         subY == o.subY && SameBits(scaleX, o.scaleX) && SameBits(scaleY, o.scaleY) &&
         SameBits(stroke0, o.stroke0) && SameBits(stroke1, o.stroke1) && italic == o.italic &&
         SameBits(cos, o.cos) && SameBits(sin, o.sin);
}

TZvMiniVecDraw* TZvMiniVecDraw::GetInstance() {
  if (!msInstance) msInstance = new TZvMiniVecDraw();
  return msInstance;
}

void TZvMiniVecDraw::DestroyInstance() {
  delete msInstance;
  msInstance = nullptr;
}

bool TZvMiniVecDraw::Exists() { return msInstance != nullptr; }

TZvMiniVecDraw::TZvMiniVecDraw() : mBuckets(kBuckets, -1) {
  mEdges.reserve(512);
  mRows.assign(4096, -1);
  std::memset(mCells, 0, sizeof mCells);
  for (auto& layer : mPalette)
    for (auto& c : layer) c = TColor32();
  for (int i = 0; i < 256; ++i) mLayerOf[i] = 2;
  mLayerOf[255] = 0;
  mLayerOf[254] = 1;
  mLayerOf[1] = 3;
  mLayer = mLayerOf[0];
  Calibrate();
}

TZvMiniVecDraw::~TZvMiniVecDraw() { Stop(); }

void TZvMiniVecDraw::Calibrate() {
  mCalibrated = true;
  mStartOffset = mEndOffset = mRowOffset = 0.5f;
}

void TZvMiniVecDraw::SetOrigin(float x, float y) {
  mOriginX = int(x);
  mOriginY = int(y);
  mSubX = int(x * 4) % 4;
  mSubY = int(y * 4) % 4;
}

bool TZvMiniVecDraw::Start(float x, float y, TColor32* pixels, int width, int height, int pitch) {
  SetOrigin(x, y);
  if (!pixels && TRenderer::Exists()) {
    const boost::shared_ptr<TEffect> effect = TRenderer::GetInstance()->GetDefault2dEffect();
    if (TBasicEffect* basic = effect ? effect->GetCast<TBasicEffect>() : nullptr)
      basic->SetTexture(boost::shared_ptr<TTexture>());
  }
  if (pixels != mPixels || mTarget) {
    Stop();
    mPixels = pixels;
    mWidth = width;
    mHeight = height;
    mPitch = pitch;
    if (mPixels && mClearOnLock)
      for (int row = 0; row < mHeight; ++row) std::fill_n(mPixels + size_t(row) * mPitch, mWidth, TColor32());
  }
  return true;
}

bool TZvMiniVecDraw::Start(float x, float y, boost::shared_ptr<TTexture> target) {
  if (!target) return Start(x, y, nullptr, 0, 0, 0);
  SetOrigin(x, y);
  if (target != mTarget) {
    Stop();
    mTarget = target;
    GetPixelAccess(mTarget, mClearOnLock ? TTexture::kLockWriteOnly : TTexture::kLockReadWrite);
  }
  return true;
}

bool TZvMiniVecDraw::GetPixelAccess(const boost::shared_ptr<TTexture>& target, int mode) {
  mWidth = int(target->GetWidth());
  mHeight = int(target->GetHeight());
  unsigned pitch = 0;
  if (!target->Lock(&mPixels, &pitch, TTexture::ELockModes(mode))) {
    mPixels = nullptr;
    return false;
  }
  mPitch = int(pitch);
  // A write-only lock hands over undefined contents: they start transparent.
  if (mode == TTexture::kLockWriteOnly)
    for (int row = 0; row < mHeight; ++row) std::fill_n(mPixels + size_t(row) * mPitch, mWidth, TColor32());
  return true;
}

void TZvMiniVecDraw::ReleasePixelAccess(const boost::shared_ptr<TTexture>& target) {
  if (!mPixels) return;
  mPixels = nullptr;
  target->Unlock();
}

void TZvMiniVecDraw::SetColor(int index, const TColor& color, float alpha) {
  const int a = int(color.a * 255.0f * alpha);
  const TColor32 c(color);
  TColor32* palette = mPalette[mLayerOf[index & 0xFF]];
  for (int k = 0; k < 32; ++k) {
    const int w = k <= 15 ? (k + 1) * 16 : 255;
    palette[k] = TColor32(c.Red(), c.Green(), c.Blue(), uint8_t(std::clamp((a * w) / 256, 0, 255)));
  }
}

void TZvMiniVecDraw::Draw(const uint8_t* commands, int penX, int penY) {
  if (!commands) return;
  const int y = penY + mSubY;
  const int sub = FloorMod4(penX + mSubX);
  mGlyphX = FloorDiv4(penX + mSubX);

  const size_t length = StreamLength(commands);
  CacheKey key{commands, Digest(commands, length), uint32_t(length), uint8_t(sub), uint8_t(FloorMod4(y)),
               mScaleX, mScaleY, mStrokeWidth[0], mStrokeWidth[1], uint8_t(mItalic), mCos, mSin};
  // The stream's location picks the bucket, mixed with the phase and scale
  // so that one glyph drawn in many states does not grow one long chain.
  uint32_t scaleBits;
  std::memcpy(&scaleBits, &mScaleX, sizeof scaleBits);
  const size_t bucket = (reinterpret_cast<uintptr_t>(commands) + key.subX * 7 + key.subY * 13 +
                         size_t(scaleBits) * 31) % kBuckets;
  for (int e = mBuckets[bucket]; e >= 0; e = mEntries[e].next) {
    if (mEntries[e].key == key) {
      ++mReplayCount;
      DrawFromCache(mEntries[e].firstSpan, y);
      return;
    }
  }
  mEntries.push_back(CacheEntry{key, mSpans.size(), mBuckets[bucket]});
  mBuckets[bucket] = int(mEntries.size()) - 1;
  mCaching = true;
  mGlyphOriginY = FloorDiv4(y);
  ++mScanCount;

  // The row table covers 512 rows per unit of vertical scale on each side,
  // up to a limit far beyond any texture: parts of a glyph past the table
  // are cut off where its segments are stored.
  const double wanted = std::floor(double(mScaleY) + 1) * 1024;
  const size_t rows = wanted >= double(kMaxRows) ? kMaxRows : wanted > 0 ? size_t(wanted) : 0;
  if (mRows.size() < rows) {
    size_t n = mRows.size();
    while (n < rows) n *= 2;
    mRows.assign(n, -1);
  }
  ReadCommands(commands, length);
  ScanConvert(sub, y);
  mCaching = false;
  mSpans.push_back(Span{0, 0, 0, 255, 0});
}

void TZvMiniVecDraw::ReadCommands(const uint8_t* p, size_t length) {
  mEdges.clear();
  mRowLow = 99999;
  mRowHigh = -99999;
  mOriginRow = int(mRows.size()) / 2;
  uint8_t fill[2] = {0, 0};
  int shape = 2;
  int colorCount = 0;
  int colorBase = 0;
  float penX = 0, penY = 0;
  const uint8_t* end = p + length;
  while (p < end) {
    const uint8_t op = *p;
    if (op == TMvecFont::kNewShape) {
      colorBase = colorCount;
      if (shape < kMaxShapes - 1) ++shape;
      fill[0] = fill[1] = 0;
      p += 1;
    } else if (op == TMvecFont::kFillStyle0 || op == TMvecFont::kFillStyle1) {
      fill[op - TMvecFont::kFillStyle0] = uint8_t(p[1] == 0 ? 0 : std::min(255, p[1] + colorBase));
      p += 2;
    } else if (op == TMvecFont::kMoveTo) {
      penX = Coord(p + 1) * TMvecFont::kUnit;
      penY = Coord(p + 3) * TMvecFont::kUnit;
      p += 5;
    } else if (op == TMvecFont::kLineTo) {
      const float x = Coord(p + 1) * TMvecFont::kUnit, y = Coord(p + 3) * TMvecFont::kUnit;
      Segment(penX, penY, x, y, fill[0] ? fill[0] : fill[1], uint8_t(shape));
      penX = x;
      penY = y;
      p += 5;
    } else if (op == TMvecFont::kCurveTo) {
      const float cx = Coord(p + 1) * TMvecFont::kUnit, cy = Coord(p + 3) * TMvecFont::kUnit;
      const float x = Coord(p + 5) * TMvecFont::kUnit, y = Coord(p + 7) * TMvecFont::kUnit;
      float fromX = penX, fromY = penY;
      for (int i = 1; i <= 3; ++i) {
        const float t = i / 3.0f;
        const float toX = penX + 2 * t * (cx - penX) + t * t * (x - 2 * cx + penX);
        const float toY = penY + 2 * t * (cy - penY) + t * t * (y - 2 * cy + penY);
        Segment(fromX, fromY, toX, toY, fill[0] ? fill[0] : fill[1], uint8_t(shape));
        fromX = toX;
        fromY = toY;
      }
      penX = x;
      penY = y;
      p += 9;
    } else if (op == TMvecFont::kColor) {
      ++colorCount;  // glyph colours share the fill layer's palette
      p += 4;
    } else {
      break;  // the end, or an opcode without meaning
    }
  }
}

void TZvMiniVecDraw::Segment(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape) {
  SetEdge(x0, y0, x1, y1, color, shape);
  if (mStrokeWidth[0] != 0) {
    SetEdgeOutline(x0, y0, x1, y1, 0);
    if (mStrokeWidth[1] != 0) SetEdgeOutline(x0, y0, x1, y1, 1);
  }
}

int TZvMiniVecDraw::RowOf(float v) { return v >= 0 ? int(v) : int(v - 1); }

void TZvMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape) {
  if (mItalic) {
    x0 -= y0 / 3;
    x1 -= y1 / 3;
  }
  x0 *= mScaleX;
  x1 *= mScaleX;
  y0 *= mScaleY;
  y1 *= mScaleY;
  if (mSin != 0) {
    const float rx0 = mCos * x0 - mSin * y0, ry0 = mCos * y0 + mSin * x0;
    const float rx1 = mCos * x1 - mSin * y1, ry1 = mCos * y1 + mSin * x1;
    x0 = rx0, y0 = ry0, x1 = rx1, y1 = ry1;
  }
  // Rows sample at their lower boundary; half a row down puts each sample
  // at the centre of the sub-scanline it stands for.
  y0 += 0.5f;
  y1 += 0.5f;
  uint8_t direction = 0;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    direction = 1;
  }
  if (!(y0 == y0) || !(y1 == y1) || !(x0 == x0) || !(x1 == x1)) return;  // NaN from degenerate scales
  // Keep the segment within the row table: parts beyond it are cut off.
  const float top = float(-mOriginRow + 1);
  const float bottom = float(int(mRows.size()) - mOriginRow - 2);
  if (y1 < top || y0 > bottom) return;
  if (y0 < top) {
    x0 += (x1 - x0) * (top - y0) / (y1 - y0);
    y0 = top;
  }
  if (y1 > bottom) {
    x1 = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0);
    y1 = bottom;
  }
  const int r0 = RowOf(y0), r1 = RowOf(y1);
  if (r0 == r1) return;
  const int row = r0 + mOriginRow;
  mEdges.push_back(Edge{x0, y0, x1, y1, mRows[row], 0, 0, shape < 2 ? direction : color, shape});
  mRows[row] = int(mEdges.size()) - 1;
  mRowLow = std::min(mRowLow, r0 + mOriginRow);
  mRowHigh = std::max(mRowHigh, r1 + mOriginRow);
}

void TZvMiniVecDraw::SetEdgeOutline(float x0, float y0, float x1, float y1, int slot) {
  const float w = mStrokeWidth[slot];
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0 || mScaleX == 0 || mScaleY == 0) return;
  const float ux = dx / len * 4 * w / mScaleX, uy = dy / len * 4 * w / mScaleY;
  const float vx = uy, vy = -ux;
  const CapPoint* table = gSM2;
  int count = 6;
  if (w > 4) {
    table = gSM6;
    count = 14;
  } else if (w > 2) {
    table = gSM4;
    count = 10;
  }
  float px[14], py[14];
  for (int i = 0; i < count; ++i) {
    const float bx = i < count / 2 ? x0 : x1, by = i < count / 2 ? y0 : y1;
    px[i] = bx + table[i].a * ux + table[i].b * vx;
    py[i] = by + table[i].a * uy + table[i].b * vy;
  }
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    SetEdge(px[i], py[i], px[j], py[j], 0, uint8_t(slot));
  }
}

void TZvMiniVecDraw::ScanConvert(int sub, int y) {
  std::vector<int>& active = mActive;
  active.clear();
  int shapeColor[kMaxShapes];
  int strokeCount[2];
  int maxShape = 1;
  for (const Edge& e : mEdges) maxShape = std::max(maxShape, int(e.shape));

  for (int row = mRowLow; row <= mRowHigh; ++row) {
    const float fy = float(row - mOriginRow);
    // An edge counts in row fy when y0 < fy <= y1: the sample stands for the
    // sub-scanline just above it, so a shape from 0 to 4 fills exactly the
    // four sub-scanlines of one pixel row.
    const int subLine = y + int(fy) - 1;
    mPixelRow = mOriginY + FloorDiv4(subLine);

    // Drop finished edges, advance the others.
    size_t kept = 0;
    for (int ei : active) {
      Edge& e = mEdges[ei];
      if (e.y1 < fy) continue;
      e.x += e.step;
      active[kept++] = ei;
    }
    active.resize(kept);
    // Keep the active edges ordered by x; they move little between rows.
    for (size_t i = 1; i < active.size(); ++i) {
      const int ei = active[i];
      const float x = mEdges[ei].x;
      size_t j = i;
      for (; j > 0 && mEdges[active[j - 1]].x > x; --j) active[j] = active[j - 1];
      active[j] = ei;
    }
    // Edges beginning in this row join in order.
    for (int ei = mRows[row]; ei >= 0;) {
      Edge& e = mEdges[ei];
      const int next = e.nextInRow;
      e.step = (e.x1 - e.x0) / (e.y1 - e.y0);
      e.x = sub + e.x0 + e.step * (fy - e.y0);
      size_t j = 0;
      while (j < active.size() && mEdges[active[j]].x < e.x) ++j;
      active.insert(active.begin() + j, ei);
      ei = next;
    }
    mRows[row] = -1;

    // Walk the edges and emit the spans of this sub-scanline.
    std::fill(shapeColor, shapeColor + maxShape + 1, 0);
    strokeCount[0] = strokeCount[1] = 0;
    int spanStart = 0;
    int previousX = 0;
    bool pending = false;
    int topShape = -1;  // highest shape whose colour is not 0
    for (int ei : active) {
      const Edge& e = mEdges[ei];
      if (e.y0 >= fy) continue;
      const int top = topShape >= 0 ? shapeColor[topShape] : 0;
      const int x = zvRoundHalfAway(std::clamp(e.x, -kFarX, kFarX));
      if (top == 0) {
        if (pending && previousX > spanStart) HLineBatch(spanStart, previousX);
        spanStart = x;
        pending = false;
      } else if (top != mColorIndex || !pending) {
        if (pending && previousX > spanStart) HLineBatch(spanStart, previousX);
        mColorIndex = top;
        mLayer = mLayerOf[top];
        spanStart = previousX;
        pending = true;
      }
      const int shape = e.shape;
      if (shape < 2) {
        strokeCount[shape] += e.color ? 1 : -1;
        shapeColor[shape] = strokeCount[shape] != 0 ? 255 - shape : 0;
      } else {
        shapeColor[shape] = shapeColor[shape] != e.color ? e.color : 0;
      }
      if (shapeColor[shape] != 0) {
        topShape = std::max(topShape, shape);
      } else if (shape == topShape) {
        while (topShape >= 0 && shapeColor[topShape] == 0) --topShape;
      }
      previousX = x;
    }
    if (pending && previousX > spanStart) HLineBatch(spanStart, previousX);

    if (FloorMod4(subLine) == 3) HLineBatchFlush();
  }
  HLineBatchFlush();
}

// Adds the span [x1, x2) of one sub-scanline, in quarter pixels from the
// glyph's pixel, as cell differences: 4 - x1 mod 4 in the first cell, the
// rest of the pixel in the next, and the mirror at the end, so that a span
// costs four updates whatever its length and covers exactly its width.
void TZvMiniVecDraw::HLineBatch(int x1, int x2) {
  int c1 = FloorDiv4(x1 + 6400);
  int c2 = FloorDiv4(x2 + 6400);
  if (c2 < 0 || c1 >= kCells) return;
  c1 = std::max(c1, 0);
  c2 = std::min(c2, kCells - 1);
  int8_t* cells = mCells[mLayer];
  const int m1 = FloorMod4(x1), m2 = FloorMod4(x2 + 6400);
  cells[c1] = int8_t(cells[c1] + 4 - m1);
  cells[c1 + 1] = int8_t(cells[c1 + 1] + m1);
  cells[c2] = int8_t(cells[c2] + m2 - 4);
  cells[c2 + 1] = int8_t(cells[c2 + 1] - m2);
  mCellLow = std::min(mCellLow, c1);
  mCellHigh = std::max(mCellHigh, c2 + 1);
  mDirty[mLayer] = true;
}

void TZvMiniVecDraw::HLineBatchFlush() {
  for (int layer = 0; layer < 4; ++layer) {
    if (!mDirty[layer]) continue;
    mDirty[layer] = false;
    int8_t* cells = mCells[layer];
    int sum = 0;
    int runStart = mCellLow;
    for (int i = mCellLow; i <= std::min(mCellHigh, kCells); ++i) {
      const int next = sum + cells[i];
      cells[i] = 0;
      if (next != sum) {
        if (sum >= 1) {
          const int coverage = std::min(sum, 32) - 1;
          EmitSpan(runStart - kCellOrigin + mGlyphX, i - kCellOrigin + mGlyphX, mPixelRow,
                   mPalette[layer][coverage]);
          if (mCaching)
            mSpans.push_back(Span{int16_t(runStart - kCellOrigin), int16_t(i - kCellOrigin),
                                  int16_t(mPixelRow - mOriginY - mGlyphOriginY), uint8_t(coverage),
                                  uint8_t(layer)});
        }
        sum = next;
        runStart = i;
      }
    }
  }
  mCellLow = kCells - 1;
  mCellHigh = 0;
}

void TZvMiniVecDraw::DrawFromCache(size_t first, int y) {
  const int rowBase = mOriginY + FloorDiv4(y);
  for (size_t i = first; i < mSpans.size() && mSpans[i].coverage != 255; ++i) {
    const Span& s = mSpans[i];
    EmitSpan(s.start + mGlyphX, s.end + mGlyphX, s.y + rowBase, mPalette[s.layer][s.coverage]);
  }
}

void TZvMiniVecDraw::EmitSpan(int start, int end, int row, const TColor32& color) {
  TPreScaledTransformedLitVert* v = &mVertices[mVertexCount];
  v[0] = TPreScaledTransformedLitVert{TVec3(float(start + mOriginX) + mStartOffset, float(row) + mRowOffset, 0.1f),
                                      0.5f, color, TVec2(0, 0)};
  v[1] = TPreScaledTransformedLitVert{TVec3(float(end + mOriginX) + mEndOffset, float(row) + mRowOffset, 0.1f),
                                      0.5f, color, TVec2(0, 0)};
  mVertexCount += 2;
  if (mVertexCount >= kVertexCapacity) Flush();
}

void TZvMiniVecDraw::Flush() {
  if (mVertexCount == 0) return;
  if (mPixels) {
    FlushToPixelBuffer();
  } else if (!mTarget && TRenderer::Exists()) {
    // A texture that could not be locked has no pixels: its spans are dropped.
    TVertexSet set(mVertices, unsigned(mVertexCount));
    TRenderer::GetInstance()->DrawVertices(TRenderer::kLines, set);
  }
  mVertexCount = 0;
}

void TZvMiniVecDraw::Stop() {
  Flush();
  if (mTarget) {
    ReleasePixelAccess(mTarget);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    mTarget.reset();
  }
  mPixels = nullptr;
  mWidth = mHeight = mPitch = 0;
}

void TZvMiniVecDraw::FlushToPixelBuffer() {
  for (int i = 0; i + 1 < mVertexCount; i += 2) {
    const TPreScaledTransformedLitVert& a = mVertices[i];
    const TPreScaledTransformedLitVert& b = mVertices[i + 1];
    const int row = int(a.mPos.y - mRowOffset);
    if (row < 0 || row >= mHeight) continue;
    int x0 = int(a.mPos.x - mStartOffset);
    if (x0 >= mWidth) continue;
    x0 = std::max(x0, 0);
    const int x1 = std::min(int(b.mPos.x - mEndOffset), mWidth);
    const TColor32 c = a.mColor;
    const int sa = c.Alpha();
    uint8_t* p = reinterpret_cast<uint8_t*>(mPixels + size_t(row) * mPitch);
    if (mAlphaBlend) {
      if (sa == 0) continue;
      for (int x = x0; x < x1; ++x) {
        uint8_t* px = p + 4 * x;  // blue, green, red, alpha
        const int d = px[3];
        const int sum = sa + d;
        px[0] = uint8_t((sa * c.Blue() + d * px[0]) / sum);
        px[1] = uint8_t((sa * c.Green() + d * px[1]) / sum);
        px[2] = uint8_t((sa * c.Red() + d * px[2]) / sum);
        px[3] = uint8_t(std::min(sum, 255));
      }
    } else if (mCopyPixels) {
      std::fill(mPixels + size_t(row) * mPitch + x0, mPixels + size_t(row) * mPitch + std::max(x0, x1), c);
    } else {
      for (int x = x0; x < x1; ++x) {
        uint8_t* px = p + 4 * x;
        px[0] = uint8_t((sa * c.Blue() + (255 - sa) * px[0]) / 255);
        px[1] = uint8_t((sa * c.Green() + (255 - sa) * px[1]) / 255);
        px[2] = uint8_t((sa * c.Red() + (255 - sa) * px[2]) / 255);
      }
    }
  }
}

}  // namespace QL51
