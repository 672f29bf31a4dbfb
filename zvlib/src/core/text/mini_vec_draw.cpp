#include "zv/mini_vec_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

static_assert((-5 >> 2) == -2, "a right shift of a negative number rounds down");
inline int FloorDiv4(int v) { return v >> 2; }
inline int FloorMod4(int v) { return v & 3; }

// The largest whole number not above v, for v well inside the int range.
inline int WholeBelow(float v) {
  const int i = int(v);
  return float(i) > v ? i - 1 : i;
}

// zvRoundHalfAway without a branch on the sign: v - 0.5 is exactly the
// negation of -v + 0.5, and a conversion cuts towards zero, so both give
// the same whole number.
inline int RoundHalfAway(float v) { return int(v + std::copysign(0.5f, v)); }

// Within this bound a whole number survives the float steps of a span's
// line vertices (plus an offset of a quarter or a half, then minus it)
// unchanged.
constexpr int kExactInFloat = 1 << 21;

// Length of a command stream up to and including its end; an unknown opcode
// ends it as well.
size_t StreamLength(const uint8_t* p) {
  // Sizes of opcodes 0 to 7, four bits each: a shift rather than a second
  // load on the chain from one command to the next.
  const uint32_t kSizes = 0x49552210u;
  size_t n = 0;
  for (unsigned op = p[0]; op - 1u < 7u; op = p[n]) n += kSizes >> (4 * op) & 15u;
  return n + 1;
}

// A hash of the command bytes, 32 at a time in four independent lanes so
// that the multiplications overlap.
uint64_t Digest(const uint8_t* p, size_t n) {
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  uint64_t lane[4] = {1469598103934665603ull ^ n, k, k << 1, k << 2};
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int j = 0; j < 4; ++j) {
      uint64_t word;
      std::memcpy(&word, p + i + 8 * j, 8);
      lane[j] = (lane[j] ^ word) * k;
      lane[j] ^= lane[j] >> 29;
    }
  }
  uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * k;
    h ^= h >> 29;
  }
  if (i < n && n >= 8) {
    // The last few bytes as one word, overlapping the word before them,
    // rather than a multiplication for each.
    uint64_t word;
    std::memcpy(&word, p + n - 8, 8);
    h = (h ^ word) * k;
    return h ^ h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Adds a span of one sub-scanline, from quarter m1 of cell c1 to quarter m2
// of cell c2, as cell differences: 4 - m1 in the first cell, the rest of
// the pixel in the next, and the mirror at the end, so that a span costs
// four updates whatever its length and covers exactly its width.
inline void AddCells(int8_t* cells, int c1, int m1, int c2, int m2) {
  cells[c1] = int8_t(cells[c1] + 4 - m1);
  cells[c1 + 1] = int8_t(cells[c1 + 1] + m1);
  cells[c2] = int8_t(cells[c2] + m2 - 4);
  cells[c2 + 1] = int8_t(cells[c2 + 1] - m2);
}

// The span [x1, x2) of one sub-scanline, in quarter pixels from the
// glyph's pixel, well inside the cells; nothing when empty.
inline void AddSpan(int8_t* cells, int x1, int x2) {
  if (x2 > x1) AddCells(cells, FloorDiv4(x1 + 6400), FloorMod4(x1), FloorDiv4(x2 + 6400), FloorMod4(x2));
}

template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool TZvMiniVecDraw::CacheKey::SameDrawing(const CacheKey& o) const {
  return commands == o.commands && subX == o.subX && subY == o.subY && SameBits(scaleX, o.scaleX) &&
         SameBits(scaleY, o.scaleY) && SameBits(stroke0, o.stroke0) && SameBits(stroke1, o.stroke1) &&
         italic == o.italic && SameBits(cos, o.cos) && SameBits(sin, o.sin);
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

  // The stream's bytes are read (its length and digest) only when an entry
  // for the same stream in the same state could be a hit; a glyph met for
  // the first time has them from the reading of its commands.
  CacheKey key{commands, 0, 0, uint8_t(sub), uint8_t(FloorMod4(y)), mScaleX, mScaleY,
               mStrokeWidth[0], mStrokeWidth[1], uint8_t(mItalic), mCos, mSin};
  // The stream's location picks the bucket, mixed with the phase and scale
  // so that one glyph drawn in many states does not grow one long chain.
  uint32_t scaleBits;
  std::memcpy(&scaleBits, &mScaleX, sizeof scaleBits);
  const size_t bucket = (reinterpret_cast<uintptr_t>(commands) + key.subX * 7 + key.subY * 13 +
                         size_t(scaleBits) * 31) % kBuckets;
  bool read = false;
  for (int e = mBuckets[bucket]; e >= 0; e = mEntries[e].next) {
    const CacheKey& entry = mEntries[e].key;
    if (!entry.SameDrawing(key)) continue;
    if (!read) {
      const size_t length = StreamLength(commands);
      key.length = uint32_t(length);
      key.digest = Digest(commands, length);
      read = true;
    }
    if (entry.digest == key.digest && entry.length == key.length) {
      ++mReplayCount;
      DrawFromCache(mEntries[e].firstSpan, y);
      return;
    }
  }
  const size_t firstSpan = mSpanCount;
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
  const size_t length = ReadCommands(commands);
  if (!read) {
    key.length = uint32_t(length);
    key.digest = Digest(commands, length);
  }
  mEntries.push_back(CacheEntry{key, firstSpan, mBuckets[bucket]});
  mBuckets[bucket] = int(mEntries.size()) - 1;
  ScanConvert(sub, y);
  mCaching = false;
  RecordSpan(Span{0, 0, 0, 255, 0});
}

inline int TZvMiniVecDraw::RowOf(float v) { return v >= 0 ? int(v) : int(v - 1); }


inline void TZvMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape) {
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
  if (mCheckEdges) {
    if (!(y0 == y0) || !(y1 == y1) || !(x0 == x0) || !(x1 == x1)) return;  // NaN from degenerate scales
    // Keep the segment within the row table: parts beyond it are cut off.
    const float top = mTableTop;
    const float bottom = mTableBottom;
    if (y1 < top || y0 > bottom) return;
    if (y0 < top) {
      x0 += (x1 - x0) * (top - y0) / (y1 - y0);
      y0 = top;
    }
    if (y1 > bottom) {
      x1 = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0);
      y1 = bottom;
    }
  }
  const int r0 = RowOf(y0), r1 = RowOf(y1);
  if (r0 == r1) return;
  const int row = r0 + mOriginRow;
  // Field by field into its slot: a record built aside and copied in whole
  // waits for its parts to be stored first.
  Edge& edge = mEdges.emplace_back();
  edge.x0 = x0;
  edge.y0 = y0;
  edge.x1 = x1;
  edge.y1 = y1;
  edge.color = shape < 2 ? direction : color;
  edge.shape = shape;
  mRowLow = std::min(mRowLow, row);
  mRowHigh = std::max(mRowHigh, r1 + mOriginRow);
}

