// The texture font's rasteriser: one glyph's outline as edges, an even-odd
// count of edge crossings at two-by-two samples per pixel, and an outline
// stroked into the same samples with a square pen. Only the part of the
// glyph cell that lies inside the texture is sampled and written.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "razu5/display/swt_texture_font.h"

namespace {

// Steps along one stroked edge; only an absurdly long edge reaches it.
const float kMaxStrokeSteps = float(1 << 20);

// The largest whole number not above v, held within [low, high].
int floorWithin(double v, int low, int high) {
  if (!(v > double(low))) return low;
  if (!(v < double(high))) return high;
  const int i = int(v);
  return double(i) > v ? i - 1 : i;
}

int truncated(double v) {
  if (!(v > -2e9 && v < 2e9)) return v > 0 ? 2000000000 : -2000000000;
  return int(v);
}

}  // namespace

void swtTextureFont::readEdges(int index, std::vector<LINE>& lines, std::vector<CURVE>& curves) const {
  const size_t size = mFontData.size();
  size_t p = readUInt(kHeaderSize + kRecordSize * uint32_t(index) + 14);
  int32_t curX = 0, curY = 0;
  auto point = [&](size_t at, int32_t* x, int32_t* y) {
    *x = int32_t(readShort(uint32_t(at))) - mFontLeft;
    *y = int32_t(readShort(uint32_t(at + 2))) - mFontTop;
  };
  while (p < size) {
    const uint8_t op = mFontData[p];
    if (op == 8) break;
    if (op == 4 || op == 5) {
      int32_t x, y;
      point(p + 1, &x, &y);
      if (op == 5) lines.push_back(LINE{curX, curY, x, y, std::min(curY, y), std::max(curY, y)});
      curX = x;
      curY = y;
      p += 5;
    } else if (op == 6) {
      int32_t cx, cy, x, y;
      point(p + 1, &cx, &cy);
      point(p + 5, &x, &y);
      const int64_t y0 = curY, c = cy, y1 = y;
      CURVE curve{curX, curY, cx, cy, x, y, float(y0 - c), float(c * c - y0 * y1), float(y0 - 2 * c + y1),
                  std::min({curY, cy, y}), std::max({curY, cy, y})};
      curves.push_back(curve);
      curX = x;
      curY = y;
      p += 9;
    } else if (op == 2 || op == 3) {
      p += 2;
    } else if (op == 7) {
      p += 4;
    } else {
      p += 1;
    }
  }
}

const swtTextureFont::GlyphEdges& swtTextureFont::edgesOf(int index) {
  GlyphEdges& edges = mEdges[size_t(index)];
  if (!edges.read) {
    readEdges(index, edges.lines, edges.curves);
    edges.read = true;
  }
  return edges;
}

std::pair<int, int> swtTextureFont::rowsWithin(float low, float high, float k, int row0, int row1) {
  // r / k grows with r: the first row at or past each bound, from an
  // estimate and then by the very division of the test.
  auto from = [&](float v, bool beyond) {
    int r = floorWithin(double(v) * double(k), row0, row1);
    auto inside = [&](int at) { return beyond ? float(at) / k > v : float(at) / k >= v; };
    while (r > row0 && inside(r - 1)) --r;
    while (r < row1 && !inside(r)) ++r;
    return r;
  };
  return {from(low, false), from(high, true)};
}

