// Converts a TrueType font into the engine's MVC4 vector font: a table of
// glyph records sorted by code point and one command stream per glyph (moves,
// lines and quadratic curves in 1/128 units, y downward). Optionally writes
// the same image as a C++ array for the font built into the engine.
//
//   mvec_font_gen <font.ttf> <out.mvec> [<out.cpp>]
//
// The engine fills each shape of a glyph even-odd, while TrueType fills
// non-zero. A glyph whose contours overlap (so that even-odd would punch a
// hole where they cross) is split into several shapes, each free of such
// overlaps; shapes stack, so their union draws the glyph as TrueType means it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The character set of the fonts: printable Latin, Greek and Cyrillic
// letters, the common punctuation and a few symbols, from the blank up to
// U+2183, with the soft hyphen and without control characters, and the
// replacement character.
std::vector<uint32_t> CharacterSet() {
  std::vector<uint32_t> set;
  auto range = [&](uint32_t a, uint32_t b) {
    for (uint32_t c = a; c <= b; ++c) set.push_back(c);
  };
  range(0x20, 0x7E);
  range(0xA0, 0xFF);
  range(0x100, 0x17F);
  set.push_back(0x192);
  range(0x218, 0x21B);
  set.push_back(0x2C6);
  set.push_back(0x2DC);
  range(0x391, 0x3A1);
  range(0x3A3, 0x3A9);
  range(0x3B1, 0x3C9);
  set.push_back(0x401);
  range(0x410, 0x44F);
  set.push_back(0x451);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu,
                     0x2020u, 0x2021u, 0x2022u, 0x2026u, 0x2030u, 0x2039u, 0x203Au, 0x20ACu,
                     0x2116u, 0x2122u, 0x2153u, 0x2154u, 0x215Bu, 0x215Cu})
    set.push_back(c);
  range(0x2190, 0x2193);
  set.push_back(0x2183);
  // Shown for a character the font does not have.
  set.push_back(0xFFFD);
  std::sort(set.begin(), set.end());
  return set;
}

struct Point {
  double x, y;
};

// One contour as FreeType decomposes it: a start point and segments, each a
// line (no control point) or a quadratic curve; implied on-curve points
// between two off-curve points are already inserted.
struct Segment {
  bool curve;
  Point control, to;
};
struct Contour {
  Point start;
  std::vector<Segment> segments;
  std::vector<Point> polygon;  // flattened, for the overlap analysis
};

struct Decomposer {
  std::vector<Contour> contours;
  static Point P(const FT_Vector* v) { return Point{double(v->x), double(v->y)}; }
  static int Move(const FT_Vector* to, void* user) {
    auto* self = static_cast<Decomposer*>(user);
    self->contours.push_back(Contour{P(to), {}, {P(to)}});
    return 0;
  }
  static int Line(const FT_Vector* to, void* user) {
    auto& c = static_cast<Decomposer*>(user)->contours.back();
    c.segments.push_back(Segment{false, {}, P(to)});
    c.polygon.push_back(P(to));
    return 0;
  }
  static int Conic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& c = static_cast<Decomposer*>(user)->contours.back();
    const Point p0 = c.polygon.back(), p1 = P(control), p2 = P(to);
    c.segments.push_back(Segment{true, p1, p2});
    for (int i = 1; i <= 8; ++i) {
      const double t = i / 8.0, u = 1 - t;
      c.polygon.push_back(Point{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                                u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
  }
  static int Cubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) {
    return 1;  // TrueType outlines hold no cubics
  }
};

// Winding numbers of each contour sampled on a grid over the glyph's box,
// at cell centres so that no sample lies on a contour's vertex row.
class WindingGrid {
 public:
  static constexpr int kSize = 384;