// Whether an edge could come out NaN or reach past the row table. Without
// strokes (whose caps divide by the scale), with moderate finite factors,
// neither can happen: stored coordinates lie within 256 font units of the
// glyph's origin (a shear adds a third of y across).
bool TZvMiniVecDraw::EdgesNeedChecks() const {
  if (mStrokeWidth[0] != 0 || mStrokeWidth[1] != 0) return true;
  for (const float factor : {mScaleX, mScaleY, mCos, mSin})
    if (!(std::fabs(factor) < 1e6f)) return true;
  const float across = 342 * std::fabs(mScaleX), down = 256 * std::fabs(mScaleY);
  const float reach = (mSin == 0 ? down : (std::fabs(mCos) + std::fabs(mSin)) * std::max(across, down)) + 1;
  return !(reach < -mTableTop && reach < mTableBottom);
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


inline void TZvMiniVecDraw::Segment(float x0, float y0, float x1, float y1, uint8_t color, uint8_t shape) {
  SetEdge(x0, y0, x1, y1, color, shape);
  if (mStrokeWidth[0] != 0) {
    SetEdgeOutline(x0, y0, x1, y1, 0);
    if (mStrokeWidth[1] != 0) SetEdgeOutline(x0, y0, x1, y1, 1);
  }
}

size_t TZvMiniVecDraw::ReadCommands(const uint8_t* p) {
  const uint8_t* const begin = p;
  mEdges.clear();
  mRowLow = 99999;
  mRowHigh = -99999;
  mOriginRow = int(mRows.size()) / 2;
  mTableTop = float(-mOriginRow + 1);
  mTableBottom = float(int(mRows.size()) - mOriginRow - 2);
  mCheckEdges = EdgesNeedChecks();
  uint8_t fill[2] = {0, 0};
  int shape = 2;
  int colorCount = 0;
  int colorBase = 0;
  float penX = 0, penY = 0;
  for (;;) {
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
      const uint8_t color = fill[0] ? fill[0] : fill[1];
      // Three chords, ending at t = 1/3, 2/3 and 1, written out so that each
      // one's factors are constants.
      const auto at = [&](float t, float& toX, float& toY) {
        toX = penX + 2 * t * (cx - penX) + t * t * (x - 2 * cx + penX);
        toY = penY + 2 * t * (cy - penY) + t * t * (y - 2 * cy + penY);
      };
      float x1, y1, x2, y2, x3, y3;
      at(1 / 3.0f, x1, y1);
      at(2 / 3.0f, x2, y2);
      at(3 / 3.0f, x3, y3);
      Segment(penX, penY, x1, y1, color, uint8_t(shape));
      Segment(x1, y1, x2, y2, color, uint8_t(shape));
      Segment(x2, y2, x3, y3, color, uint8_t(shape));
      penX = x;
      penY = y;
      p += 9;
    } else if (op == TMvecFont::kColor) {
      ++colorCount;  // glyph colours share the fill layer's palette
      p += 4;
    } else {
      return size_t(p - begin) + 1;  // the end, or an opcode without meaning
    }
  }
}