std::pair<int, int> swtTextureFont::fillRow(SampleWindow& window, int row, const std::vector<float>& crossings,
                                            float k) {
  // A sample at column c counts the crossings below c / k: it is inside,
  // from the left, after the first of each pair of crossings and up to the
  // second. c / k grows with c, so each pair covers a run of columns, found
  // from an estimate and then by the very division of the test.
  uint8_t* samples = &window.at(window.col0, row);
  const int col0 = window.col0, col1 = window.col1;
  // The first column past x.
  auto past = [&](float x) {
    int c = std::min(floorWithin(double(x) * double(k), col0 - 1, col1) + 1, col1);
    while (c > col0 && float(c - 1) / k > x) --c;
    while (c < col1 && !(float(c) / k > x)) ++c;
    return c;
  };
  // An odd count leaves everything past the last crossing inside.
  int left = col1, right = col0;
  for (size_t m = 0; m < crossings.size(); m += 2) {
    const int first = past(crossings[m]);
    const int end = m + 1 < crossings.size() ? past(crossings[m + 1]) : col1;
    if (end <= first) continue;
    std::memset(samples + (first - col0), 255, size_t(end - first));
    left = std::min(left, first);
    right = std::max(right, end);
  }
  return {left, right};
}

bool swtTextureFont::lineCrossing(float y, const LINE& line, float* x) {
  if (y < float(line.yMin) || y > float(line.yMax)) return false;
  if (line.y0 != line.y1) {
    const float t = (y - float(line.y0)) / float(line.y1 - line.y0);
    *x = float(line.x1) * t + (1 - t) * float(line.x0);
  } else {
    // A sample level with a horizontal edge counts it when either end lies
    // left of the sample.
    *x = float(std::min(line.x0, line.x1));
  }
  return true;
}

int swtTextureFont::curveCrossings(float y, const CURVE& curve, float x[2]) {
  if (y < float(curve.yMin) || y > float(curve.yMax)) return 0;
  auto xAt = [&](float t) {
    return (1 - t) * (1 - t) * float(curve.x0) + 2 * t * (1 - t) * float(curve.cx) + t * t * float(curve.x1);
  };
  if (curve.c == 0) {
    // With the control point midway, y moves evenly along the curve: one
    // crossing where it reaches y, so the contour stays closed.
    if (curve.y0 == curve.y1) {
      x[0] = float(std::min(curve.x0, curve.x1));
    } else {
      x[0] = xAt((y - float(curve.y0)) / float(curve.y1 - curve.y0));
    }
    return 1;
  }
  const float d = curve.b + curve.c * y;
  if (d < 0) return 0;
  const float s = std::sqrt(d);
  int count = 0;
  for (float t : {(curve.a - s) / curve.c, (curve.a + s) / curve.c}) {
    if (t >= 0 && t <= 1) x[count++] = xAt(t);
  }
  return count;
}

namespace {

// Stamps the square pen (side `width`, in samples) at the points at(n / steps)
// for n = 0 .. steps. While the path is far from the window it skips the
// points that cannot reach it: `speed` bounds how far the path moves per
// unit of t, so a long edge costs little beyond the part that shows.
template <class Window, class At>
void stroke(Window& window, float length, float speed, float width, At at) {
  const double steps = std::min(double(length), double(kMaxStrokeSteps));
  const float half = width / 2;
  const double margin = double(half) + 1;
  for (double n = 0; n <= steps; n += 1) {
    const double t = n / steps;
    double px, py;
    at(t, &px, &py);
    const double away = std::max({double(window.col0) - margin - px, px - (double(window.col1) + margin),
                                  double(window.row0) - margin - py, py - (double(window.row1) + margin)});
    if (away > 0) {
      // No point within `away` of here along t can touch the window.
      if (speed > 0) n += std::max(0.0, std::floor(away / double(speed) * steps) - 1);
      continue;
    }
    for (float dx = -half; dx <= half; dx += 1) {
      for (float dy = -half; dy <= half; dy += 1) {
        const int col = truncated(px + dx + 0.5), row = truncated(py + dy + 0.5);
        if (window.holds(col, row)) window.at(col, row) = 255;
      }
    }
  }
}

}  // namespace

void swtTextureFont::drawLine(SampleWindow& window, float x0, float y0, float x1, float y1, float width) {
  const float length = 4 * std::sqrt((x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1));
  if (!(length > 0)) return;
  const float speed = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
  stroke(window, length, speed, width, [&](double t, double* px, double* py) {
    *px = t * x1 + (1 - t) * x0;
    *py = t * y1 + (1 - t) * y0;
  });
}

