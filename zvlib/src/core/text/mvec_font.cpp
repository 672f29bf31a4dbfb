/*
 * Reads a vector font held in memory and answers lookups by code point and by glyph index. Both
 * constructors hand their bytes to Open, which checks the header, copies the code points out of
 * the glyph records and derives ascent, descent, leading and a height squeeze per glyph. Callers
 * then go from code point to index, and from index to metrics or a command stream. If Open turns
 * the data down, no code point is stored and lookups find nothing.
 */
#include "zv/mvec_font.h"

#include <algorithm>
#include <cstring>

#include "zv/diagnostic.h"
#include "zv/str.h"
#include "zv/str_format.h"

namespace QL51 {

namespace {

constexpr size_t kHeaderSize = 12;
// A record holds a 32-bit code point at 0, signed 16-bit left, right, top, bottom and advance at 4
// to 12, and a 32-bit stream offset at 14, which makes 18 bytes.
constexpr size_t kRecordSize = 18;
// Opcode and operands of the longest command: a stream cut short anywhere
// reads end opcodes from this padding and stops inside the buffer.
constexpr size_t kEndPadding = 16;

int16_t Signed16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

}  // namespace

TMvecFont::TMvecFont(std::vector<uint8_t> data) : mData(std::move(data)) { Open(); }

TMvecFont::TMvecFont(const uint8_t* data, size_t size) {
  if (data) mData.assign(data, data + size);
  Open();
}

uint32_t TMvecFont::GetUnsignedLong(const uint8_t* b) {
  // Widening each byte first matters: b[3] << 24 done in int would overflow from 0x80 up.
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void TMvecFont::Open() {
  // The size is taken before the padding goes in, so later bounds checks see file bytes only.
  mFileSize = mData.size();
  mData.insert(mData.end(), kEndPadding, uint8_t(kEnd));
  if (mFileSize < 6 || std::memcmp(mData.data(), "MVC4", 4) != 0) return;

  const size_t n = size_t(mData[4] | mData[5] << 8);
  if (kHeaderSize + kRecordSize * n > mFileSize) {
    zvWriteError(str::getFormatted("MVC4 font holds %d glyph records, but only %d fit in its %d bytes.",
                                   int(n), int(mFileSize < kHeaderSize ? 0 : (mFileSize - kHeaderSize) / kRecordSize),
                                   int(mFileSize)));
    return;
  }
  mGlyphCount = int(n);
  mCodePoints.resize(n);
  mScaleY.assign(n, 1.0f);
  int outside = 0;
  int damaged = 0;
  for (int i = 0; i < mGlyphCount; ++i) {
    mCodePoints[i] = GetUnsignedLong(Record(i));
    const uint32_t offset = GetUnsignedLong(Record(i) + 14);
    if (offset >= mFileSize) {
      ++outside;
    } else if (!StreamIsWhole(offset)) {
      ++damaged;
    }
  }
  if (outside > 0)
    zvWriteError(str::getFormatted("MVC4 font has %d glyphs whose commands start outside the file.",
                                   outside));
  if (damaged > 0)
    zvWriteError(str::getFormatted(
        "MVC4 font has %d glyphs whose commands hold an unknown opcode or run past the file; they are drawn up to the damage.",
        damaged));

  const int w = GetGlyphIndex('W');
  if (w >= 0) {
    mAscent = -RecordValue(w, 8);
  } else {
    // Without the usual reference letter the tallest glyph sets the ascent.
    for (int i = 0; i < mGlyphCount; ++i) mAscent = std::max(mAscent, -RecordValue(i, 8));
    zvWriteWarning("MVC4 font has no glyph for \"W\"; its ascent is taken from its tallest glyph.");
  }
  for (uint32_t c = 0; c < 128; ++c) {
    // An underscore can hang lower than the letters and would then enlarge the descent of every
    // line.
    if (c == '_') continue;
    const int i = GetGlyphIndex(c);
    if (i >= 0) mDescent = std::max(mDescent, RecordValue(i, 10));
  }

  const float s = kLeadingTop + kLeadingBottom;
  const float gap = (mAscent + mDescent) * s / (1 - s);
  mTopLeading = gap * kLeadingTop / s;
  mBottomLeading = gap * kLeadingBottom / s;
  const float upRoom = mTopLeading + mAscent;
  const float downRoom = mBottomLeading + mDescent;
  for (int i = 0; i < mGlyphCount; ++i) {
    const float up = upRoom > 0 ? -RecordValue(i, 8) / upRoom : 0;
    const float down = downRoom > 0 ? RecordValue(i, 10) / downRoom : 0;
    // A glyph that reaches 1.25 times its room is drawn at 0.8 of its height.
    if (up > 1 || down > 1) mScaleY[i] = 1 / std::max(up, down);
  }
}

bool TMvecFont::StreamIsWhole(size_t offset) const {
  // Command lengths by opcode, opcode byte included. A command whose operands cross the file's end
  // leaves p at or beyond mFileSize, so the end opcodes of the padding do not count as a proper
  // end.
  static const uint8_t kSize[] = {0, 1, 2, 2, 5, 5, 9, 4, 1};
  size_t p = offset;
  while (p < mFileSize && mData[p] >= kNewShape && mData[p] < kEnd) p += kSize[mData[p]];
  return p < mFileSize && mData[p] == kEnd;
}

float TMvecFont::RecordValue(int index, int offset) const {
  return Signed16(Record(index) + offset) * kUnit;
}

int TMvecFont::GetGlyphIndex(uint32_t codePoint) const {
  // The binary search needs records that ascend by code point, as Open keeps the file's order.
  const auto it = std::lower_bound(mCodePoints.begin(), mCodePoints.end(), codePoint);
  if (it == mCodePoints.end() || *it != codePoint) return -1;
  return int(it - mCodePoints.begin());
}

int TMvecFont::GetShownGlyphIndex(uint32_t codePoint) const {
  const int own = GetGlyphIndex(codePoint);
  if (own >= 0) return own;
  const uint32_t c = codePoint;
  const bool invisible = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
                         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
                         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0000 && c <= 0xE0FFF);
  // Controls, the soft hyphen, zero-width marks and the like show nothing unless the font itself
  // has a glyph for them, which was tried first.
  if (invisible) return -1;
  const int replacement = GetGlyphIndex(0xFFFD);
  return replacement >= 0 ? replacement : GetGlyphIndex('?');
}

const uint8_t* TMvecFont::GetGlyphData(int index) const {
  if (index < 0 || index >= mGlyphCount) return nullptr;
  const uint32_t offset = GetUnsignedLong(Record(index) + 14);
  if (offset >= mFileSize) return nullptr;
  // The pointer leads into mData, so it is good only while this font lives.
  return &mData[offset];
}

float TMvecFont::GetGlyphMinX(int index) const {
  return index >= 0 && index < mGlyphCount ? RecordValue(index, 4) : 0;
}

float TMvecFont::GetGlyphMaxX(int index) const {
  return index >= 0 && index < mGlyphCount ? RecordValue(index, 6) : 0;
}

float TMvecFont::GetGlyphAdvance(int index) const {
  return index >= 0 && index < mGlyphCount ? RecordValue(index, 12) : 0;
}

float TMvecFont::GetGlyphScaleY(int index) const {
  return index >= 0 && index < mGlyphCount ? mScaleY[index] : 1;
}

}  // namespace QL51