inline void TZvMiniVecDraw::EmitSpan(int start, int end, int row, const TColor32& color) {
  if (mPixels) {
    // The pixels the pair of line vertices below would stand for.
    PixelSpan& span = mPixelSpans[mPixelSpanCount++];
    const int x0 = start + mOriginX, x1 = end + mOriginX;
    if (x0 > -kExactInFloat && x1 < kExactInFloat && row > -kExactInFloat && row < kExactInFloat) {
      span.row = row;
      span.x0 = x0;
      span.x1 = x1;
    } else {
      span.row = int((float(row) + mRowOffset) - mRowOffset);
      span.x0 = int((float(x0) + mStartOffset) - mStartOffset);
      span.x1 = int((float(x1) + mEndOffset) - mEndOffset);
    }
    span.color = color;
    if (mPixelSpanCount == kPixelSpanCapacity) Flush();
    return;
  }
  TPreScaledTransformedLitVert* v = &mVertices[mVertexCount];
  v[0] = TPreScaledTransformedLitVert{TVec3(float(start + mOriginX) + mStartOffset, float(row) + mRowOffset, 0.1f),
                                      0.5f, color, TVec2(0, 0)};
  v[1] = TPreScaledTransformedLitVert{TVec3(float(end + mOriginX) + mEndOffset, float(row) + mRowOffset, 0.1f),
                                      0.5f, color, TVec2(0, 0)};
  mVertexCount += 2;
  if (mVertexCount >= kVertexCapacity) Flush();
}

// Adds the span [x1, x2) of one sub-scanline, in quarter pixels from the
// glyph's pixel, to the cells, cut to them. The layer's cells and the
// touched range are the batch's, kept out of the members while a row is
// walked (a write to the cells could be to any of them).
inline void TZvMiniVecDraw::HLineBatch(Batch& batch, int x1, int x2) {
  int c1 = FloorDiv4(x1 + 6400);
  int c2 = FloorDiv4(x2 + 6400);
  if (c2 < 0 || c1 >= kCells) return;
  c1 = std::max(c1, 0);
  c2 = std::min(c2, kCells - 1);
  AddCells(batch.cells, c1, FloorMod4(x1), c2, FloorMod4(x2));
}

// Widens the touched range to the cells of quarter pixels x1 to x2, which
// hold every span of a row (its edges' x, left to right).
inline void TZvMiniVecDraw::Touch(Batch& batch, int x1, int x2) {
  const int c1 = std::clamp(FloorDiv4(x1 + 6400), 0, kCells - 1);
  const int c2 = std::clamp(FloorDiv4(x2 + 6400), 0, kCells - 1);
  batch.low = std::min(batch.low, c1);
  batch.high = std::max(batch.high, c2 + 1);
}

// The layer the next spans go to, marked as one that may hold spans (a
// layer flushed without any leaves no trace).
inline void TZvMiniVecDraw::SetLayer(Batch& batch, int layer) {
  batch.layer = layer;
  batch.cells = mCells[layer];
  batch.dirty |= 1u << layer;
}

// The active edges of sub-scanline row `row` (y = fy relative to the
// origin row) from those of the row above: finished edges dropped, the
// others advanced and kept ordered by x (an insertion sort as they come:
// they move little between rows), then the edges beginning in the row
// joined, each before the first active edge whose x is not smaller (the
// list is ordered, so moving back past the edges whose x is not smaller
// finds that place). Answers the new count.
inline size_t TZvMiniVecDraw::NextRow(ActiveEdge* active, size_t count, int row, float fy, int sub) {
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (active[i].y1 < fy) continue;
    ActiveEdge e = active[i];
    e.x += e.step;
    size_t j = kept;
    for (; j > 0 && active[j - 1].x > e.x; --j) active[j] = active[j - 1];
    active[j] = e;
    ++kept;
  }
  count = kept;
  for (int ei = mRows[size_t(row)]; ei >= 0;) {
    const Edge& e = mEdges[size_t(ei)];
    const float step = (e.x1 - e.x0) / (e.y1 - e.y0);
    const ActiveEdge joining{sub + e.x0 + step * (fy - e.y0), step, e.y0, e.y1, e.color, e.shape};
    size_t j = count;
    for (; j > 0 && !(active[j - 1].x < joining.x); --j) active[j] = active[j - 1];
    active[j] = joining;
    ++count;
    ei = e.nextInRow;
  }
  mRows[size_t(row)] = -1;
  return count;
}