void swtTextureFont::drawCurve(SampleWindow& window, float x0, float y0, float cx, float cy, float x1, float y1,
                               float width) {
  // Only the start and the control point set the step count: a curve whose
  // control point is its start draws no outline.
  const float length = 4 * std::sqrt((x0 - cx) * (x0 - cx) + (y0 - cy) * (y0 - cy));
  if (!(length > 0)) return;
  const float speed = 2 * std::max({std::fabs(cx - x0), std::fabs(cy - y0), std::fabs(x1 - cx), std::fabs(y1 - cy)});
  stroke(window, length, speed, width, [&](double t, double* px, double* py) {
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    *px = a * x0 + b * cx + c * x1;
    *py = a * y0 + b * cy + c * y1;
  });
}

int swtTextureFont::drawGlyphFromIndex(QL51::TColor32* pixels, unsigned pitch, int x, int y, int index) {
  if (index < 0 || index >= mGlyphCount) return 0;
  const uint32_t record = kHeaderSize + kRecordSize * uint32_t(index);
  const int advance = roundedAdvance(readShort(record + 12));
  if (mDamaged[size_t(index)]) return advance;

  const int cellWidth = truncated(double(mFontRight - mFontLeft) * mScale);
  const int cellHeight = mFontHeight;
  // The part of the cell inside the texture, in pixels of the cell.
  const int i0 = std::max(0, -x), i1 = int(std::min<int64_t>(cellWidth, int64_t(mTextureWidth) - x));
  const int j0 = std::max(0, -y), j1 = int(std::min<int64_t>(cellHeight, int64_t(mTextureHeight) - y));
  if (i0 >= i1 || j0 >= j1) return advance;

  // Only a whole cell's coverage is kept: a clipped one holds part of it.
  const float k = 2 * mScale;
  const bool whole = i0 == 0 && j0 == 0 && i1 == cellWidth && j1 == cellHeight && k > 0 && std::isfinite(k);
  if (!whole) {
    rasteriseGlyph(index, i0, i1, j0, j1, mScratch);
    writeGlyph(pixels, pitch, x, y, mScratch);
    return advance;
  }
  GlyphCoverage& kept = mCoverage[size_t(index)];
  if (kept.made) {
    writeGlyph(pixels, pitch, x, y, kept);
    return advance;
  }
  // Far more than a line's letters at the largest heights; beyond that a
  // glyph is sampled every time it is drawn.
  const size_t kMaxCoverageBytes = size_t(4) << 20;
  const size_t bytes = size_t(cellWidth) * size_t(cellHeight) * (mOutlineWidth > 0 ? 2 : 1);
  GlyphCoverage& coverage = mCoverageBytes + bytes <= kMaxCoverageBytes ? kept : mScratch;
  rasteriseGlyph(index, i0, i1, j0, j1, coverage);
  if (&coverage == &kept) {
    kept.made = true;
    mCoverageBytes += bytes;
    mCoverageMade.push_back(index);
  }
  writeGlyph(pixels, pitch, x, y, coverage);
  return advance;
}

void swtTextureFont::forgetCoverage() {
  for (int index : mCoverageMade) mCoverage[size_t(index)] = GlyphCoverage();
  mCoverageMade.clear();
  mCoverageBytes = 0;
}

