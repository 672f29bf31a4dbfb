// A vector font in the MVC4 format, held in memory: a table of glyph records
// sorted by code point, each with its box, advance and the command stream
// that the glyph rasteriser draws. Metrics are in font units (1/128 of the
// stored integers), y downward from the baseline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QL51 {

class TMvecFont {
 public:
  // Command opcodes of a glyph's stream and their total sizes in bytes.
  enum EOpcode {
    kNewShape = 1,   // 1 byte
    kFillStyle0 = 2, // 2 bytes: n
    kFillStyle1 = 3, // 2 bytes: n
    kMoveTo = 4,     // 5 bytes: x, y
    kLineTo = 5,     // 5 bytes: x, y
    kCurveTo = 6,    // 9 bytes: cx, cy, x, y
    kColor = 7,      // 4 bytes: r, g, b
    kEnd = 8,        // 1 byte
  };

  static constexpr float kUnit = 0.0078125f;  // one stored step in font units
  static constexpr float kLeadingTop = 0.15f;  // share of the line above the glyphs
  static constexpr float kLeadingBottom = 0.05f;

  // Takes the whole file. A buffer that is not an MVC4 font, or whose record
  // table does not fit in it, gives a font without glyphs.
  TMvecFont(std::vector<uint8_t> data);
  TMvecFont(const uint8_t* data, size_t size);
  TMvecFont(const TMvecFont&) = delete;
  TMvecFont& operator=(const TMvecFont&) = delete;

  int GetGlyphCount() const { return mGlyphCount; }
  // Index of the glyph for the code point, or -1.
  int GetGlyphIndex(uint32_t codePoint) const;
  // The glyph a text shows for the code point: its own; for a visible
  // character the font lacks (a name in a script it does not cover), the
  // replacement character's (U+FFFD), else "?"'s, so that the character is
  // seen and takes room; -1 for control and format characters (a line feed,
  // a zero-width joiner), which show nothing.
  int GetShownGlyphIndex(uint32_t codePoint) const;
  // The glyph's command stream, or null for an index out of range or a
  // stream that starts outside the file. Every stream ends inside the
  // buffer: the font keeps end opcodes behind the file's last byte.
  const uint8_t* GetGlyphData(int index) const;
  float GetGlyphMinX(int index) const;
  float GetGlyphMaxX(int index) const;
  float GetGlyphAdvance(int index) const;
  // Vertical squeeze for a glyph reaching past the line's leading; 1 for
  // most glyphs and for an index out of range.
  float GetGlyphScaleY(int index) const;

  float GetAscent() const { return mAscent; }
  float GetDescent() const { return mDescent; }
  float GetLeading(bool top) const { return top ? mTopLeading : mBottomLeading; }
  float GetLinePercent() const { return 1.0f - kLeadingTop - kLeadingBottom; }
  bool GetForceBold() const { return mForceBold; }
  float GetBoldScale() const { return mBoldScale; }

  static uint32_t GetUnsignedLong(const uint8_t* bytes);

 private:
  void Open();
  const uint8_t* Record(int index) const { return &mData[12 + 18 * size_t(index)]; }
  float RecordValue(int index, int offset) const;
  // True when the stream at the offset reaches its end opcode inside the file.
  bool StreamIsWhole(size_t offset) const;

  std::vector<uint8_t> mData;  // the file followed by the end padding
  size_t mFileSize = 0;
  int mGlyphCount = 0;
  std::vector<uint32_t> mCodePoints;
  std::vector<float> mScaleY;
  float mAscent = 0;
  float mDescent = 0;
  float mTopLeading = 0;
  float mBottomLeading = 0;
  bool mForceBold = false;
  float mBoldScale = 1;
};

}  // namespace QL51