void TZvMiniVecDraw::ScanConvert(int sub, int y) {
  // The glyph's shapes, fill colours and extent across.
  int minShape = kMaxShapes, maxShape = 1;
  int minColor = 256, maxColor = -1;
  float left = kFarX, right = -kFarX;
  for (const Edge& e : mEdges) {
    minShape = std::min(minShape, int(e.shape));
    maxShape = std::max(maxShape, int(e.shape));
    minColor = std::min(minColor, int(e.color));
    maxColor = std::max(maxColor, int(e.color));
    left = std::min(left, std::min(e.x0, e.x1));
    right = std::max(right, std::max(e.x0, e.x1));
  }
  // Most glyphs are one shape filled in one colour, without strokes (every
  // edge of shape 2, all of one colour), well inside the coverage cells and
  // not so tall that the edges' steps could drift far: every second edge of
  // a row then closes a span the one before it opened, and no span needs
  // cutting to the cells.
  if (minShape == 2 && maxShape == 2 && minColor == maxColor && minColor > 0 && left + float(sub) > -6000 &&
      right + float(sub) < 6000 && mRowHigh - mRowLow < 16384) {
    ScanConvertOneFill(sub, y, minColor);
    return;
  }
  // Each row's list of the edges joining in it, the last stored first.
  for (size_t i = 0; i < mEdges.size(); ++i) {
    const size_t row = size_t(RowOf(mEdges[i].y0) + mOriginRow);
    mEdges[i].nextInRow = mRows[row];
    mRows[row] = int(i);
  }
  // At most every edge of the glyph is active at once: the list is never
  // reallocated while a row is worked on.
  if (mActive.size() < mEdges.size()) mActive.resize(mEdges.size());
  ActiveEdge* const active = mActive.data();
  size_t count = 0;
  int shapeColor[kMaxShapes];
  int strokeCount[2];
  int colorIndex = mColorIndex;
  Batch batch;
  batch.low = mCellLow;
  batch.high = mCellHigh;
  batch.dirty = 0;
  for (int layer = 0; layer < 4; ++layer) batch.dirty |= mDirty[layer] ? 1u << layer : 0u;
  SetLayer(batch, mLayer);

  for (int row = mRowLow; row <= mRowHigh; ++row) {
    const int line = row - mOriginRow;
    const float fy = float(line);
    // An edge counts in row fy when y0 < fy <= y1: the sample stands for the
    // sub-scanline just above it, so a shape from 0 to 4 fills exactly the
    // four sub-scanlines of one pixel row.
    const int subLine = y + line - 1;
    count = NextRow(active, count, row, fy, sub);

    // Walk the edges and emit the spans of this sub-scanline.
    int spanStart = 0;
    int previousX = 0;
    bool pending = false;
    bool spans = false;
    int first = 0, last = 0;  // the first and last counted edge's x
    for (int k = 0; k <= maxShape; ++k) shapeColor[k] = 0;
    strokeCount[0] = strokeCount[1] = 0;
    int topShape = -1;  // highest shape whose colour is not 0
    for (size_t i = 0; i < count; ++i) {
      const ActiveEdge& e = active[i];
      if (e.y0 >= fy) continue;
      const int top = topShape >= 0 ? shapeColor[topShape] : 0;
      const int x = zvRoundHalfAway(std::clamp(e.x, -kFarX, kFarX));
      if (!spans) first = x;
      spans = true;
      last = x;
      if (top == 0) {
        if (pending && previousX > spanStart) HLineBatch(batch, spanStart, previousX);
        spanStart = x;
        pending = false;
      } else if (top != colorIndex || !pending) {
        if (pending && previousX > spanStart) HLineBatch(batch, spanStart, previousX);
        colorIndex = top;
        SetLayer(batch, mLayerOf[top]);
        spanStart = previousX;
        pending = true;
      }
      const int shape = e.shape;
      int color;
      if (shape < 2) {
        strokeCount[shape] += e.color ? 1 : -1;
        color = strokeCount[shape] != 0 ? 255 - shape : 0;
      } else {
        color = shapeColor[shape] != e.color ? e.color : 0;
      }
      shapeColor[shape] = color;
      if (color != 0) {
        topShape = std::max(topShape, shape);
      } else if (shape == topShape) {
        while (topShape >= 0 && shapeColor[topShape] == 0) --topShape;
      }
      previousX = x;
    }
    if (pending && previousX > spanStart) HLineBatch(batch, spanStart, previousX);
    if (spans) Touch(batch, first, last);

    if (FloorMod4(subLine) == 3) {
      mPixelRow = mOriginY + FloorDiv4(subLine);
      Keep(batch);
      HLineBatchFlush();
      batch.low = mCellLow;
      batch.high = mCellHigh;
      batch.dirty = 0;
      SetLayer(batch, batch.layer);
    }
  }
  if (mRowLow <= mRowHigh) mPixelRow = mOriginY + FloorDiv4(y + mRowHigh - mOriginRow - 1);
  mColorIndex = colorIndex;
  Keep(batch);
  HLineBatchFlush();
}