void swtTextureFont::rasteriseGlyph(int index, int i0, int i1, int j0, int j1, GlyphCoverage& out) {
  const float k = 2 * mScale;
  const GlyphEdges& edges = edgesOf(index);
  const std::vector<LINE>& lines = edges.lines;
  const std::vector<CURVE>& curves = edges.curves;

  SampleWindow& window = mWindow;
  window.col0 = 2 * i0;
  window.col1 = 2 * i1;
  window.row0 = 2 * j0;
  window.row1 = 2 * j1;
  window.samples.assign(size_t(window.col1 - window.col0) * size_t(window.row1 - window.row0), 0);

  // The sample rows each edge can cross: those whose y = r / k lies in its
  // y range, found by the very comparisons of the crossing tests, so that a
  // row tests only the edges that reach it.
  // Lines first, then curves as their index past the lines.
  const bool steady = k > 0 && std::isfinite(k);
  const size_t edgeCount = lines.size() + curves.size();
  mEdgeRows.resize(edgeCount);
  for (size_t e = 0; e < edgeCount; ++e) {
    const float low = e < lines.size() ? float(lines[e].yMin) : float(curves[e - lines.size()].yMin);
    const float high = e < lines.size() ? float(lines[e].yMax) : float(curves[e - lines.size()].yMax);
    mEdgeRows[e] = steady ? rowsWithin(low, high, k, window.row0, window.row1) : std::make_pair(window.row0, window.row1);
  }

  // The edges in the order of the first row they reach, joining the rows'
  // active list there and leaving it after their last.
  const std::pair<int, int>* edgeRows = mEdgeRows.data();
  auto rowsOf = [&](size_t e) -> const std::pair<int, int>& { return edgeRows[e]; };
  mEdgeOrder.resize(edgeCount);
  for (size_t e = 0; e < edgeCount; ++e) mEdgeOrder[e] = e;
  std::sort(mEdgeOrder.begin(), mEdgeOrder.end(),
            [&](size_t a, size_t b) { return rowsOf(a).first < rowsOf(b).first; });
  mActiveEdges.clear();
  size_t next = 0;

  // A sample is inside when an odd number of edges cross its row left of
  // it. Where an edge crosses a row does not depend on the column, so each
  // row's crossings are found once and the columns swept left to right.
  std::vector<float>& crossings = mCrossings;
  int inkTop = window.row1, inkBottom = window.row0;  // the sample rows and columns set
  int inkLeft = window.col1, inkRight = window.col0;
  for (int r = window.row0; r < window.row1; ++r) {
    while (next < edgeCount && rowsOf(mEdgeOrder[next]).first <= r) mActiveEdges.push_back(mEdgeOrder[next++]);
    const float sy = float(r) / k;
    crossings.clear();
    float x[2];
    size_t kept = 0;
    for (size_t e : mActiveEdges) {
      if (rowsOf(e).second <= r) continue;
      mActiveEdges[kept++] = e;
      if (e < lines.size()) {
        if (lineCrossing(sy, lines[e], x)) crossings.push_back(x[0]);
      } else {
        const int n = curveCrossings(sy, curves[e - lines.size()], x);
        crossings.insert(crossings.end(), x, x + n);
      }
    }
    mActiveEdges.resize(kept);
    if (crossings.empty()) continue;
    std::sort(crossings.begin(), crossings.end());
    if (steady) {
      const std::pair<int, int> set = fillRow(window, r, crossings, k);
      if (set.first < set.second) {
        inkTop = std::min(inkTop, r);
        inkBottom = std::max(inkBottom, r + 1);
        inkLeft = std::min(inkLeft, set.first);
        inkRight = std::max(inkRight, set.second);
      }
      continue;
    }
    inkTop = window.row0;
    inkBottom = window.row1;
    inkLeft = window.col0;
    inkRight = window.col1;
    size_t left = 0;
    for (int c = window.col0; c < window.col1; ++c) {
      const float sx = float(c) / k;
      while (left < crossings.size() && crossings[left] < sx) ++left;
      if (left % 2 == 1) window.at(c, r) = 255;
    }
  }

  auto coverage = [&](int i, int j) {
    return (int(window.at(2 * i, 2 * j)) + window.at(2 * i + 1, 2 * j) + window.at(2 * i, 2 * j + 1) +
            window.at(2 * i + 1, 2 * j + 1)) /
           4;
  };
  // Only the pixels over set samples can be covered.
  out.fillTop = std::max(j0, inkTop / 2);
  out.fillBottom = std::max(out.fillTop, std::min(j1, (inkBottom + 1) / 2));
  out.fillLeft = std::max(i0, inkLeft / 2);
  out.fillRight = std::max(out.fillLeft, std::min(i1, (inkRight + 1) / 2));
  out.fill.resize(size_t(out.fillRight - out.fillLeft) * size_t(out.fillBottom - out.fillTop));
  const int stride = window.col1 - window.col0;
  uint8_t* fill = out.fill.data();
  for (int j = out.fillTop; j < out.fillBottom; ++j) {
    const uint8_t* upper = &window.at(2 * out.fillLeft, 2 * j);
    const uint8_t* lower = upper + stride;
    for (int i = out.fillLeft; i < out.fillRight; ++i, upper += 2, lower += 2) {
      *fill++ = uint8_t((int(upper[0]) + upper[1] + lower[0] + lower[1]) / 4);
    }
  }
  out.i0 = i0;
  out.i1 = i1;
  out.j0 = j0;
  out.j1 = j1;
  out.outline.clear();
  if (!(mOutlineWidth > 0)) return;

  std::fill(window.samples.begin(), window.samples.end(), uint8_t(0));
  for (const LINE& l : lines) {
    drawLine(window, float(l.x0) * k, float(l.y0) * k, float(l.x1) * k, float(l.y1) * k, mOutlineWidth);
  }
  for (const CURVE& c : curves) {
    drawCurve(window, float(c.x0) * k, float(c.y0) * k, float(c.cx) * k, float(c.cy) * k, float(c.x1) * k,
              float(c.y1) * k, mOutlineWidth);
  }
  out.outline.resize(size_t(i1 - i0) * size_t(j1 - j0));
  uint8_t* outline = out.outline.data();
  for (int j = j0; j < j1; ++j) {
    for (int i = i0; i < i1; ++i) *outline++ = uint8_t(coverage(i, j));
  }
}