  WindingGrid(const std::vector<Contour>& contours, const FT_BBox& box)
      : mCount(contours.size()), mWinding(contours.size() * kSize * kSize, 0) {
    const double w = std::max<double>(box.xMax - box.xMin, 1);
    const double h = std::max<double>(box.yMax - box.yMin, 1);
    for (size_t ci = 0; ci < contours.size(); ++ci) {
      const auto& poly = contours[ci].polygon;
      for (int row = 0; row < kSize; ++row) {
        const double y = box.yMin + (row + 0.5) * h / kSize;
        // Crossings of the row with the contour: x and direction.
        std::vector<std::pair<double, int>> crossings;
        for (size_t i = 0; i + 1 < poly.size() + 1; ++i) {
          const Point a = poly[i], b = poly[(i + 1) % poly.size()];
          if ((a.y <= y) == (b.y <= y)) continue;
          const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
          crossings.emplace_back(x, b.y > a.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        size_t next = 0;
        for (int col = 0; col < kSize; ++col) {
          const double x = box.xMin + (col + 0.5) * w / kSize;
          while (next < crossings.size() && crossings[next].first < x)
            winding += crossings[next++].second;
          mWinding[(ci * kSize + row) * kSize + col] = winding;
        }
      }
    }
  }

  int At(size_t contour, int cell) const { return mWinding[contour * kSize * kSize + cell]; }
  int Sum(const std::vector<size_t>& group, int cell) const {
    int s = 0;
    for (size_t c : group) s += At(c, cell);
    return s;
  }
  size_t Count() const { return mCount; }

 private:
  size_t mCount;
  std::vector<int> mWinding;
};

double Area(const Contour& c) {
  double a = 0;
  for (size_t i = 0; i < c.polygon.size(); ++i) {
    const Point p = c.polygon[i], q = c.polygon[(i + 1) % c.polygon.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) * 0.5;
}

// Groups the contours into shapes whose even-odd fill matches the non-zero
// fill of the whole glyph. Larger contours are placed first so that a hole
// meets the contour around it. Returns false when no grouping was found.
bool GroupContours(const std::vector<Contour>& contours, const FT_BBox& box,
                   std::vector<std::vector<size_t>>* groups) {
  const int cells = WindingGrid::kSize * WindingGrid::kSize;
  WindingGrid grid(contours, box);
  std::vector<size_t> all(contours.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  std::vector<bool> filled(cells);
  for (int cell = 0; cell < cells; ++cell) filled[cell] = grid.Sum(all, cell) != 0;

  auto fits = [&](const std::vector<size_t>& g) {
    for (int cell = 0; cell < cells; ++cell) {
      const int s = grid.Sum(g, cell);
      const bool evenOdd = (s & 1) != 0;
      if (evenOdd != (s != 0) || (evenOdd && !filled[cell])) return false;
    }
    return true;
  };
  if (fits(all)) {
    groups->assign(1, all);
    return true;
  }
  std::sort(all.begin(), all.end(),
            [&](size_t a, size_t b) { return Area(contours[a]) > Area(contours[b]); });
  groups->clear();
  for (size_t c : all) {
    bool placed = false;
    for (auto& g : *groups) {
      g.push_back(c);
      if (fits(g)) {
        placed = true;
        break;
      }
      g.pop_back();
    }
    if (!placed) groups->push_back({c});
  }
  for (int cell = 0; cell < cells; ++cell) {
    bool any = false;
    for (const auto& g : *groups) any = any || (grid.Sum(g, cell) & 1);
    if (any != filled[cell]) return false;
  }
  return true;
}

void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

struct Glyph {
  uint32_t code;
  int minX, maxX, top, bottom, advance;
  std::vector<uint8_t> commands;
};

class Converter {
 public:
  explicit Converter(double scale) : mScale(scale) {}

  int X(double v) const { return int(std::lround(v * mScale)); }
  int Y(double v) const { return int(std::lround(-v * mScale)); }

  void Point2(std::vector<uint8_t>& out, const Point& p) const {
    Put16(out, X(p.x));
    Put16(out, Y(p.y));
  }

  void WriteContours(const std::vector<Contour>& contours, const std::vector<size_t>& group,
                     std::vector<uint8_t>& out) const {
    for (size_t ci : group) {
      const Contour& c = contours[ci];
      out.push_back(4);
      Point2(out, c.start);
      for (const Segment& s : c.segments) {
        if (s.curve) {
          out.push_back(6);
          Point2(out, s.control);
        } else {
          out.push_back(5);
        }
        Point2(out, s.to);
      }
    }
  }

  double mScale;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WriteArray(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "// Generated by tools/mvec_font_gen from a TrueType font; not edited by "
               "hand.\n#include \"core/text/default_font.h\"\n\nnamespace QL51 {\n\n"
               "const unsigned char kDefaultFont[] = {");
  for (size_t i = 0; i < bytes.size(); ++i)
    std::fprintf(f, "%s%u,", i % 24 == 0 ? "\n" : "", bytes[i]);
  std::fprintf(f, "\n};\nconst unsigned kDefaultFontSize = %zu;\n\n}  // namespace QL51\n",
               bytes.size());
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mvec_font_gen <font.ttf> <out.mvec> [<out.cpp>]\n");
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
    std::fprintf(stderr, "mvec_font_gen: cannot open %s\n", argv[1]);
    return 1;
  }

  const std::vector<uint32_t> set = CharacterSet();
  struct Loaded {
    uint32_t code;
    std::vector<Contour> contours;
    FT_BBox box;
    int advance;
  };
  std::vector<Loaded> loaded;
  long largest = 1;
  for (uint32_t code : set) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
      std::fprintf(stderr, "mvec_font_gen: no glyph for U+%04X\n", code);
      continue;
    }
    FT_Outline* outline = &face->glyph->outline;
    Decomposer d;
    FT_Outline_Funcs funcs = {&Decomposer::Move, &Decomposer::Line, &Decomposer::Conic,
                              &Decomposer::Cubic, 0, 0};
    FT_Outline_Decompose(outline, &funcs, &d);
    FT_BBox box = {0, 0, 0, 0};
    if (outline->n_points > 0) FT_Outline_Get_CBox(outline, &box);
    const int advance = int(face->glyph->metrics.horiAdvance);
    largest = std::max({largest, std::labs(box.xMin), std::labs(box.xMax), std::labs(box.yMin),
                        std::labs(box.yMax), long(std::abs(advance))});
    loaded.push_back(Loaded{code, std::move(d.contours), box, advance});
  }

  // The largest unit scale up to 8 per font unit that keeps every coordinate
  // within 16 bits.
  const double scale = std::min(8.0, std::floor(32767.0 / double(largest) * 16) / 16);
  Converter conv(scale);

  std::vector<Glyph> glyphs;
  int split = 0;
  for (const Loaded& l : loaded) {
    Glyph g{l.code, conv.X(l.box.xMin), conv.X(l.box.xMax), conv.Y(l.box.yMax),
            conv.Y(l.box.yMin), conv.X(l.advance), {}};
    std::vector<std::vector<size_t>> groups;
    if (!l.contours.empty() && !GroupContours(l.contours, l.box, &groups)) {
      std::fprintf(stderr, "mvec_font_gen: U+%04X keeps overlapping contours\n", l.code);
    }
    if (l.contours.empty()) groups.clear();
    if (groups.size() > 1) ++split;
    for (size_t i = 0; i < groups.size(); ++i) {
      if (i > 0) g.commands.push_back(1);
      g.commands.push_back(2);
      g.commands.push_back(1);
      conv.WriteContours(l.contours, groups[i], g.commands);
    }
    g.commands.push_back(8);
    glyphs.push_back(std::move(g));
  }

  std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
  Put16(out, int(glyphs.size()));
  out.resize(12, 0);
  uint32_t offset = uint32_t(12 + 18 * glyphs.size());
  for (const Glyph& g : glyphs) {
    Put32(out, g.code);
    Put16(out, g.minX);
    Put16(out, g.maxX);
    Put16(out, g.top);
    Put16(out, g.bottom);
    Put16(out, g.advance);
    Put32(out, offset);
    offset += uint32_t(g.commands.size());
  }
  for (const Glyph& g : glyphs) out.insert(out.end(), g.commands.begin(), g.commands.end());

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  if (!WriteFile(argv[2], out)) {
    std::fprintf(stderr, "mvec_font_gen: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc > 3 && !WriteArray(argv[3], out)) {
    std::fprintf(stderr, "mvec_font_gen: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("mvec_font_gen: %zu glyphs, %zu bytes, %g units per font unit, %d split into shapes\n",
              glyphs.size(), out.size(), scale, split);
  return 0;
}