// ScanConvert for a glyph of one shape filled in one colour, inside the
// cells. There the spans of a row depend only on the rounded x of the edges
// that count in it, in order: each pair bounds a span. Where an edge crosses
// a row depends only on the edge (its x in the row it joins, then one step
// per row, the very additions of the row-by-row walk), so the edges are
// worked one at a time, each leaving its rounded x in the rows it counts in
// (from the first row below its top to the last one its bottom reaches);
// each row then orders its few values and pairs them.
void TZvMiniVecDraw::ScanConvertOneFill(int sub, int y, int fillColor) {
  const int rows = mRowHigh - mRowLow + 1;
  const int lastRow = mRowHigh - mOriginRow;  // relative to the origin row
  const int base = mRowLow - mOriginRow;  // the first row, relative to the origin row
  // Each edge's x in the rows it counts in, rounded: first in slots of
  // kRowSlots per row, enough for the rows of most glyphs; a glyph with a
  // fuller row is walked again with each row's crossings counted first.
  int* start = nullptr;
  // The counts are left at zero between glyphs: each row's is cleared as
  // the row is read below.
  if (mRowFill.size() < size_t(rows)) mRowFill.resize(size_t(rows));
  int* const fill = mRowFill.data();
  // A fuller row spills into the rows after it (walked again anyway), and
  // the last one into room for every edge.
  const size_t slots = size_t(rows) * kRowSlots + mEdges.size();
  if (mRowX.size() < slots) mRowX.resize(slots);
  int* xs = mRowX.data();
  // Hands each edge's rounded x in each row it counts in to `put(row, x)`.
  const auto walkEdges = [&](auto put) {
    for (const Edge& e : mEdges) {
      const int first = WholeBelow(e.y0) + 1, last = std::min(WholeBelow(e.y1), lastRow);
      if (last < first) continue;
      const int join = RowOf(e.y0);
      const float step = (e.x1 - e.x0) / (e.y1 - e.y0);
      float x = sub + e.x0 + step * (float(join) - e.y0);
      for (int row = join + 1; row < first; ++row) x += step;
      for (int r = first - base; r <= last - base; ++r) {
        x += step;
        put(r, RoundHalfAway(x));
      }
    }
  };
  walkEdges([&](int r, int x) { xs[size_t(r) * kRowSlots + size_t(fill[r]++)] = x; });
  const bool slotted = *std::max_element(fill, fill + rows) <= kRowSlots;
  if (!slotted) {
    // Each row's first slot: the counts summed.
    mRowStart.resize(size_t(rows) + 1);
    start = mRowStart.data();
    int total = 0;
    for (int r = 0; r < rows; ++r) {
      start[r] = total;
      total += fill[r];
      fill[r] = start[r];
    }
    start[rows] = total;
    if (mRowX.size() < size_t(total)) mRowX.resize(size_t(total));
    xs = mRowX.data();
    walkEdges([&](int r, int x) { xs[fill[r]++] = x; });
  }

  const int fillLayer = mLayerOf[fillColor];
  int8_t* const cells = mCells[fillLayer];
  int low = mCellLow, high = mCellHigh;
  bool closedAny = false;
  // A pixel row is complete after its fourth sub-scanline: row r is
  // sub-scanline firstLine + r.
  const int firstLine = y + base - 1;
  int complete = FloorMod4(3 - firstLine);
  int pixelRow = mOriginY + FloorDiv4(firstLine + complete);
  // The rows' walk, made once for each way of finding a row's values.
  const auto walkRows = [&](auto slottedTag) {
    constexpr bool kSlotted = decltype(slottedTag)::value;
    for (int r = 0; r < rows; ++r) {
      int* const v = xs + (kSlotted ? size_t(r) * kRowSlots : size_t(start[r]));
      const int n = kSlotted ? fill[r] : start[r + 1] - start[r];
      fill[r] = 0;
      // Rows of two and of four (a stroke of a round letter between its
      // inner and outer contours), the most common, are ordered without
      // branches (four through a network of five exchanges) and kept in
      // registers.
      if (n == 2) {
        const int a = std::min(v[0], v[1]), b = std::max(v[0], v[1]);
        AddSpan(cells, a, b);
        low = std::min(low, FloorDiv4(a + 6400));
        high = std::max(high, FloorDiv4(b + 6400) + 1);
        closedAny = true;
      } else if (n == 4) {
        int a = v[0], b = v[1], c = v[2], d = v[3];
        const auto order = [](int& p, int& q) {
          const int less = std::min(p, q);
          q = std::max(p, q);
          p = less;
        };
        order(a, b);
        order(c, d);
        order(a, c);
        order(b, d);
        order(b, c);
        AddSpan(cells, a, b);
        AddSpan(cells, c, d);
        low = std::min(low, FloorDiv4(a + 6400));
        high = std::max(high, FloorDiv4(d + 6400) + 1);
        closedAny = true;
      } else if (n >= 2) {
        for (int i = 1; i < n; ++i) {
          const int x = v[i];
          int j = i;
          for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
          v[j] = x;
        }
        for (int k = 0; k + 1 < n; k += 2) AddSpan(cells, v[k], v[k + 1]);
        low = std::min(low, FloorDiv4(v[0] + 6400));
        high = std::max(high, FloorDiv4(v[n - 1] + 6400) + 1);
        closedAny = true;
      }
      if (r == complete) {
        mPixelRow = pixelRow++;
        FlushFill(fillLayer, low, high);
        low = kCells - 1;
        high = 0;
        complete += 4;
      }
    }
  };
  if (slotted)
    walkRows(std::true_type());
  else
    walkRows(std::false_type());
  if (rows > 0) mPixelRow = mOriginY + FloorDiv4(y + mRowHigh - mOriginRow - 1);
  if (closedAny) {
    mColorIndex = fillColor;
    mLayer = fillLayer;
  }
  FlushFill(fillLayer, low, high);
}

