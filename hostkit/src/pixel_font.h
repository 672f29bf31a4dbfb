// The system's own lettering, for what hostkit draws itself (the alert): a
// fixed-width font of 5 x 9 dots for the printable ASCII characters, each
// dot a square block of the scale chosen, drawn as the fewest rectangles
// that cover its dots (a frame is painted with scissored clears, one per
// rectangle). Any other character shows as an empty box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

struct PixelFontRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class PixelFont {
 public:
  // Dots of one character cell, the space between characters and lines
  // included.
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 12;

  // The UTF-8 text as code points; a byte that begins no character stands
  // for one character of its own.
  static std::u32string Decode(const std::string& text);
  // The rectangles covering the dots of one line of text whose top left
  // corner is at (x, y), each dot `scale` pixels square.
  static std::vector<PixelFontRect> Line(const std::u32string& text, int x, int y, int scale);
  // The lines of at most `columns` characters the text breaks into at its
  // blanks (a word longer than a line is cut) and at its line breaks.
  static std::vector<std::u32string> Wrap(const std::u32string& text, int columns);
};

}  // namespace hostkit
