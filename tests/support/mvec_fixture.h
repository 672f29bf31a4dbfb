// Small MVC4 fonts built in memory for tests: glyph records with chosen
// metrics (in font units) and a filled box as each glyph's outline, so that
// layout widths can be worked out by hand. Header-only.
#pragma once

#include <cstdint>
#include <vector>

namespace zvtest {

struct MvecGlyph {
  uint32_t code;
  int minX, maxX, top, bottom, advance;  // font units; top negative above the baseline
};

inline void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A glyph's box from (minX, top) to (maxX, bottom), filled with colour 1.
inline std::vector<uint8_t> BoxCommands(const MvecGlyph& g) {
  std::vector<uint8_t> c = {2, 1};
  const int pts[5][2] = {{g.minX, g.top}, {g.maxX, g.top}, {g.maxX, g.bottom},
                         {g.minX, g.bottom}, {g.minX, g.top}};
  for (int i = 0; i < 5; ++i) {
    c.push_back(i == 0 ? 4 : 5);
    Put16(c, pts[i][0] * 128);
    Put16(c, pts[i][1] * 128);
  }
  c.push_back(8);
  return c;
}

// One glyph record with its own command stream, in the file's units.
struct MvecRecord {
  uint32_t code;
  int minX, maxX, top, bottom, advance;
  std::vector<uint8_t> commands;
  // When not -1, written as the command offset in place of the real one.
  int64_t offset = -1;
};

// The MVC4 image of the records in the order given; a glyph count other
// than the number of records may be forced.
inline std::vector<uint8_t> BuildMvecRecords(const std::vector<MvecRecord>& records, int forcedCount = -1) {
  std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
  Put16(out, forcedCount >= 0 ? forcedCount : int(records.size()));
  out.resize(12, 0);
  uint32_t offset = uint32_t(12 + 18 * records.size());
  for (const MvecRecord& r : records) {
    Put32(out, r.code);
    Put16(out, r.minX);
    Put16(out, r.maxX);
    Put16(out, r.top);
    Put16(out, r.bottom);
    Put16(out, r.advance);
    Put32(out, r.offset >= 0 ? uint32_t(r.offset) : offset);
    offset += uint32_t(r.commands.size());
  }
  for (const MvecRecord& r : records) out.insert(out.end(), r.commands.begin(), r.commands.end());
  return out;
}

// The MVC4 image of the glyphs (sorted by code point by the caller).
inline std::vector<uint8_t> BuildMvec(const std::vector<MvecGlyph>& glyphs) {
  std::vector<MvecRecord> records;
  for (const MvecGlyph& g : glyphs) {
    records.push_back({g.code, g.minX * 128, g.maxX * 128, g.top * 128, g.bottom * 128, g.advance * 128,
                       g.maxX > g.minX ? BoxCommands(g) : std::vector<uint8_t>{8}});
  }
  return BuildMvecRecords(records);
}

// A font whose ascent is 24 and descent 8 units, so that at 10 pixels one
// font unit is one quarter pixel: letters advance 40 units (10 px), the
// blank 20, the soft hyphen 16; "g" reaches below the baseline.
inline std::vector<MvecGlyph> LayoutFontGlyphs() {
  std::vector<MvecGlyph> g;
  g.push_back({' ', 0, 0, 0, 0, 20});
  g.push_back({'-', 0, 16, -12, -8, 16});
  for (uint32_t c = 'A'; c <= 'Z'; ++c) g.push_back({c, 0, 40, -24, 0, 40});
  for (uint32_t c = 'a'; c <= 'z'; ++c) g.push_back({c, 0, 40, -16, c == 'g' ? 8 : 0, 40});
  g.push_back({0xAD, 0, 16, -12, -8, 16});
  return g;
}

// The layout font with two glyphs whose outlines leave their advance: "o"
// is drawn from 8 to 56 units but advances 40, and "T" rises 48 units, twice
// the ascent, so that it is squeezed to fit the line.
inline std::vector<MvecGlyph> MetricsFontGlyphs() {
  std::vector<MvecGlyph> g = LayoutFontGlyphs();
  for (MvecGlyph& glyph : g) {
    if (glyph.code == 'o') glyph = {'o', 8, 56, -16, 0, 40};
    if (glyph.code == 'T') glyph = {'T', 0, 40, -48, 0, 40};
  }
  return g;
}

}  // namespace zvtest