// HLineBatchFlush when only the fill layer can hold spans (every glyph ends
// flushed, so the others are clean), cells `low` to `high` touched.
inline void TZvMiniVecDraw::FlushFill(int layer, int low, int high) {
  const int last = std::min(high, kCells);
  if (low <= last && FlushOneLayer(layer, low, last)) return;
  mDirty[layer] = true;
  mCellLow = low;
  mCellHigh = high;
  HLineBatchFlush();
}

inline void TZvMiniVecDraw::Keep(const Batch& batch) {
  mLayer = batch.layer;
  mCellLow = batch.low;
  mCellHigh = batch.high;
  for (int layer = 0; layer < 4; ++layer) mDirty[layer] = (batch.dirty >> layer & 1u) != 0;
}

void TZvMiniVecDraw::HLineBatchFlush() {
  unsigned dirty = 0;
  for (int layer = 0; layer < 4; ++layer) {
    if (mDirty[layer]) dirty |= 1u << layer;
    mDirty[layer] = false;
  }
  const int last = std::min(mCellHigh, kCells);
  const int first = mCellLow;
  mCellLow = kCells - 1;
  mCellHigh = 0;
  if (!dirty) return;
  if ((dirty & (dirty - 1)) == 0 && FlushOneLayer(dirty == 1 ? 0 : dirty == 2 ? 1 : dirty == 4 ? 2 : 3, first, last)) {
    return;
  }
  // The runs of equal coverage, gathered with the cells cleared, then
  // emitted: no member changes while the cells are written. A layer's row
  // holds at most one run per cell.
  Run* const runs = mRuns;
  int count = 0;
  for (int layer = 0; layer < 4; ++layer) {
    if (!(dirty >> layer & 1u)) continue;
    int8_t* cells = mCells[layer];
    int sum = 0;
    int runStart = first;
    for (int i = first; i <= last; ++i) {
      const int cell = cells[i];
      if (cell == 0) continue;
      cells[i] = 0;
      if (sum >= 1) runs[count++] = Run{int16_t(runStart), int16_t(i), uint8_t(std::min(sum, 32) - 1), uint8_t(layer)};
      sum += cell;
      runStart = i;
    }
  }
  if (count == 0) return;

  const int rowInGlyph = mPixelRow - mOriginY - mGlyphOriginY;
  const int cellToPixel = mGlyphX - kCellOrigin;
  // A pixel target's spans straight into the pending list when the whole row
  // is where the line vertices' float steps keep whole numbers unchanged.
  const int x0 = first + cellToPixel + mOriginX, x1 = last + cellToPixel + mOriginX;
  if (mPixels && count <= kPixelSpanCapacity && x0 > -kExactInFloat && x1 < kExactInFloat &&
      mPixelRow > -kExactInFloat && mPixelRow < kExactInFloat) {
    if (mPixelSpanCount + count > kPixelSpanCapacity) Flush();
    PixelSpan* spans = mPixelSpans + mPixelSpanCount;
    const int shift = cellToPixel + mOriginX;
    const int row = mPixelRow;
    const TColor32* palette = mPalette[0];
    for (int r = 0; r < count; ++r) {
      const Run& run = runs[r];
      spans[r] = PixelSpan{row, run.start + shift, run.end + shift, palette[run.layer * 32 + run.coverage]};
    }
    mPixelSpanCount += count;
  } else {
    for (int r = 0; r < count; ++r) {
      const Run& run = runs[r];
      EmitSpan(run.start + cellToPixel, run.end + cellToPixel, mPixelRow, mPalette[run.layer][run.coverage]);
    }
  }
  if (mCaching) {
    for (int r = 0; r < count;) {
      // As many as the current block still holds at a time.
      if (mSpanCount == mSpanBlocks.size() * kSpanBlock) mSpanBlocks.emplace_back(new Span[kSpanBlock]);
      Span* block = mSpanBlocks[mSpanCount / kSpanBlock].get() + mSpanCount % kSpanBlock;
      const int room = int(kSpanBlock - mSpanCount % kSpanBlock);
      const int n = std::min(count - r, room);
      for (int k = 0; k < n; ++k, ++r) {
        const Run& run = runs[r];
        block[k] = Span{int16_t(run.start - kCellOrigin), int16_t(run.end - kCellOrigin), int16_t(rowInGlyph),
                        run.coverage, run.layer};
      }
      mSpanCount += size_t(n);
    }
  }
}