void swtTextureFont::writeGlyph(QL51::TColor32* pixels, unsigned pitch, int x, int y,
                                const GlyphCoverage& coverage) const {
  const bool outlined = mOutlineWidth > 0;
  const uint8_t* fill = coverage.fill.data();
  for (int j = coverage.fillTop; j < coverage.fillBottom; ++j) {
    QL51::TColor32* row = pixels + size_t(y + j) * pitch;
    for (int i = coverage.fillLeft; i < coverage.fillRight; ++i) {
      const int v = *fill++;
      if (v == 0) continue;
      row[x + i] = QL51::TColor32(mColor.Red(), mColor.Green(), mColor.Blue(), uint8_t(outlined ? 255 : v));
    }
  }
  if (!outlined) return;
  const uint8_t* outline = coverage.outline.data();
  for (int j = coverage.j0; j < coverage.j1; ++j) {
    QL51::TColor32* row = pixels + size_t(y + j) * pitch;
    for (int i = coverage.i0; i < coverage.i1; ++i) {
      const int v = *outline++;
      if (v == 0) continue;
      QL51::TColor32& dest = row[x + i];
      if (v == 255) {
        dest = QL51::TColor32(mOutlineColor.Red(), mOutlineColor.Green(), mOutlineColor.Blue(), 255);
      } else if (dest.Alpha() == 0) {
        dest = QL51::TColor32(mOutlineColor.Red(), mOutlineColor.Green(), mOutlineColor.Blue(), uint8_t(v));
      } else {
        dest = QL51::TColor32(uint8_t((dest.Red() + mOutlineColor.Red()) / 2),
                              uint8_t((dest.Green() + mOutlineColor.Green()) / 2),
                              uint8_t((dest.Blue() + mOutlineColor.Blue()) / 2), 255);
      }
    }
  }
}