// HLineBatchFlush for one dirty layer into a pixel target, the whole row
// where the line vertices' float steps keep whole numbers unchanged: each
// run goes straight to the pending pixel spans and the span cache. False,
// with nothing done, when the row does not fit that way.
bool TZvMiniVecDraw::FlushOneLayer(int layer, int first, int last) {
  const int cellToPixel = mGlyphX - kCellOrigin;
  const int shift = cellToPixel + mOriginX;
  const int row = mPixelRow;
  const int most = last - first + 1;  // runs a row can hold at most
  if (!mPixels || most <= 0 || most > kPixelSpanCapacity || first + shift <= -kExactInFloat ||
      last + shift >= kExactInFloat || row <= -kExactInFloat || row >= kExactInFloat) {
    return false;
  }
  const bool caching = mCaching;
  if (caching && mSpanCount == mSpanBlocks.size() * kSpanBlock) mSpanBlocks.emplace_back(new Span[kSpanBlock]);
  if (caching && kSpanBlock - mSpanCount % kSpanBlock < size_t(most)) return false;
  // Copied pixels go straight to the row, after any spans still pending,
  // rather than through the pending list: the same writes in the same order.
  const bool copy = mCopyPixels && !mAlphaBlend;
  if (copy ? mPixelSpanCount > 0 : mPixelSpanCount + most > kPixelSpanCapacity) Flush();
  PixelSpan* spans = mPixelSpans + mPixelSpanCount;
  TColor32* const rowPixels = copy && unsigned(row) < unsigned(mHeight) ? mPixels + size_t(row) * mPitch : nullptr;
  const int width = mWidth;
  const bool inside = first + shift >= 0 && last + shift <= width;  // no run needs cutting to the row
  Span* records = caching ? mSpanBlocks[mSpanCount / kSpanBlock].get() + mSpanCount % kSpanBlock : nullptr;
  const TColor32* palette = mPalette[layer];
  const int16_t rowInGlyph = int16_t(row - mOriginY - mGlyphOriginY);
  int8_t* const cells = mCells[layer];
  // A record is written as one 64-bit store; the parts that stay the same
  // along the row are placed once.
  static_assert(sizeof(Span) == 8 && offsetof(Span, end) == 2 && offsetof(Span, y) == 4 &&
                    offsetof(Span, coverage) == 6 && offsetof(Span, layer) == 7,
                "a span record packs into 64 bits");
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "span records are packed low byte first");
  const uint64_t rowAndLayer = uint64_t(uint16_t(rowInGlyph)) << 32 | uint64_t(uint8_t(layer)) << 56;
  // The scan, made once for each way of writing a run and of caching it,
  // so that no choice is made per run.
  enum Write { kSpans, kCopyInside, kCopyCut, kCopyNone };
  const auto scan = [&](auto write, auto cache) {
    constexpr Write kWrite = decltype(write)::value;
    constexpr bool kCache = decltype(cache)::value;
    int count = 0;
    int sum = 0;
    int runStart = first;
    for (int i = first; i <= last; ++i) {
      const int cell = cells[i];
      if (cell == 0) continue;
      cells[i] = 0;
      if (sum >= 1) {
        const int coverage = std::min(sum, 32) - 1;
        const TColor32 color = palette[coverage];
        if constexpr (kWrite == kCopyInside) {
          for (int x = runStart + shift, end = i + shift; x < end; ++x) rowPixels[x] = color;
        } else if constexpr (kWrite == kCopyCut) {
          for (int x = std::max(runStart + shift, 0), end = std::min(i + shift, width); x < end; ++x)
            rowPixels[x] = color;
        } else if constexpr (kWrite == kSpans) {
          PixelSpan& span = spans[count];
          span.row = row;
          span.x0 = runStart + shift;
          span.x1 = i + shift;
          span.color = color;
        }
        if constexpr (kCache) {
          const uint64_t packed = uint64_t(uint16_t(runStart - kCellOrigin)) |
                                  uint64_t(uint16_t(i - kCellOrigin)) << 16 | uint64_t(coverage) << 48 | rowAndLayer;
          std::memcpy(records + count, &packed, sizeof packed);
        }
        ++count;
      }
      sum += cell;
      runStart = i;
    }
    return count;
  };
  const auto scanWith = [&](auto write) {
    return caching ? scan(write, std::true_type()) : scan(write, std::false_type());
  };
  int count;
  if (!copy)
    count = scanWith(std::integral_constant<Write, kSpans>());
  else if (!rowPixels)
    count = scanWith(std::integral_constant<Write, kCopyNone>());
  else if (inside)
    count = scanWith(std::integral_constant<Write, kCopyInside>());
  else
    count = scanWith(std::integral_constant<Write, kCopyCut>());
  if (!copy) mPixelSpanCount += count;
  if (caching) mSpanCount += size_t(count);
  return true;
}

inline void TZvMiniVecDraw::RecordSpan(const Span& span) {
  if (mSpanCount == mSpanBlocks.size() * kSpanBlock) mSpanBlocks.emplace_back(new Span[kSpanBlock]);
  mSpanBlocks[mSpanCount / kSpanBlock][mSpanCount % kSpanBlock] = span;
  ++mSpanCount;
}

void TZvMiniVecDraw::DrawFromCache(size_t first, int y) {
  const int rowBase = mOriginY + FloorDiv4(y);
  for (size_t i = first; i < mSpanCount && SpanAt(i).coverage != 255; ++i) {
    const Span& s = SpanAt(i);
    EmitSpan(s.start + mGlyphX, s.end + mGlyphX, s.y + rowBase, mPalette[s.layer][s.coverage]);
  }
}

void TZvMiniVecDraw::Flush() {
  if (mPixelSpanCount > 0) {
    if (mPixels) FlushToPixelBuffer();
    mPixelSpanCount = 0;
  }
  if (mVertexCount == 0) return;
  if (!mPixels && !mTarget && TRenderer::Exists()) {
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
  const bool copy = mCopyPixels && !mAlphaBlend;
  if (copy) {
    for (int i = 0; i < mPixelSpanCount; ++i) {
      const PixelSpan& span = mPixelSpans[i];
      if (unsigned(span.row) >= unsigned(mHeight) || span.x0 >= mWidth) continue;
      TColor32* rowPixels = mPixels + size_t(span.row) * mPitch;
      for (int x = std::max(span.x0, 0), end = std::min(span.x1, mWidth); x < end; ++x) rowPixels[x] = span.color;
    }
    return;
  }
  for (int i = 0; i < mPixelSpanCount; ++i) {
    const PixelSpan& span = mPixelSpans[i];
    if (span.row < 0 || span.row >= mHeight) continue;
    int x0 = span.x0;
    if (x0 >= mWidth) continue;
    x0 = std::max(x0, 0);
    const int x1 = std::min(span.x1, mWidth);
    const TColor32 c = span.color;
    TColor32* rowPixels = mPixels + size_t(span.row) * mPitch;
    if (copy) {
      for (int x = x0; x < x1; ++x) rowPixels[x] = c;
      continue;
    }
    const int sa = c.Alpha();
    uint8_t* p = reinterpret_cast<uint8_t*>(rowPixels);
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
